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
  const message = event.data;
  if (message === 'take-over') self.skipWaiting();
  if (message && message.type === 'reminders' && Array.isArray(message.list)) {
    event.waitUntil(inTurn(async () => {
      await keepSchedule(message.list, Date.now());
      const first = message.list.length > 0 ? message.list[0].due : null;
      if (event.source) event.source.postMessage({ type: 'reminders-kept', count: message.list.length, first });
    }));
  }
  if (message && message.type === 'show-reminder' && message.reminder) {
    // The open page's own reminder: shown unless this worker showed it already. Without
    // storage the page is trusted.
    event.waitUntil(inTurn(async () => {
      if (await claim(message.reminder).catch(() => true)) await showReminder(message.reminder);
    }));
  }
});

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const key of await caches.keys())
    if (key.startsWith('tovarin-') && key !== CACHE) await caches.delete(key);
  await self.clients.claim();
  await inTurn(() => deliverDue('activate'));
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

self.addEventListener('periodicsync', (event) => {
  if (event.tag === WAKE_TAG) event.waitUntil(inTurn(() => deliverDue('periodic sync')));
});

// A tap on a reminder brings the game to the front, or opens it, and tells the page which
// one it was.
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

// Reminders. The page hands this worker the schedule the game armed at each change, and
// asks it to show each reminder that falls due while the page is open; the worker keeps
// them in IndexedDB, so that when the browser wakes it with the game closed (Periodic
// Background Sync: Chromium, an installed app) it shows what fell due meanwhile. Each is
// shown once, by whichever of the two comes first; one the page cancelled or replaced
// never shows. Of those due at a wake, only the latest is shown, and only if it is less
// than a day late: the rest are dropped, never fired late in a pile.
const WAKE_TAG = 'tovarin-reminders';
const DB = 'tovarin-reminders';
const STORE = 'reminders';
const TOO_LATE_MS = 24 * 3600 * 1000;
// A shown reminder is remembered this long after its time, so a page that still has it
// armed (it was shown while the page was closed) cannot have it shown again.
const REMEMBER_SHOWN_MS = 14 * 24 * 3600 * 1000;

// One piece of reminder work at a time: a page's schedule, a page's show and a wake never
// interleave.
let reminderWork = Promise.resolve();
function inTurn(job) {
  reminderWork = reminderWork.then(job).catch((e) => console.info('service worker: reminders: ' + e.message));
  return reminderWork;
}

function openReminders() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE, { keyPath: 'id' });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// `change(store, kept)` on every kept reminder in one transaction; its answer once committed.
async function withReminders(change) {
  const db = await openReminders();
  try {
    return await new Promise((resolve, reject) => {
      const t = db.transaction(STORE, 'readwrite');
      const store = t.objectStore(STORE);
      let answer;
      const all = store.getAll();
      all.onsuccess = () => { answer = change(store, all.result); };
      t.oncomplete = () => resolve(answer);
      t.onerror = t.onabort = () => reject(t.error || new Error('the reminders were not stored'));
    });
  } finally {
    db.close();
  }
}

// The same reminder: ids start again after the game's storage is wiped, due times do not repeat.
const same = (a, b) => a.id === b.id && a.due === b.due;

function keepSchedule(list, now) {
  return withReminders((store, kept) => {
    for (const k of kept) {
      if (list.some((r) => same(r, k))) continue;
      if (k.state === 'armed' || k.due < now - REMEMBER_SHOWN_MS) store.delete(k.id);
    }
    for (const r of list)
      if (!kept.some((k) => same(k, r))) store.put({ ...r, state: 'armed' });
  });
}

// True when `reminder` is now marked shown here, false when it was shown (or dropped) before.
function claim(reminder) {
  return withReminders((store, kept) => {
    const k = kept.find((x) => same(x, reminder));
    if (k && k.state !== 'armed') return false;
    store.put({ ...reminder, state: 'shown' });
    return true;
  });
}

function claimDue(now) {
  return withReminders((store, kept) => {
    const due = kept.filter((k) => k.state === 'armed' && k.due <= now).sort((a, b) => a.due - b.due || a.id - b.id);
    const latest = due.length > 0 && due[due.length - 1].due >= now - TOO_LATE_MS ? due.pop() : null;
    for (const k of due) store.put({ ...k, state: 'dropped' });
    if (latest) store.put({ ...latest, state: 'shown' });
    return { latest, dropped: due.length };
  });
}

function showReminder(r) {
  return self.registration.showNotification(r.title, {
    body: r.body, icon: 'icon-192.png', badge: 'icon-192.png', tag: 'tovarin-reminder', renotify: true,
    silent: !!r.silent, timestamp: r.due, data: { id: r.id, data: r.data || '' },
  });
}

async function deliverDue(why) {
  // Not allowed (yet): they stay armed, and the day's limit drops them if it stays so.
  if (typeof Notification !== 'undefined' && Notification.permission !== 'granted') return;
  const { latest, dropped } = await claimDue(Date.now());
  if (dropped > 0) console.info(`service worker (${why}): ${dropped} reminders missed or older than the latest due; not shown`);
  if (latest) await showReminder(latest);
  console.info(`service worker (${why}): ` + (latest ? `showed reminder ${latest.id}` : 'no reminder due'));
}
