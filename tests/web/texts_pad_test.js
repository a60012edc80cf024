// The page's own texts in the browser's language, and a gamepad, in headless Chromium.
//   node texts_pad_test.js CHROMIUM PAGE_URL REFERENCE_DIR
// PAGE_URL opens the game with the start time of REFERENCE_DIR's pictures (the headless
// runner's prompt.png at the first move prompt and turned.png after the key 6 there). Under
// navigator.languages ["en-US"] the window menu, its 表示 submenu, the title bar's note and
// pause, the keys dialog, the pause mark and the on-screen keys are English, with no Japanese
// but the program's own entry and keys; under ["ja-JP"] they are Japanese. A stand-in gamepad
// of the standard layout: nothing reads the pads before one connects; its d-pad right turns
// the maze as the key 6 does, Start pauses and resumes, and once it is gone nothing reads them
// again.
// Each check prints "ok NAME" or "FAIL NAME: why"; exit status 1 when any failed.
"use strict";

const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { makeChecks, sleep, waitFor, comparePicture, describe } = require("./page_checks");

const [chromium, pageUrl, referenceDir] = process.argv.slice(2);
if (!referenceDir) {
  console.error("usage: node texts_pad_test.js CHROMIUM PAGE_URL REFERENCE_DIR");
  process.exit(2);
}
const { check, summary } = makeChecks();
const reference = (name) => fs.readFileSync(path.join(referenceDir, name)).toString("base64");

// Kana and kanji: what an English page shows none of but in the program's own texts.
const japaneseCharacters = /[\u3040-\u30ff\u4e00-\u9fff\uff01-\uff5e]/;

async function newPage(browser, languages, setup) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.evaluateOnNewDocument((l) => {
    Object.defineProperty(navigator, "languages", { get: () => l });
  }, languages);
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.setViewport({ width: 1400, height: 1000 });
  await page.goto(pageUrl, { waitUntil: "load" });
  const started = await waitFor(page, () => window.z1o0Page.firstPictureAt !== null, 30000);
  return { context, page, problems, started };
}

const openMenu = (page) => page.evaluate(() =>
  document.getElementById("screen").dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 })));

// Run in the page: a menu level's entries as "label" or "label|shortcut", "-" for a separator.
function entriesOf(selector) {
  const level = document.querySelector(selector);
  return Array.from(level.children).filter((e) => e.tagName === "HR" || e.tagName === "BUTTON").map((e) => {
    if (e.tagName === "HR") return "-";
    const shortcut = e.querySelector(".shortcut");
    return e.firstChild.textContent + (shortcut ? "|" + shortcut.textContent : "");
  });
}

const languageCases = [
  {
    name: "english",
    languages: ["en-US"],
    lang: "en",
    menu: ["コピー(Y)", "-", "View", "Pause|Pause, Alt+P", "Auto-pause when hidden or inactive", "On-screen buttons",
      "Screenshot|F12", "Keys…", "-", "Close"],
    view: ["1×|Ctrl+1", "2×|Ctrl+2", "3×|Ctrl+3", "4×|Ctrl+4", "Fit to the window", "-", "Fullscreen|F11"],
    note: "3× does not fit on the screen",
    keys: ["Keys", "ptpn98 — the program's keys", "turn the maze counter-clockwise", "the window's keys", "pause, resume",
      "Right-click, Menu, Shift+F10", "Gamepad", "D-pad right, right shoulder", "as the key 6", "Start, Back (Select)", "Close"],
    keysWithout: japaneseCharacters,
    title: "ptpn98 (paused)",
    tab: "ぽ た ぺ ぬ ま ほ い せ — Paused",
    mark: "PAUSE",
    resume: "Resume",
    pad: ["Turn counter-clockwise (4)", "Yes (Y)", "No (N)", "Any key", "Turn clockwise (6)"],
  },
  {
    name: "japanese",
    languages: ["ja-JP"],
    lang: "ja",
    menu: ["コピー(Y)", "-", "表示(V)", "一時停止(P)|Pause, Alt+P", "非表示・非アクティブで一時停止(A)", "操作ボタン(B)",
      "スクリーンショット(S)|F12", "キー操作(K)…", "-", "閉じる(C)"],
    view: ["1倍(1)|Ctrl+1", "2倍(2)|Ctrl+2", "3倍(3)|Ctrl+3", "4倍(4)|Ctrl+4", "合わせる(W)", "-", "全画面(F)|F11"],
    note: "3倍は画面に収まりません",
    keys: ["キー操作 — Keys", "ptpn98 — プログラムのキー (the program's keys)", "迷路を左に回す (turn the maze counter-clockwise)",
      "ウィンドウのキー (the window's keys)", "一時停止・再開 (pause, resume)", "右クリック, Menu, Shift+F10",
      "ゲームパッド (gamepad)", "十字キー右, R ボタン", "6 キーと同じ (as the key 6)", "閉じる"],
    keysWithout: null,
    title: "ptpn98 (一時停止中)",
    tab: "ぽ た ぺ ぬ ま ほ い せ — 一時停止",
    mark: "一時停止\nPAUSE",
    resume: "再開",
    pad: ["左回転 (4)", "はい (Y)", "いいえ (N)", "何かキー", "右回転 (6)"],
  },
];

