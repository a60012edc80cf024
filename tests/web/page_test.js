// The game's page in headless Chromium, against the headless runner's pictures and text of the
// same program state (the same start time, so the same random seed and maze).
//   node page_test.js CHROMIUM PAGE_URL REFERENCE_DIR OUT_DIR PAGE_DIR [PACE_URL [DEMO_URL
//     [EARLY_BOX_URL [RARE_SYMBOL_URL]]]]
// REFERENCE_DIR holds the runner's title.png, prompt.png, prompt.clip.txt, prompt.clip.png and
// turned.png, and the desktop's rare-symbol.png. Each check prints "ok NAME" or "FAIL NAME:
// why"; the last line counts them. Exit status 1 when any failed. Figures of the run (download size, times, CPU) are printed as
// "figure NAME VALUE", and with PACE_URL (the page of tests/web/pace_main.cpp) the game's pace
// in the page as "pace NAME VALUE"; no figure is checked. DEMO_URL is the page of the runtime
// error report's demonstration (tests/demo): its report, its help box and its registry.
// EARLY_BOX_URL is the page of tests/web/early_box_main.cpp: a box before any window.
// PAGE_DIR is the folder served at PAGE_URL: its files' sizes, and the page opened as a file.
// Pages of their own show the page's failures (a file that does not load, no WebAssembly, no
// local storage, the page opened as a file) and what the page remembers across a reload.
// RARE_SYMBOL_URL is the page of tests/web/rare_symbol_main.cpp: enlarged text in characters
// the first download lacks, drawn once the whole Mincho face has come.
// Meanwhile a second window holds the same game behind another tab for a minute (hiddenGame).
"use strict";

const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [chromium, pageUrl, referenceDir, outDir, pageDir, paceUrl, demoUrl, earlyBoxUrl, rareSymbolUrl, rareSymbolInPageUrl] =
  process.argv.slice(2);
if (!pageDir) {
  console.error("usage: node page_test.js CHROMIUM PAGE_URL REFERENCE_DIR OUT_DIR PAGE_DIR [PACE_URL [DEMO_URL [EARLY_BOX_URL [RARE_SYMBOL_URL RARE_SYMBOL_IN_PAGE_URL]]]]");
  process.exit(2);
}

const { makeChecks, sleep, waitFor, comparePicture, awaitPicture: awaitPng, describe } = require("./page_checks");
const { check, summary } = makeChecks();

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

