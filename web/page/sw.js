// Keeps the game's files for offline play: every file of the site is cached at install, and
// answered from the cache from then on. A new build has a new version, so its files replace
// the old ones as a whole.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'taptower-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(
    caches.keys()
      .then(keys => Promise.all(keys.filter(k => k.startsWith('taptower-') && k !== CACHE).map(k => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page is one page whatever its query (?lang=ja).
  const key = request.mode === 'navigate' ? './' : url.pathname;
  event.respondWith(
    caches.open(CACHE).then(cache =>
      cache.match(key, { ignoreSearch: true }).then(hit => hit || fetch(request))));
});
