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

    // The fonts come after the first picture; what came before it is the first download.
    const later = await waitFor(page, () => {
      const files = Object.values(window.z1o0Page.laterFiles);
      return files.length > 0 && files.every((f) => f === "loaded");
    }, 20000);
    const timing = await page.evaluate(() => {
      const first = window.z1o0Page.firstPictureAt;
      const navigation = performance.getEntriesByType("navigation")[0];
      const files = performance.getEntriesByType("resource").map((e) => ({
        path: new URL(e.name).pathname, start: e.startTime, bytes: e.encodedBodySize,
      }));
      return { first: first, page: navigation ? navigation.encodedBodySize : 0, files: files };
    });
    const fonts = timing.files.filter((f) => /\.(ttf|otf)$/.test(f.path));
    const before = timing.files.filter((f) => f.start < timing.first);
    const firstBytes = timing.page + before.reduce((n, f) => n + f.bytes, 0);
    const laterBytes = fonts.reduce((n, f) => n + f.bytes, 0);
    console.log("figure first_picture_fetched_bytes " + firstBytes);
    check("site_fonts_come_after_the_first_picture", later && fonts.length === 2 && fonts.every((f) => f.start >= timing.first),
      "loaded " + later + ", " + JSON.stringify(fonts) + ", first picture at " + timing.first);
    check("site_first_download_within_1.5_MB", firstBytes > 0 && firstBytes <= 1500000, JSON.stringify(before));
    check("site_whole_download_within_4_MB", firstBytes + laterBytes <= 4000000, firstBytes + " + " + laterBytes);

    const fetched = responses.filter((r) => !r.worker);
    const failedLoads = fetched.filter((r) => r.status !== 200);
    check("site_every_file_found", failedLoads.length === 0, JSON.stringify(failedLoads.map((r) => [r.url, r.status])));
    const big = fetched.filter((r) => /\.(wasm|data|js|ttf|otf)$/.test(new URL(r.url).pathname) && !/sw\.js$/.test(r.url));
    check("site_files_hashed", big.length >= 6 && big.every((r) => /\.[0-9a-f]{12}\.[a-z]+$/.test(new URL(r.url).pathname)),
      JSON.stringify(big.map((r) => r.url)));
    check("site_files_compressed", big.length >= 6 && big.every((r) => r.headers["content-encoding"] === "br"),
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
