// The game's page in headless Chromium, against the headless runner's pictures and text of the
// same program state (the same start time, so the same random seed and maze).
//   node page_test.js CHROMIUM PAGE_URL REFERENCE_DIR OUT_DIR [PACE_URL [DEMO_URL [EARLY_BOX_URL]]]
// REFERENCE_DIR holds the runner's title.png, prompt.png, prompt.clip.txt, prompt.clip.png and
// turned.png. Each check prints "ok NAME" or "FAIL NAME: why"; the last line counts them. Exit
// status 1 when any failed. Figures of the run (download size, times, CPU) are printed as
// "figure NAME VALUE", and with PACE_URL (the page of tests/web/pace_main.cpp) the game's pace
// in the page as "pace NAME VALUE"; no figure is checked. DEMO_URL is the page of the runtime
// error report's demonstration (tests/demo): its report, its help box and its registry.
// EARLY_BOX_URL is the page of tests/web/early_box_main.cpp: a box before any window.
// Meanwhile a second window holds the same game behind another tab for a minute (hiddenGame).
"use strict";

const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [chromium, pageUrl, referenceDir, outDir, paceUrl, demoUrl, earlyBoxUrl] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node page_test.js CHROMIUM PAGE_URL REFERENCE_DIR OUT_DIR");
  process.exit(2);
}

let passed = 0;
let failed = 0;
function check(name, ok, why) {
  if (ok) {
    ++passed;
    console.log("ok " + name);
  } else {
    ++failed;
    console.log("FAIL " + name + ": " + why);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `probe` (run in the page) answers a true value, or `ms` pass; its last answer.
async function waitFor(page, probe, ms, arg) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await page.evaluate(probe, arg);
    if (value || Date.now() > end) return value;
    await sleep(20);
  }
}

// How many pixels of the canvas differ from the PNG (as base64), or a reason they cannot be
// compared. The canvas holds the program's picture at its own size, whatever the page's scale.
function comparePicture(png) {
  return new Promise((resolve) => {
    const canvas = document.getElementById("screen");
    const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const image = new Image();
    image.onload = () => {
      if (image.width !== canvas.width || image.height !== canvas.height) {
        resolve({ error: "canvas " + canvas.width + "x" + canvas.height + ", picture " + image.width + "x" + image.height });
        return;
      }
      const c = document.createElement("canvas");
      c.width = image.width;
      c.height = image.height;
      const cc = c.getContext("2d");
      cc.drawImage(image, 0, 0);
      const want = cc.getImageData(0, 0, c.width, c.height).data;
      let differ = 0;
      let first = -1;
      for (let i = 0; i < want.length; i += 4) {
        if (want[i] !== shown[i] || want[i + 1] !== shown[i + 1] || want[i + 2] !== shown[i + 2]) {
          if (first < 0) first = i / 4;
          ++differ;
        }
      }
      resolve({ differ: differ, first: first < 0 ? null : [first % c.width, Math.floor(first / c.width)] });
    };
    image.onerror = () => resolve({ error: "the reference picture does not load" });
    image.src = "data:image/png;base64," + png;
  });
}

// The clipboard's PNG as base64, or null while it has none.
async function readClipboardPng() {
  try {
    for (const item of await navigator.clipboard.read()) {
      if (!item.types.includes("image/png")) continue;
      const bytes = new Uint8Array(await (await item.getType("image/png")).arrayBuffer());
      let text = "";
      for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
      return btoa(text);
    }
  } catch (e) {
    return null;
  }
  return null;
}

// How many pixels of two PNGs (as base64) differ.
async function compareImages(a, b) {
  const load = (png) =>
    new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const c = document.createElement("canvas");
        c.width = image.width;
        c.height = image.height;
        const cc = c.getContext("2d");
        cc.drawImage(image, 0, 0);
        resolve(cc.getImageData(0, 0, c.width, c.height));
      };
      image.onerror = () => reject(new Error("a picture does not load"));
      image.src = "data:image/png;base64," + png;
    });
  try {
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height) {
      return { error: "sizes " + x.width + "x" + x.height + " and " + y.width + "x" + y.height };
    }
    let differ = 0;
    let first = -1;
    for (let i = 0; i < x.data.length; i += 4) {
      if (x.data[i] !== y.data[i] || x.data[i + 1] !== y.data[i + 1] || x.data[i + 2] !== y.data[i + 2]) {
        if (first < 0) first = i / 4;
        ++differ;
      }
    }
    return { differ: differ, first: first < 0 ? null : [first % x.width, Math.floor(first / x.width)] };
  } catch (e) {
    return { error: String(e) };
  }
}

