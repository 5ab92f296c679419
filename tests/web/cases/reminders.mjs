// The week of reminders in a browser: the game offers them after a win with its own
// question, and the browser's is asked only on the player's tap, never at load; a due
// reminder shows as a notification through the service worker when allowed, and in the
// game's message pop-up when not.
import { check } from '../lib/picture_checks.mjs';
import { untilKeptOffline, untilTrue } from './install_offline.mjs';

const COME_BACK = 'Lets Break This Puzzle';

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
];
