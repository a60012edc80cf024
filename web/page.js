// The page's side of the page backend (platform/web): the canvas, the page's keys, the window
// menu, the message box, the keys dialog, the pause, the clipboard, screenshots and the registry
// file in local storage. The program calls in through Module.page; the page never calls the
// program, it queues events that the program takes at its pump.
"use strict";

(function () {
  const registryPath = "/home/web_user/.config/z1o0/registry";
  const registryKey = "z1o0.registry";
  const autoPauseKey = "z1o0.autoPause";
  const params = new URLSearchParams(location.search);

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const caretBox = document.getElementById("caret");
  const menuBox = document.getElementById("menu");
  const boxTemplate = document.getElementById("box-template");
  const pauseBox = document.getElementById("paused");
  const keysDialog = document.getElementById("keys");

  // What the page shows of the program, readable by its tests.
  const state = {
    startedAt: performance.now(),
    firstPictureAt: null,
    idleCount: 0,  // idle waits of the program (an INKEY$ on an empty key queue)
    idleRuns: 0,  // runs of them: the first, and each after the program took an event
    firstPromptAt: null,
    presents: 0,
    yields: 0,  // turns given to the browser while the program runs (not its sleeps)
    yieldMs: 0,
    ended: null,
    clipboardText: null,
    clipboardImages: 0,
    boxes: [],
    sleeping: null,  // the program's sleep now, in ms (-1: until an event), or null while it runs
    paused: false,  // the pause shows over the picture
    holds: 0,  // the page's own holds in force (Hold bits: 2 its menu, 4 its keys dialog)
    screenshots: [],  // the file names offered as downloads
    programKeys: [],
  };
  window.z1o0Page = state;

  const events = [];
  let wake = null;  // the sleeping program's wake-up, while it sleeps
  let wakeOnEvent = false;
  let wakeTimer = null;
  let scale = 1;
  let caret = { shown: false, x: 0, y: 0, w: 0, h: 0 };
  let menuItems = [];
  let boxCount = 0;
  // A message box is up (one may open over another: help over a report). Asked of the page
  // itself: a dialog's close event comes a moment after it has closed, and a key typed in that
  // moment is the program's.
  const boxIsOpen = () => document.querySelector("dialog.box[open]") !== null;
  let registryText = null;  // the registry file as last kept in local storage
  let registryCheckedAt = 0;
  let eventTaken = true;

  // A zero-delay turn of the browser's loop that timers would clamp to 4 ms.
  const channel = new MessageChannel();
  let yieldFrom = null;
  channel.port1.onmessage = () => {
    if (yieldFrom !== null) {
      state.yieldMs += performance.now() - yieldFrom;
      yieldFrom = null;
    }
    resume();
  };

  function resume() {
    if (wakeTimer !== null) {
      clearTimeout(wakeTimer);
      wakeTimer = null;
    }
    const w = wake;
    wake = null;
    if (w === null) return;
    state.sleeping = null;
    w();
  }

  function push(e) {
    events.push(e);
    if (wake !== null && wakeOnEvent) {
      wakeOnEvent = false;
      channel.port2.postMessage(0);
    }
  }

  // --- local storage, which a browser may refuse ----------------------------------------
  function stored(key) {
    try {
      return localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }

  function store(key, value) {
    try {
      localStorage.setItem(key, value);
      return true;
    } catch (e) {
      console.warn("ptpn98: " + key + " could not be kept: " + e);
      return false;
    }
  }

  // --- the registry file in local storage ------------------------------------------------
  function restoreRegistry() {
    ENV.Z1O0_REGISTRY = registryPath;
    FS.mkdirTree(registryPath.substring(0, registryPath.lastIndexOf("/")));
    const saved = stored(registryKey);
    if (saved === null) return;
    const bytes = new Uint8Array(saved.length);
    for (let i = 0; i < saved.length; ++i) bytes[i] = saved.charCodeAt(i) & 0xff;
    FS.writeFile(registryPath, bytes);
    registryText = saved;
  }

  // Kept when its bytes changed: a time stamp in milliseconds would miss a second write in the
  // same millisecond. The file is small, and this runs at most about once a second.
  function saveRegistry() {
    let bytes;
    try {
      bytes = FS.readFile(registryPath);
    } catch (e) {
      return;  // not written yet
    }
    let text = "";
    for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    if (text === registryText) return;
    registryText = text;
    store(registryKey, text);
  }

  // --- the picture -----------------------------------------------------------------------
  let chosenScale = 0;  // the player's Ctrl+1..Ctrl+4; 0 fits the page
  let titleText = document.getElementById("title").textContent;
  let noteTimer = null;
  let pausedNow = false;

  function showTitle() {
    const shown = pausedNow ? titleText + " (一時停止中)" : titleText;
    if (noteTimer === null) document.getElementById("title").textContent = shown;
  }

  function fitScale() {
    const w = canvas.width;
    const h = canvas.height;
    const room = { w: window.innerWidth - 16, h: window.innerHeight - 44 };
    scale = chosenScale || Math.max(1, Math.floor(Math.min(room.w / w, room.h / h)));
    canvas.style.width = w * scale + "px";
    canvas.style.height = h * scale + "px";
    document.getElementById("bar").style.width = w * scale - 12 + "px";
    placeCaret();
  }

  function placeCaret() {
    caretBox.hidden = !caret.shown;
    if (!caret.shown) return;
    caretBox.style.left = caret.x * scale + "px";
    caretBox.style.top = caret.y * scale + "px";
    caretBox.style.width = caret.w * scale + "px";
    caretBox.style.height = caret.h * scale + "px";
  }

  // XRGB pixels (B, G, R, X in memory) to the canvas's RGBA.
  function imageOf(pixels, stride, x, y, w, h) {
    const image = context.createImageData(w, h);
    const out = image.data;
    const heap = HEAPU8;
    let o = 0;
    for (let row = 0; row < h; ++row) {
      let s = pixels + (y + row) * stride + x * 4;
      for (let col = 0; col < w; ++col, s += 4, o += 4) {
        out[o] = heap[s + 2];
        out[o + 1] = heap[s + 1];
        out[o + 2] = heap[s];
        out[o + 3] = 255;
      }
    }
    return image;
  }

  // A canvas of its own holding a picture of the program, for the clipboard or a download.
  function pictureCanvas(pixels, stride, width, height) {
    const c = document.createElement("canvas");
    c.width = width;
    c.height = height;
    c.getContext("2d").putImageData(imageOf(pixels, stride, 0, 0, width, height), 0, 0);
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

  // Keys that resume nothing while paused: the modifiers alone, and the display's own keys,
  // which go on doing their job (a screenshot of the paused game, the scale, the menu).
  const modifierKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta"]);
  function displayKey(e) {
    if (e.key === "F11" || e.key === "F12" || e.key === "ContextMenu") return true;
    if ((e.key === "F10" && e.shiftKey) || (e.key === "Enter" && e.altKey)) return true;
    return e.ctrlKey && !e.altKey && /^Digit[1-4]$/.test(e.code);
  }

  // --- the window menu -------------------------------------------------------------------
  let menuKeyAt = -Infinity;  // when the Menu key or Shift+F10 went to the window system

  function label(text) {
    return text.replace(/&(.)/g, "$1");
  }

  function mnemonic(text) {
    const m = /&(.)/.exec(text);
    return m === null ? "" : m[1].toUpperCase();
  }

  function closeMenu() {
    if (menuBox.hidden) return;
    menuBox.hidden = true;
    menuBox.textContent = "";
    setHold(hold.menu, false);
    if (!boxIsOpen()) canvas.focus();
  }

  function addGroup(text) {
    const group = document.createElement("div");
    group.className = "group";
    group.textContent = label(text);
    menuBox.appendChild(group);
  }

  function addItems(items, depth) {
    for (const item of items) {
      if (item.separator) {
        menuBox.appendChild(document.createElement("hr"));
      } else if (item.children.length > 0) {
        addGroup(item.label);
        addItems(item.children, depth + 1);
      } else {
        addEntry(item.label, () => push({ kind: 4, command: item.command }), depth);
      }
    }
  }

  // An entry: its label with the mnemonic after "&"; the extras name it for the tests, show a
  // shortcut beside it and make it a checkable entry.
  function addEntry(text, action, depth, extras) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = label(text);
    b.dataset.mnemonic = mnemonic(text);
    b.style.paddingLeft = 20 + depth * 12 + "px";
    b.setAttribute("role", "menuitem");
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
    menuBox.appendChild(b);
  }

  // The player's entries, after the program's, as the desktop window has them.
  function addPlayerEntries() {
    addGroup("表示(&V)");
    for (let n = 1; n <= 4; ++n) {
      addEntry(n + "倍(&" + n + ")", () => page.display(n, false), 1,
        { name: "scale-" + n, shortcut: "Ctrl+" + n, checked: scale === n });
    }
    addEntry("全画面(&F)", () => page.display(0, true), 1,
      { name: "fullscreen", shortcut: "F11", checked: document.fullscreenElement !== null });
    menuBox.appendChild(document.createElement("hr"));
    addEntry("一時停止(&P)", () => askPause(!pauseAsked), 0, { name: "pause", shortcut: "Pause, Alt+P", checked: pauseAsked });
    addEntry("非表示・非アクティブで一時停止(&A)", () => setAutoPause(!autoPause), 0, { name: "auto-pause", checked: autoPause });
    addEntry("スクリーンショット(&S)", () => push({ kind: 18 }), 0, { name: "screenshot", shortcut: "F12" });
    addEntry("キー操作(&K)…", openKeys, 0, { name: "keys" });
  }

  function openMenu(pageX, pageY) {
    if (state.ended !== null || boxIsOpen()) return;
    menuBox.textContent = "";
    addItems(menuItems, 0);
    if (menuItems.length > 0) menuBox.appendChild(document.createElement("hr"));
    addPlayerEntries();
    menuBox.appendChild(document.createElement("hr"));
    addEntry("閉じる(&C)", () => push({ kind: 3 }), 0, { name: "close" });
    menuBox.hidden = false;
    setHold(hold.menu, true);
    const x = Math.min(pageX, window.innerWidth - menuBox.offsetWidth - 4);
    const y = Math.min(pageY, window.innerHeight - menuBox.offsetHeight - 4);
    menuBox.style.left = Math.max(0, x) + "px";
    menuBox.style.top = Math.max(0, y) + "px";
    const first = menuBox.querySelector("button");
    if (first) first.focus();
  }

  function openMenuAtCaret() {
    const r = canvas.getBoundingClientRect();
    const x = caret.shown ? caret.x * scale : 0;
    const y = caret.shown ? (caret.y + caret.h) * scale : 0;
    openMenu(r.left + x, r.top + y);
  }

  // The open menu's keys: up and down, Home and End, a mnemonic, Escape; Enter and Space work
  // the focused entry as buttons do.
  function menuKey(e) {
    const entries = Array.from(menuBox.querySelectorAll("button"));
    const at = entries.indexOf(document.activeElement);
    let next = -1;
    if (e.key === "Escape") {
      e.preventDefault();
      closeMenu();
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
    section.querySelector("h2").textContent = titleText + " — プログラムのキー (the program's keys)";
    const rows = section.querySelector("tbody");
    rows.textContent = "";
    for (const k of state.programKeys) {
      const row = rows.insertRow();
      row.insertCell().textContent = k.keys;
      row.insertCell().textContent = k.japanese + " (" + k.english + ")";
    }
    setHold(hold.dialog, true);
    keysDialog.showModal();
    keysDialog.querySelector(".box-ok").focus();
  }

  keysDialog.addEventListener("close", () => {
    setHold(hold.dialog, false);
    if (!boxIsOpen()) canvas.focus();
  });

  // --- the page's events -----------------------------------------------------------------
  // Keys and buttons that resumed the program, or worked the menu: their release is not the
  // program's either.
  const swallowedKeys = new Set();
  let swallowedButton = -1;

  function keyEvent(kind, e) {
    return { kind: kind, key: e.key, code: e.code, shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey, repeat: e.repeat };
  }

  document.addEventListener("keydown", (e) => {
    if (boxIsOpen() || state.ended !== null) return;
    if (!menuBox.hidden) {
      swallowedKeys.add(e.code);
      menuKey(e);
      return;
    }
    e.preventDefault();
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
    if (last !== undefined && last.kind === 10) events.pop();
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
  window.addEventListener("pagehide", () => saveRegistry());
  document.getElementById("close").addEventListener("click", () => push({ kind: 3 }));
  document.getElementById("again").addEventListener("click", () => location.reload());

  // --- what the program calls ------------------------------------------------------------
  const page = {
    present(pixels, stride, width, height, x, y, w, h) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fitScale();
      }
      context.putImageData(imageOf(pixels, stride, x, y, w, h), x, y);
      ++state.presents;
      if (state.firstPictureAt === null) {
        state.firstPictureAt = performance.now();
        document.getElementById("loading").hidden = true;
      }
    },
    window(title, visible, width, height) {
      if (title !== "") {
        document.title = title;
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
    takeEvent(fields, key, keySize, code, codeSize) {
      const e = events.shift();
      if (e === undefined) return 0;
      eventTaken = true;
      const f = fields >> 2;
      HEAP32[f] = e.kind;
      HEAP32[f + 1] = e.command !== undefined ? e.command : e.hold !== undefined ? e.hold : e.shift ? 1 : 0;
      HEAP32[f + 2] = e.kind === 8 ? e.answer : e.ctrl ? 1 : 0;
      HEAP32[f + 3] = e.alt ? 1 : 0;
      HEAP32[f + 4] = e.repeat ? 1 : 0;
      HEAP32[f + 5] = e.x || 0;
      HEAP32[f + 6] = e.y || 0;
      HEAP32[f + 7] = e.button || 0;
      stringToUTF8(e.key || "", key, keySize);
      stringToUTF8(e.code || "", code, codeSize);
      return e.kind;
    },
    // The program sleeps: for `ms` (forever when negative; one turn of the browser's loop
    // when 0), and, with wakeOnEvent, until the next event of the page.
    wait(ms, onEvent, wakeUp) {
      if (onEvent && events.length > 0) {
        wakeUp();
        return;
      }
      // The program sleeps after what it wrote: the registry file is kept now, before a long
      // sleep at once, in a run of short ones (an idle INKEY$ loop) once a second.
      const now = performance.now();
      if (ms < 0 || ms > 100 || now - registryCheckedAt > 1000) {
        registryCheckedAt = now;
        saveRegistry();
      }
      wake = wakeUp;
      wakeOnEvent = onEvent;
      state.sleeping = ms;
      if (ms === 0) {
        ++state.yields;
        yieldFrom = performance.now();
        channel.port2.postMessage(0);
      } else if (ms > 0) {
        wakeTimer = setTimeout(resume, ms);
      }
    },
    idle() {
      ++state.idleCount;
      if (eventTaken) {
        eventTaken = false;
        ++state.idleRuns;
        if (state.firstPromptAt === null) state.firstPromptAt = performance.now();
      }
    },
    clipboardText(text) {
      state.clipboardText = text;
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch((e) => console.warn("ptpn98: copy: " + e));
      }
    },
    clipboardImage(pixels, stride, width, height) {
      const c = pictureCanvas(pixels, stride, width, height);
      ++state.clipboardImages;
      if (!(navigator.clipboard && navigator.clipboard.write && window.ClipboardItem)) return;
      const png = new Promise((resolve) => c.toBlob(resolve, "image/png"));
      navigator.clipboard.write([new ClipboardItem({ "image/png": png })]).catch((e) => console.warn("ptpn98: copy: " + e));
    },
    // A message box as a page dialog; its answer comes as an event with its number.
    box(text, caption, icon, help) {
      closeMenu();
      const id = ++boxCount;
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
      return id;
    },
    // A note for the player, shown in the title bar for a moment.
    note(text) {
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
    screenshot(pixels, stride, width, height, name) {
      const c = pictureCanvas(pixels, stride, width, height);
      state.screenshots.push(name);
      c.toBlob((blob) => {
        if (blob === null) {
          page.note("スクリーンショットを作れません (no screenshot)");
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
    // The running program's keys, for the keys dialog: [{keys, japanese, english}].
    programKeys(json) {
      state.programKeys = JSON.parse(json);
    },
    display(scaleWanted, fullscreen) {
      if (scaleWanted > 0) {
        chosenScale = scaleWanted;
        fitScale();
      }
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
      closeMenu();
      if (keysDialog.open) keysDialog.close();
      pauseBox.hidden = true;
      caret.shown = false;
      placeCaret();
      saveRegistry();
      document.getElementById("ended-code").textContent = code !== 0 ? "(終了コード " + code + ")" : "";
      document.getElementById("ended").hidden = false;
      document.getElementById("again").focus();
    },
  };

  const startTime = params.get("start-time");
  window.Module = {
    page: page,
    preRun: [
      () => {
        restoreRegistry();
        // Used by the tests only: the local time at start, as the headless runner's --start-time.
        if (startTime !== null) ENV.Z1O0_WEB_START_TIME = startTime;
      },
    ],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  fitScale();
  canvas.focus();

  // The program: the game, or for the page's tests only the game measuring its own pace, the
  // runtime error report's demonstration or a box shown before any window.
  const programs = {
    pace: "ptpn98-pace.js",
    demo: "z1o0-demo.js",
    "early-box": "z1o0-early-box.js",
    loops: "z1o0-statement-loops.js",
  };
  const program = document.createElement("script");
  program.src = programs[params.get("program")] || "ptpn98.js";
  program.async = true;
  document.body.appendChild(program);
})();
