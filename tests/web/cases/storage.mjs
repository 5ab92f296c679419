// Stored values in the browser: kept once the setter returns, so a reload in the same
// moment finds them; a damaged store is set aside as found and the game starts on defaults;
// a second tab takes the store over; the first one says the game is open there and takes
// it back on the player's word.
import { check } from '../lib/picture_checks.mjs';

const PREFIX = 'tovarin-files:';

async function storage(game) {
  return game.page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
}

function isDatabase(base64) {
  return Buffer.from(base64 || '', 'base64').subarray(0, 16).toString('latin1') === 'SQLite format 3\0';
}

export const tests = [
  {
    name: 'a value set right before a reload is there after it',
    run: async ({ open }) => {
      const game = await open();
      await game.goto('?level=1');
      const values = { WebInt: { int: -42 }, WebFloat: { float: 0.25 }, WebText: { text: 'héllo, wörld' } };
      // The setter and the reload in one task: no frame, no timer, nothing runs in between.
      await game.page.evaluate((set) => {
        const answer = JSON.parse(Module.ccall('tovarin_query', 'string', ['string'], [JSON.stringify({ op: 'prefs', set })]));
        if (!answer.ok) throw new Error(answer.error);
        location.reload();
      }, values);
      await game.page.waitForLoadState('load');
      await game.waitForFirstFrame();
      const prefs = (await game.query({ op: 'prefs' })).prefs;
      for (const [key, value] of Object.entries(values))
        check(JSON.stringify(prefs[key]) === JSON.stringify(value), `${key} came back as ${JSON.stringify(prefs[key])}`);
      check(isDatabase((await storage(game))[PREFIX + 'prefs.db']), 'the kept prefs.db is not a SQLite database');
    },
  },
  {
    name: 'a value set right before the tab closes is there in the next tab',
    run: async ({ open }) => {
      const game = await open();
      await game.goto('?level=1');
      await game.page.evaluate(() => Module.ccall('tovarin_query', 'string', ['string'],
        [JSON.stringify({ op: 'prefs', set: { WebClosed: { int: 7 } } })]));
      await game.page.close();
      const next = await game.context.newPage();
      await next.goto(game.base + '?level=1');
      await next.waitForFunction(() => window.Module && Module.firstFrameAt);
      const prefs = await next.evaluate(() => JSON.parse(
        Module.ccall('tovarin_query', 'string', ['string'], [JSON.stringify({ op: 'prefs' })])).prefs);
      check(prefs.WebClosed?.int === 7, `the closed tab's value came back as ${JSON.stringify(prefs.WebClosed)}`);
    },
  },
  {
    name: 'the kept files stay small however often the game writes',
    run: async ({ open }) => {
      const game = await open();
      // Levels played (each start arms the reminders again, each win stores progress), then
      // many values set.
      await game.goto('?autoplay=1&level=1');
      await game.until({ op: 'prefs' }, (a) => (a.prefs.Level?.int ?? 0) >= 3, { timeout: 120000, what: 'three levels won' });
      await game.page.evaluate(() => {
        for (let i = 0; i < 400; ++i)
          Module.ccall('tovarin_query', 'string', ['string'], [JSON.stringify({ op: 'prefs', set: { [`Key${i % 40}`]: { int: i } } })]);
      });
      const kept = await storage(game);
      const total = Object.values(kept).reduce((n, v) => n + v.length, 0);
      // The browser gives a site about 5 million characters in all.
      check(total < 400000, `the kept files take ${total} characters: ${Object.keys(kept).map((k) => `${k} ${kept[k].length}`).join(', ')}`);
    },
  },
  {
    name: 'a damaged store is set aside as found and the game starts on defaults',
    run: async ({ open }) => {
      const damages = [
        ['text that is not a file copy', 'this is not a database'],
        ['bytes that are not a database', Buffer.from('SQLite format 3\0' + 'x'.repeat(200)).toString('base64')],
      ];
      for (const [what, damaged] of damages) {
        const game = await open();
        await game.goto('?level=3');
        check(await game.text('Canvas/InGameUi/TopBar/LevelText') === 'LEVEL 3', `${what}: not on level 3 first`);
        // The database damaged, and no log beside it that would still hold its pages.
        await game.page.evaluate(([prefix, value]) => {
          localStorage.setItem(prefix + 'prefs.db', value);
          localStorage.removeItem(prefix + 'prefs.db-wal');
        }, [PREFIX, damaged]);
        await game.goto('?level=1');
        const line = game.log.find((l) => l.startsWith('prefs: database damaged, set aside as '));
        check(line && line.includes('prefs.db.damaged-1'), `${what}: no set-aside line in the log: ${game.log.join(' | ')}`);
        const prefs = (await game.query({ op: 'prefs' })).prefs;
        check(!prefs.Coins && prefs.Level?.int === 0, `${what}: not on defaults: ${JSON.stringify(prefs)}`);
        const kept = await storage(game);
        check(kept[PREFIX + 'prefs.db.damaged-1'] === damaged, `${what}: the damaged store was not kept as found`);
        check(isDatabase(kept[PREFIX + 'prefs.db']), `${what}: no new database in its place`);
      }
    },
  },
  {
    name: 'a second tab takes the store over; the first cannot save, says where the game is and takes it back',
    run: async ({ open }) => {
      const first = await open();
      await first.goto('?level=1');
      await first.query({ op: 'prefs', set: { Before: { int: 1 } } });
      const second = await first.context.newPage();
      await second.goto(first.base + '?level=1');
      await second.waitForFunction(() => window.Module && Module.firstFrameAt);
      const answer = await first.page.evaluate(() =>
        JSON.parse(Module.ccall('tovarin_query', 'string', ['string'], [JSON.stringify({ op: 'prefs', set: { After: { int: 2 } } })])));
      check(!answer.ok, `the first tab still saved: ${JSON.stringify(answer)}`);
      check(first.log.some((l) => l.startsWith('prefs:')), `the first tab did not say why: ${first.log.join(' | ')}`);
      const kept = await second.evaluate(() => JSON.parse(
        Module.ccall('tovarin_query', 'string', ['string'], [JSON.stringify({ op: 'prefs' })])).prefs);
      check(kept.Before?.int === 1 && !kept.After, `the second tab sees ${JSON.stringify(kept)}`);

      // The first tab says where the game is, and takes it back when asked.
      const cover = first.page.locator('#cover');
      await first.page.waitForFunction(() => !document.getElementById('cover').classList.contains('gone'), null, { timeout: 5000 })
        .catch(() => { throw new Error('the first tab does not say the game went to another tab'); });
      const said = await cover.locator('#message').textContent();
      check(said.includes('open in another tab'), `the first tab says "${said}"`);
      await Promise.all([first.page.waitForEvent('load'), cover.locator('#action').click()]);
      await first.waitForFirstFrame();
      await first.query({ op: 'prefs', set: { Back: { int: 3 } } });
      check((await first.query({ op: 'prefs' })).prefs.Before?.int === 1, 'the first tab came back without the stored values');
      await second.waitForFunction(() => !document.getElementById('cover').classList.contains('gone'), null, { timeout: 5000 })
        .catch(() => { throw new Error('the second tab does not say the first took the game back'); });
    },
  },
];
