// The week of reminders in a browser: the game offers them after a win with its own
// question, and the browser's is asked only on the player's tap, never at load; a due
// reminder shows as a notification through the service worker when allowed, and in the
// game's message pop-up when not. With the game closed the service worker shows them when
// the browser wakes it (Periodic Background Sync, here dispatched through the DevTools
// protocol), each once, never one the game replaced; where the browser does not wake it,
// the player is told once.
import { GamePage } from '../lib/game.mjs';
import { check } from '../lib/picture_checks.mjs';
import { untilKeptOffline, untilTrue } from './install_offline.mjs';

const COME_BACK = 'Lets Break This Puzzle';
const HOUR_MS = 3600 * 1000;
// The week's hours after a start (game/services/reminders).
const WEEK_HOURS = [6, 24, 48, 72, 96, 120, 144, 168];
// How far a due time may be from the one a test works out: page loads take seconds.
const SLACK_MS = 2 * 60 * 1000;

// Counts the page's asks for the browser's permission.
function countAsks() {
  window.asks = 0;
  const ask = Notification.requestPermission.bind(Notification);
  Notification.requestPermission = () => { ++window.asks; return ask(); };
}

// Moves the page's wall clock on by `hours` (the game's reminders are hours away).
async function later(game, hours) {
  await game.page.evaluate((ms) => {
    const now = Date.now.bind(Date);
    Date.now = () => now() + ms;
  }, hours * 3600 * 1000);
}

