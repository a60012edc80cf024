// Where the program runs: the page backend's calls (platform/web) as the program makes them,
// the page's events as the program takes them, and its sleeps. The program runs in a worker of
// the page when the page can share memory with one (it is cross-origin isolated): it then
// sleeps on an atomic wait and never holds up the page, and needs no Asyncify. Otherwise it
// runs in the page itself (its Asyncify build) and sleeps by giving the browser its turn.
// Loaded twice: by index.html, for the event ring and the program in the page, and as the
// worker's script.
"use strict";

(function (global) {
  // --- the page's events, from the page to the program ------------------------------------
  // A ring of fixed slots in memory that the page and its worker share: the page writes, the
  // program reads. Header: [0] slots written, [1] slots read, [2] bumped and notified at each
  // event (what the program sleeps on), [3] always 0 (a sleep that no event ends), [4..15] what
  // the program tells of itself (statusSlots). A slot: the kind, seven fields, the key's and
  // the code's names in UTF-8 (31 bytes and a NUL each).
  const headerInts = 16;
  const slotInts = 24;
  const slotCount = 256;
  const nameBytes = 32;
  // frame: 1 while the page has a picture in the frame it has not shown yet. alarm: bumped for
  // each alarm the program sets, alarmUs its time, rang the alarm's number once it rang.
  const statusSlots = { sleeping: 4, idleCount: 5, idleRuns: 6, fileWaits: 7, yields: 8, frame: 9, alarm: 10, alarmUs: 11, rang: 12 };
  const ringBytes = (headerInts + slotCount * slotInts) * 4;
  const notSleeping = -2;

  // An event's kind and seven fields, as the backend takes them (platform/web), into `out` at
  // `at`: the ring's slot, or the program's memory when it runs in the page.
  function eventFields(e, out, at) {
    out[at] = e.kind;
    out[at + 1] = e.command !== undefined ? e.command : e.hold !== undefined ? e.hold : e.shift ? 1 : 0;
    out[at + 2] = e.kind === 8 ? e.answer : e.ctrl ? 1 : 0;
    out[at + 3] = e.alt ? 1 : 0;
    out[at + 4] = e.repeat ? 1 : 0;
    out[at + 5] = e.x || 0;
    out[at + 6] = e.y || 0;
    out[at + 7] = e.button || 0;
  }

  function eventRing(buffer) {
    const ints = new Int32Array(buffer);
    const bytes = new Uint8Array(buffer);
    const encoder = new TextEncoder();
    const waiting = [];  // events the full ring has no room for yet
    ints[statusSlots.sleeping] = notSleeping;

    function writeName(at, text) {
      // Encoded whole, then cut at a character's start: a name is never cut inside a character.
      let name = encoder.encode(text || "");
      if (name.length >= nameBytes) {
        let end = nameBytes - 1;
        while (end > 0 && (name[end] & 0xc0) === 0x80) --end;
        name = name.subarray(0, end);
      }
      bytes.fill(0, at, at + nameBytes);
      bytes.set(name, at);
    }

    function write(e) {
      const written = Atomics.load(ints, 0);
      if (written - Atomics.load(ints, 1) >= slotCount) return false;
      const s = headerInts + (written % slotCount) * slotInts;
      eventFields(e, ints, s);
      writeName((s + 8) * 4, e.key);
      writeName((s + 8) * 4 + nameBytes, e.code);
      Atomics.store(ints, 0, written + 1);
      return true;
    }

    function flush() {
      while (waiting.length > 0 && write(waiting[0])) waiting.shift();
      if (waiting.length > 0) setTimeout(flush, 4);
    }

    return {
      buffer: buffer,
      status: ints,
      // The page's side: one event, and the program woken if it sleeps on events.
      push(e) {
        if (waiting.length > 0 || !write(e)) {
          waiting.push(e);
          if (waiting.length === 1) setTimeout(flush, 4);
        }
        Atomics.add(ints, 2, 1);
        Atomics.notify(ints, 2);
      },
      // The program's side: the next event into the program's fields and names, its kind, or 0.
      takeInto(fields, key, code) {
        const read = Atomics.load(ints, 1);
        if (read === Atomics.load(ints, 0)) return 0;
        const s = headerInts + (read % slotCount) * slotInts;
        const f = fields >> 2;
        for (let i = 0; i < 8; ++i) HEAP32[f + i] = ints[s + i];
        HEAPU8.set(bytes.subarray((s + 8) * 4, (s + 8) * 4 + nameBytes), key);
        HEAPU8.set(bytes.subarray((s + 8) * 4 + nameBytes, (s + 8) * 4 + 2 * nameBytes), code);
        Atomics.store(ints, 1, read + 1);
        return ints[s];
      },
      pending() {
        return Atomics.load(ints, 1) !== Atomics.load(ints, 0);
      },
      // Sleeps for ms (forever when negative), and with onEvent until the next event.
      sleep(ms, onEvent) {
        const timeout = ms < 0 ? Infinity : ms;
        if (!onEvent) {
          if (ms !== 0) Atomics.wait(ints, 3, 0, timeout);
          return;
        }
        const seen = Atomics.load(ints, 2);
        if (this.pending()) return;
        Atomics.wait(ints, 2, seen, timeout);
      },
    };
  }

  // --- pixels --------------------------------------------------------------------------
  // The program's XRGB pixels (B, G, R, X in memory) of a rectangle as RGBA into `out`, whose
  // rows are outWidth pixels long, at (outX, outY).
  function copyRgba(pixels, stride, x, y, w, h, out, outWidth, outX, outY) {
    const heap = HEAPU32;
    for (let row = 0; row < h; ++row) {
      let s = (pixels + (y + row) * stride + x * 4) >> 2;
      let o = (outY + row) * outWidth + outX;
      for (let end = o + w; o < end; ++o, ++s) {
        const v = heap[s];
        out[o] = 0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | ((v >>> 16) & 0xff);
      }
    }
  }

  // A whole picture as RGBA bytes of its own (the clipboard's, a screenshot's).
  function rgbaOf(pixels, stride, width, height) {
    const out = new Uint32Array(width * height);
    copyRgba(pixels, stride, 0, 0, width, height, out, width, 0, 0);
    return out.buffer;
  }

  // --- the backend's calls -------------------------------------------------------------------
  // The page backend's side (Module.page). `o` says where the program runs:
  //   post(call, args, transfer)  a call of the page's, at once in the page, by message in a worker
  //   take(fields, key, code)     the next event into the program's memory, its kind or 0
  //   wait(ms, onEvent, wakeUp)   the sleep (wakeUp only in the page)
  //   status                      the counters the page reads (statusSlots)
  //   newFrame(bytes)             memory for the window's picture that the page reads too
  //   alarms                      whether a worker keeps the program's alarms
  //   laterFiles                  [{url, path, standIn}], the files that come after the first picture
  //   waitFile(file, wakeUp)      the wait for one of them
  //   registry                    {path, text}: the registry file as the page kept it
  function programPage(o) {
    const status = o.status;
    let boxCount = 0;
    let eventTaken = true;
    let registryKept = o.registry.text;
    let registryCheckedAt = 0;
    const laterState = {};  // path -> "loaded" or "failed"
    let frame = null;  // the window's picture as the page reads it: {pixels, width, height}
    let alarm = 0;  // the number of the program's last alarm
    const laterFile = (path) => o.laterFiles.find((f) => f.path === path);

    // The registry file's bytes, one character each, to the page when they changed: a time
    // stamp in milliseconds would miss a second write in the same millisecond. The file is
    // small, and this runs at most about once a second.
    function saveRegistry() {
      let bytes;
      try {
        bytes = FS.readFile(o.registry.path);
      } catch (e) {
        return;  // no registry file yet
      }
      let text = "";
      for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
      if (text === registryKept) return;
      registryKept = text;
      o.post("registry", [text]);
    }

    const page = {
      saveRegistry: saveRegistry,
      // The registry file as the page kept it (checked there), where the runtime looks for it.
      restoreRegistry() {
        ENV.Z1O0_REGISTRY = o.registry.path;
        FS.mkdirTree(o.registry.path.substring(0, o.registry.path.lastIndexOf("/")));
        const text = o.registry.text;
        if (text === null) return;
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
        FS.writeFile(o.registry.path, bytes);
      },
      // A later file came (its bytes, or null to be fetched here) or failed to come.
      fileArrived(path, bytes) {
        const file = laterFile(path);
        if (file === undefined || laterState[path] !== undefined) return;
        try {
          if (bytes === null) bytes = o.fetchNow(file.url);
          FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
          // The file system keeps these bytes as they are: a copy would be garbage that a
          // worker, never idle, would hold for good.
          FS.writeFile(path, bytes, { canOwn: true });
          laterState[path] = "loaded";
          o.post("fileLoaded", [path]);
        } catch (e) {
          page.fileFailed(path, e);
        }
      },
      fileFailed(path, why) {
        if (laterState[path] !== undefined) return;
        laterState[path] = "failed";
        o.post("fileFailed", [path, String(why)]);
      },
      fileStandIn(path) {
        const file = laterFile(path);
        return file !== undefined && file.standIn !== undefined && laterState[path] !== "loaded" ? file.standIn : "";
      },
      // 0: in place, or no later file; 1: still coming; 2: failed.
      fileState(path) {
        if (laterFile(path) === undefined) return 0;
        const now = laterState[path];
        return now === "loaded" ? 0 : now === "failed" ? 2 : 1;
      },
      // Came (1) or failed (0), given or told by wakeUp.
      waitFile(path, wakeUp) {
        Atomics.add(status, statusSlots.fileWaits, 1);
        return o.waitFile(laterFile(path), wakeUp, () => page.fileState(path) === 0 ? 1 : 0);
      },
      // An alarm in `us` for the program's clock (the alarm worker's, in alarmWorker); false
      // where there is none.
      setAlarm(us) {
        if (!o.alarms) return false;
        Atomics.store(status, statusSlots.alarmUs, us);
        alarm = Atomics.add(status, statusSlots.alarm, 1) + 1;
        Atomics.notify(status, statusSlots.alarm);
        return true;
      },
      alarmRang() {
        return Atomics.load(status, statusSlots.rang) === alarm;
      },
      // What changed of the picture, into the frame the page shows it from; false while the
      // page has not shown the last change yet.
      present(pixels, stride, width, height, x, y, w, h) {
        if (Atomics.load(status, statusSlots.frame) !== 0) return false;
        if (frame === null || frame.width !== width || frame.height !== height) {
          const buffer = o.newFrame(width * height * 4);
          frame = { pixels: new Uint32Array(buffer), width: width, height: height };
          o.post("frame", [buffer, width, height]);
        }
        copyRgba(pixels, stride, x, y, w, h, frame.pixels, width, x, y);
        Atomics.store(status, statusSlots.frame, 1);
        o.post("present", [width, height, x, y, w, h]);
        return true;
      },
      window(title, visible, width, height) {
        o.post("window", [title, visible, width, height]);
      },
      menu(json) {
        o.post("menu", [json]);
      },
      caret(shown, x, y, w, h) {
        o.post("caret", [shown, x, y, w, h]);
      },
      takeEvent(fields, key, keySize, code, codeSize) {
        const kind = o.take(fields, key, code);
        if (kind !== 0) eventTaken = true;
        return kind;
      },
      // The program sleeps after what it wrote: the registry file is kept now, before a long
      // sleep at once, in a run of short ones (an idle INKEY$ loop) once a second.
      wait(ms, onEvent, wakeUp) {
        const now = performance.now();
        if (ms < 0 || ms > 100 || now - registryCheckedAt > 1000) {
          registryCheckedAt = now;
          saveRegistry();
        }
        if (ms === 0) Atomics.add(status, statusSlots.yields, 1);
        return o.wait(ms, onEvent, wakeUp);
      },
      idle() {
        Atomics.add(status, statusSlots.idleCount, 1);
        if (eventTaken) {
          eventTaken = false;
          if (Atomics.add(status, statusSlots.idleRuns, 1) === 0) o.post("firstPrompt", []);
        }
      },
      clipboardText(text) {
        o.post("clipboardText", [text]);
      },
      clipboardImage(pixels, stride, width, height) {
        const rgba = rgbaOf(pixels, stride, width, height);
        o.post("clipboardImage", [width, height, rgba], [rgba]);
      },
      // A message box in the page; its answer comes as an event with its number.
      box(text, caption, icon, help) {
        const id = ++boxCount;
        o.post("box", [id, text, caption, icon, help]);
        return id;
      },
      note(text) {
        o.post("note", [text]);
      },
      paused(now) {
        o.post("paused", [now]);
      },
      openMenu() {
        o.post("openMenu", []);
      },
      screenshot(pixels, stride, width, height, name) {
        const rgba = rgbaOf(pixels, stride, width, height);
        o.post("screenshot", [width, height, rgba, name], [rgba]);
      },
      functionKeys(mask) {
        o.post("functionKeys", [mask]);
      },
      programKeys(json) {
        o.post("programKeys", [json]);
      },
      display(scale, fullscreen) {
        o.post("display", [scale, fullscreen]);
      },
      beep() {
        o.post("beep", []);
      },
      ended(code) {
        saveRegistry();
        o.post("ended", [code]);
      },
    };
    return page;
  }

  // --- the alarm worker ----------------------------------------------------------------------
  // Sleeps until the program sets an alarm, then for the alarm's time, unless another replaces
  // it; then marks it rung. The program asks a flag instead of the clock. Alarms are numbered
  // from 1, so an alarm set before this worker started is one not rung yet, and rings too.
  function alarmWorker(buffer) {
    const s = new Int32Array(buffer);
    for (;;) {
      const last = Atomics.load(s, statusSlots.alarm);
      if (last === Atomics.load(s, statusSlots.rang)) {
        Atomics.wait(s, statusSlots.alarm, last);
      } else if (Atomics.wait(s, statusSlots.alarm, last, Atomics.load(s, statusSlots.alarmUs) / 1000) === "timed-out") {
        Atomics.store(s, statusSlots.rang, last);
      }
    }
  }

  // --- the program in a worker ---------------------------------------------------------------
  // The page sends one message: the program's files, the event ring, the later files and the
  // registry file. From then on the program runs here and only sends.
  function startInWorker(init) {
    const ring = eventRing(init.ring);
    const post = (call, args, transfer) => global.postMessage({ call: call, args: args }, transfer || []);
    // What this worker fetches it fetches at once, mostly from the browser's cache (the page
    // fetched it first, or the service worker keeps it).
    const fetchNow = (url) => {
      const request = new XMLHttpRequest();
      request.open("GET", url, false);
      request.responseType = "arraybuffer";
      request.send();
      if (request.status !== 200) throw new Error("HTTP " + request.status);
      return new Uint8Array(request.response);
    };
    const page = programPage({
      post: post,
      take: (fields, key, code) => ring.takeInto(fields, key, code),
      wait(ms, onEvent) {
        Atomics.store(ring.status, statusSlots.sleeping, ms);
        ring.sleep(ms, onEvent);
        Atomics.store(ring.status, statusSlots.sleeping, notSleeping);
      },
      status: ring.status,
      newFrame: (bytes) => new SharedArrayBuffer(bytes),
      alarms: true,
      laterFiles: init.laterFiles,
      fetchNow: fetchNow,
      waitFile(file, wakeUp, came) {
        page.fileArrived(file.path, null);
        return came();
      },
      registry: init.registry,
    });
    let data = init.data;
    global.Module = {
      page: page,
      wasmBinary: init.wasm,
      getPreloadedPackage(packageName) {
        if (!packageName.endsWith(".data") || data === null) return null;
        const b = data;
        data = null;
        return b;
      },
      preRun: [
        () => {
          page.restoreRegistry();
          if (init.startTime !== null) ENV.Z1O0_WEB_START_TIME = init.startTime;
        },
      ],
      print: (text) => post("print", [text]),
      printErr: (text) => post("printErr", [text]),
      onAbort: (what) => post("aborted", [String(what === undefined ? "abort" : what).slice(0, 200)]),
    };
    try {
      importScripts(init.js);
    } catch (e) {
      post("aborted", [String(e).slice(0, 200)]);
    }
  }

  const program = {
    eventRing: eventRing,
    eventFields: eventFields,
    ringBytes: ringBytes,
    statusSlots: statusSlots,
    notSleeping: notSleeping,
    programPage: programPage,
  };
  if (typeof WorkerGlobalScope !== "undefined" && global instanceof WorkerGlobalScope) {
    global.onmessage = (m) => {
      global.onmessage = null;
      if (m.data.alarms) {
        alarmWorker(m.data.alarms);
      } else {
        startInWorker(m.data);
      }
    };
  } else {
    global.z1o0Program = program;
  }
})(self);