// The page's own texts in Japanese, as the checks of its menu, keys dialog and notes read them
// (texts_pad_test.js has them in both languages).
function inJapanese(page) {
  return page.evaluateOnNewDocument(() => Object.defineProperty(navigator, "languages", { get: () => ["ja-JP", "ja"] }));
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
  return awaitPng(page, reference(name), ms);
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

// Enlarged text in characters the first download lacks: the statement waits for the whole
// Mincho face, fetched after the first picture, and the picture is the desktop's. With that
// fetch failing, the page says so and the program goes on to its key prompt.
// The rare-symbol program at its key prompt: whether it came, its picture against the desktop's
// and what it told of the later files.
async function rareSymbolPrompt(page, url, saveAs) {
  await page.goto(url, { waitUntil: "load" });
  const prompted = await waitFor(page, () => window.z1o0Page.idleRuns >= 1, 30000);
  const picture = await page.evaluate(comparePicture, reference("rare-symbol.png").toString("base64"));
  if (picture.differ !== 0) await saveCanvas(page, saveAs);
  const files = await page.evaluate(() => ({
    mode: window.z1o0Page.mode, waits: window.z1o0Page.fileWaits, files: window.z1o0Page.laterFiles, read: window.z1o0Page.programFiles,
  }));
  return { prompted: prompted, picture: picture, files: files };
}

async function rareSymbol(browser) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  const mincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
  const { prompted, picture, files } = await rareSymbolPrompt(page, rareSymbolUrl, "rare-symbol-page.png");
  check("rare_symbol_glyphs_wait_and_equal_the_desktop",
    prompted && picture.differ === 0 && files.waits >= 1 && files.files[mincho] === "loaded" && JSON.stringify(files.read) === JSON.stringify([mincho]),
    (prompted ? describe(picture) : "no key prompt") + ", " + JSON.stringify(files));
  await page.keyboard.press("x");
  const ended = await waitFor(page, () => window.z1o0Page.ended !== null, 10000);
  check("no_rare_symbol_page_errors", ended && problems.length === 0, "ended " + ended + "; " + problems.join("; "));
  await page.close();

  // The program in the page fetches the face again, from the browser's cache, when it needs it.
  const inPage = await browser.newPage();
  const there = await rareSymbolPrompt(inPage, rareSymbolInPageUrl, "rare-symbol-in-page.png");
  check("rare_symbol_glyphs_in_the_page_equal_the_desktop",
    there.prompted && there.picture.differ === 0 && there.files.mode === "page" && there.files.waits >= 1 &&
      JSON.stringify(there.files.read) === JSON.stringify([mincho]),
    (there.prompted ? describe(there.picture) : "no key prompt") + ", " + JSON.stringify(there.files));
  await inPage.close();

  const failing = await browser.newPage();
  await inJapanese(failing);
  await failing.setRequestInterception(true);
  failing.on("request", (r) => (/\/ipam\.ttf$/.test(new URL(r.url()).pathname) ? r.abort() : r.continue()));
  await failing.goto(rareSymbolUrl, { waitUntil: "load" });
  const goesOn = await waitFor(failing, () => window.z1o0Page.idleRuns >= 1, 30000);
  const said = await failing.evaluate(() => ({
    notes: window.z1o0Page.notes,
    state: window.z1o0Page.laterFiles["/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"],
  }));
  check("a_failed_font_fetch_is_said_and_the_program_goes_on",
    goesOn && said.state === "failed" && said.notes.some((n) => n.includes("フォントを読み込めません") && n.includes("ipam.ttf")),
    "prompted " + goesOn + ", " + JSON.stringify(said));
  await failing.close();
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

// The page's failures, each in a page of its own: what went wrong and what to do shows within
// five seconds in the page's language (Japanese when the browser prefers it), with a retry
// button where loading again can help; the page never stays at its loading message. A file
// that did not load loads on the retry once it can.
async function failures(browser) {
  const fileUrl = "file://" + path.join(pageDir, "index.html");
  const cases = [
    { name: "data_file_blocked", japanese: true, block: "ptpn98.data", want: ["ptpn98.data", "読み込めませんでした"], retry: true },
    { name: "wasm_file_blocked", japanese: false, block: "ptpn98.wasm", want: ["ptpn98.wasm", "Could not load"], retry: true },
    { name: "no_webassembly", japanese: false, setup: () => delete window.WebAssembly, want: ["WebAssembly"], retry: false },
    { name: "no_vector_instructions", japanese: true, setup: () => (WebAssembly.validate = () => false), want: ["16.4", "古い"], retry: false },
    { name: "opened_as_a_file", japanese: true, url: fileUrl, want: ["file://", "make serve-web"], retry: false },
    { name: "opened_as_a_file_in_english", japanese: false, url: fileUrl, want: ["file://", "make serve-web", "Serve"], retry: false },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    await page.evaluateOnNewDocument((japanese) => {
      Object.defineProperty(navigator, "languages", { get: () => (japanese ? ["ja-JP", "ja", "en"] : ["en-GB", "ja"]) });
    }, c.japanese);
    if (c.setup) await page.evaluateOnNewDocument(c.setup);
    let blocked = c.block !== undefined;
    if (blocked) {
      await page.setRequestInterception(true);
      page.on("request", (r) => {
        if (blocked && r.url().endsWith("/" + c.block)) r.abort("failed");
        else r.continue();
      });
    }
    await page.goto(c.url || pageUrl, { waitUntil: "load" });
    const shown = await waitFor(page, () => {
      const box = document.getElementById("failure");
      return !box.hidden && document.getElementById("loading").hidden && box.textContent.trim() !== "" &&
        { text: box.textContent, retry: !document.getElementById("retry").hidden };
    }, 5000);
    const text = shown ? shown.text : "";
    const ok = shown && c.want.every((w) => text.includes(w)) && shown.retry === c.retry;
    let again = "";
    if (ok && c.retry) {
      blocked = false;
      await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#retry")]);
      const started = await waitFor(page, () => window.z1o0Page && window.z1o0Page.firstPictureAt !== null, 15000);
      again = started ? "" : ", no picture after the retry";
    }
    check("failure_" + c.name, ok && again === "" && problems.length === 0,
      "shown " + JSON.stringify(shown) + again + (problems.length ? ", errors " + problems.join("; ") : ""));
    await context.close();
  }

  // Local storage that throws: the game runs without keeping anything, and the page says so once.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, "languages", { get: () => ["en-US"] });
    Object.defineProperty(window, "localStorage", { get() { throw new DOMException("The operation is insecure.", "SecurityError"); } });
  });
  await page.goto(pageUrl, { waitUntil: "load" });
  const said = await waitFor(page, () => !document.getElementById("notice").hidden && document.getElementById("notice").textContent, 5000);
  const started = await waitFor(page, () => window.z1o0Page.firstPictureAt !== null, 15000);
  // The setting is changed twice, which would keep it twice: still one note.
  for (let i = 0; i < 2; ++i) {
    await page.evaluate(() => document.getElementById("screen").dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 })));
    const entry = await page.waitForSelector('#menu button[data-entry="auto-pause"]', { timeout: 5000 }).catch(() => null);
    if (entry) await entry.click();
  }
  const notices = await page.evaluate(() => window.z1o0Page.notices.length);
  check("failure_local_storage_throws", said && said.includes("local storage") && started && notices === 1 && problems.length === 0,
    "note " + JSON.stringify(said) + ", started " + started + ", notes " + notices + ", errors " + problems.join("; "));
  await context.close();
}

