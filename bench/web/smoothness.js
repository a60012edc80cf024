// How smooth and light the page is while the game runs, in headless Chromium: the longest task
// of the page's main thread from the navigation to the first move prompt (from Chromium's
// trace), the gaps between the frames that show a new picture while the maze is revealed, the
// CPU the browser's processes take at the move prompt, and the renderer's resident memory
// there. Runs the page as a player gets it (the program in its worker) and, for comparison,
// with ?in-page, and a page of one line of text for the renderer's memory. Prints
// "smooth MODE NAME VALUE" lines.
//   node smoothness.js CHROMIUM PAGE_URL [RUNS]
"use strict";

const fs = require("fs");
const puppeteer = require("puppeteer-core");

const [chromium, url, runsText] = process.argv.slice(2);
if (!url) {
  console.error("usage: node smoothness.js CHROMIUM PAGE_URL [RUNS]");
  process.exit(2);
}
const runs = Number(runsText || 1);
const hz = 100;  // clock ticks a second of /proc/PID/stat (USER_HZ)

// The browser's processes: the browser and its children, by /proc.
function processesOf(root) {
  const all = fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p));
  const parent = {};
  for (const p of all) {
    try {
      const stat = fs.readFileSync("/proc/" + p + "/stat", "utf8");
      parent[p] = stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1];
    } catch (e) {
      // gone meanwhile
    }
  }
  const mine = new Set([String(root)]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const [p, pp] of Object.entries(parent)) {
      if (!mine.has(p) && mine.has(pp)) {
        mine.add(p);
        grew = true;
      }
    }
  }
  return [...mine];
}

