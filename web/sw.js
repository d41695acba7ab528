// The phone page's service worker: keeps one build's files in a cache named
// after that build's version, and serves them from there, so the game starts
// and plays with no connection. The build writes the version (a digest of
// the files) and the list in (web/stamp-sw.py); a new build is a new worker,
// which the browser installs beside the running one: it fills its own cache,
// takes over, and removes the caches of the builds before it.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'fletchway-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // asked of the server again, never taken from the browser's own cache unchecked
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('fletchway-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page's own files from the cache (the address's query, as ?seed=, does
// not matter); anything else, or a file the cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});

// what the page's tests ask: which build this worker keeps
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});