// The screen's text, by the window menu's text copy: the menu opens (holding the program),
// its entry copies and closes it. Run in the page; the text then waits in the page's state.
function copyScreenText() {
  window.z1o0Page.clipboardText = null;
  const screen = document.getElementById("screen");
  screen.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 }));
  const entry = Array.from(document.querySelectorAll("#menu button")).find((b) => b.textContent === "テキスト(T)");
  if (entry) entry.click();
}

async function screenText(page) {
  await page.evaluate(copyScreenText);
  return (await waitFor(page, () => window.z1o0Page.clipboardText, 5000)) || "";
}

// The game's life and time allowance as its status panel shows them, or null.
function panel(text) {
  const life = /ＬＩＦＥ\s+(\d+)/.exec(text);
  const time = /ＴＩＭＥ\s+(\d+)/.exec(text);
  return life && time ? { life: Number(life[1]), time: Number(time[1]) } : null;
}

// The first finished download in `folder` (Chromium writes a partial file first), or null.
async function awaitDownload(folder, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const done = fs.readdirSync(folder).filter((f) => !f.endsWith(".crdownload"));
    if (done.length > 0 || Date.now() > end) return done[0] || null;
    await sleep(50);
  }
}

function reference(name) {
  return fs.readFileSync(path.join(referenceDir, name));
}

async function saveCanvas(page, name) {
  const data = await page.evaluate(() => document.getElementById("screen").toDataURL("image/png"));
  fs.writeFileSync(path.join(outDir, name), Buffer.from(data.split(",")[1], "base64"));
}

// Polls until the canvas equals the reference picture; the last comparison.
async function awaitPicture(page, name, ms) {
  const png = reference(name).toString("base64");
  const end = Date.now() + ms;
  for (;;) {
    const result = await page.evaluate(comparePicture, png);
    if (result.error || result.differ === 0 || Date.now() > end) return result;
    await sleep(50);
  }
}

function describe(result) {
  if (result.error) return result.error;
  return result.differ + " pixels differ, the first at " + JSON.stringify(result.first);
}

// The error report's demonstration: error 5 at line 40 is reported on the screen with the
// message library's text, the registry file in the page's local storage keeps it, F1 opens
// help in a page dialog (once), and a key then ends the program.
async function demo(browser) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(demoUrl, { waitUntil: "load" });
  const copyText = async () => {
    await page.evaluate(() => {
      document.getElementById("screen").dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 }));
      const entry = Array.from(document.querySelectorAll("#menu button")).find((b) => b.textContent === "テキスト(T)");
      if (entry) entry.click();
    });
    await sleep(100);
    return page.evaluate(() => window.z1o0Page.clipboardText || "");
  };
  let text = "";
  for (const end = Date.now() + 15000; Date.now() < end && !text.includes("任意のキーを押してください"); ) text = await copyText();
  check(
    "error_report_has_the_message_library_text",
    text.includes("Demo [40行]:エラー[5]") && text.includes("引数の値が正しくありません"),
    "the screen holds " + JSON.stringify(text.slice(0, 300))
  );
  const registry = await page.evaluate(() => localStorage.getItem("z1o0.registry") || "");
  check("registry_file_in_local_storage", /^dword CODE=5$/m.test(registry) && /^dword LINE=40$/m.test(registry),
    "local storage holds " + JSON.stringify(registry.slice(0, 300)));
  // A second write within the same millisecond as the one kept (the file's time stamp does not
  // move) is kept too when the page goes away.
  const sameMillisecond = await page.evaluate(() => {
    const path = "/home/web_user/.config/z1o0/registry";
    const before = FS.stat(path).mtime.getTime();
    const text = new TextDecoder("latin1").decode(FS.readFile(path)) + "; a second write\n";
    FS.writeFile(path, text);
    FS.utime(path, before, before);
    const unchanged = FS.stat(path).mtime.getTime() === before;
    window.dispatchEvent(new Event("pagehide"));
    return { unchanged: unchanged, kept: (localStorage.getItem("z1o0.registry") || "").endsWith("; a second write\n") };
  });
  check("registry_write_in_the_same_millisecond_is_kept", sameMillisecond.unchanged && sameMillisecond.kept,
    JSON.stringify(sameMillisecond));

  await page.keyboard.down("F1");
  const shown = await waitFor(page, () => document.querySelector("dialog[open]") !== null, 5000);
  await page.keyboard.up("F1");
  const helpText = shown ? await page.$eval("dialog[open]", (d) => d.textContent) : "";
  await page.keyboard.press("Enter");
  const closed = await waitFor(page, () => document.querySelector("dialog[open]") === null, 5000);
  check("help_opens_in_a_page_dialog", shown && closed && helpText.includes("引数の値が正しくありません"),
    "shown " + shown + ", closed " + closed + ", text " + JSON.stringify(helpText.slice(0, 200)));

  await page.keyboard.press("x");
  const ended = await waitFor(page, () => window.z1o0Page.ended !== null, 10000);
  const boxes = await page.evaluate(() => window.z1o0Page.boxes.length);
  const after = ended ? "" : await page.evaluate(() => JSON.stringify({ menu: !document.getElementById("menu").hidden, state: window.z1o0Page }));
  check("a_key_ends_the_report_with_one_help_box", ended && boxes === 1, "ended " + ended + ", boxes " + boxes + " " + after);
  check("no_demo_page_errors", problems.length === 0, problems.join("; "));
  await page.close();
}

