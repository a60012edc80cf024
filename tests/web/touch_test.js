// The page on a phone and on a laptop's screen, in headless Chromium.
//   node touch_test.js CHROMIUM PAGE_URL RUNNER OUT_DIR
// PAGE_URL opens the game with a start time, and RUNNER (the headless runner) plays the same
// maze: it finds round 1's turns (the shortest sequence that clears the round without a miss)
// and draws the picture at each move prompt on the way. On a phone in portrait and in
// landscape, with touch and no keyboard, the page shows its on-screen keys beside the whole
// picture and round 1 is played to its clear by tapping them; a swipe and a pinch leave the page
// where it is. On a 1366 by 768 screen at two pixel ratios the picture is the largest whole
// scale in device pixels that fits, Ctrl+4 is refused with a note, and a resize refits.
// Each check prints "ok NAME" or "FAIL NAME: why"; exit status 1 when any failed.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { makeChecks, waitFor, awaitPicture, describe } = require("./page_checks");

const [chromium, pageUrl, runner, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node touch_test.js CHROMIUM PAGE_URL RUNNER OUT_DIR");
  process.exit(2);
}
const startTime = new URL(pageUrl).searchParams.get("start-time") || "12:00:00";
const { check, summary } = makeChecks();

// The runner on a script of turns, each at the move prompt, with a snapshot at each prompt
// ("move-N") or only at the last ("end"): its round log, one line a round.
function runTurns(turns, dir, everyPrompt) {
  fs.mkdirSync(dir, { recursive: true });
  const lines = ["idle"];
  if (everyPrompt) lines.push("snapshot move-0");
  turns.forEach((key, i) => {
    lines.push("key " + key, "idle");
    if (everyPrompt) lines.push("snapshot move-" + (i + 1));
  });
  if (!everyPrompt) lines.push("snapshot end");
  lines.push("close");
  fs.writeFileSync(path.join(dir, "script.txt"), lines.join("\n") + "\n");
  const out = childProcess.execFileSync(runner, ["--start-time", startTime, "--round-log", "--snapshot-dir", dir,
    "--script", path.join(dir, "script.txt")], { encoding: "utf8" });
  return out.split("\n").filter((l) => l.startsWith("round "));
}

// Round 1's shortest clear without a miss: the turns ("4", "6") after which round 2 begins.
// A breadth-first search over the prompts' pictures: a picture seen before (the same maze
// and ball) or with fewer lives than at the start (a miss) is not searched further.
function roundOneTurns() {
  const dir = path.join(outDir, "search");
  const lifeLine = (text) => (/ＬＩＦＥ\s*(\d+)/.exec(text) || [])[1];
  runTurns([], dir, false);
  const lives = lifeLine(fs.readFileSync(path.join(dir, "end.txt"), "utf8"));
  const seen = new Set([fs.readFileSync(path.join(dir, "end.png")).toString("base64")]);
  const queue = [[]];
  while (queue.length > 0 && seen.size < 2000) {
    const prefix = queue.shift();
    for (const key of ["4", "6"]) {
      const turns = prefix.concat(key);
      const rounds = runTurns(turns, dir, false);
      if (rounds.some((r) => r.startsWith("round 2 "))) return turns;
      const picture = fs.readFileSync(path.join(dir, "end.png")).toString("base64");
      if (seen.has(picture) || lifeLine(fs.readFileSync(path.join(dir, "end.txt"), "utf8")) !== lives) continue;
      seen.add(picture);
      queue.push(turns);
    }
  }
  return null;
}

const padOf = { 4: "ccw", 6: "cw" };

// Run in the page: where the picture and the on-screen keys are, and what the page is.
function layout() {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const keys = Array.from(document.querySelectorAll(".pad-key")).filter((b) => b.offsetParent !== null);
  return {
    view: { width: window.innerWidth, height: window.innerHeight },
    dpr: window.devicePixelRatio,
    screen: box(document.getElementById("screen")),
    frame: box(document.getElementById("frame")),
    keys: keys.map((b) => ({ pad: b.dataset.pad, label: b.getAttribute("aria-label"), box: box(b) })),
    href: location.href,
    scroll: [window.scrollX, window.scrollY],
    zoom: window.visualViewport ? window.visualViewport.scale : 1,
    title: document.getElementById("title").textContent,
  };
}

const inside = (b, view) => b.left >= -0.01 && b.top >= -0.01 && b.right <= view.width + 0.01 && b.bottom <= view.height + 0.01;
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

async function newPage(browser, viewport, japanese) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.evaluateOnNewDocument((ja) => {
    Object.defineProperty(navigator, "languages", { get: () => (ja ? ["ja-JP", "ja"] : ["en-US", "en"]) });
  }, japanese);
  await page.setViewport(viewport);
  await page.goto(pageUrl, { waitUntil: "load" });
  const started = await waitFor(page, () => window.z1o0Page.firstPictureAt !== null, 30000);
  return { context, page, problems, started };
}

