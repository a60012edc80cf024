// The page's own texts (its menu entries, title bar notes, keys dialog, pause mark, on-screen
// keys, loading and failure messages) in the page's language: Japanese when the browser
// prefers it, else English. They are English here, as the desktop window's are in its code;
// their Japanese comes from the same Linguist source as the window's
// (platform/qt/translations/z1o0_ja.ts, which scripts/update-translations keeps current from
// this file), turned into texts_ja.js by scripts/make-page-texts. A text the window has too
// is taken under the window's context, so both say the same. The program's own texts (its
// screens, its menu entries, its keys) are the program's, never translated here.
"use strict";

const z1o0Texts = (function () {
  // The first of the browser's languages that is Japanese or English decides; none: English.
  function prefersJapanese() {
    const languages = navigator.languages && navigator.languages.length > 0 ? navigator.languages : [navigator.language || ""];
    for (const l of languages) {
      const tag = String(l).toLowerCase();
      if (tag === "ja" || tag.startsWith("ja-")) return true;
      if (tag === "en" || tag.startsWith("en-")) return false;
    }
    return false;
  }
  const japanese = prefersJapanese();
  const table = japanese && self.z1o0JapaneseTexts ? self.z1o0JapaneseTexts : {};

  // ENGLISH of CONTEXT in the page's language (lupdate finds the texts by this name).
  function qsTranslate(context, english) {
    const texts = table[context];
    return texts !== undefined && typeof texts[english] === "string" ? texts[english] : english;
  }

  // TEXT with %1, %2 … replaced by ARGS, in one pass (a translation may order them otherwise).
  function arg(text, ...args) {
    return text.replace(/%([1-9])/g, (all, n) => (Number(n) <= args.length ? String(args[n - 1]) : all));
  }

  // A menu entry's text: its label (with the mnemonic after "&") and, after a tab, its shortcut.
  function entry(text) {
    const tab = text.indexOf("\t");
    return tab < 0 ? { label: text, shortcut: undefined } : { label: text.slice(0, tab), shortcut: text.slice(tab + 1) };
  }

  const mb = (bytes) => (bytes / 1048576).toFixed(1);

  const texts = {
    japanese: japanese,
    arg: arg,

    // The download and what keeps the page from running.
    loading: qsTranslate("Page", "Loading…"),
    loadingOf: (done, total) => arg(qsTranslate("Page", "Loading… %1 of %2 MB"), mb(done), mb(total)),
    fileFailed: (file, why) => arg(qsTranslate("Page", "Could not load %1 (%2). Check the network connection and try again."), file, why),
    stalled: (file) => arg(qsTranslate("Page", "The download of %1 has stopped. Check the network connection and try again."), file),
    network: qsTranslate("Page", "network error"),
    retry: qsTranslate("Page", "Try again"),
    noWasm: qsTranslate("Page", "This browser cannot run WebAssembly, which the game needs. " +
      "Open the page in a current browser with WebAssembly on (Chrome, Firefox, Safari, Edge)."),
    noSimd: qsTranslate("Page", "This browser is too old for the game: its WebAssembly has no vector instructions. " +
      "Open the page in a current browser (Chrome or Edge 91, Firefox 89, Safari 16.4 or later)."),
    fileUrl: qsTranslate("Page", "The page was opened as a file (file://), from which the browser does not load the game's files. " +
      "Serve this folder with a web server (for example make serve-web) and open its address (such as http://127.0.0.1:8098/)."),
    startFailed: (why) => arg(qsTranslate("Page", "The game could not start (%1). Reload the page to try again."), why),
    reload: qsTranslate("Page", "Reload"),
    noStorage: qsTranslate("Page", "This browser does not let the page keep anything (local storage is not available): " +
      "the game runs, but its settings and records are not kept for next time."),
    fontFailed: (name) => arg(qsTranslate("Page", "a font did not load: %1"), name),
    ended: qsTranslate("Page", "The program has ended."),
    exitCode: (code) => arg(qsTranslate("Page", "(exit code %1)"), code),

    // The window menu's player entries.
    menu: {
      view: qsTranslate("ScreenWindow", "&View"),
      scale: (n) => entry(arg(qsTranslate("ScreenWindow", "&%1×\tCtrl+%1"), n)),
      fit: qsTranslate("Page", "Fit to the &window"),
      fullscreen: entry(qsTranslate("ScreenWindow", "&Fullscreen\tF11")),
      pause: entry(qsTranslate("ScreenWindow", "&Pause\tPause, Alt+P")),
      autoPause: qsTranslate("Page", "&Auto-pause when hidden or inactive"),
      pad: qsTranslate("Page", "On-screen &buttons"),
      screenshot: entry(qsTranslate("ScreenWindow", "&Screenshot\tF12")),
      keys: qsTranslate("ScreenWindow", "&Keys…"),
      close: qsTranslate("ScreenWindow", "&Close"),
    },

    // The title bar's notes, and the pause in the title bar and the tab.
    doesNotFit: (n) => arg(qsTranslate("ScreenWindow", "%1× does not fit on the screen"), n),
    noScreenshot: qsTranslate("Page", "no screenshot"),
    titlePaused: (title) => arg(qsTranslate("Page", "%1 (paused)"), title),
    tabPaused: (name) => name + " — " + qsTranslate("ScreenWindow", "Paused"),

    // The keys dialog: the program's keys, which the program tells in both languages.
    programKeys: (title) => arg(qsTranslate("ScreenWindow", "%1 — the program's keys"), title),
    programKey: (k) => (japanese ? k.japanese + " (" + k.english + ")" : k.english),

    // The on-screen keys, by their data-pad names.
    pad: {
      ccw: qsTranslate("Page", "Turn counter-clockwise (4)"),
      cw: qsTranslate("Page", "Turn clockwise (6)"),
      yes: qsTranslate("Page", "Yes (Y)"),
      no: qsTranslate("Page", "No (N)"),
      any: qsTranslate("Page", "Any key"),
    },
  };

  // The texts of index.html, by the data-text (contents) and data-title (title) names of its
  // elements.
  const pageTexts = {
    close: qsTranslate("Page", "Close"),
    pauseMark: qsTranslate("Canvas", "PAUSE"),
    resume: qsTranslate("Page", "Resume"),
    loading: texts.loading,
    ended: texts.ended,
    again: qsTranslate("Page", "Start again"),
    help: qsTranslate("Page", "Help"),
    keysCaption: qsTranslate("ScreenWindow", "Keys"),
    keysOk: qsTranslate("Page", "Close"),
    windowKeys: qsTranslate("ScreenWindow", "the window's keys"),
    pauseKeys: qsTranslate("ScreenWindow", "pause, resume"),
    fullscreenKeys: qsTranslate("ScreenWindow", "fullscreen, window"),
    scaleKeys: qsTranslate("ScreenWindow", "scale 1× to 4×"),
    screenshotKeys: qsTranslate("Page", "screenshot as a download"),
    menuKeys: qsTranslate("Page", "Right-click, Menu, Shift+F10"),
    menuDoes: qsTranslate("ScreenWindow", "the window menu"),
    awayKeys: qsTranslate("Page", "The page hidden or left"),
    awayDoes: qsTranslate("Page", "pauses by itself; a key, a click or a tap resumes; the menu turns it on and off"),
    gamepad: qsTranslate("Page", "Gamepad"),
    padTurnLeft: qsTranslate("Page", "D-pad left, left shoulder"),
    padTurnRight: qsTranslate("Page", "D-pad right, right shoulder"),
    padAsKey4: qsTranslate("Page", "as the key 4"),
    padAsKey6: qsTranslate("Page", "as the key 6"),
    padAsKeyY: qsTranslate("Page", "as the key Y"),
    padAsKeyN: qsTranslate("Page", "as the key N"),
    padAnyKey: qsTranslate("Page", "any key (Space)"),
    padStart: qsTranslate("Page", "Start, Back (Select)"),
  };

  texts.fill = function (root) {
    document.documentElement.lang = japanese ? "ja" : "en";
    for (const element of root.querySelectorAll("[data-text]")) {
      const text = pageTexts[element.dataset.text];
      if (text !== undefined) element.textContent = text;
    }
    for (const element of root.querySelectorAll("[data-title]")) {
      const text = pageTexts[element.dataset.title];
      if (text !== undefined) element.title = text;
    }
  };
  texts.fill(document);
  const boxTemplate = document.getElementById("box-template");
  if (boxTemplate !== null) texts.fill(boxTemplate.content);
  return texts;
})();
