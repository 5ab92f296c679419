// The page's service worker: keeps one release of the game (the page, the program, its
// data and icons) so the game opens and plays with no network. A new release is fetched
// whole, each file checked against its hash, and takes over only once every tab of the
// old one has closed: a page is always served with the program and data of its own release.
'use strict';
const RELEASE = /*@RELEASE@*/null;
const CACHE = 'tovarin-' + RELEASE.version;
const PAGE = './';

function versioned(name) {
  return name + '?v=' + RELEASE.version;
}

async function keepRelease() {
  const cache = await caches.open(CACHE);
  // The page first: it must be this release's, or a server mid-update would pair it with
  // the other release's files.
  const page = await fetch(PAGE, { cache: 'reload' });
  const text = await page.clone().text();
  if (!page.ok || !text.includes('"version":"' + RELEASE.version + '"'))
    throw new Error('the server sent another release of the page');
  await cache.put(PAGE, page);
  await cache.addAll(Object.entries(RELEASE.files).map(([name, f]) =>
    new Request(versioned(name), { integrity: f.integrity, cache: 'reload' })));
}

self.addEventListener('install', (event) => event.waitUntil(keepRelease()));

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const key of await caches.keys())
    if (key.startsWith('tovarin-') && key !== CACHE) await caches.delete(key);
  await self.clients.claim();
})()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  if (request.mode === 'navigate' && (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html')) {
    // The game's page at any of its addresses (with ?level=, say) is this release's page.
    event.respondWith(caches.open(CACHE).then((c) => c.match(PAGE)).then((kept) => kept || fetch(request)));
    return;
  }
  event.respondWith(caches.open(CACHE).then((c) => c.match(request)).then((kept) => kept || fetch(request)));
});

// Reminders (the page shows them through this worker's registration): a tap on one brings
// the game to the front, or opens it, and tells the page which one it was.
self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  const tapped = { type: 'reminder-tapped', ...event.notification.data };
  event.waitUntil((async () => {
    const open = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    if (open.length > 0) {
      await open[0].focus();
      open[0].postMessage(tapped);
      return;
    }
    await self.clients.openWindow(PAGE + '?reminder=' + encodeURIComponent(tapped.id) +
                                  '&reminder-data=' + encodeURIComponent(tapped.data || ''));
  })());
});
