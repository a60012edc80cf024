// The time to the page's first picture from the deploy folder, on emulated networks, in
// headless Chromium: a fresh browser context each run (no cache, no service worker yet), the
// network throttled by Chromium's own emulation, the time from the navigation's start to the
// first picture the program presents. Prints "first_picture PROFILE MS" per run and the median
// per profile.
//   node first_picture.js CHROMIUM SITE_URL [RUNS]
"use strict";

const puppeteer = require("puppeteer-core");

const [chromium, url, runsText] = process.argv.slice(2);
if (!url) {
  console.error("usage: node first_picture.js CHROMIUM SITE_URL [RUNS]");
  process.exit(2);
}
const runs = Number(runsText || 3);
// Throughput in bytes a second; latency in ms (the round trip the emulation adds).
const profiles = [
  { name: "fast_4g_8.1mbit_165ms", down: (8.1e6 / 8) | 0, up: (3e6 / 8) | 0, latency: 165 },
  { name: "1.44mbit_300ms", down: (1.44e6 / 8) | 0, up: (0.675e6 / 8) | 0, latency: 300 },
];

async function once(browser, p) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const cdp = await page.target().createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false,
      latency: p.latency,
      downloadThroughput: p.down,
      uploadThroughput: p.up,
    });
    await page.goto(url, { waitUntil: "domcontentloaded", timeout: 120000 });
    await page.waitForFunction(() => window.z1o0Page && window.z1o0Page.firstPictureAt !== null, {
      timeout: 120000,
      polling: 50,
    });
    return await page.evaluate(() => window.z1o0Page.firstPictureAt);
  } finally {
    await context.close();
  }
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    for (const p of profiles) {
      const times = [];
      for (let i = 0; i < runs; ++i) {
        const ms = await once(browser, p);
        times.push(ms);
        console.log("first_picture " + p.name + " " + ms.toFixed(0));
      }
      times.sort((a, b) => a - b);
      console.log("median first_picture " + p.name + " " + times[Math.floor(times.length / 2)].toFixed(0) + " ms");
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error("first_picture: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
