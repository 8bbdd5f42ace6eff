// Keeps the page's folder in the browser's cache, so that SORVANE starts with no network once it
// has been loaded. The network comes first while there is one, so that a new build is taken.
'use strict';

const CACHE = 'sorvane';
const FILES = ['./', 'index.html', 'app.js', 'style.css', 'sorvane.js', 'sorvane.wasm',
               'sorvane.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() =>
      self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
