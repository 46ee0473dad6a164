// The service worker: keeps this build of the game (its version is written
// in by web/site_finish) in the browser's cache, so that a second visit plays
// with the network off. The page's own files are asked of the network first
// (a new build is found as soon as it is there) and taken from the cache
// when the network fails; the game's big files carry the version in their
// address and never change, so the cache answers for them at once.
'use strict';

const version = '@VERSION@';
const cacheName = `whirligo-${version}`;
const shell = ['./', 'index.html', 'page.js', 'page.css', 'version.js', 'manifest.webmanifest',
  'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-180.png', 'favicon.png'];
const game = ['whirligo.js', 'whirligo.wasm', 'whirligo.data'].map((f) => `${f}?v=${version}`);

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll([...shell, ...game])).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('whirligo-') && n !== cacheName).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (new URL(request.url).searchParams.has('v')) {
    event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
    return;
  }
  event.respondWith(fetch(request)
    .then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(cacheName).then((cache) => cache.put(request, copy));
      }
      return response;
    })
    .catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())));
});
