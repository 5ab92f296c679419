// The page as an app: Chromium finds it installable (manifest, icons, service worker), a
// second visit plays with no network, a new release is fetched whole and runs from the
// visit after (the old one's caches gone), and a download that fails says so and offers to try again.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../../scripts/serve-web.mjs';
import { makeRelease } from '../../../scripts/web-release.mjs';
import { GamePage, launchProfile } from '../lib/game.mjs';
import { decodePng } from '../lib/png.mjs';
import { check } from '../lib/picture_checks.mjs';
import { carryToSlot, Finger, playFromHome, releasePoint, toysByName, winLevel } from '../lib/player.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

// A browser with a profile of its own for `run(context)`, removed after it.
async function withProfile(run) {
  const dir = mkdtempSync(join(tmpdir(), 'tovarin-profile-'));
  const context = await launchProfile(dir, PHONE);
  try {
    return await run(context);
  } finally {
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
}

// Starts the installed game from its icon (the protocol's launch); its page once loaded.
async function launchInstalled(context, base) {
  const cdp = await context.browser().newBrowserCDPSession();
  const opened = context.waitForEvent('page');
  await cdp.send('PWA.launch', { manifestId: base });
  const app = new GamePage(context, await opened, base);
  await app.waitForFirstFrame();
  return app;
}

/// Waits until the service worker keeps the release and controls the page.
export async function untilKeptOffline(game) {
  await game.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 60000 })
    .catch(() => { throw new Error(`no service worker controls the page; log: ${game.log.slice(-5).join(' | ')}`); });
}

/// What Chromium's own installability check finds wrong with the page (nothing: []).
export async function installabilityErrors(game) {
  const cdp = await game.context.newCDPSession(game.page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  await cdp.detach();
  return installabilityErrors.map((e) => e.errorId + (e.errorArguments || []).map((a) => ` ${a.name}=${a.value}`).join(''));
}

/// Polls `fn(arg)` in the page until it answers true (an async answer is awaited).
export async function untilTrue(game, fn, arg, { timeout = 60000, what }) {
  for (const end = Date.now() + timeout; !(await game.page.evaluate(fn, arg).catch(() => false));) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

async function release(game) {
  return game.page.evaluate(() => Module.release);
}

async function tovarinCaches(game) {
  return game.page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('tovarin-')));
}