// A phone: the picture and its keys inside the screen, round 1 played by taps alone, and no
// swipe or pinch that moves the page.
async function phone(browser, name, viewport, japanese, turns, pictures) {
  const { context, page, problems, started } = await newPage(browser, viewport, japanese);
  const at = await page.evaluate(layout);
  const wanted = ["ccw", "yes", "no", "any", "cw"];
  const labels = japanese ? ["左回転 (4)", "はい (Y)", "いいえ (N)", "何かキー", "右回転 (6)"]
    : ["Turn counter-clockwise (4)", "Yes (Y)", "No (N)", "Any key", "Turn clockwise (6)"];
  const keysOk = at.keys.length === wanted.length && at.keys.every((k, i) => k.pad === wanted[i] && k.label === labels[i] &&
    k.box.width >= 48 && k.box.height >= 48 && inside(k.box, at.view) && !overlap(k.box, at.screen));
  check(name + "_keys_beside_the_whole_picture", started && inside(at.screen, at.view) && inside(at.frame, at.view) && keysOk,
    JSON.stringify(at));
  // Below in portrait, on either side in landscape.
  const portrait = at.view.height > at.view.width;
  const placed = at.keys.every((k) => (portrait ? k.box.top >= at.screen.bottom
    : k.box.right <= at.screen.left || k.box.left >= at.screen.right));
  check(name + "_keys_placed_for_the_orientation", placed, JSON.stringify(at.keys.map((k) => k.box)));

  // Round 1 by taps: each turn at its prompt, each prompt the runner's picture.
  const tap = async (pad) => {
    const b = (await page.evaluate(layout)).keys.find((k) => k.pad === pad).box;
    await page.touchscreen.tap(b.left + b.width / 2, b.top + b.height / 2);
  };
  let played = { differ: 0 };
  let step = 0;
  for (; step <= turns.length; ++step) {
    played = await awaitPicture(page, pictures[step], 30000);
    if (played.differ !== 0) break;
    if (step < turns.length) await tap(padOf[turns[step]]);
  }
  check(name + "_round_one_cleared_by_taps", played.differ === 0,
    "at prompt " + step + " of " + turns.length + ": " + describe(played));

  // A horizontal swipe and a pinch over the picture.
  const session = await page.createCDPSession();
  const c = { x: at.screen.left + at.screen.width / 2, y: at.screen.top + at.screen.height / 2 };
  const touch = (type, points) => session.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p, id) => ({ x: p[0], y: p[1], id })),
  });
  await touch("touchStart", [[c.x + 100, c.y]]);
  for (let i = 1; i <= 10; ++i) await touch("touchMove", [[c.x + 100 - 25 * i, c.y]]);
  await touch("touchEnd", []);
  await touch("touchStart", [[c.x - 20, c.y], [c.x + 20, c.y]]);
  for (let i = 1; i <= 10; ++i) await touch("touchMove", [[c.x - 20 - 10 * i, c.y - 5 * i], [c.x + 20 + 10 * i, c.y + 5 * i]]);
  await touch("touchEnd", []);
  await new Promise((r) => setTimeout(r, 500));
  const after = await page.evaluate(layout);
  check(name + "_swipe_and_pinch_leave_the_page", after.href === at.href && after.scroll[0] === 0 && after.scroll[1] === 0 &&
    after.zoom === 1, JSON.stringify({ href: after.href, scroll: after.scroll, zoom: after.zoom }));
  check(name + "_no_page_errors", problems.length === 0, problems.join("; "));
  await context.close();
}

// Run in the page: the scale shown, in device pixels per pixel of the program, and whether the
// next whole one would fit beside the page's frame.
function deviceScale() {
  const canvas = document.getElementById("screen");
  const r = canvas.getBoundingClientRect();
  const dpr = window.devicePixelRatio;
  let k = (r.width * dpr) / canvas.width;
  const room = { w: window.innerWidth - 16, h: window.innerHeight - 44 };
  const next = (Math.round(k) + 1) / dpr;
  k = Math.round(k * 1000) / 1000;
  return {
    k,
    // Whole device pixels, within the layout's 1/64 of a CSS pixel.
    whole: Math.abs(r.width * dpr - Math.round(k) * canvas.width) < 0.1 &&
      Math.abs(r.height * dpr - Math.round(k) * canvas.height) < 0.1,
    nextFits: canvas.width * next <= room.w && canvas.height * next <= room.h,
    inside: r.right <= window.innerWidth && r.bottom <= window.innerHeight,
    padShown: !document.getElementById("pad-left").hidden,
    title: document.getElementById("title").textContent,
    kept: localStorage.getItem("z1o0.scale"),
  };
}

