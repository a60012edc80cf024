// Runs the statement loops in the page (index.html?program=loops) in headless Chromium and
// prints their lines ("loop NAME NS") as the program prints them on the page's console.
//   node page_loops.js CHROMIUM PAGE_URL
"use strict";

const puppeteer = require("puppeteer-core");

const [chromium, url] = process.argv.slice(2);
if (!url) {
  console.error("usage: node page_loops.js CHROMIUM PAGE_URL");
  process.exit(2);
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  let lines = 0;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    page.on("console", (m) => {
      const text = m.text();
      if (text.startsWith("loop ")) {
        console.log(text);
        ++lines;
      }
    });
    await page.goto(url, { waitUntil: "load" });
    // The program ends after its last round; the page then shows that it ended.
    await page.waitForFunction(() => !document.getElementById("ended").hidden, { timeout: 300000, polling: 200 });
  } finally {
    await browser.close();
  }
  if (lines === 0) {
    console.error("page_loops: the page printed no loop");
    process.exit(1);
  }
}

main().catch((e) => {
  console.error("page_loops: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