// A message box shown before any window (as a start-up failure shows one) is answered by its
// OK button, and the program goes on to its end.
async function earlyBox(browser) {
  const page = await browser.newPage();
  await page.goto(earlyBoxUrl, { waitUntil: "load" });
  const shown = await waitFor(page, () => document.querySelector("dialog.box[open]") !== null, 15000);
  const text = shown ? await page.$eval("dialog.box[open]", (d) => d.textContent) : "";
  if (shown) await page.click("dialog.box[open] .box-ok");
  await waitFor(page, () => window.z1o0Page.ended !== null, 10000);
  const ended = await page.evaluate(() => window.z1o0Page.ended);
  check("a_box_before_any_window_is_answered", shown && text.includes("ウィンドウの前の箱") && ended === 0,
    "shown " + shown + ", ended " + JSON.stringify(ended));
  await page.close();
}

// The game in a second window (a browser context of its own, so that the main test's page stays
// visible): at its first move prompt another tab comes in front of it for a minute. Headless
// Chromium hides a tab behind another of its window for real (a blur, then visibilityState
// "hidden"), so nothing is emulated. The game pauses, loses no life, stays paused when its tab
// is in front again, and goes on after the resume button.
async function hiddenGame(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(pageUrl, { waitUntil: "load" });
  const prompted = await waitFor(page, () => window.z1o0Page.idleRuns >= 1, 40000);
  const cover = await context.newPage();
  const hiddenAt = Date.now();
  const paused = await waitFor(page, () => document.visibilityState === "hidden" && window.z1o0Page.paused, 5000);
  check("hidden_page_pauses", prompted && paused, prompted
    ? "visibility " + (await page.evaluate(() => document.visibilityState)) + ", paused " + paused : "no move prompt");

  await sleep(Math.max(0, hiddenAt + 60000 - Date.now()));
  const hidden = await page.evaluate(() => document.visibilityState);
  await page.bringToFront();
  // Coming back by itself resumes nothing: the player's key, click or tap does.
  await sleep(500);
  const back = await page.evaluate(() => ({
    visible: document.visibilityState,
    paused: window.z1o0Page.paused,
    mark: !document.getElementById("paused").hidden && document.getElementById("paused").textContent,
  }));
  const shown = panel(await screenText(page));
  check("a_minute_behind_another_tab_costs_no_life",
    hidden === "hidden" && back.visible === "visible" && back.paused && back.mark && back.mark.includes("PAUSE") &&
      shown !== null && shown.life === 10,
    "hidden " + hidden + ", back " + JSON.stringify(back) + ", panel " + JSON.stringify(shown));

  const clicked = await page.click("#resume").then(() => true, () => false);
  const resumed = clicked && (await waitFor(page, () => !window.z1o0Page.paused && document.getElementById("paused").hidden, 5000));
  const runs = await page.evaluate(() => window.z1o0Page.idleRuns);
  await page.keyboard.press("6");
  const moved = await waitFor(page, (n) => window.z1o0Page.idleRuns > n, 30000, runs);
  check("resume_button_lets_the_game_go_on", resumed && moved, "resumed " + resumed + ", next prompt " + moved);
  check("no_hidden_page_errors", problems.length === 0, problems.join("; "));
  await cover.close();
  await context.close();
}

