// The page's service worker: keeps one version of the deploy folder, so that a second visit
// plays without the network. Every file but the page and this worker has its contents' hash in
// its name, so a version's files never change; the page itself is asked of the network first
// and taken from the cache only when the network fails. A new version takes over at once, and
// the page it serves names only its own files.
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

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(
      fetch(request).catch(() => caches.open(VERSION).then((cache) => cache.match("./"))),
    );
    return;
  }
  event.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
});