// The page's own texts in one language: the menu and its submenu, the note of a scale that does
// not fit, the keys dialog, the pause in the title bar, the tab and over the picture, and the
// on-screen keys' names.
async function language(browser, c) {
  const { context, page, problems, started } = await newPage(browser, c.languages);
  await waitFor(page, () => window.z1o0Page.idleRuns >= 1, 30000);
  const lang = await page.evaluate(() => document.documentElement.lang);

  await openMenu(page);
  const menu = await page.evaluate(entriesOf, "#menu");
  const view = await page.waitForSelector('#menu button[data-entry="view"]', { timeout: 5000 }).catch(() => null);
  if (view) await view.click();
  const submenu = await page.evaluate(() => {
    const b = document.querySelector('#menu button[data-entry="view"]');
    return b && b.submenu ? Array.from(b.submenu.children).map((e) => e.tagName) : [];
  });
  const viewEntries = submenu.length > 0 ? await page.evaluate(entriesOf, "#menu .submenu:not([hidden])") : [];
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  check(c.name + "_menu_entries", JSON.stringify(menu) === JSON.stringify(c.menu) && lang === c.lang,
    "lang " + lang + ", " + JSON.stringify(menu));
  check(c.name + "_view_entries", JSON.stringify(viewEntries) === JSON.stringify(c.view), JSON.stringify(viewEntries));

  // Ctrl+3 does not fit the 1400 by 1000 page.
  await page.focus("#screen");
  await page.keyboard.down("Control");
  await page.keyboard.press("3");
  await page.keyboard.up("Control");
  const note = await waitFor(page, (want) => document.getElementById("title").textContent === want, 5000, c.note);
  check(c.name + "_scale_note", note, JSON.stringify(await page.evaluate(() => window.z1o0Page.notes)));

  await openMenu(page);
  const keysEntry = await page.waitForSelector('#menu button[data-entry="keys"]', { timeout: 5000 }).catch(() => null);
  if (keysEntry) await keysEntry.click();
  await waitFor(page, () => document.getElementById("keys").open, 5000);
  // The program's section lists the program's own keys (どのキーでも among them).
  const [keysText, ownText] = await page.$eval("#keys", (d) => [d.innerText,
    Array.from(d.querySelectorAll("h1, .keys-program h2, .keys-window, .keys-gamepad, .box-buttons")).map((e) => e.innerText).join("\n")]);
  await page.keyboard.press("Escape");
  const missing = c.keys.filter((k) => !keysText.includes(k));
  const stray = c.keysWithout ? ownText.match(c.keysWithout) : null;
  check(c.name + "_keys_dialog", missing.length === 0 && stray === null,
    "missing " + JSON.stringify(missing) + ", stray " + JSON.stringify(stray) + " in " + JSON.stringify(keysText));

  // The note's three seconds are up before the pause shows in the title bar.
  await waitFor(page, () => document.getElementById("title").textContent === "ptpn98", 5000);
  await page.keyboard.press("Pause");
  const pausedShown = await waitFor(page, () => window.z1o0Page.paused && !document.getElementById("paused").hidden && {
    title: document.getElementById("title").textContent,
    tab: document.title,
    mark: document.querySelector("#paused p").innerText,
    resume: document.getElementById("resume").textContent,
  }, 5000);
  await page.keyboard.press("Pause");
  const pause = pausedShown || {};
  check(c.name + "_pause_texts", pause.title === c.title && pause.tab === c.tab && pause.mark === c.mark && pause.resume === c.resume,
    JSON.stringify(pausedShown));

  const pad = await page.evaluate(() => Array.from(document.querySelectorAll(".pad-key")).map((b) => b.getAttribute("aria-label")));
  check(c.name + "_on_screen_key_names", JSON.stringify(pad) === JSON.stringify(c.pad), JSON.stringify(pad));
  check(c.name + "_no_page_errors", started && problems.length === 0, "started " + started + ", " + problems.join("; "));
  await context.close();
}