// The pace page prints its figures on the console and ends at the first miss.
async function pace(browser) {
  const page = await browser.newPage();
  let done = false;
  page.on("console", (m) => {
    const text = m.text();
    if (!text.startsWith("pace ")) return;
    console.log(text);
    if (text.startsWith("pace move_prompt_s")) done = true;
  });
  await page.goto(paceUrl, { waitUntil: "load" });
  const end = Date.now() + 60000;
  while (!done && Date.now() < end) await sleep(100);
  if (!done) console.log("pace incomplete");
  await page.close();
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    const origin = new URL(pageUrl).origin;
    await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const hidden = hiddenGame(browser).catch((e) => check("hidden_game", false, e && e.stack ? e.stack : e));
    const downloads = path.join(outDir, "downloads");
    fs.mkdirSync(downloads, { recursive: true });
    const browserSession = await browser.target().createCDPSession();
    await browserSession.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    let downloaded = 0;
    page.on("response", (r) => {
      downloaded += Number(r.headers()["content-length"] || 0);
    });

    await page.goto(pageUrl, { waitUntil: "load" });
    await page.focus("#screen");

    // The title screen (the runner's picture half a second in: the calibration keeps it up).
    const title = await awaitPicture(page, "title.png", 15000);
    if (title.differ !== 0) await saveCanvas(page, "title-page.png");
    check("title_screen_appears", title.differ === 0, describe(title));

    // The first move prompt: the program waits for a key with the maze drawn.
    const prompted = await waitFor(page, () => window.z1o0Page.idleRuns >= 1, 30000);
    const atPrompt = Date.now();
    const prompt = await page.evaluate(comparePicture, reference("prompt.png").toString("base64"));
    if (prompt.differ !== 0) await saveCanvas(page, "prompt-page.png");
    check("move_prompt_equals_desktop_picture", prompted && prompt.differ === 0, prompted ? describe(prompt) : "no move prompt");

    // Copy text from the window menu: the screen's text on the clipboard, as UTF-8.
    const box = await page.$eval("#screen", (c) => {
      const r = c.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.mouse.click(box.x, box.y, { button: "right" });
    const entry = await page.waitForSelector("#menu button ::-p-text(テキスト(T))", { timeout: 5000 }).catch(() => null);
    if (entry) await entry.click();
    const copied = await waitFor(page, () => window.z1o0Page.clipboardText, 5000);
    const clipboard = await page.evaluate(() => navigator.clipboard.readText().catch((e) => "unreadable: " + e));
    const wantText = reference("prompt.clip.txt").toString("utf8");
    fs.writeFileSync(path.join(outDir, "prompt-page.clip.txt"), clipboard);
    check(
      "copy_text_gives_the_screen_text",
      entry !== null && copied === wantText && clipboard === wantText,
      entry === null ? "no copy-text entry in the menu" : "the clipboard holds " + JSON.stringify(clipboard.slice(0, 200))
    );

    // Copy the picture: the clipboard holds a PNG of the screen, the runner's copied picture.
    await page.mouse.click(box.x, box.y, { button: "right" });
    const pictureEntry = await page
      .waitForSelector("#menu button ::-p-text(テキスト/グラフィック(M))", { timeout: 5000 })
      .catch(() => null);
    if (pictureEntry) await pictureEntry.click();
    await waitFor(page, () => window.z1o0Page.clipboardImages > 0, 5000);
    const pasted = await waitFor(page, readClipboardPng, 5000);
    let picture = { error: "no PNG on the clipboard" };
    if (pasted) {
      fs.writeFileSync(path.join(outDir, "prompt-page.clip.png"), Buffer.from(pasted, "base64"));
      picture = await page.evaluate(compareImages, pasted, reference("prompt.clip.png").toString("base64"));
    }
    check("copy_picture_gives_the_screen_as_png", pictureEntry !== null && picture.differ === 0,
      pictureEntry === null ? "no copy-picture entry in the menu" : describe(picture));
    console.log("figure copy_within_ms " + (Date.now() - atPrompt));

    // The figures of the idle prompt: the page's CPU over two seconds, where nothing moves but
    // the time shown.
    const cdp = await page.target().createCDPSession();
    await cdp.send("Performance.enable");
    const metric = async () => {
      const { metrics } = await cdp.send("Performance.getMetrics");
      const get = (n) => metrics.find((m) => m.name === n).value;
      return { task: get("TaskDuration"), time: get("Timestamp") };
    };
    const before = await metric();
    await sleep(2000);
    const after = await metric();
    console.log("figure prompt_cpu_percent " + ((100 * (after.task - before.task)) / (after.time - before.time)).toFixed(1));

    // The window menu holds the game: open 25 seconds at the move prompt, then Escape, and the
    // game has lost no life and shows the same time allowance. The text is read by the menu's
    // text copy in the same turn of the page as the menu's opening (and, after, its closing by
    // Escape), so that the program does not run between a reading and the hold.
    await page.mouse.click(box.x, box.y, { button: "right" });
    const menuHeld = await waitFor(page, () => !document.getElementById("menu").hidden && window.z1o0Page.sleeping === -1, 5000);
    await page.evaluate(`window.copyScreenText = ${copyScreenText.toString()}`);
    await page.evaluate(() => {
      copyScreenText();
      document.getElementById("screen").dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 }));
    });
    const heldText = (await waitFor(page, () => window.z1o0Page.clipboardText, 5000)) || "";
    const heldFrom = Date.now();
    await sleep(25000);
    const stillHeld = await page.evaluate(() => !document.getElementById("menu").hidden && window.z1o0Page.sleeping === -1);
    await page.evaluate(() => {
      for (const type of ["keydown", "keyup"]) {
        document.dispatchEvent(new KeyboardEvent(type, { key: "Escape", code: "Escape", bubbles: true }));
      }
      copyScreenText();
    });
    const afterText = (await waitFor(page, () => window.z1o0Page.clipboardText, 5000)) || "";
    const [wasShown, isShown] = [panel(heldText), panel(afterText)];
    check("menu_open_25_s_costs_no_life_nor_time",
      menuHeld && stillHeld && wasShown !== null && isShown !== null && isShown.life === 10 && isShown.time === wasShown.time,
      "held " + menuHeld + " " + stillHeld + " for " + (Date.now() - heldFrom) + " ms, before " + JSON.stringify(wasShown) +
        ", after " + JSON.stringify(isShown));

    // The Menu key opens the menu (the window system asks the page for it), whose keys dialog
    // lists the game's keys and the window's, and holds the game while it is open.
    await page.keyboard.press("ContextMenu");
    const menuKeyOpened = await waitFor(page, () => !document.getElementById("menu").hidden && window.z1o0Page.holds === 2, 5000);
    check("menu_key_opens_the_menu", menuKeyOpened, "no menu after the Menu key");
    const keysEntry = await page.waitForSelector('#menu button[data-entry="keys"]', { timeout: 5000 }).catch(() => null);
    if (keysEntry) await keysEntry.click();
    const keysShown = await waitFor(page, () => document.getElementById("keys").open && window.z1o0Page.holds === 4 && window.z1o0Page.sleeping === -1, 5000);
    const keysText = await page.$eval("#keys", (d) => d.textContent);
    await page.keyboard.press("Escape");
    const keysClosed = await waitFor(page, () => !document.getElementById("keys").open && window.z1o0Page.holds === 0, 5000);
    check("keys_dialog_lists_the_keys_and_holds",
      keysShown && keysClosed && keysText.includes("迷路を左に回す") && keysText.includes("一時停止・再開 (pause, resume)"),
      "shown " + keysShown + ", closed " + keysClosed + ", text " + JSON.stringify(keysText.slice(0, 300)));

    // The menu's automatic pause is a setting the page keeps: off, then on again.
    const autoPause = [];
    for (let i = 0; i < 2; ++i) {
      await page.mouse.click(box.x, box.y, { button: "right" });
      const entry = await page.waitForSelector('#menu button[data-entry="auto-pause"]', { timeout: 5000 }).catch(() => null);
      if (entry === null) break;
      const was = await entry.evaluate((b) => b.getAttribute("aria-checked"));
      await entry.click();
      autoPause.push(was + ">" + (await page.evaluate(() => localStorage.getItem("z1o0.autoPause"))));
    }
    check("auto_pause_setting_is_kept", autoPause[0] === "true>0" && autoPause[1] === "false>1", JSON.stringify(autoPause));

    // Key 6 turns the maze: the next move prompt shows the maze a quarter turn on.
    // (Every event the program takes ends a run of idle waits: the next run is the next prompt.)
    const runs = await page.evaluate(() => window.z1o0Page.idleRuns);
    await page.keyboard.press("6");
    const turnedUp = await waitFor(page, (n) => window.z1o0Page.idleRuns > n, 30000, runs);
    const turned = await page.evaluate(comparePicture, reference("turned.png").toString("base64"));
    if (turned.differ !== 0) await saveCanvas(page, "turned-page.png");
    check("key_6_turns_the_maze", turnedUp && turned.differ === 0, turnedUp ? describe(turned) : "no second move prompt");

    // The player's commands, which the program never sees: Ctrl+1 shows the picture at its
    // own size, Pause holds the program (the title bar and the mark over the picture say so)
    // until Pause again.
    await page.keyboard.down("Control");
    await page.keyboard.press("1");
    await page.keyboard.up("Control");
    const unscaled = await waitFor(page, () => document.getElementById("screen").style.width === "640px", 5000);
    await page.keyboard.press("Pause");
    const paused = await waitFor(page, () => document.getElementById("title").textContent.includes("一時停止") &&
      window.z1o0Page.paused && !document.getElementById("paused").hidden, 5000);

    // F12 offers the picture shown as a download (the pause keeps it still meanwhile), and the
    // title bar names the file.
    await page.keyboard.press("F12");
    const file = await awaitDownload(downloads, 10000);
    let shot = { error: "no download" };
    let offered = [];
    let titled = "";
    if (file) {
      [offered, titled] = await page.evaluate(() => [window.z1o0Page.screenshots, document.getElementById("title").textContent]);
      const canvasPng = (await page.evaluate(() => document.getElementById("screen").toDataURL("image/png"))).split(",")[1];
      shot = await page.evaluate(compareImages, fs.readFileSync(path.join(downloads, file)).toString("base64"), canvasPng);
    }
    check("f12_downloads_the_picture_shown", file !== null && shot.differ === 0 && offered[0] === file && titled === file,
      "file " + file + ", offered " + JSON.stringify(offered) + ", title " + JSON.stringify(titled) + ", " + describe(shot));

    await page.keyboard.press("Pause");
    const resumed = await waitFor(page, () => !window.z1o0Page.paused && document.getElementById("paused").hidden, 5000);
    check("player_scale_and_pause", unscaled && paused && resumed,
      "scale 1 " + unscaled + ", paused " + paused + ", resumed " + resumed);

    // Ctrl+C interrupts the program: the break report shows on the screen (its line number
    // depends on where the program was), read through the text copy.
    await page.keyboard.down("Control");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    const broke = await waitFor(
      page,
      async () => {
        const text = window.z1o0Page.clipboardText || "";
        if (text.includes("中断しました")) return text;
        const menu = document.getElementById("screen");
        menu.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 }));
        const entry = Array.from(document.querySelectorAll("#menu button")).find((b) => b.textContent === "テキスト(T)");
        if (entry) entry.click();
        await new Promise((resolve) => setTimeout(resolve, 100));
        return null;
      },
      10000
    );
    check("ctrl_c_interrupts", broke !== null, "no break report on the screen");

    // The close box ends the program, and the page says so and offers a new start.
    await page.click("#close");
    const ended = await waitFor(page, () => window.z1o0Page.ended !== null, 10000);
    const endedShown = await page.$eval("#ended", (e) => !e.hidden);
    const again = await page.$("#again");
    check("close_ends_the_program", ended && endedShown && again !== null, "ended " + ended + ", shown " + endedShown);

    const figures = await page.evaluate(() => ({
      first: window.z1o0Page.firstPictureAt,
      yields: window.z1o0Page.yields,
      firstPromptAt: window.z1o0Page.firstPromptAt,
    }));
    console.log("figure first_picture_ms " + figures.first.toFixed(0));
    console.log("figure first_prompt_ms " + (figures.firstPromptAt || 0).toFixed(0));
    console.log("figure download_bytes " + downloaded);
    check("no_page_errors", problems.length === 0, problems.join("; "));
    await page.screenshot({ path: path.join(outDir, "page.png") });
    await page.close();
    // The pace and the demonstration meanwhile: the second window's game is paused behind its
    // other tab until its minute is up.
    if (paceUrl) await pace(browser);
    if (demoUrl) await demo(browser);
    if (earlyBoxUrl) await earlyBox(browser);
    await hidden;
  } finally {
    await browser.close();
  }
}

main()
  .catch((e) => {
    ++failed;
    console.log("FAIL page_test: " + (e && e.stack ? e.stack : e));
  })
  .finally(() => {
    console.log(passed + " passed, " + failed + " failed");
    process.exit(failed === 0 ? 0 : 1);
  });
