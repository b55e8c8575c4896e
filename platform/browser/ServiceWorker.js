// The page's service worker (sw.js in the hosting folder): it keeps one build of the game in the
// browser's cache, so the game starts without a network, and a phone can add it to its home
// screen. scripts/web-package.py fills in the build's cache name and its files.
//
// A new build is a new worker (its file list differs): it fetches the new files while the old
// game plays on, then takes over and drops the old build's cache, so the next start is the new
// version. The game's files carry their content's hash in their names, so the old page never
// meets a new file under an old name.
'use strict';

const cacheName = @TOAD_CACHE@;
const cachedFiles = @TOAD_CACHED_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(cacheName)
      .then((cache) => cache.addAll(cachedFiles.map((file) => new Request(file, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith('toad-') && name !== cacheName)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The page itself, under whatever address it was opened ("/", "/index.html", "/?from=home").
function cachedPage() {
  return caches.open(cacheName).then((cache) => cache.match('./'));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  if (request.mode === 'navigate') {
    // The network first, so an online start sees a new build at once; the kept page offline.
    event.respondWith(fetch(request).catch(() => cachedPage().then((page) => page || Response.error())));
    return;
  }
  event.respondWith(
    caches.open(cacheName)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((kept) => kept || fetch(request)));
});