// Run before the page's scripts: a stand-in for the browser's gamepads, one pad of the standard
// layout (window.testPad: press(n, down), connect(on)), and a count of the animation frames
// asked for.
function standInPad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: "Stand-in pad (STANDARD GAMEPAD)", index: 0, connected: false, mapping: "standard", timestamp: 0,
    axes: [0, 0, 0, 0], buttons: buttons };
  window.testPad = {
    frames: 0,
    press(n, down) {
      buttons[n] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp = performance.now();
    },
    connect(on) {
      pad.connected = on;
      const e = new Event(on ? "gamepadconnected" : "gamepaddisconnected");
      Object.defineProperty(e, "gamepad", { value: pad });
      window.dispatchEvent(e);
    },
  };
  Object.defineProperty(navigator, "getGamepads", { value: () => [pad.connected ? pad : null, null, null, null], configurable: true });
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => {
    ++window.testPad.frames;
    return frame(f);
  };
}

async function gamepad(browser) {
  const { context, page, problems, started } = await newPage(browser, ["en-US"], standInPad);
  // Nothing reads the pads while none is connected.
  await sleep(1000);
  const idle = await page.evaluate(() => ({ frames: window.testPad.frames, state: window.z1o0Page.gamepad }));
  check("gamepad_unread_until_one_connects", started && idle.frames === 0 && idle.state && !idle.state.polling,
    JSON.stringify(idle));

  await page.evaluate(() => window.testPad.connect(true));
  const reading = await waitFor(page, () => window.z1o0Page.gamepad.frames > 2 && window.z1o0Page.gamepad.polling, 5000);
  const prompted = await waitFor(page, () => window.z1o0Page.idleRuns >= 1, 30000);
  const prompt = await page.evaluate(comparePicture, reference("prompt.png"));

  // The d-pad's right, held for a few frames: the maze a quarter turn on, as after the key 6.
  const press = async (n) => {
    const frames = await page.evaluate(() => window.z1o0Page.gamepad.frames);
    await page.evaluate((b) => window.testPad.press(b, true), n);
    await waitFor(page, (f) => window.z1o0Page.gamepad.frames > f + 2, 5000, frames);
    const held = await page.evaluate(() => window.z1o0Page.gamepad.frames);
    await page.evaluate((b) => window.testPad.press(b, false), n);
    await waitFor(page, (f) => window.z1o0Page.gamepad.frames > f + 2, 5000, held);
  };
  const runs = await page.evaluate(() => window.z1o0Page.idleRuns);
  await press(15);
  const turnedUp = await waitFor(page, (n) => window.z1o0Page.idleRuns > n, 30000, runs);
  const turned = await page.evaluate(comparePicture, reference("turned.png"));
  check("gamepad_d_pad_right_turns_as_the_key_6", reading && prompted && prompt.differ === 0 && turnedUp && turned.differ === 0,
    "reading " + reading + ", prompt " + describe(prompt) + ", turned " + (turnedUp ? describe(turned) : "no second move prompt"));

  // Start pauses, and again resumes.
  await press(9);
  const paused = await waitFor(page, () => window.z1o0Page.paused && !document.getElementById("paused").hidden, 5000);
  await press(9);
  const resumed = await waitFor(page, () => !window.z1o0Page.paused && document.getElementById("paused").hidden, 5000);
  check("gamepad_start_pauses_and_resumes", paused && resumed, "paused " + paused + ", resumed " + resumed);

  // Gone: the last frame finds no pad, and nothing reads them after it.
  await page.evaluate(() => window.testPad.connect(false));
  const stopped = await waitFor(page, () => !window.z1o0Page.gamepad.polling, 5000);
  const frames = await page.evaluate(() => window.testPad.frames);
  await sleep(500);
  const after = await page.evaluate(() => window.testPad.frames);
  check("gamepad_unread_once_gone", stopped && after === frames, "stopped " + stopped + ", frames " + frames + " then " + after);
  check("gamepad_no_page_errors", problems.length === 0, problems.join("; "));
  await context.close();
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    for (const c of languageCases) await language(browser, c);
    await gamepad(browser);
  } finally {
    await browser.close();
  }
  return summary();
}

main().then((ok) => process.exit(ok ? 0 : 1), (e) => {
  console.log("FAIL texts_pad_test: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