async function until(done, what, timeout = 60000) {
  for (const end = Date.now() + timeout; !(await done());) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Notifications, and the browser's wake-ups of the game's service worker, allowed (what
// Chromium grants an installed app). The grant lasts as long as its session: the game's.
async function allowWakeUps(game) {
  const tab = await game.context.newCDPSession(game.page);
  const { targetInfo } = await tab.send('Target.getTargetInfo');
  await tab.detach();
  game.grants = await game.context.browser().newBrowserCDPSession();
  await game.grants.send('Browser.grantPermissions', {
    permissions: ['notifications', 'periodicBackgroundSync'], origin: game.base, browserContextId: targetInfo.browserContextId });
}

// The game in a tab of its own with its wall clock `hoursBehind` behind, until the service
// worker holds the week that start armed; then the tab closes. The week's due times.
async function visit(game, hoursBehind) {
  const page = await game.context.newPage();
  await page.addInitScript((ms) => {
    const now = Date.now.bind(Date);
    Date.now = () => now() - ms;
  }, hoursBehind * HOUR_MS);
  const tab = new GamePage(game.context, page, game.base);
  const week = WEEK_HOURS.map((h) => Date.now() + (h - hoursBehind) * HOUR_MS);
  await tab.goto('?level=1');
  const holds = (line) => {
    const first = /keeps 8 reminders, the first due (\S+)/.exec(line);
    return first && Math.abs(Date.parse(first[1]) - week[0]) < SLACK_MS;
  };
  // And the page has asked the browser for its wake-ups.
  await until(() => tab.log.some(holds) && tab.log.some((l) => l.startsWith('page: reminders come')),
    'the service worker to hold the week')
    .catch((e) => { throw new Error(`${e.message}; log: ${tab.log.filter((l) => /page:/.test(l)).join(' | ')}`); });
  check(tab.errors.length === 0, `page errors: ${tab.errors.join(' | ')}`);
  await page.close();
  return week;
}

// The service worker's console, where it says what each wake-up did.
function workerLines(game) {
  if (!game.workerLines) {
    game.workerLines = [];
    game.context.on('console', (m) => { if (m.text().startsWith('service worker (')) game.workerLines.push(m.text()); });
  }
  return game.workerLines;
}

// The browser wakes the service worker for reminders, with no tab of the game open; what
// the worker said it did.
async function wake(game) {
  const cdp = await game.context.newCDPSession(game.page);
  const registered = new Promise((resolve) => cdp.on('ServiceWorker.workerRegistrationUpdated', (e) => {
    const r = e.registrations.find((x) => x.scopeURL === game.base && !x.isDeleted);
    if (r) resolve(r.registrationId);
  }));
  await cdp.send('ServiceWorker.enable');
  const registrationId = await registered;
  const lines = workerLines(game);
  const seen = lines.length;
  await cdp.send('ServiceWorker.dispatchPeriodicSyncEvent',
    { origin: new URL(game.base).origin, registrationId, tag: 'tovarin-reminders' });
  await until(() => lines.slice(seen).some((l) => l.startsWith('service worker (periodic sync)')), 'the wake-up to end');
  await cdp.detach();
  return lines.slice(seen).find((l) => l.startsWith('service worker (periodic sync)'));
}

// In the service worker: `fn` (the latest one, the browser stops an idle worker).
async function inWorker(game, fn) {
  const workers = game.context.serviceWorkers().filter((w) => w.url().endsWith('/sw.js'));
  const worker = workers.length > 0 ? workers[workers.length - 1] : await game.context.waitForEvent('serviceworker');
  return worker.evaluate(fn);
}

const shownNotifications = (game) => inWorker(game, async () =>
  (await self.registration.getNotifications()).map((n) => ({ body: n.body, due: n.timestamp, id: n.data.id })));

// Which reminder of the last visit's week the wake-up should show (null: none).
const CLOSED = [
  { what: 'the first of the week, a minute late', hoursBehind: [6 + 1 / 60], shows: (week) => week[0] },
  { what: 'one the game replaced before it fell due', hoursBehind: [6 + 10 / 60, 0], shows: () => null },
  { what: 'of two due, the one a day late is dropped', hoursBehind: [31], shows: (week) => week[1] },
];

// How the page tells, once, that reminders come only while the game is open.
const ONLY_OPEN = [
  { what: 'a browser with no notifications', context: {}, init: () => { delete window.Notification; }, said: /shows no notifications/ },
  { what: 'notifications but no wake-ups (not installed)', context: { permissions: ['notifications'] }, said: /Install it/ },
  { what: 'notifications and wake-ups', context: {}, wakeUps: true, said: null },
];

export const tests = [
  {
    name: 'reminders are offered after a win, the game\'s question first, the browser\'s on the player\'s tap',
    run: async ({ open }) => {
      const game = await open();
      await game.context.addInitScript(countAsks);
      await game.goto('?autoplay=1&level=1');
      await game.page.waitForTimeout(2000);
      const atLoad = await game.page.evaluate(() => ({ asks: window.asks, shown: !document.getElementById('ask').hidden }));
      check(atLoad.asks === 0 && !atLoad.shown, `at load: ${JSON.stringify(atLoad)}`);
      await game.page.locator('#ask').waitFor({ state: 'visible', timeout: 90000 })
        .catch(() => { throw new Error('no question after the bot won the level'); });
      check(await game.page.evaluate(() => window.asks) === 0, 'the browser was asked before the player answered');
      await game.page.locator('#ask-yes').click();
      await game.page.waitForFunction(() => window.asks === 1, null, { timeout: 5000 })
        .catch(() => { throw new Error('"Remind me" did not ask the browser'); });
      check(await game.page.locator('#ask').isHidden(), 'the question stayed up after the answer');
    },
  },
  {
    name: 'a due reminder is a notification when allowed, and shows in the game when not',
    run: async ({ open }) => {
      for (const allowed of [true, false]) {
        const game = await open(allowed ? { permissions: ['notifications'] } : {});
        await game.goto('?level=1');
        await untilKeptOffline(game);
        await game.frames(5);  // the start has armed the week
        await later(game, 6.02);
        if (allowed) {
          await untilTrue(game, async (body) => {
            const shown = await (await navigator.serviceWorker.ready).getNotifications();
            return shown.some((n) => n.body === body);
          }, COME_BACK, { timeout: 10000, what: 'a notification through the service worker' })
            .catch((e) => { throw new Error(`${e.message}; log: ${game.log.filter((l) => /notif|remind/i.test(l)).join(' | ')}`); });
        } else {
          await game.until({ op: 'inspect', component: 'MessagePopup' }, (a) => a.fields.shownText.includes(COME_BACK),
            { what: 'the reminder in the game\'s message pop-up' });
        }
      }
    },
  },
  {
    name: 'with the game closed, a wake-up shows the reminder that fell due, once, and never one the game replaced',
    timeout: 300000,
    run: async ({ open }) => {
      for (const c of CLOSED) {
        const game = await open();
        await allowWakeUps(game);
        workerLines(game);
        // A first visit installs the worker, which then holds a week that is not due yet.
        await visit(game, 0);
        const tags = await inWorker(game, () => self.registration.periodicSync.getTags());
        check(tags.includes('tovarin-reminders'), `${c.what}: the page asked for no wake-ups (${tags.join()})`);
        let week;
        for (const h of c.hoursBehind) week = await visit(game, h);

        const said = await wake(game);
        const due = c.shows(week);
        const shown = await shownNotifications(game);
        const right = due === null ? shown.length === 0
          : shown.length === 1 && shown[0].body === COME_BACK && Math.abs(shown[0].due - due) < SLACK_MS;
        check(right, `${c.what}: shown ${JSON.stringify(shown)}, wanted ${due === null ? 'none' : new Date(due).toISOString()} ` +
                     `(the worker: ${said})`);

        await inWorker(game, async () => { for (const n of await self.registration.getNotifications()) n.close(); });
        const again = await wake(game);
        const after = await shownNotifications(game);
        check(after.length === 0 && /no reminder due/.test(again), `${c.what}: the second wake-up: ${again}, ${JSON.stringify(after)}`);
        await game.close();
      }
    },
  },
  {
    name: 'where reminders can come only while the game is open, the player is told so once, when the game offers them',
    run: async ({ open }) => {
      for (const c of ONLY_OPEN) {
        const game = await open(c.context);
        if (c.init) await game.context.addInitScript(c.init);
        if (c.wakeUps) await allowWakeUps(game);
        // The game's offer, as after a win (the first test wins for it), twice.
        await game.goto('?level=1');
        for (const time of ['first', 'second']) {
          const seen = game.log.length;
          await game.page.evaluate(() => Module.offerReminders());
          // What the page found out; a note comes up 1.5 s after it.
          await until(() => game.log.slice(seen).some((l) => /^page: (reminders come|this browser shows no notifications)/.test(l)),
            `${c.what}: the page to find out where reminders can come`);
          const box = game.page.locator('#ask');
          const up = await box.waitFor({ state: 'visible', timeout: c.said && time === 'first' ? 10000 : 2500 })
            .then(() => true, () => false);
          const text = up ? await game.page.locator('#ask-text').textContent() : '';
          const wanted = time === 'first' && c.said;
          check(wanted ? up && wanted.test(text) : !up, `${c.what}, ${time} offer: ${up ? `"${text}"` : 'nothing said'}`);
          if (up) {
            await game.page.locator('#ask-yes').click();
            check(await box.isHidden(), `${c.what}: the note stayed up after "OK"`);
          }
        }
      }
    },
  },
];