export const tests = [
  {
    name: 'Chromium finds the page installable: a full-screen portrait app with its icons',
    run: async ({ base }) => withProfile(async (context) => {
      const game = new GamePage(context, context.pages()[0] || await context.newPage(), base);
      await game.goto('?level=1');
      await untilKeptOffline(game);
      const errors = await installabilityErrors(game);
      check(errors.length === 0, `installability errors: ${errors.join(', ')}`);
      const manifest = await (await fetch(base + 'manifest.webmanifest')).json();
      check(manifest.name === 'Tovarin' && manifest.short_name === 'Tovarin', `names ${manifest.name} / ${manifest.short_name}`);
      check(['fullscreen', 'standalone'].includes(manifest.display) && manifest.orientation === 'portrait',
        `display ${manifest.display}, orientation ${manifest.orientation}`);
      check(/^#[0-9a-f]{6}$/i.test(manifest.theme_color) && /^#[0-9a-f]{6}$/i.test(manifest.background_color),
        `colours ${manifest.theme_color} / ${manifest.background_color}`);
      for (const [size, purpose] of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
        const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
        check(icon, `no ${purpose} icon of ${size} pixels`);
        const png = decodePng(Buffer.from(await (await fetch(base + icon.src)).arrayBuffer()));
        check(png.width === size && png.height === size, `${icon.src} is ${png.width}x${png.height}`);
      }
    }),
  },
  {
    name: 'a new player on a phone installs the game, wins level 1 by touch, closes it and plays again offline',
    timeout: 300000,
    run: async ({ base }) => withProfile(async (context) => {
      const visit = new GamePage(context, context.pages()[0] || await context.newPage(), base);
      await visit.goto('');
      await untilKeptOffline(visit);
      check((await installabilityErrors(visit)).length === 0, 'not installable');
      await (await context.newCDPSession(visit.page)).send('PWA.install', { manifestId: base });
      await visit.page.close();

      const app = await launchInstalled(context, base);
      const box = await app.page.locator('#canvas').boundingBox();
      check(box.x === 0 && box.y === 0 && box.width === 390 && box.height === 844, `the game covers ${JSON.stringify(box)} of the screen`);
      const finger = await Finger.touch(app);
      await playFromHome(app, finger);
      check(await app.text('Canvas/InGameUi/TopBar/LevelText') === 'LEVEL 1', 'the first start is not on level 1');
      await winLevel(app, finger);
      await app.page.close();

      await context.setOffline(true);
      const again = await launchInstalled(context, base);
      const touch = await Finger.touch(again);
      await playFromHome(again, touch);
      check((await again.text('Canvas/InGameUi/TopBar/LevelText')).startsWith('LEVEL '), 'offline, no level started');
      const pair = Object.values(await toysByName(again)).find((paths) => paths.length === 2);
      check(await carryToSlot(again, touch, pair[0], await releasePoint(again)), 'offline, a toy did not go into the tray');
      check(again.errors.length === 0, `page errors: ${again.errors.join(' | ')}`);
    }),
  },
  {
    name: 'a second visit plays with no network',
    run: async ({ open }) => {
      const game = await open({ viewport: { width: 390, height: 844 }, hasTouch: true });
      await game.goto('?level=1');
      await untilKeptOffline(game);
      await game.context.setOffline(true);
      await game.goto('?level=2');
      check(await game.text('Canvas/InGameUi/TopBar/LevelText') === 'LEVEL 2', 'offline: not on level 2');
      await game.frames(30);
      const state = await game.query({ op: 'state' });
      check(state.scene === 'GamePlay' && !state.paused, `offline: ${JSON.stringify(state)}`);
      check(game.errors.length === 0, `offline page errors: ${game.errors.join(' | ')}`);
    },
  },
  {
    name: 'a new release is fetched whole and replaces the old one at the next visit',
    run: async ({ browser, repo }) => {
      const dir = mkdtempSync(join(tmpdir(), 'tovarin-release-'));
      const server = await serve(dir);
      try {
        cpSync(join(repo, 'build-web/bin'), dir, { recursive: true });
        const base = `http://127.0.0.1:${server.address().port}/`;
        const first = await GamePage.open(browser, base);
        await first.goto('?level=1');
        await untilKeptOffline(first);
        const old = await release(first);

        // The next release on the server: another program file, so another version.
        writeFileSync(join(dir, 'tovarin.js'), readFileSync(join(dir, 'tovarin.js'), 'utf8') + '\n// the next release\n');
        const next = makeRelease(join(repo, 'app/tovarin/page'), dir).version;
        check(next !== old, 'the changed program made no new version');

        // The next visit finds it on the server, fetches it whole and hands over to it; the
        // visit after runs it.
        await first.reload();
        check(await release(first) === old, `the visit that found the new release runs ${await release(first)}`);
        await untilTrue(first, async (v) => (await caches.keys()).join() === `tovarin-${v}`, next, { what: 'the new release to take over' })
          .catch(async (e) => { throw new Error(`${e.message}; kept: ${(await tovarinCaches(first)).join(', ')}`); });
        await first.reload();
        check(await release(first) === next, `after the update the page runs ${await release(first)}, not ${next}`);
        check(first.errors.length === 0, `page errors: ${first.errors.join(' | ')}`);
        await first.close();
      } finally {
        server.close();
        rmSync(dir, { recursive: true, force: true });
      }
    },
  },
  {
    name: 'a download that fails says so, offers to try again, and the game starts on the retry',
    run: async ({ open }) => {
      const cases = [
        ['tovarin.data missing', /tovarin\.data\?/, (route) => route.fulfill({ status: 404, body: 'not found' })],
        // A server midway through an update: the page of one release, a file of another.
        ['tovarin.js of another release', /tovarin\.js\?/, async (route) => {
          const response = await route.fetch();
          route.fulfill({ response, body: Buffer.concat([await response.body(), Buffer.from('\n// another release\n')]) });
        }],
        ['tovarin.wasm cut off', /tovarin\.wasm\?/, async (route) => {
          const response = await route.fetch();
          route.fulfill({ response, body: (await response.body()).subarray(0, 100000) });
        }],
      ];
      for (const [what, address, failing] of cases) {
        const game = await open();
        await game.page.route(address, failing);
        await game.page.goto(game.base + '?level=1');
        const button = game.page.locator('#action');
        await button.waitFor({ state: 'visible', timeout: 30000 })
          .catch(() => { throw new Error(`${what}: no retry button`); });
        const message = await game.page.locator('#message').textContent();
        check(message.includes('could not be loaded'), `${what}: the cover says "${message}"`);
        await game.page.unroute(address);
        await button.click();
        await game.waitForFirstFrame();
        check(await game.text('Canvas/InGameUi/TopBar/LevelText') === 'LEVEL 1', `${what}: not on level 1 after the retry`);
      }
    },
  },
];
