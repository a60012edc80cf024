// The deploy folder on a static host that sets no headers of its own, in headless Chromium:
// the first visit plays with the program in the page; the service worker then isolates the
// page, and the second visit runs it in a worker. Then the host gets a new version of the
// folder: the next load is the new version's, whole (every file it asks for is the new
// version's), the worker keeps that version alone, and it plays offline.
//   node site_host_test.js CHROMIUM SITE_URL SERVED_DIR NEW_DIR REFERENCE_DIR
// SERVED_DIR is the folder the server at SITE_URL serves (the old version); NEW_DIR the new
// version, copied over it during the test.
"use strict";

const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { makeChecks, waitFor, awaitPicture, describe } = require("./page_checks");

const [chromium, siteUrl, servedDir, newDir, referenceDir] = process.argv.slice(2);
if (!referenceDir) {
  console.error("usage: node site_host_test.js CHROMIUM SITE_URL SERVED_DIR NEW_DIR REFERENCE_DIR");
  process.exit(2);
}
const { check, summary } = makeChecks();
const title = fs.readFileSync(path.join(referenceDir, "title.png"));

// The folder's files (without their compressed copies), as the names a page asks for.
const namesOf = (dir) => new Set(fs.readdirSync(dir).filter((f) => !/\.(br|gz)$/.test(f)));

function replaceFolder(dir, by) {
  for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f), { recursive: true });
  for (const f of fs.readdirSync(by)) fs.copyFileSync(path.join(by, f), path.join(dir, f));
}

// The service worker's one cache, once it is active: its name and how many files it holds.
const keptVersion = (page) =>
  waitFor(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || navigator.serviceWorker.controller === null) return null;
    const names = await caches.keys();
    if (names.length !== 1) return null;
    return { name: names[0], files: (await (await caches.open(names[0])).keys()).length };
  }, 20000);

async function main() {
  const oldNames = namesOf(servedDir);
  const newNames = namesOf(newDir);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    let asked = [];
    // The host's files the page asks for (not its blobs and data).
    const origin = new URL(siteUrl).origin;
    page.on("request", (r) => {
      const u = new URL(r.url());
      if (u.origin === origin && /^https?:$/.test(u.protocol)) asked.push(u.pathname.replace(/^\//, ""));
    });

    // The first visit: no isolation yet, so the program runs in the page.
    await page.goto(siteUrl, { waitUntil: "load" });
    const first = await awaitPicture(page, title, 20000);
    const firstMode = await page.evaluate(() => [self.crossOriginIsolated, window.z1o0Page.mode]);
    check("host_first_visit_plays_in_the_page", first.differ === 0 && firstMode[0] === false && firstMode[1] === "page",
      describe(first) + ", " + JSON.stringify(firstMode));
    const oldVersion = await keptVersion(page);
    check("host_worker_keeps_the_version", oldVersion !== null && oldVersion.files >= 10, JSON.stringify(oldVersion));

    // The second visit: the service worker's answers isolate the page.
    await page.reload({ waitUntil: "load" });
    const second = await awaitPicture(page, title, 20000);
    const secondMode = await page.evaluate(() => [self.crossOriginIsolated, window.z1o0Page.mode]);
    check("host_second_visit_runs_the_program_in_a_worker",
      second.differ === 0 && secondMode[0] === true && secondMode[1] === "worker", describe(second) + ", " + JSON.stringify(secondMode));

    // A new version on the host: the next load asks for the new version's files only.
    replaceFolder(servedDir, newDir);
    asked = [];
    await page.reload({ waitUntil: "load" });
    const updated = await awaitPicture(page, title, 20000);
    await waitFor(page, () => Object.values(window.z1o0Page.laterFiles).every((f) => f === "loaded"), 20000);
    const files = asked.filter((f) => f !== "");
    const stale = files.filter((f) => !newNames.has(f));
    const changed = [...newNames].filter((f) => !oldNames.has(f));
    check("update_loads_the_new_version_whole",
      updated.differ === 0 && stale.length === 0 && changed.length > 0 && changed.some((f) => files.includes(f)),
      describe(updated) + ", asked " + JSON.stringify(files) + ", not the new version's " + JSON.stringify(stale));
    const newVersion = await waitFor(page, async (oldName) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== oldName ? names[0] : null;
    }, 20000, oldVersion ? oldVersion.name : "");
    check("update_keeps_the_new_version_alone", newVersion !== null, "caches " + JSON.stringify(await page.evaluate(() => caches.keys())));

    // Offline, the new version plays from the worker's cache, and asks for nothing of the old.
    asked = [];
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    const offline = await awaitPicture(page, title, 20000);
    const offlineStale = asked.filter((f) => f !== "" && !newNames.has(f));
    check("update_plays_offline", offline.differ === 0 && offlineStale.length === 0, describe(offline) + ", " + JSON.stringify(offlineStale));
    await page.setOfflineMode(false);
    check("host_page_no_errors", problems.length === 0, problems.join("; "));
  } finally {
    await browser.close();
  }
}

main()
  .catch((e) => check("site_host_test", false, e && e.stack ? e.stack : e))
  .finally(() => process.exit(summary() ? 0 : 1));
