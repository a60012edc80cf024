// The deploy folder served as a static host serves it, in headless Chromium: the page plays
// from it (its title screen is the runner's picture), its files come compressed and by their
// hashed names, the service worker keeps them, and a second visit plays with the network off.
//   node site_page_test.js CHROMIUM SITE_URL REFERENCE_DIR
// SITE_URL is the folder's page with the query of the reference's start time. Exit status 1
// when any check failed.
"use strict";

const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { makeChecks, waitFor, awaitPicture, describe } = require("./page_checks");

const [chromium, siteUrl, referenceDir] = process.argv.slice(2);
if (!referenceDir) {
  console.error("usage: node site_page_test.js CHROMIUM SITE_URL REFERENCE_DIR");
  process.exit(2);
}
const { check, summary } = makeChecks();
const title = fs.readFileSync(path.join(referenceDir, "title.png"));

async function main() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    const responses = [];
    page.on("response", (r) => responses.push({ url: r.url(), status: r.status(), headers: r.headers(), worker: r.fromServiceWorker() }));
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));

    await page.goto(siteUrl, { waitUntil: "load" });
    const first = await awaitPicture(page, title, 20000);
    check("site_title_screen", first.differ === 0, describe(first));

    const fetched = responses.filter((r) => !r.worker);
    const failedLoads = fetched.filter((r) => r.status !== 200);
    check("site_every_file_found", failedLoads.length === 0, JSON.stringify(failedLoads.map((r) => [r.url, r.status])));
    const big = fetched.filter((r) => /\.(wasm|data|js)$/.test(new URL(r.url).pathname) && !/sw\.js$/.test(r.url));
    check("site_files_hashed", big.length >= 4 && big.every((r) => /\.[0-9a-f]{12}\.[a-z]+$/.test(new URL(r.url).pathname)),
      JSON.stringify(big.map((r) => r.url)));
    check("site_files_compressed", big.length >= 4 && big.every((r) => r.headers["content-encoding"] === "br"),
      JSON.stringify(big.map((r) => [r.url, r.headers["content-encoding"]])));

    // The service worker installs with this version's files.
    const kept = await waitFor(
      page,
      async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        if (!registration || !registration.active) return 0;
        const names = await caches.keys();
        if (names.length !== 1) return 0;
        return (await (await caches.open(names[0])).keys()).length;
      },
      20000,
    );
    check("site_worker_keeps_the_files", kept >= 10, "kept " + kept);

    // The second visit, with the network off.
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    const offline = await awaitPicture(page, title, 20000);
    check("site_plays_offline", offline.differ === 0, describe(offline));
    await page.setOfflineMode(false);
    check("site_page_no_errors", problems.length === 0, problems.join("; "));
  } finally {
    await browser.close();
  }
}

main()
  .catch((e) => check("site_page_test", false, e && e.stack ? e.stack : e))
  .finally(() => process.exit(summary() ? 0 : 1));
