// Keeps the build for offline play: every file of it is cached at install. Online, files come
// from the network (the server answers "not modified" for what the browser already has) and
// refresh the cache; offline, from the cache. A new build has a new cache name (stamped by
// scripts/web/stamp_cache.py), so it replaces the old one.
const CACHE = 'quorvale-@STAMP@';
const FILES = [@FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return fetch(event.request).then(function (response) {
      if (response.ok && new URL(event.request.url).origin === self.location.origin) {
        cache.put(event.request, response.clone());
      }
      return response;
    }).catch(function () {
      return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
        return hit || Response.error();
      });
    });
  }));
});