function cpuTicks(pids) {
  let ticks = 0;
  for (const p of pids) {
    try {
      const stat = fs.readFileSync("/proc/" + p + "/stat", "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(f[11]) + Number(f[12]);
    } catch (e) {
      // gone meanwhile
    }
  }
  return ticks;
}

// A renderer's resident memory, and the part of it that is its own (anonymous and shared
// memory; the rest is Chromium's own files, mapped by every renderer alike).
function rendererMemoryMb(pid) {
  try {
    const status = fs.readFileSync("/proc/" + pid + "/status", "utf8");
    const kb = (name) => Number((new RegExp(name + ":\\s+(\\d+) kB").exec(status) || [0, 0])[1]);
    return { rss: kb("VmRSS") / 1024, own: (kb("RssAnon") + kb("RssShmem")) / 1024 };
  } catch (e) {
    return { rss: NaN, own: NaN };
  }
}

// The renderers that parsed a page of `origin` in the trace (the browser's own pages, its
// omnibox popup among them, have renderers of their own).
function renderersOf(trace, origin) {
  return new Set(trace.traceEvents.filter((e) => {
    const data = e.args && (e.args.beginData || e.args.data);
    return e.name === "ParseHTML" && data && typeof data.url === "string" && data.url.startsWith(origin);
  }).map((e) => e.pid));
}

// For comparison: the renderer of a page of one line of text, after as long as the game takes
// to its prompt.
async function blankRenderer(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  await page.tracing.start({ categories: ["devtools.timeline"] });
  await page.goto("data:text/html,<title>blank</title><p>A page of one line.</p>", { waitUntil: "load" });
  await new Promise((r) => setTimeout(r, 12000));
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
  const pid = [...renderersOf(trace, "data:")][0];
  const memory = rendererMemoryMb(pid);
  await context.close();
  return memory;
}

// Each thread's clock ticks and name, by "PID/TID".
function threadTicks(pids) {
  const out = new Map();
  for (const p of pids) {
    try {
      for (const t of fs.readdirSync("/proc/" + p + "/task")) {
        const stat = fs.readFileSync("/proc/" + p + "/task/" + t + "/stat", "utf8");
        const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        out.set(p + "/" + t, { name: stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")), ticks: Number(f[11]) + Number(f[12]) });
      }
    } catch (e) {
      // gone meanwhile
    }
  }
  return out;
}

function percentile(values, p) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function once(browser, mode) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  // Each frame that shows a picture the page had not shown yet.
  await page.evaluateOnNewDocument(() => {
    window.newPictureFrames = [];
    window.allFrames = [];
    let seen = 0;
    // Until the first prompt, so that the prompt's CPU is the page's alone.
    const frame = (t) => {
      const s = window.z1o0Page;
      // The program runs from its first picture on; the trace gets a mark there.
      if (s && s.firstPictureAt !== null) {
        if (window.allFrames.length === 0) performance.mark("z1o0-running");
        window.allFrames.push(t);
      }
      if (s && s.presents !== seen) {
        seen = s.presents;
        window.newPictureFrames.push(t);
      }
      if (!s || s.firstPromptAt === null) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await page.tracing.start({ categories: ["toplevel", "devtools.timeline", "blink.user_timing"] });
  const address = new URL(url);
  if (mode === "in-page") address.searchParams.set("in-page", "");
  await page.goto(address.href, { waitUntil: "load" });
  await page.waitForFunction(() => window.z1o0Page && window.z1o0Page.firstPromptAt !== null, { timeout: 120000, polling: 250 });
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
  const shown = await page.evaluate(() => ({
    mode: window.z1o0Page.mode, frames: window.newPictureFrames, all: window.allFrames, prompt: window.z1o0Page.firstPromptAt,
  }));

  // The main thread: the thread named CrRendererMain of the renderer that parsed the page.
  const ours = renderersOf(trace, new URL(url).origin);
  const mains = new Set(trace.traceEvents.filter((e) => e.name === "thread_name" && e.args && e.args.name === "CrRendererMain" && ours.has(e.pid)).map((e) => e.pid + ":" + e.tid));
  const mark = trace.traceEvents.find((e) => e.name === "z1o0-running");
  const from = mark ? mark.ts : 0;
  let longest = 0;
  for (const e of trace.traceEvents) {
    if (e.ph === "X" && e.name === "ThreadControllerImpl::RunTask" && e.ts >= from && mains.has(e.pid + ":" + e.tid))
    {
      longest = Math.max(longest, e.dur / 1000);
      if (process.env.SMOOTH_DETAIL && e.dur > 16700) {
        const inside = trace.traceEvents.filter((c) => c.tid === e.tid && c.pid === e.pid && c.ts >= e.ts && c.ts < e.ts + e.dur && c.dur > 2000 && c !== e);
        console.log(mode + " long task " + (e.dur / 1000).toFixed(1) + " ms: " + inside.map((c) => c.name + " " + (c.dur / 1000).toFixed(1) + (c.args && c.args.data && c.args.data.url ? " " + c.args.data.url : "")).join(", "));
      }
    }
  }
  // The reveal: the longest run of new pictures less than 100 ms apart before the prompt.
  let reveal = [];
  for (let i = 0, start = 0; i < shown.frames.length && shown.frames[i] <= shown.prompt; ++i) {
    if (i > 0 && shown.frames[i] - shown.frames[i - 1] >= 100) start = i;
    if (i + 1 - start > reveal.length) reveal = shown.frames.slice(start, i + 1);
  }
  const gaps = reveal.slice(1).map((t, i) => t - reveal[i]);
  const fps = reveal.length > 1 ? (1000 * (reveal.length - 1)) / (reveal[reveal.length - 1] - reveal[0]) : NaN;
  // The page's frames meanwhile (a new picture or not): how steadily the page presents.
  const during = reveal.length > 1 ? shown.all.filter((t) => t >= reveal[0] && t <= reveal[reveal.length - 1]) : [];
  const frameGaps = during.slice(1).map((t, i) => t - during[i]);
  const frameFps = during.length > 1 ? (1000 * (during.length - 1)) / (during[during.length - 1] - during[0]) : NaN;

  // At the prompt: eight seconds of the browser's CPU, and the renderer's memory. The first
  // round's prompt times out ten seconds after it shows, and the miss that follows is busy: the
  // measure starts once the prompt has settled and ends before then.
  const settled = 1500 - (await page.evaluate(() => performance.now() - window.z1o0Page.firstPromptAt));
  if (settled > 0) await new Promise((r) => setTimeout(r, settled));
  const pids = processesOf(browser.process().pid);
  const before = cpuTicks(pids);
  const each = pids.map((p) => cpuTicks([p]));
  const threadsBefore = threadTicks(pids);
  const idleBefore = await page.evaluate(() => window.z1o0Page.idleCount);
  const start = Date.now();
  await new Promise((r) => setTimeout(r, 8000));
  const seconds = (Date.now() - start) / 1000;
  const idleWaits = ((await page.evaluate(() => window.z1o0Page.idleCount)) - idleBefore) / seconds;
  const cpu = (100 * (cpuTicks(pids) - before)) / hz / seconds;
  if (process.env.SMOOTH_DETAIL) {
    pids.forEach((p, i) => {
      let type = "browser";
      try {
        type = (/--type=([a-z-]+)/.exec(fs.readFileSync("/proc/" + p + "/cmdline", "utf8").replace(/\0/g, " ")) || [0, "browser"])[1];
      } catch (e) {
        // gone
      }
      const used = (100 * (cpuTicks([p]) - each[i])) / hz / seconds;
      if (used > 0) console.log("cpu " + p + " " + type + " " + used.toFixed(1) + "%");
    });
    const threadsAfter = threadTicks(pids);
    for (const [key, t] of threadsAfter) {
      const used = (100 * (t.ticks - (threadsBefore.has(key) ? threadsBefore.get(key).ticks : 0))) / hz / seconds;
      if (used > 0) console.log("  thread " + key + " " + t.name + " " + used.toFixed(1) + "%");
    }
  }
  const rss = rendererMemoryMb([...ours][0]);
  await context.close();
  if (process.env.SMOOTH_FRAMES) console.log(JSON.stringify(shown.frames.map((t) => Math.round(t))));
  return { mode: shown.mode, longest: longest, marked: mark !== undefined, frames: reveal.length, frameFps: frameFps,
    frameGap90: percentile(frameGaps, 0.9), frameGapMax: frameGaps.length ? Math.max(...frameGaps) : NaN, fps: fps, gap90: percentile(gaps, 0.9), gapMax: Math.max(...gaps), cpu: cpu, idleWaits: idleWaits, rss: rss };
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    for (let i = 0; i < runs; ++i) {
      for (const mode of ["worker", "in-page"]) {
        const r = await once(browser, mode);
        console.log("smooth " + r.mode + " longest_main_task_while_running_ms " + r.longest.toFixed(1) + (r.marked ? "" : " (no mark: whole run)"));
        console.log("smooth " + r.mode + " reveal_page_fps " + r.frameFps.toFixed(1));
        console.log("smooth " + r.mode + " reveal_page_frame_gap_p90_ms " + r.frameGap90.toFixed(1));
        console.log("smooth " + r.mode + " reveal_page_frame_gap_max_ms " + r.frameGapMax.toFixed(1));
        console.log("smooth " + r.mode + " reveal_new_pictures " + r.frames);
        console.log("smooth " + r.mode + " reveal_new_picture_fps " + r.fps.toFixed(1));
        console.log("smooth " + r.mode + " reveal_new_picture_gap_p90_ms " + r.gap90.toFixed(1));
        console.log("smooth " + r.mode + " reveal_new_picture_gap_max_ms " + r.gapMax.toFixed(1));
        console.log("smooth " + r.mode + " prompt_cpu_percent " + r.cpu.toFixed(1));
        console.log("smooth " + r.mode + " prompt_idle_waits_per_second " + r.idleWaits.toFixed(0));
        console.log("smooth " + r.mode + " renderer_rss_mb " + r.rss.rss.toFixed(0));
        console.log("smooth " + r.mode + " renderer_own_mb " + r.rss.own.toFixed(0));
      }
    }
    // Last, so that its renderer's end is not in the game's figures.
    const blank = await blankRenderer(browser);
    console.log("smooth blank renderer_rss_mb " + blank.rss.toFixed(0));
    console.log("smooth blank renderer_own_mb " + blank.own.toFixed(0));
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error("smoothness: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