async function menuEntry(page, name, inView) {
  await page.evaluate(() => document.getElementById("screen").dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 })));
  if (inView) {
    const view = await page.waitForSelector('#menu button[data-entry="view"]', { timeout: 5000 });
    await view.click();
  }
  return page.waitForSelector('#menu button[data-entry="' + name + '"]', { timeout: 5000 }).catch(() => null);
}

// A laptop's screen: the largest whole device scale, Ctrl+4 refused, a resize refitting, the
// fit and the on-screen keys as menu entries that the page remembers.
async function laptop(browser, dpr) {
  const name = "laptop_dpr_" + String(dpr).replace(".", "_");
  const viewport = { width: 1366, height: 768, deviceScaleFactor: dpr };
  const { context, page, problems, started } = await newPage(browser, viewport, true);
  const first = await page.evaluate(deviceScale);
  check(name + "_largest_whole_device_scale", started && first.whole && first.k >= 1 && !first.nextFits && first.inside &&
    !first.padShown, JSON.stringify(first));

  await page.focus("#screen");
  await page.keyboard.down("Control");
  await page.keyboard.press("4");
  await page.keyboard.up("Control");
  const noted = await waitFor(page, () => document.getElementById("title").textContent === "4倍は画面に収まりません", 5000);
  const refused = await page.evaluate(deviceScale);
  check(name + "_ctrl_4_refused_with_a_note", noted && refused.k === first.k && refused.kept === null, JSON.stringify(refused));

  await page.setViewport({ width: 2100, height: 1400, deviceScaleFactor: dpr });
  const grown = await waitFor(page, (k) => {
    const canvas = document.getElementById("screen");
    return canvas.getBoundingClientRect().width * window.devicePixelRatio / canvas.width > k;
  }, 5000, first.k);
  const refit = await page.evaluate(deviceScale);
  check(name + "_resize_refits", grown && refit.whole && !refit.nextFits && refit.inside, JSON.stringify(refit));

  // Ctrl+1, then 合わせる in the 表示 menu: the fit again, kept as the choice.
  await page.keyboard.down("Control");
  await page.keyboard.press("1");
  await page.keyboard.up("Control");
  await waitFor(page, () => localStorage.getItem("z1o0.scale") === "1", 5000);
  const fitEntry = await menuEntry(page, "fit", true);
  const fitChecked = fitEntry ? await fitEntry.evaluate((b) => b.getAttribute("aria-checked")) : null;
  if (fitEntry) await fitEntry.click();
  const fitted = await page.evaluate(deviceScale);
  check(name + "_fit_is_a_view_entry", fitChecked === "false" && fitted.kept === "fit" && fitted.k === refit.k,
    JSON.stringify({ fitChecked, fitted }));

  // The on-screen keys from the menu, remembered across a reload.
  const padEntry = await menuEntry(page, "pad", false);
  const padChecked = padEntry ? await padEntry.evaluate((b) => b.getAttribute("aria-checked")) : null;
  if (padEntry) await padEntry.click();
  await page.reload({ waitUntil: "load" });
  await waitFor(page, () => window.z1o0Page.firstPictureAt !== null, 30000);
  const reloaded = await page.evaluate(deviceScale);
  const keys = await page.evaluate(layout);
  check(name + "_on_screen_keys_from_the_menu", padChecked === "false" && reloaded.padShown && reloaded.whole &&
    keys.keys.every((k) => !overlap(k.box, keys.screen) && inside(k.box, keys.view)) && reloaded.kept === "fit",
    JSON.stringify({ padChecked, reloaded }));
  check(name + "_no_page_errors", problems.length === 0, problems.join("; "));
  await context.close();
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const turns = roundOneTurns();
  check("round_one_has_a_clear", turns !== null, "no sequence of turns clears round 1");
  if (turns === null) return summary();
  console.log("round 1 turns " + turns.join(" "));
  const reference = path.join(outDir, "turns");
  const rounds = runTurns(turns, reference, true);
  const pictures = turns.map((_, i) => fs.readFileSync(path.join(reference, "move-" + i + ".png")));
  pictures.push(fs.readFileSync(path.join(reference, "move-" + turns.length + ".png")));
  check("the_runner_clears_round_one", rounds.length === 2 && rounds[1].startsWith("round 2 "), JSON.stringify(rounds));

  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    const touchDevice = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    await phone(browser, "phone_portrait", { width: 390, height: 844, ...touchDevice }, false, turns, pictures);
    await phone(browser, "phone_landscape", { width: 844, height: 390, ...touchDevice }, true, turns, pictures);
    await laptop(browser, 1);
    await laptop(browser, 1.5);
  } finally {
    await browser.close();
  }
  return summary();
}

main().then((ok) => process.exit(ok ? 0 : 1), (e) => {
  console.log("FAIL touch_test: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