// The page remembers the player's scale, its settings and the registry file across a reload;
// a value that is not its own (damaged, or another page's) is left out for the default.
async function remembered(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // Room for the picture three times over (a scale that does not fit is refused).
  await page.setViewport({ width: 2000, height: 1400 });
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  const started = () => waitFor(page, () => window.z1o0Page.firstPictureAt !== null, 15000);
  const autoPauseChecked = async () => {
    await page.evaluate(() => document.getElementById("screen").dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 })));
    const entry = await page.waitForSelector('#menu button[data-entry="auto-pause"]', { timeout: 5000 }).catch(() => null);
    const checked = entry ? await entry.evaluate((b) => b.getAttribute("aria-checked")) : null;
    await page.keyboard.press("Escape");
    return checked;
  };
  const registry = "Z1O0 registry 1\n\n[Test]\nsz NAME=value\n";
  const registryFile = () => {
    try {
      return new TextDecoder("latin1").decode(FS.readFile("/home/web_user/.config/z1o0/registry"));
    } catch (e) {
      return null;
    }
  };

  // In the page, whose file system the test reads.
  await page.goto(pageUrl + "&in-page", { waitUntil: "load" });
  let ok = await started();
  check("in_page_when_asked", (await page.evaluate(() => window.z1o0Page.mode)) === "page", "");
  await page.focus("#screen");
  await page.keyboard.down("Control");
  await page.keyboard.press("3");
  await page.keyboard.up("Control");
  await waitFor(page, () => document.getElementById("screen").style.width === "1920px", 5000);
  await page.evaluate(() => document.getElementById("screen").dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 })));
  const entry = await page.waitForSelector('#menu button[data-entry="auto-pause"]', { timeout: 5000 }).catch(() => null);
  if (entry) await entry.click();
  await page.evaluate((text) => localStorage.setItem("z1o0.registry", text), registry);
  await page.reload({ waitUntil: "load" });
  ok = (await started()) && ok;
  const kept = {
    width: await page.evaluate(() => document.getElementById("screen").style.width),
    autoPause: await autoPauseChecked(),
    registry: await page.evaluate(registryFile),
  };
  check("scale_settings_and_registry_are_kept_across_a_reload",
    ok && kept.width === "1920px" && kept.autoPause === "false" && kept.registry === registry, JSON.stringify(kept));
  // A second write within the same millisecond as the one kept (the file's time stamp does not
  // move) is kept too when the page goes away.
  await waitFor(page, () => window.z1o0Page.sleeping !== null, 5000);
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

  await page.evaluate(() => {
    localStorage.setItem("z1o0.scale", "7");
    localStorage.setItem("z1o0.autoPause", "maybe");
    localStorage.setItem("z1o0.registry", "\u4e00 not a registry");
  });
  await page.setViewport({ width: 1400, height: 1000 });
  await page.reload({ waitUntil: "load" });
  ok = await started();
  const fallen = {
    width: await page.evaluate(() => document.getElementById("screen").style.width),
    autoPause: await autoPauseChecked(),
    registry: await page.evaluate(registryFile),
  };
  // The 1400 by 1000 page fits the picture twice over.
  check("damaged_values_fall_back_to_the_defaults",
    ok && fallen.width === "1280px" && fallen.autoPause === "true" && fallen.registry === null, JSON.stringify(fallen));
  check("no_remembering_page_errors", problems.length === 0, problems.join("; "));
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
    await inJapanese(page);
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
    // An isolated page runs its program in a worker.
    const mode = await page.evaluate(() => [self.crossOriginIsolated, window.z1o0Page.mode]);
    check("program_runs_in_a_worker", mode[0] === true && mode[1] === "worker", JSON.stringify(mode));
    // The tab keeps the game's name; the page's title bar shows the window's title.
    const titles = await page.evaluate(() => [document.title, document.getElementById("title").textContent]);
    check("tab_keeps_the_game_name", titles[0] === "ぽ た ぺ ぬ ま ほ い せ" && titles[1] === "ptpn98", JSON.stringify(titles));
    // The bar showed the bytes of the three files the picture needs, all of them.
    const download = await page.evaluate(() => ({
      state: window.z1o0Page.download,
      bar: [document.getElementById("progress").value, document.getElementById("progress").max],
    }));
    const programBytes = ["ptpn98.js", "ptpn98.wasm", "ptpn98.data"].reduce((n, f) => n + fs.statSync(path.join(pageDir, f)).size, 0);
    check("progress_counts_the_program_files",
      download.state.total === programBytes && download.state.loaded === programBytes && download.bar[0] === programBytes &&
        download.bar[1] === programBytes, JSON.stringify(download) + ", files " + programBytes);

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
    // The window menu as the desktop's: the program's コピー, then the player's entries (with
    // the page's own 操作ボタン, its on-screen keys), no separator at the top.
    await page.mouse.click(box.x, box.y, { button: "right" });
    const menuShown = await page.waitForSelector("#menu button", { timeout: 5000 }).then(() => true, () => false);
    const menuOrder = await page.evaluate(() => Array.from(document.querySelectorAll("#menu > button, #menu > hr"))
      .map((e) => (e.tagName === "HR" ? "-" : e.firstChild.textContent)));
    const wantOrder = ["コピー(Y)", "-", "表示(V)", "一時停止(P)", "非表示・非アクティブで一時停止(A)", "操作ボタン(B)",
      "スクリーンショット(S)", "キー操作(K)…", "-", "閉じる(C)"];
    check("menu_has_the_desktop_order", menuShown && JSON.stringify(menuOrder) === JSON.stringify(wantOrder), JSON.stringify(menuOrder));
    // Its コピー opens beside it, where テキスト copies the text.
    const copyEntry = await page.waitForSelector("#menu > button ::-p-text(コピー(Y))", { timeout: 5000 }).catch(() => null);
    if (copyEntry) await copyEntry.click();
    const entry = await page.waitForSelector("#menu button ::-p-text(テキスト(T))", { visible: true, timeout: 5000 }).catch(() => null);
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

    // Copy the picture by the keyboard, the mnemonics Y (コピー) and M (テキスト/グラフィック):
    // the clipboard holds a PNG of the screen, the runner's copied picture.
    await page.mouse.click(box.x, box.y, { button: "right" });
    const pictureEntry = await page.waitForSelector("#menu button ::-p-text(テキスト/グラフィック(M))", { timeout: 5000 })
      .catch(() => null);
    await page.keyboard.press("y");
    const submenuFocused = await waitFor(page, () => document.activeElement.textContent === "テキスト(T)", 5000);
    await page.keyboard.press("m");
    await waitFor(page, () => window.z1o0Page.clipboardImages > 0, 5000);
    const pasted = await waitFor(page, readClipboardPng, 5000);
    let picture = { error: "no PNG on the clipboard" };
    if (pasted) {
      fs.writeFileSync(path.join(outDir, "prompt-page.clip.png"), Buffer.from(pasted, "base64"));
      picture = await page.evaluate(compareImages, pasted, reference("prompt.clip.png").toString("base64"));
    }
    check("copy_picture_by_mnemonics_gives_the_screen_as_png", pictureEntry !== null && submenuFocused && picture.differ === 0,
      pictureEntry === null ? "no copy-picture entry in the menu" : "submenu focused " + submenuFocused + ", " + describe(picture));
    console.log("figure copy_within_ms " + (Date.now() - atPrompt));

    // The program's keys are the page's: their default is prevented.
    await page.evaluate(() => {
      window.programKeysSeen = [];
      window.addEventListener("keydown", (e) => window.programKeysSeen.push((e.ctrlKey ? "Ctrl+" : "") + e.key + ":" + e.defaultPrevented));
    });

    // Key 6 turns the maze: the next move prompt shows the maze a quarter turn on.
    // (Every event the program takes ends a run of idle waits: the next run is the next prompt.)
    const runs = await page.evaluate(() => window.z1o0Page.idleRuns);
    await page.keyboard.press("6");
    const turnedUp = await waitFor(page, (n) => window.z1o0Page.idleRuns > n, 30000, runs);
    const turned = await page.evaluate(comparePicture, reference("turned.png").toString("base64"));
    if (turned.differ !== 0) await saveCanvas(page, "turned-page.png");
    check("key_6_turns_the_maze", turnedUp && turned.differ === 0, turnedUp ? describe(turned) : "no second move prompt");

    // The rest of the prompt's checks come at the second prompt: the key above must come while
    // the first prompt's allowance shows as the runner's picture does, however slow the page is.
    // The figures of the idle (second) prompt: the page's CPU over two seconds, where nothing moves but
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
      menuHeld && stillHeld && wasShown !== null && isShown !== null && isShown.life === wasShown.life && isShown.time === wasShown.time,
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

    // The browser's shortcuts stay the browser's: not prevented, and the program hears nothing.
    // (Events made in the page, which no browser acts upon.)
    const browserKeys = await page.evaluate((table) => {
      const before = window.z1o0Page.keysToProgram;
      const prevented = [];
      for (const k of table) {
        for (const type of ["keydown", "keyup"]) {
          const e = new KeyboardEvent(type, Object.assign({ bubbles: true, cancelable: true }, k));
          document.getElementById("screen").dispatchEvent(e);
          if (e.defaultPrevented) prevented.push(type + " " + JSON.stringify(k));
        }
      }
      return { prevented: prevented, told: window.z1o0Page.keysToProgram - before };
    }, [
      { key: "F5", code: "F5" },
      { key: "r", code: "KeyR", ctrlKey: true },
      { key: "l", code: "KeyL", ctrlKey: true },
      { key: "f", code: "KeyF", ctrlKey: true },
      { key: "p", code: "KeyP", ctrlKey: true },
      { key: "+", code: "Equal", ctrlKey: true, shiftKey: true },
      { key: "=", code: "Equal", ctrlKey: true },
      { key: "-", code: "Minus", ctrlKey: true },
      { key: "0", code: "Digit0", ctrlKey: true },
      { key: "ArrowLeft", code: "ArrowLeft", altKey: true },
      { key: "I", code: "KeyI", ctrlKey: true, shiftKey: true },
      { key: "r", code: "KeyR", metaKey: true },
    ]);
    check("browser_shortcuts_reach_the_browser", browserKeys.prevented.length === 0 && browserKeys.told === 0,
      JSON.stringify(browserKeys));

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
    const seen = await page.evaluate(() => window.programKeysSeen);
    check("ctrl_c_interrupts", broke !== null && seen.includes("6:true") && seen.includes("Ctrl+c:true"),
      "break report " + (broke !== null) + ", keys " + JSON.stringify(seen));

    // The close box ends the program, and the page says so and offers a new start.
    await page.click("#close");
    const ended = await waitFor(page, () => window.z1o0Page.ended !== null, 10000);
    const endedShown = await page.$eval("#ended", (e) => !e.hidden);
    const again = await page.$("#again");
    check("close_ends_the_program", ended && endedShown && again !== null, "ended " + ended + ", shown " + endedShown);

    // The later fonts came after the first picture, but the game, which draws no glyph
    // outside the first download, never read them into its memory.
    const later = await page.evaluate(() => ({
      fetched: window.z1o0Page.laterFiles, read: window.z1o0Page.programFiles, waits: window.z1o0Page.fileWaits,
    }));
    check("the_game_holds_no_later_font",
      Object.keys(later.fetched).length === 2 && Object.values(later.fetched).every((f) => f === "loaded") &&
        later.read.length === 0 && later.waits === 0, JSON.stringify(later));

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
    await failures(browser);
    await remembered(browser);
    if (rareSymbolUrl) await rareSymbol(browser);
    await hidden;
  } finally {
    await browser.close();
  }
}

main()
  .catch((e) => check("page_test", false, e && e.stack ? e.stack : e))
  .finally(() => process.exit(summary() ? 0 : 1));
