// The page's service worker: keeps one version of the deploy folder, so that a second visit
// plays without the network. Every file but the page and this worker has its contents' hash in
// its name, so a version's files never change; the page itself is asked of the network first
// and taken from the cache only when the network fails. A new version takes over at once, and
// the page it serves names only its own files. What it serves isolates the page from other
// origins, as the deploy folder's own server does, so that a page from a host that sets no
// headers can run its program in a worker from its second visit on.
"use strict";

const VERSION = "@VERSION@";
const FILES = [/* @FILES@ */];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(VERSION)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== VERSION).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The answer with the two headers of isolation; an opaque or failed one stays as it is.
function isolated(response) {
  if (!response || response.status === 0 || response.type === "opaque") return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers: headers });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(
      fetch(request)
        .catch(() => caches.open(VERSION).then((cache) => cache.match("./")))
        .then(isolated),
    );
    return;
  }
  event.respondWith(caches.match(request).then((kept) => kept || fetch(request)).then(isolated));
});
