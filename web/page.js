// The page's side of the page backend (platform/web): the canvas, the page's keys, the window
// menu, the message box, the clipboard and the registry file in local storage. The program
// calls in through Module.page; the page never calls the program, it queues events that the
// program takes at its pump.
"use strict";

(function () {
  const registryPath = "/home/web_user/.config/z1o0/registry";
  const registryKey = "z1o0.registry";
  const params = new URLSearchParams(location.search);

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const caretBox = document.getElementById("caret");
  const menuBox = document.getElementById("menu");
  const boxTemplate = document.getElementById("box-template");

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
  let registryStamp = null;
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
    w();
  }

  function push(e) {
    events.push(e);
    if (wake !== null && wakeOnEvent) {
      wakeOnEvent = false;
      channel.port2.postMessage(0);
    }
  }

  // --- the registry file in local storage ------------------------------------------------
  function restoreRegistry() {
    ENV.Z1O0_REGISTRY = registryPath;
    FS.mkdirTree(registryPath.substring(0, registryPath.lastIndexOf("/")));
    const saved = localStorage.getItem(registryKey);
    if (saved === null) return;
    const bytes = new Uint8Array(saved.length);
    for (let i = 0; i < saved.length; ++i) bytes[i] = saved.charCodeAt(i) & 0xff;
    FS.writeFile(registryPath, bytes);
    registryStamp = FS.stat(registryPath).mtime.getTime();
  }

  function saveRegistry() {
    let stamp;
    try {
      stamp = FS.stat(registryPath).mtime.getTime();
    } catch (e) {
      return;  // not written yet
    }
    if (stamp === registryStamp) return;
    registryStamp = stamp;
    const bytes = FS.readFile(registryPath);
    let text = "";
    for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    try {
      localStorage.setItem(registryKey, text);
    } catch (e) {
      console.warn("ptpn98: the registry could not be kept: " + e);
    }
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

  // --- the window menu -------------------------------------------------------------------
  function label(text) {
    return text.replace(/&(.)/g, "$1");
  }

  function closeMenu() {
    if (menuBox.hidden) return;
    menuBox.hidden = true;
    menuBox.textContent = "";
    canvas.focus();
  }

  function addItems(items, depth) {
    for (const item of items) {
      if (item.separator) {
        menuBox.appendChild(document.createElement("hr"));
      } else if (item.children.length > 0) {
        const group = document.createElement("div");
        group.className = "group";
        group.textContent = label(item.label);
        menuBox.appendChild(group);
        addItems(item.children, depth + 1);
      } else {
        addEntry(label(item.label), () => push({ kind: 4, command: item.command }), depth);
      }
    }
  }

  function addEntry(text, action, depth) {
    const b = document.createElement("button");
    b.type = "button";
    b.setAttribute("role", "menuitem");
    b.textContent = text;
    b.style.paddingLeft = 20 + depth * 12 + "px";
    b.addEventListener("click", () => {
      closeMenu();
      action();
    });
    menuBox.appendChild(b);
  }

  function openMenu(pageX, pageY) {
    if (state.ended !== null || boxIsOpen()) return;
    menuBox.textContent = "";
    addItems(menuItems, 0);
    if (menuItems.length > 0) menuBox.appendChild(document.createElement("hr"));
    addEntry("閉じる(C)", () => push({ kind: 3 }), 0);
    menuBox.hidden = false;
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

  // --- the page's events -----------------------------------------------------------------
  function keyEvent(kind, e) {
    return { kind: kind, key: e.key, code: e.code, shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey, repeat: e.repeat };
  }

  document.addEventListener("keydown", (e) => {
    if (boxIsOpen() || state.ended !== null) return;
    if (!menuBox.hidden) {
      if (e.key === "Escape") {
        e.preventDefault();
        closeMenu();
      } else if (e.key === "ArrowDown" || e.key === "ArrowUp") {
        e.preventDefault();
        const entries = Array.from(menuBox.querySelectorAll("button"));
        const at = entries.indexOf(document.activeElement);
        const next = (at + (e.key === "ArrowDown" ? 1 : entries.length - 1)) % entries.length;
        entries[next].focus();
      }
      return;
    }
    e.preventDefault();
    push(keyEvent(1, e));
    if (e.key === "ContextMenu" || (e.key === "F10" && e.shiftKey)) openMenuAtCaret();
  });
  document.addEventListener("keyup", (e) => {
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
    push(mouseEvent(e.detail === 2 ? 13 : 11, e));
  });
  canvas.addEventListener("mouseup", (e) => {
    if (state.ended !== null || boxIsOpen() || (e.button !== 0 && e.button !== 2)) return;
    push(mouseEvent(12, e));
  });
  canvas.addEventListener("contextmenu", (e) => {
    e.preventDefault();
    openMenu(e.clientX, e.clientY);
  });
  document.addEventListener("mousedown", (e) => {
    if (!menuBox.hidden && !menuBox.contains(e.target)) closeMenu();
  });
  window.addEventListener("focus", () => push({ kind: 5 }));
  window.addEventListener("blur", () => push({ kind: 6 }));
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
      HEAP32[f + 1] = e.kind === 4 || e.kind === 8 ? e.command : e.shift ? 1 : 0;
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
      const c = document.createElement("canvas");
      c.width = width;
      c.height = height;
      const cc = c.getContext("2d");
      cc.putImageData(imageOf(pixels, stride, 0, 0, width, height), 0, 0);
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
    paused(now) {
      pausedNow = now;
      showTitle();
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

  // The program: the game, or for the page's tests only the game measuring its own pace or
  // the runtime error report's demonstration.
  const programs = { pace: "ptpn98-pace.js", demo: "z1o0-demo.js" };
  const program = document.createElement("script");
  program.src = programs[params.get("program")] || "ptpn98.js";
  program.async = true;
  document.body.appendChild(program);
})();
