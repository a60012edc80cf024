// The page's side of the page backend (platform/web): the download of the program, the canvas,
// the page's keys, the window menu, the message box, the keys dialog, the pause, the clipboard,
// screenshots, and the settings and the registry file in local storage. The program runs in a
// worker where the page can share memory with one, else in the page (web/program.js); its
// calls arrive here as the `page` object's, and the page never calls the program: it queues
// events that the program takes at its pump.
"use strict";

(function () {
  const registryPath = "/home/web_user/.config/z1o0/registry";
  const registryKey = "z1o0.registry";
  const registryMagic = "Z1O0 registry 1";
  const registryMaxBytes = 4 * 1024 * 1024;
  const autoPauseKey = "z1o0.autoPause";
  const scaleKey = "z1o0.scale";
  const padKey = "z1o0.pad";
  const params = new URLSearchParams(location.search);
  // A worker needs memory shared with the page, which only a cross-origin isolated page has
  // (the deploy folder's server, or its service worker, arranges that). ?in-page runs the
  // program in the page all the same, for the tests.
  const inWorker = self.crossOriginIsolated === true && typeof SharedArrayBuffer === "function" &&
    typeof Worker === "function" && !params.has("in-page");
  const ring = inWorker ? z1o0Program.eventRing(new SharedArrayBuffer(z1o0Program.ringBytes)) : null;
  // What the program tells of itself: in the ring's memory, or here when it runs in the page.
  const programStatus = inWorker ? ring.status : new Int32Array(16);
  let host = null;  // the program's side, when it runs in the page

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const caretBox = document.getElementById("caret");
  const menuBox = document.getElementById("menu");
  const boxTemplate = document.getElementById("box-template");
  const pauseBox = document.getElementById("paused");
  const keysDialog = document.getElementById("keys");
  const loadingBox = document.getElementById("loading");
  // The page's own name, which its tab keeps whatever the program calls its window.
  const pageName = document.title;

  // What the page shows of the program, readable by its tests.
  const state = {
    mode: inWorker ? "worker" : "page",  // where the program runs
    startedAt: performance.now(),
    firstPictureAt: null,
    firstPromptAt: null,
    presents: 0,
    ended: null,
    clipboardText: null,
    clipboardImages: 0,
    boxes: [],
    paused: false,  // the pause shows over the picture
    holds: 0,  // the page's own holds in force (Hold bits: 2 its menu, 4 its keys dialog)
    screenshots: [],  // the file names offered as downloads
    programKeys: [],
    download: { loaded: 0, total: 0 },  // bytes of the program's files, as they arrive
    failure: null,  // the failure the page shows instead of the program
    notices: [],  // the notes shown above the picture
    keysToProgram: 0,  // key presses handed to the program (or to the player's commands)
    notes: [],  // the notes shown in the title bar
  };
  // Read from what the program tells of itself.
  const slots = z1o0Program.statusSlots;
  Object.defineProperties(state, {
    idleCount: { get: () => programStatus[slots.idleCount], enumerable: true },  // idle waits (an INKEY$ on an empty key queue)
    idleRuns: { get: () => programStatus[slots.idleRuns], enumerable: true },  // runs of them: the first, and each after an event
    yields: { get: () => programStatus[slots.yields], enumerable: true },  // turns given up while the program runs (not its sleeps)
    fileWaits: { get: () => programStatus[slots.fileWaits], enumerable: true },  // statements that waited for a later file
    // The program's sleep now, in ms (-1: until an event), or null while it runs.
    sleeping: {
      get: () => (programStatus[slots.sleeping] === z1o0Program.notSleeping ? null : programStatus[slots.sleeping]),
      enumerable: true,
    },
  });
  programStatus[slots.sleeping] = z1o0Program.notSleeping;
  window.z1o0Page = state;

  // The page's own texts in its language (texts.js): Japanese when the browser prefers it, else
  // English.
  const say = z1o0Texts;

  const events = [];  // for the program in the page
  let wake = null;  // the sleeping program's wake-up, while it sleeps in the page
  let wakeOnEvent = false;
  let wakeTimer = null;
  let scale = 1;
  let caret = { shown: false, x: 0, y: 0, w: 0, h: 0 };
  let menuItems = [];
  let picture = null;  // the program's frame and what the canvas shows of it
  // A message box is up (one may open over another: help over a report). Asked of the page
  // itself: a dialog's close event comes a moment after it has closed, and a key typed in that
  // moment is the program's.
  const boxIsOpen = () => document.querySelector("dialog.box[open]") !== null;

  // A zero-delay turn of the browser's loop that timers would clamp to 4 ms.
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resume();

  function resume() {
    if (wakeTimer !== null) {
      clearTimeout(wakeTimer);
      wakeTimer = null;
    }
    const w = wake;
    wake = null;
    if (w === null) return;
    programStatus[slots.sleeping] = z1o0Program.notSleeping;
    w();
  }

  function push(e) {
    if (ring !== null) {
      ring.push(e);
      return;
    }
    events.push(e);
    if (wake !== null && wakeOnEvent) {
      wakeOnEvent = false;
      channel.port2.postMessage(0);
    }
  }

  // --- notes above the picture -------------------------------------------------------------
  const noticeBox = document.getElementById("notice");
  function showNotice(text) {
    state.notices.push(text);
    document.getElementById("notice-text").textContent = text;
    noticeBox.hidden = false;
    fitScale();
  }
  document.getElementById("notice-close").addEventListener("click", () => {
    noticeBox.hidden = true;
    fitScale();
    canvas.focus();
  });

  // --- local storage, which a browser may refuse (even to name it) ----------------------------
  // Without it the page runs all the same, keeping nothing, and says so once.
  let storage = null;
  let storageRefused = false;
  try {
    const probe = "z1o0.probe";
    storage = window.localStorage;
    storage.setItem(probe, "1");
    storage.removeItem(probe);
  } catch (e) {
    storage = null;
    console.warn("ptpn98: no local storage: " + e);
  }
  function storageRefusedOnce() {
    if (storageRefused) return;
    storageRefused = true;
    showNotice(say.noStorage);
  }

  function stored(key) {
    if (storage === null) return null;
    try {
      return storage.getItem(key);
    } catch (e) {
      return null;
    }
  }

  function store(key, value) {
    if (storage === null) return false;
    try {
      storage.setItem(key, value);
      return true;
    } catch (e) {
      console.warn("ptpn98: " + key + " could not be kept: " + e);
      storageRefusedOnce();
      return false;
    }
  }

  // --- the registry file in local storage ------------------------------------------------
  // The file's bytes, one character each: it starts with its magic line and fits the runtime's
  // size cap.
  function registryLike(text) {
    if (text.length > registryMaxBytes) return false;
    if (text !== registryMagic && !text.startsWith(registryMagic + "\n") && !text.startsWith(registryMagic + "\r\n")) return false;
    for (let i = 0; i < text.length; ++i) {
      if (text.charCodeAt(i) > 0xff) return false;
    }
    return true;
  }

  // The registry file kept, for the program to start with; null for none.
  function keptRegistry() {
    const saved = stored(registryKey);
    if (saved === null) return null;
    if (!registryLike(saved)) {
      // Another page's value, or one damaged: the program starts with an empty registry, and
      // its first write replaces the value.
      console.warn("ptpn98: the registry kept in local storage is not a registry file; it is left out");
      return null;
    }
    return saved;
  }

  // The program in the page is asked for its registry file as the page goes; one in a worker
  // sent it at its last sleep.
  function saveRegistry() {
    if (host !== null) host.saveRegistry();
  }

  // --- the picture -----------------------------------------------------------------------
  // The player's Ctrl+1..Ctrl+4, kept for the next visit; 0 (the menu's 合わせる, nothing kept,
  // or a value that is no scale) fits the page.
  let chosenScale = Number(/^[1-4]$/.test(stored(scaleKey) || "") ? stored(scaleKey) : 0);
  const padLeft = document.getElementById("pad-left");
  const padRight = document.getElementById("pad-right");
  // The on-screen keys: on by themselves where the pointer is a finger or nothing hovers (no
  // mouse, and so most likely no keyboard), unless the player chose otherwise ("1", "0"). A
  // device with no pointer at all is worked by its keys.
  const coarsePointer = window.matchMedia("(pointer: coarse)");
  const noHover = window.matchMedia("(any-hover: none) and (not (any-pointer: none))");
  const padChoice = () => (stored(padKey) === "1" ? true : stored(padKey) === "0" ? false : null);
  let padWanted = padChoice();
  const padShown = () => (padWanted !== null ? padWanted : coarsePointer.matches || noHover.matches);
  const padKeySize = 64;  // CSS pixels of an on-screen key, and 8 between keys and picture
  const padGap = 8;
  let titleText = document.getElementById("title").textContent;
  let noteTimer = null;
  let pausedNow = false;

  // The title bar shows the program's window title, as the desktop's does; the tab keeps the
  // page's name. Both tell of the pause.
  function showTitle() {
    const shown = pausedNow ? say.titlePaused(titleText) : titleText;
    if (noteTimer === null) document.getElementById("title").textContent = shown;
    document.title = pausedNow ? say.tabPaused(pageName) : pageName;
  }

  // The room for the picture beside its on-screen keys: a row of them below it in portrait, a
  // column on either side in landscape.
  function pictureRoom() {
    const pad = padShown();
    const portrait = window.innerHeight > window.innerWidth;
    padLeft.hidden = !pad;
    padRight.hidden = !pad;
    document.body.classList.toggle("portrait", pad && portrait);
    const padW = pad && !portrait ? 2 * (padKeySize + padGap) : 0;
    const padH = pad && portrait ? padKeySize + padGap : 0;
    return {
      w: window.innerWidth - 16 - padW,
      h: window.innerHeight - 44 - padH - (noticeBox.hidden ? 0 : noticeBox.offsetHeight),
    };
  }

  // CSS pixels per pixel of the program at the player's scale n: a whole number of device
  // pixels, so that every pixel of the program is the same block at any devicePixelRatio.
  function cssScaleOf(n) {
    const dpr = window.devicePixelRatio || 1;
    return Math.max(1, Math.round(n * dpr)) / dpr;
  }

  function fitsRoom(room, cssScale) {
    return canvas.width * cssScale <= room.w + 0.001 && canvas.height * cssScale <= room.h + 0.001;
  }

  // The largest picture that fits: a whole scale in device pixels where the program's own size
  // fits, else a smooth one below it (a phone).
  function fittedScale(room) {
    const dpr = window.devicePixelRatio || 1;
    const smooth = Math.min(room.w / canvas.width, room.h / canvas.height);
    if (smooth < 1) return Math.max(0.05, smooth);
    return Math.max(1, Math.floor(smooth * dpr + 0.001)) / dpr;
  }

  function fitScale() {
    const w = canvas.width;
    const h = canvas.height;
    const room = pictureRoom();
    // A chosen scale that this page no longer fits gives way to the largest that does.
    let n = chosenScale;
    while (n > 1 && !fitsRoom(room, cssScaleOf(n))) --n;
    scale = n > 0 && fitsRoom(room, cssScaleOf(n)) ? cssScaleOf(n) : fittedScale(room);
    canvas.style.width = w * scale + "px";
    canvas.style.height = h * scale + "px";
    document.getElementById("bar").style.width = w * scale - 12 + "px";
    noticeBox.style.width = w * scale - 12 + "px";
    placeCaret();
  }

  // The player's scale n (1 to 4), or 0 to fit the page; a scale the page cannot show whole is
  // refused with a note, as on the desktop.
  function chooseScale(n) {
    if (n > 0 && !fitsRoom(pictureRoom(), cssScaleOf(n))) {
      page.note(say.doesNotFit(n));
      return;
    }
    chosenScale = n;
    store(scaleKey, n > 0 ? String(n) : "fit");
    fitScale();
  }

  function setPad(on) {
    padWanted = on;
    store(padKey, on ? "1" : "0");
    fitScale();
  }

  function placeCaret() {
    caretBox.hidden = !caret.shown;
    if (!caret.shown) return;
    caretBox.style.left = caret.x * scale + "px";
    caretBox.style.top = caret.y * scale + "px";
    caretBox.style.width = caret.w * scale + "px";
    caretBox.style.height = caret.h * scale + "px";
  }

  // A canvas of its own holding a picture of the program (RGBA), for the clipboard or a download.
  function pictureCanvas(width, height, rgba) {
    const c = document.createElement("canvas");
    c.width = width;
    c.height = height;
    c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    return c;
  }

  // --- holds and the player's pause ------------------------------------------------------
  // The program is held while the page's menu or its keys dialog is open, as a desktop's modal
  // menu loop would hold it; the window system leaves the held time out of its clock. Each
  // hold is told once when it begins and once when it ends.
  const hold = { menu: 2, dialog: 4 };

  function setHold(bit, on) {
    if (((state.holds & bit) !== 0) === on) return;
    state.holds = on ? state.holds | bit : state.holds & ~bit;
    push({ kind: on ? 16 : 17, hold: bit });
  }

  // The player's pause, asked for by the page (its menu, the page hidden or left, the player
  // coming back) or by the window system's keys (Pause, Alt+P), which page.paused tells.
  let pauseAsked = false;
  let windowShown = false;  // until the program's window shows, the backend drops events
  // On unless the player turned it off ("0"); any other value kept is no setting.
  let autoPause = stored(autoPauseKey) !== "0";

  function askPause(on) {
    if (state.ended !== null || !windowShown) return;
    pauseAsked = on;
    push({ kind: on ? 14 : 15 });
  }

  // The page hidden (another tab in front, the browser minimised) or left for another window:
  // the player is not playing, so the game waits for the player's key, click or tap; coming
  // back by itself resumes nothing, so that the first second back costs nothing.
  function pauseWhenAway() {
    if (autoPause && !pauseAsked) askPause(true);
  }

  function setAutoPause(on) {
    autoPause = on;
    store(autoPauseKey, on ? "1" : "0");
  }

  // --- the window menu -------------------------------------------------------------------
  // As the desktop window's: the program's entries (コピー with its submenu), 表示 with the
  // scales and fullscreen, the pause, the automatic pause, the screenshot, the keys dialog and
  // 閉じる, a separator only between groups. A submenu opens beside its entry; each level
  // answers its own mnemonics.
  let menuKeyAt = -Infinity;  // when the Menu key or Shift+F10 went to the window system

  function mnemonic(text) {
    const m = /&(.)/.exec(text);
    return m === null ? "" : m[1].toUpperCase();
  }

  // The label with its mnemonic underlined; its text is the label without the "&".
  function labelInto(element, text) {
    const at = text.search(/&./);
    if (at < 0) {
      element.append(text);
      return;
    }
    const u = document.createElement("u");
    u.textContent = text.charAt(at + 1);
    element.append(text.slice(0, at).replace(/&(.)/g, "$1"), u, text.slice(at + 2).replace(/&(.)/g, "$1"));
  }

  function closeMenu() {
    if (menuBox.hidden) return;
    menuBox.hidden = true;
    menuBox.textContent = "";
    setHold(hold.menu, false);
    if (!boxIsOpen()) canvas.focus();
  }

  // The entries of a level (the menu, or one of its submenus), in order.
  function entriesOf(level) {
    return Array.from(level.children).filter((c) => c.tagName === "BUTTON");
  }

  function levelOf(element) {
    return element !== null && element.parentElement !== null && element.parentElement.closest("#menu") !== null
      ? element.parentElement
      : menuBox;
  }

  function separate(level) {
    level.appendChild(document.createElement("hr"));
  }

  // No separator first, last or after another, as a desktop menu collapses them.
  function tidySeparators(level) {
    let afterEntry = false;
    for (const child of Array.from(level.children)) {
      if (child.tagName === "HR") {
        if (!afterEntry) child.remove();
        afterEntry = false;
      } else if (child.tagName === "BUTTON") {
        afterEntry = true;
      }
    }
    const kept = Array.from(level.children).filter((c) => c.tagName === "HR" || c.tagName === "BUTTON");
    if (kept.length > 0 && kept[kept.length - 1].tagName === "HR") kept[kept.length - 1].remove();
  }

  function entryButton(text) {
    const b = document.createElement("button");
    b.type = "button";
    const words = document.createElement("span");
    labelInto(words, text);
    b.appendChild(words);
    b.dataset.mnemonic = mnemonic(text);
    b.setAttribute("role", "menuitem");
    b.addEventListener("mouseenter", () => {
      if (b.getAttribute("aria-haspopup") === null) closeSubmenusOf(levelOf(b));
    });
    return b;
  }

  // An entry: its label with the mnemonic after "&"; the extras name it for the tests, show a
  // shortcut beside it and make it a checkable entry.
  function addEntry(level, text, action, extras) {
    const b = entryButton(text);
    if (extras !== undefined) {
      b.dataset.entry = extras.name;
      if (extras.checked !== undefined) {
        b.setAttribute("role", "menuitemcheckbox");
        b.setAttribute("aria-checked", extras.checked ? "true" : "false");
      }
      if (extras.shortcut !== undefined) {
        const s = document.createElement("span");
        s.className = "shortcut";
        s.textContent = extras.shortcut;
        b.appendChild(s);
      }
    }
    b.addEventListener("click", () => {
      // The menu closes first, so that what the entry asks for finds the menu's hold gone.
      closeMenu();
      action();
    });
    level.appendChild(b);
    return b;
  }

  // An entry that opens a submenu beside it; `fill` adds the submenu's entries.
  function addSubmenu(level, text, fill, name) {
    const b = entryButton(text);
    if (name !== undefined) b.dataset.entry = name;
    b.setAttribute("aria-haspopup", "menu");
    b.setAttribute("aria-expanded", "false");
    const arrow = document.createElement("span");
    arrow.className = "arrow";
    arrow.setAttribute("aria-hidden", "true");
    arrow.textContent = "▸";
    b.appendChild(arrow);
    const sub = document.createElement("div");
    sub.className = "submenu";
    sub.setAttribute("role", "menu");
    sub.hidden = true;
    fill(sub);
    tidySeparators(sub);
    b.submenu = sub;
    b.addEventListener("click", () => openSubmenu(b, true));
    b.addEventListener("mouseenter", () => openSubmenu(b, false));
    level.appendChild(b);
    menuBox.appendChild(sub);
  }

  function closeSubmenusOf(level) {
    for (const b of entriesOf(level)) {
      if (b.submenu === undefined || b.submenu.hidden) continue;
      closeSubmenusOf(b.submenu);
      b.submenu.hidden = true;
      b.setAttribute("aria-expanded", "false");
    }
  }

  function openSubmenu(b, focusFirst) {
    const level = levelOf(b);
    if (b.submenu.hidden) {
      closeSubmenusOf(level);
      b.submenu.hidden = false;
      b.setAttribute("aria-expanded", "true");
      const r = b.getBoundingClientRect();
      const sub = b.submenu;
      const right = r.right - 2 + sub.offsetWidth <= window.innerWidth - 4;
      sub.style.left = Math.max(0, right ? r.right - 2 : r.left - sub.offsetWidth + 2) + "px";
      sub.style.top = Math.max(0, Math.min(r.top - 5, window.innerHeight - sub.offsetHeight - 4)) + "px";
    }
    if (focusFirst) {
      const first = entriesOf(b.submenu)[0];
      if (first) first.focus();
    }
  }

  function addItems(level, items) {
    for (const item of items) {
      if (item.separator || item.label === "") {
        separate(level);
      } else if (item.children.length > 0) {
        addSubmenu(level, item.label, (sub) => addItems(sub, item.children));
      } else {
        addEntry(level, item.label, () => push({ kind: 4, command: item.command }));
      }
    }
  }

  // The player's entries, after the program's, as the desktop window has them.
  function addPlayerEntries(level) {
    const texts = say.menu;
    addSubmenu(level, texts.view, (view) => {
      for (let n = 1; n <= 4; ++n) {
        const scaleEntry = texts.scale(n);
        addEntry(view, scaleEntry.label, () => page.display(n, false),
          { name: "scale-" + n, shortcut: scaleEntry.shortcut, checked: chosenScale === n });
      }
      addEntry(view, texts.fit, () => chooseScale(0), { name: "fit", checked: chosenScale === 0 });
      separate(view);
      addEntry(view, texts.fullscreen.label, () => page.display(0, true),
        { name: "fullscreen", shortcut: texts.fullscreen.shortcut, checked: document.fullscreenElement !== null });
    }, "view");
    addEntry(level, texts.pause.label, () => askPause(!pauseAsked), { name: "pause", shortcut: texts.pause.shortcut, checked: pauseAsked });
    addEntry(level, texts.autoPause, () => setAutoPause(!autoPause), { name: "auto-pause", checked: autoPause });
    addEntry(level, texts.pad, () => setPad(!padShown()), { name: "pad", checked: padShown() });
    addEntry(level, texts.screenshot.label, () => push({ kind: 18 }), { name: "screenshot", shortcut: texts.screenshot.shortcut });
    addEntry(level, texts.keys, openKeys, { name: "keys" });
  }

  function openMenu(pageX, pageY) {
    if (state.ended !== null || boxIsOpen()) return;
    menuBox.textContent = "";
    addItems(menuBox, menuItems);
    separate(menuBox);
    addPlayerEntries(menuBox);
    separate(menuBox);
    addEntry(menuBox, say.menu.close, () => push({ kind: 3 }), { name: "close" });
    tidySeparators(menuBox);
    menuBox.hidden = false;
    setHold(hold.menu, true);
    const x = Math.min(pageX, window.innerWidth - menuBox.offsetWidth - 4);
    const y = Math.min(pageY, window.innerHeight - menuBox.offsetHeight - 4);
    menuBox.style.left = Math.max(0, x) + "px";
    menuBox.style.top = Math.max(0, y) + "px";
    const first = entriesOf(menuBox)[0];
    if (first) first.focus();
  }

  function openMenuAtCaret() {
    const r = canvas.getBoundingClientRect();
    const x = caret.shown ? caret.x * scale : 0;
    const y = caret.shown ? (caret.y + caret.h) * scale : 0;
    openMenu(r.left + x, r.top + y);
  }

  // The open menu's keys, on the level that has the focus: up and down, Home and End, a
  // mnemonic; Right (or Enter, Space, the mnemonic) opens a submenu, Left and Escape close it;
  // Escape on the menu itself closes the menu. Enter and Space work the focused entry as
  // buttons do.
  function menuKey(e) {
    const focused = menuBox.contains(document.activeElement) ? document.activeElement : null;
    const level = levelOf(focused);
    const entries = entriesOf(level);
    const at = entries.indexOf(focused);
    const opener = level === menuBox ? null : Array.from(menuBox.querySelectorAll("button")).find((b) => b.submenu === level);
    let next = -1;
    if (e.key === "Escape" || (e.key === "ArrowLeft" && opener)) {
      e.preventDefault();
      if (opener) {
        closeSubmenusOf(levelOf(opener));
        opener.focus();
      } else {
        closeMenu();
      }
    } else if (e.key === "ArrowRight") {
      e.preventDefault();
      if (focused !== null && focused.submenu !== undefined) openSubmenu(focused, true);
    } else if (e.key === "ArrowDown") {
      next = (at + 1) % entries.length;
    } else if (e.key === "ArrowUp") {
      next = (at + entries.length - 1) % entries.length;
    } else if (e.key === "Home") {
      next = 0;
    } else if (e.key === "End") {
      next = entries.length - 1;
    } else if (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {
      const entry = entries.find((b) => b.dataset.mnemonic === e.key.toUpperCase());
      if (entry) {
        e.preventDefault();
        entry.click();
      }
    }
    if (next >= 0) {
      e.preventDefault();
      entries[next].focus();
    }
  }

  // --- the keys dialog -------------------------------------------------------------------
  function openKeys() {
    if (keysDialog.open || state.ended !== null || boxIsOpen()) return;
    const section = keysDialog.querySelector(".keys-program");
    section.hidden = state.programKeys.length === 0;
    section.querySelector("h2").textContent = say.programKeys(titleText);
    const rows = section.querySelector("tbody");
    rows.textContent = "";
    for (const k of state.programKeys) {
      const row = rows.insertRow();
      row.insertCell().textContent = k.keys;
      row.insertCell().textContent = say.programKey(k);
    }
    setHold(hold.dialog, true);
    keysDialog.showModal();
    keysDialog.querySelector(".box-ok").focus();
  }

  keysDialog.addEventListener("close", () => {
    setHold(hold.dialog, false);
    if (!boxIsOpen()) canvas.focus();
  });

  // --- whose key it is --------------------------------------------------------------------
  // The page takes the keys that the key table reads (platform/web/page_keys.cpp) and the
  // player's own keys (platform/windows/player_keys.cpp); every other key is the browser's:
  // not prevented, and never the program's. So the browser keeps its shortcuts: F5, Ctrl+R,
  // Ctrl+L, Ctrl+F, Ctrl+P, Ctrl+= / - / 0, Alt+Left, Ctrl+Shift+I, whatever has Meta. Of the
  // chords with Ctrl the program keeps Ctrl+C (its break), Ctrl with the control-code
  // punctuation and with the named keys but Tab, Page Up and Page Down (the browser's tabs).
  // A function key is the program's when it asks for it (a trap handler on it), F1 (help)
  // always.
  const namedKeys = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown",
    "Insert", "Delete", "Clear", "Enter", "Escape", "Backspace", "Tab", "Spacebar", "ContextMenu", "CapsLock", "NumLock",
    "Pause"]);
  const browserCtrlKeys = new Set(["Tab", "PageUp", "PageDown"]);
  const modifierKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta"]);
  let programFunctionKeys = 0;  // bit n: the program asks for F(n + 1)

  function functionKeyNumber(key) {
    const m = /^F([1-9]|1[0-2])$/.exec(key);
    return m === null ? 0 : Number(m[1]);
  }

  // The player's own keys, which the window system takes before the program.
  function playerKey(e) {
    if (e.key === "Pause" || (e.altKey && !e.ctrlKey && (e.code === "KeyP" || e.key === "p" || e.key === "P"))) return true;
    if (e.key === "ContextMenu" || (e.key === "F10" && e.shiftKey && !e.altKey && !e.ctrlKey)) return true;
    if (e.key === "F11" || e.key === "F12" || (e.key === "Enter" && e.altKey)) return true;
    return e.ctrlKey && !e.altKey && /^Digit[1-4]$/.test(e.code);
  }

  // A character the key table has: printable ASCII.
  function tableCharacter(key) {
    return key.length === 1 && key >= " " && key <= "~";
  }

  function programsKey(e) {
    if (e.metaKey || e.key === "Meta" || e.key === "OS") return false;
    if (playerKey(e)) return true;
    if (modifierKeys.has(e.key)) return true;  // the program's shift state
    const f = functionKeyNumber(e.key);
    if (f > 0) {
      const asked = (programFunctionKeys & (1 << (f - 1))) !== 0;
      return e.altKey ? f === 10 && asked : f === 1 || asked;
    }
    // A character typed with AltGr (the page sees Ctrl and Alt) is a character.
    if (e.getModifierState && e.getModifierState("AltGraph") && tableCharacter(e.key)) return true;
    if (e.altKey) return false;  // a chord with Alt never reaches a key queue
    if (e.ctrlKey) {
      if (tableCharacter(e.key)) return (e.key.toLowerCase() === "c" && !e.shiftKey) || /^[@[\\\]^_ ]$/.test(e.key);
      return namedKeys.has(e.key) && !browserCtrlKeys.has(e.key);
    }
    return tableCharacter(e.key) || namedKeys.has(e.key);
  }

  // Keys that resume nothing while paused: the modifiers alone, and the display's own keys,
  // which go on doing their job (a screenshot of the paused game, the scale, the menu).
  function displayKey(e) {
    if (e.key === "F11" || e.key === "F12" || e.key === "ContextMenu") return true;
    if ((e.key === "F10" && e.shiftKey) || (e.key === "Enter" && e.altKey)) return true;
    return e.ctrlKey && !e.altKey && /^Digit[1-4]$/.test(e.code);
  }

  // --- the page's events -----------------------------------------------------------------
  // Keys and buttons that resumed the program, or worked the menu: their release is not the
  // program's either; nor is the release of a key the browser had.
  const swallowedKeys = new Set();
  const browserKeys = new Set();
  let swallowedButton = -1;

  function keyEvent(kind, e) {
    return { kind: kind, key: e.key, code: e.code, shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey, repeat: e.repeat };
  }

  document.addEventListener("keydown", (e) => {
    if (boxIsOpen() || state.ended !== null || state.failure !== null) return;
    if (!menuBox.hidden) {
      swallowedKeys.add(e.code);
      menuKey(e);
      return;
    }
    if (!programsKey(e)) {
      browserKeys.add(e.code);
      return;
    }
    browserKeys.delete(e.code);
    e.preventDefault();
    ++state.keysToProgram;
    if (swallowedKeys.has(e.code)) {
      if (e.repeat) return;  // the key that resumed or worked the menu, still held
      swallowedKeys.delete(e.code);
    }
    if (pauseAsked && !modifierKeys.has(e.key) && !displayKey(e)) {
      swallowedKeys.add(e.code);
      askPause(false);
      return;
    }
    // The window system decides what the Menu key and Shift+F10 do (a program may ask for
    // Shift+F10); the browser's own context menu event for them is left out.
    if (e.key === "ContextMenu" || (e.key === "F10" && e.shiftKey)) menuKeyAt = performance.now();
    push(keyEvent(1, e));
  });
  document.addEventListener("keyup", (e) => {
    if (browserKeys.delete(e.code)) return;
    if (swallowedKeys.delete(e.code)) {
      e.preventDefault();
      return;
    }
    if (boxIsOpen() || state.ended !== null || !menuBox.hidden) return;
    e.preventDefault();
    push(keyEvent(2, e));
  });
  // The mouse on the picture, in client coordinates; a second press in a row is the double
  // click, as the desktop reports it, and moves in a row keep only the latest.
  function mouseEvent(kind, e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) / scale);
    const y = Math.floor((e.clientY - r.top) / scale);
    const button = kind === 10 ? (e.buttons & 1) | ((e.buttons & 2) !== 0 ? 2 : 0) : e.button === 2 ? 1 : 0;
    return { kind: kind, x: x, y: y, button: button };
  }
  canvas.addEventListener("mousemove", (e) => {
    if (state.ended !== null || boxIsOpen()) return;
    const last = events[events.length - 1];
    if (ring === null && last !== undefined && last.kind === 10) events.pop();
    push(mouseEvent(10, e));
  });
  canvas.addEventListener("mousedown", (e) => {
    if (state.ended !== null || boxIsOpen() || (e.button !== 0 && e.button !== 2)) return;
    canvas.focus();
    if (pauseAsked) {
      // A click or a tap resumes; the right button opens the menu, as always.
      swallowedButton = e.button;
      if (e.button === 0) askPause(false);
      return;
    }
    push(mouseEvent(e.detail === 2 ? 13 : 11, e));
  });
  canvas.addEventListener("mouseup", (e) => {
    if (e.button === swallowedButton) {
      swallowedButton = -1;
      return;
    }
    if (state.ended !== null || boxIsOpen() || (e.button !== 0 && e.button !== 2)) return;
    push(mouseEvent(12, e));
  });
  // Over the picture and over the pause's mark alike.
  document.getElementById("client").addEventListener("contextmenu", (e) => {
    e.preventDefault();
    const fromKey = performance.now() - menuKeyAt < 1000;
    menuKeyAt = -Infinity;
    if (!fromKey) openMenu(e.clientX, e.clientY);
  });
  document.addEventListener("mousedown", (e) => {
    if (e.button === 2) menuKeyAt = -Infinity;  // the context menu event to come is the mouse's
    if (!menuBox.hidden && !menuBox.contains(e.target)) closeMenu();
  });
  pauseBox.addEventListener("click", (e) => {
    e.preventDefault();
    askPause(false);
  });
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) pauseWhenAway();
  });
  window.addEventListener("focus", () => push({ kind: 5 }));
  window.addEventListener("blur", () => {
    // The releases of the keys held now go elsewhere; the window system forgets them too.
    swallowedKeys.clear();
    swallowedButton = -1;
    push({ kind: 6 });
    pauseWhenAway();
  });
  window.addEventListener("resize", fitScale);
  window.addEventListener("orientationchange", fitScale);
  coarsePointer.addEventListener("change", fitScale);
  noHover.addEventListener("change", fitScale);

  // --- the on-screen keys ----------------------------------------------------------------
  // Each is the key it names, by the keyboard's own road: a press when the finger comes down, a
  // release when it lifts, so that the program sees the key go down, its character and the key
  // go up. Like a key, a press ends the pause (and is then not the program's) and closes the menu.
  // `k` names the key as the keyboard does: its key and its code (a button's data-key, data-code).
  function padKeyEvent(k) {
    return { key: k.key, code: k.code, shiftKey: false, ctrlKey: false, altKey: false, repeat: false };
  }

  function padDown(k) {
    if (boxIsOpen() || state.ended !== null || state.failure !== null) return false;
    if (!menuBox.hidden) {
      closeMenu();
      return false;
    }
    ++state.keysToProgram;
    if (pauseAsked) {
      askPause(false);
      return false;
    }
    push(keyEvent(1, padKeyEvent(k)));
    return true;
  }

  // A gamepad's buttons (gamepad.js) take the same road: down(k) is a press, true when it
  // reached the program, whose release up(k) then is.
  window.z1o0Keys = {
    down: (k) => padDown(k),
    up: (k) => push(keyEvent(2, padKeyEvent(k))),
  };

  for (const b of document.querySelectorAll(".pad-key")) {
    b.setAttribute("aria-label", say.pad[b.dataset.pad]);
    b.title = say.pad[b.dataset.pad];
    let held = false;
    const release = () => {
      b.classList.remove("held");
      if (!held) return;
      held = false;
      push(keyEvent(2, padKeyEvent(b.dataset)));
    };
    b.addEventListener("pointerdown", (e) => {
      // Neither the focus nor the mouse's events follow: the keyboard's focus stays on the picture.
      e.preventDefault();
      if (b.setPointerCapture) b.setPointerCapture(e.pointerId);
      b.classList.add("held");
      if (!held) held = padDown(b.dataset);
    });
    b.addEventListener("pointerup", release);
    b.addEventListener("pointercancel", release);
    b.addEventListener("lostpointercapture", release);
    // Worked without a pointer (a screen reader, the keyboard on the button): down and up at once.
    b.addEventListener("click", (e) => {
      if (e.detail === 0 && padDown(b.dataset)) push(keyEvent(2, padKeyEvent(b.dataset)));
    });
    b.addEventListener("contextmenu", (e) => e.preventDefault());
  }

  // No swipe, pinch or double tap moves or zooms the page away from the game (a dialog keeps
  // its own scrolling).
  document.addEventListener("touchmove", (e) => {
    if (e.cancelable && !(e.target instanceof Element && e.target.closest("dialog"))) e.preventDefault();
  }, { passive: false });
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  window.addEventListener("pagehide", () => saveRegistry());
  document.getElementById("close").addEventListener("click", () => push({ kind: 3 }));
  document.getElementById("again").addEventListener("click", () => location.reload());

  // --- the files that come after the first picture --------------------------------------
  // The whole Mincho face and Unifont are large, and the first picture does without them: the
  // Mincho face's first part, preloaded, holds the characters of the game's texts. After the
  // first picture they are fetched in the background, only into the browser's cache, and the
  // program reads one into its file system, at its desktop path, when a statement first needs
  // it: in the page by this fetch again, in a worker by a request of its own. A program that
  // never needs one (the game) never holds its megabytes. A statement that needs one waits for
  // it; one that could not be had leaves the program as the desktop is without the file.
  // make-web-site gives the URLs the files' hashed names.
  const laterFiles = [
    { url: "fonts/ipam.ttf", path: "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", standIn: "/app/fonts/ipam-first.ttf" },
    { url: "fonts/unifont_jp.otf", path: "/usr/share/fonts/opentype/unifont/unifont_jp.otf" },
  ];
  state.laterFiles = {};  // path -> "coming", "loaded" or "failed", once the fetch began
  state.programFiles = [];  // the paths of those the program read in
  let laterLoads = null;  // path -> the promise of whether the file came

  function laterFileFailed(path, why) {
    if (state.laterFiles[path] === "failed") return;
    state.laterFiles[path] = "failed";
    console.warn("ptpn98: " + path + " could not be loaded: " + why);
    page.note(say.fontFailed(path.substring(path.lastIndexOf("/") + 1)));
  }

  // The whole body, into the browser's cache and not into this page: as a blob, the browser
  // takes it past the page's memory (read here a piece at a time, it left some 7 MB behind).
  function readThrough(response) {
    return response.blob();
  }

  function loadLaterFiles() {
    if (laterLoads !== null) return laterLoads;
    laterLoads = new Map();
    for (const file of laterFiles) {
      if (state.laterFiles[file.path] === undefined) state.laterFiles[file.path] = "coming";
      const load = fetch(file.url)
        .then((response) => {
          if (!response.ok) throw new Error("HTTP " + response.status);
          return readThrough(response);
        })
        .then(() => {
          if (state.laterFiles[file.path] === "coming") state.laterFiles[file.path] = "loaded";
          return true;
        })
        .catch((e) => {
          laterFileFailed(file.path, e);
          return false;
        });
      laterLoads.set(file.path, load);
    }
    return laterLoads;
  }

  // A later file into the program in the page, once the background fetch is done: from the
  // cache then, or from the network again after a failure.
  function laterFileIntoPage(file) {
    return loadLaterFiles()
      .get(file.path)
      .then(() => fetch(file.url))
      .then((response) => {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => host.fileArrived(file.path, new Uint8Array(bytes)))
      .catch((e) => host.fileFailed(file.path, e));
  }

  // --- what the program calls ------------------------------------------------------------
  // Its calls as program.js hands them on, pictures as RGBA bytes of their own.
  const page = {
    // The memory the program puts its picture in for the page (shared with its worker).
    frame(buffer, width, height) {
      picture = { pixels: new Uint32Array(buffer), width: width, height: height, image: new ImageData(width, height) };
      picture.shown = new Uint32Array(picture.image.data.buffer);
    },
    // A change of the picture in the frame, copied out of it at once: the program puts the
    // next one there only after this.
    present(width, height, x, y, w, h) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fitScale();
      }
      for (let row = y; row < y + h; ++row) {
        const at = row * width + x;
        picture.shown.set(picture.pixels.subarray(at, at + w), at);
      }
      Atomics.store(programStatus, slots.frame, 0);
      context.putImageData(picture.image, 0, 0, x, y, w, h);
      ++state.presents;
      if (state.firstPictureAt === null) {
        state.firstPictureAt = performance.now();
        loadingBox.hidden = true;
        setTimeout(loadLaterFiles, 0);
        // What waits for the first picture's files to have come (the deploy folder's service
        // worker, which fetches every file of the version).
        window.dispatchEvent(new Event("z1o0-first-picture"));
      }
    },
    window(title, visible, width, height) {
      if (title !== "") {
        titleText = title;
        showTitle();
      }
      if (visible && width > 0 && height > 0 && (canvas.width !== width || canvas.height !== height)) {
        canvas.width = width;
        canvas.height = height;
        fitScale();
      }
      // A page opened behind another tab starts paused, as if it had been hidden later.
      if (visible && !windowShown) {
        windowShown = true;
        if (document.hidden) pauseWhenAway();
      }
    },
    menu(json) {
      menuItems = JSON.parse(json);
    },
    caret(shown, x, y, w, h) {
      caret = { shown: shown, x: x, y: y, w: w, h: h };
      placeCaret();
    },
    firstPrompt() {
      if (state.firstPromptAt === null) state.firstPromptAt = performance.now();
    },
    registry(text) {
      store(registryKey, text);
    },
    fileFailed(path, why) {
      laterFileFailed(path, why);
    },
    // A later file the program read into its file system: it came, whether or not the page's
    // own fetch has ended.
    fileLoaded(path) {
      state.programFiles.push(path);
      if (state.laterFiles[path] !== "failed") state.laterFiles[path] = "loaded";
    },
    print(text) {
      console.log(text);
    },
    printErr(text) {
      console.warn(text);
    },
    // The program could not start (its code does not compile here, memory ran out) or broke.
    aborted(what) {
      fail(say.startFailed(what), say.reload);
    },
    clipboardText(text) {
      state.clipboardText = text;
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch((e) => console.warn("ptpn98: copy: " + e));
      }
    },
    clipboardImage(width, height, rgba) {
      const c = pictureCanvas(width, height, rgba);
      ++state.clipboardImages;
      if (!(navigator.clipboard && navigator.clipboard.write && window.ClipboardItem)) return;
      const png = new Promise((resolve) => c.toBlob(resolve, "image/png"));
      navigator.clipboard.write([new ClipboardItem({ "image/png": png })]).catch((e) => console.warn("ptpn98: copy: " + e));
    },
    // A message box as a page dialog; its answer comes as an event with its number.
    box(id, text, caption, icon, help) {
      closeMenu();
      loadingBox.hidden = true;  // a box before any picture: the program runs
      state.boxes.push({ text: text, caption: caption });
      const dialog = boxTemplate.content.firstElementChild.cloneNode(true);
      dialog.querySelector(".box-caption").textContent = caption;
      dialog.querySelector(".box-text").textContent = text;
      dialog.querySelector(".box-icon").textContent = ["", "⛔", "⚠", "ℹ"][icon] || "";
      const helpButton = dialog.querySelector(".box-help");
      helpButton.hidden = !help;
      helpButton.addEventListener("click", () => push({ kind: 7 }));
      dialog.addEventListener("close", () => {
        push({ kind: 8, command: id, answer: dialog.returnValue === "ok" ? 1 : 0 });
        dialog.remove();
        if (!boxIsOpen()) canvas.focus();
      });
      document.body.appendChild(dialog);
      dialog.showModal();
      dialog.querySelector(".box-ok").focus();
    },
    // A note for the player, shown in the title bar for a moment.
    note(text) {
      state.notes.push(text);
      if (noteTimer !== null) clearTimeout(noteTimer);
      document.getElementById("title").textContent = text;
      noteTimer = setTimeout(() => {
        noteTimer = null;
        showTitle();
      }, 3000);
    },
    // The player's pause began or ended: the mark over the picture, with its resume button,
    // and the title bar say so.
    paused(now) {
      pausedNow = now;
      pauseAsked = now;
      state.paused = now;
      pauseBox.hidden = !now;
      showTitle();
    },
    // The Menu key or Shift+F10, as the window system left them to the player.
    openMenu() {
      if (menuBox.hidden) openMenuAtCaret();
    },
    // The player's screenshot, offered as a download of a PNG; the title bar names the file.
    screenshot(width, height, rgba, name) {
      const c = pictureCanvas(width, height, rgba);
      state.screenshots.push(name);
      c.toBlob((blob) => {
        if (blob === null) {
          page.note(say.noScreenshot);
          return;
        }
        const url = URL.createObjectURL(blob);
        const a = document.createElement("a");
        a.href = url;
        a.download = name;
        a.hidden = true;
        document.body.appendChild(a);
        a.click();
        a.remove();
        // Kept a while: the download reads the picture after the click returns.
        setTimeout(() => URL.revokeObjectURL(url), 60000);
      }, "image/png");
      page.note(name);
    },
    // The function keys the program asks for now: bit n for F(n + 1).
    functionKeys(mask) {
      programFunctionKeys = mask;
    },
    // The running program's keys, for the keys dialog: [{keys, japanese, english}].
    programKeys(json) {
      state.programKeys = JSON.parse(json);
    },
    display(scaleWanted, fullscreen) {
      if (scaleWanted > 0) chooseScale(scaleWanted);
      if (!fullscreen) return;
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
      } else {
        document.documentElement.requestFullscreen().catch((e) => console.warn("ptpn98: fullscreen: " + e));
      }
    },
    beep() {
      try {
        const audio = new AudioContext();
        const tone = audio.createOscillator();
        tone.frequency.value = 880;
        tone.connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
        tone.onended = () => audio.close();
      } catch (e) {
        // no sound in this page
      }
    },
    ended(code) {
      state.ended = code;
      loadingBox.hidden = true;
      closeMenu();
      if (keysDialog.open) keysDialog.close();
      pauseBox.hidden = true;
      caret.shown = false;
      placeCaret();
      document.getElementById("ended-code").textContent = code !== 0 ? say.exitCode(code) : "";
      document.getElementById("ended").hidden = false;
      document.getElementById("again").focus();
    },
  };

  // --- the download and its failures -----------------------------------------------------
  // The page fetches the program's three files itself (the picture needs all of them), so that
  // a bar shows their bytes as they arrive and a failure says which file and what to do; the
  // program then starts from the bytes fetched.
  const failureBox = document.getElementById("failure");
  const retryButton = document.getElementById("retry");
  const progressBar = document.getElementById("progress");
  const stallMs = 20000;  // no byte for this long: the download has stopped

  // The failure instead of the program, with a button to load the page again when that can help.
  function fail(text, again) {
    if (state.failure !== null) return;
    state.failure = text;
    loadingBox.hidden = true;
    document.getElementById("failure-text").textContent = text;
    failureBox.hidden = false;
    retryButton.hidden = again === undefined;
    if (again !== undefined) {
      retryButton.textContent = again;
      retryButton.focus();
    }
  }
  retryButton.addEventListener("click", () => location.reload());

  function showProgress() {
    const { loaded, total } = state.download;
    if (total > 0) {
      progressBar.max = total;
      progressBar.value = Math.min(loaded, total);
      document.getElementById("loading-text").textContent = say.loadingOf(Math.min(loaded, total), total);
    }
  }

  // One file's bytes; its size joins the total as soon as its answer tells it.
  // `expected`, when known, is the file's length as it is used (the deploy folder says it): a
  // compressed answer's Content-Length is less than that.
  async function download(name, controller, files, expected) {
    const file = { loaded: 0, size: 0 };
    files.push(file);
    const add = () => {
      state.download.loaded = files.reduce((sum, f) => sum + f.loaded, 0);
      // A compressed answer's length is less than its bytes: the total grows to them.
      state.download.total = files.length === 3 && files.every((f) => f.size > 0)
        ? files.reduce((sum, f) => sum + Math.max(f.size, f.loaded), 0) : 0;
      showProgress();
    };
    let response;
    try {
      response = await fetch(name, { signal: controller.signal, credentials: "same-origin" });
    } catch (e) {
      throw { file: name, why: controller.signal.aborted ? "stalled" : say.network };
    }
    if (!response.ok) throw { file: name, why: "HTTP " + response.status + (response.statusText ? " " + response.statusText : "") };
    file.size = expected || Number(response.headers.get("Content-Length")) || 1;
    add();
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      file.loaded = whole.length;
      add();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        file.loaded += value.length;
        lastBytesAt = performance.now();
        add();
      }
    } catch (e) {
      throw { file: name, why: controller.signal.aborted ? "stalled" : say.network };
    }
    const whole = new Uint8Array(file.loaded);
    let at = 0;
    for (const c of chunks) {
      whole.set(c, at);
      at += c.length;
    }
    return whole;
  }

  let lastBytesAt = performance.now();

  // The program: the game, or for the page's tests only the game measuring its own pace, the
  // runtime error report's demonstration or a box shown before any window.
  async function loadProgram() {
    const programs = {
      pace: "ptpn98-pace",
      demo: "z1o0-demo",
      "early-box": "z1o0-early-box",
      loops: "z1o0-statement-loops",
      "rare-symbol": "z1o0-rare-symbol",
      "rare-symbol-in-page": "z1o0-rare-symbol-in-page",
    };
    const name = programs[params.get("program")];
    // The game's files, its build for a worker and its build for the page (one data file);
    // the deploy folder names them by the hashes of their contents and gives their lengths.
    const game = { js: "ptpn98.js", wasm: "ptpn98.wasm", data: "ptpn98.data" };
    const gameInPage = { js: "ptpn98-in-page.js", wasm: "ptpn98-in-page.wasm", data: "ptpn98.data" };
    const names = name ? { js: name + ".js", wasm: name + ".wasm", data: name + ".data" } : inWorker ? game : gameInPage;
    const controller = new AbortController();
    const files = [];
    const watch = setInterval(() => {
      if (performance.now() - lastBytesAt >= stallMs) controller.abort();
    }, 1000);
    let bytes;
    try {
      // Awaited in order of their names, fetched at once.
      const sizes = names.sizes || [];
      const fetching = [names.js, names.wasm, names.data].map((f, i) => download(f, controller, files, sizes[i]));
      fetching.forEach((p) => p.catch(() => controller.abort()));
      bytes = await Promise.all(fetching);
    } catch (e) {
      clearInterval(watch);
      if (e && e.why === "stalled") {
        fail(say.stalled(e.file), say.retry);
      } else if (e && e.file) {
        fail(say.fileFailed(e.file, e.why), say.retry);
      } else {
        fail(say.fileFailed(names.js, String(e)), say.retry);
      }
      return;
    }
    clearInterval(watch);
    const [js, wasm, data] = bytes;
    const url = URL.createObjectURL(new Blob([js], { type: "text/javascript" }));
    const registry = { path: registryPath, text: keptRegistry() };
    const startTime = params.get("start-time");  // the tests' local time at start, as the runner's --start-time
    if (inWorker) {
      startInWorker(url, wasm, data, registry, startTime);
    } else {
      startInPage(url, wasm, data, registry, startTime);
    }
  }

  // The program in a worker: it gets its files, the event ring, the later files and the
  // registry file; its calls come as messages.
  function startInWorker(url, wasm, data, registry, startTime) {
    // The program's alarms, in a worker of their own, which sleeps but for them.
    const programScript = "program.js";
    new Worker(programScript).postMessage({ alarms: ring.buffer });
    const worker = new Worker(programScript);
    worker.onmessage = (m) => page[m.data.call].apply(page, m.data.args);
    worker.onerror = (e) => {
      e.preventDefault();
      fail(say.startFailed(String(e.message || "error").slice(0, 200)), say.reload);
    };
    worker.postMessage(
      { js: url, wasm: wasm.buffer, data: data.buffer, ring: ring.buffer, laterFiles: laterFiles, registry: registry, startTime: startTime },
      [wasm.buffer, data.buffer]
    );
  }

  // The program in the page: its calls come straight here, and it sleeps by giving the browser
  // its turn.
  function startInPage(url, wasm, data, registry, startTime) {
    host = z1o0Program.programPage({
      post: (call, args) => page[call].apply(page, args),
      take(fields, key, code) {
        const e = events.shift();
        if (e === undefined) return 0;
        z1o0Program.eventFields(e, HEAP32, fields >> 2);
        stringToUTF8(e.key || "", key, 32);
        stringToUTF8(e.code || "", code, 32);
        return e.kind;
      },
      // For `ms` (forever when negative; one turn of the browser's loop when 0), and, with
      // onEvent, until the next event of the page.
      wait(ms, onEvent, wakeUp) {
        if (onEvent && events.length > 0) {
          wakeUp();
          return;
        }
        wake = wakeUp;
        wakeOnEvent = onEvent;
        programStatus[slots.sleeping] = ms;
        if (ms === 0) {
          channel.port2.postMessage(0);
        } else if (ms > 0) {
          wakeTimer = setTimeout(resume, ms);
        }
      },
      status: programStatus,
      newFrame: (bytes) => new ArrayBuffer(bytes),
      laterFiles: laterFiles,
      waitFile(file, wakeUp, came) {
        laterFileIntoPage(file).then(() => wakeUp(came()));
      },
      registry: registry,
    });
    let bytes = data;
    window.Module = {
      page: host,
      wasmBinary: wasm.buffer,
      getPreloadedPackage(packageName) {
        if (!packageName.endsWith(".data") || bytes === null) return null;
        const b = bytes.buffer;
        bytes = null;
        return b;
      },
      preRun: [
        () => {
          host.restoreRegistry();
          if (startTime !== null) ENV.Z1O0_WEB_START_TIME = startTime;
        },
      ],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => page.aborted(String(what === undefined ? "abort" : what).slice(0, 200)),
    };
    const program = document.createElement("script");
    program.src = url;
    program.onload = () => URL.revokeObjectURL(url);
    program.onerror = () => fail(say.startFailed("ptpn98.js"), say.reload);
    document.body.appendChild(program);
  }

  if (storage === null) storageRefusedOnce();
  fitScale();
  showTitle();
  canvas.focus();
  document.getElementById("loading-text").textContent = say.loading;

  // A module of one function with a vector instruction: the program's build has them.
  const simdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  // What keeps the page from running at all comes first: the browser loads no program from a
  // file, and none runs without WebAssembly.
  if (location.protocol === "file:") {
    fail(say.fileUrl);
  } else if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail(say.noWasm);
  } else if (!WebAssembly.validate(simdProbe)) {
    fail(say.noSimd);
  } else {
    loadProgram();
  }
})();
