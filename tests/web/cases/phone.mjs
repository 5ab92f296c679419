// The page on a phone: its gestures are the game's (no zoom, no pull-to-refresh, no
// selection or menu on a long press), one finger plays and a second is ignored, a touch the
// system cancels puts the toy back, a match vibrates, the screen stays on during a level,
// and sound comes back after a call or another tab.
import { check } from '../lib/picture_checks.mjs';
import { carryToSlot, Finger, inSlot, releasePoint, toysByName } from '../lib/player.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

async function cdpOf(game) {
  return game.context.newCDPSession(game.page);
}

async function zoom(game) {
  return game.page.evaluate(() => window.visualViewport.scale);
}

async function touches(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

async function picker(game) {
  return (await game.query({ op: 'inspect', component: 'ObjectPicker' })).fields;
}

async function position(game, path) {
  return (await game.query({ op: 'inspect', object: path })).position;
}

// A toy both of whose twins a finger can reach.
async function reachablePair(game) {
  for (const paths of Object.values(await toysByName(game))) {
    if (paths.length !== 2) continue;
    const points = await Promise.all(paths.map((p) => game.query({ op: 'point', object: p })));
    if (points.every((pt, i) => pt.hit === paths[i])) return { paths, at: points.map((p) => p.at) };
  }
  throw new Error('no pair lies open to a finger');
}

export const tests = [
  {
    name: 'pinch, double tap, long press and pull are the game\'s: no zoom, menu, selection or overscroll',
    run: async ({ open }) => {
      const game = await open(PHONE);
      await game.goto('?level=1');
      const cdp = await cdpOf(game);
      await game.page.evaluate(() => {
        window.menus = 0;
        window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) ++window.menus; });
      });
      const gestures = [
        ['a pinch', () => cdp.send('Input.synthesizePinchGesture', { x: 195, y: 600, scaleFactor: 2.5, gestureSourceType: 'touch' })],
        ['a double tap', () => cdp.send('Input.synthesizeTapGesture', { x: 195, y: 420, tapCount: 2, gestureSourceType: 'touch' })],
        ['a long press', () => cdp.send('Input.synthesizeTapGesture', { x: 195, y: 420, duration: 1200, gestureSourceType: 'touch' })],
        ['a pull from the top', () => cdp.send('Input.synthesizeScrollGesture', { x: 195, y: 60, yDistance: 500, gestureSourceType: 'touch' })],
      ];
      for (const [what, gesture] of gestures) {
        await gesture();
        await game.frames(5);
        check(await zoom(game) === 1, `${what} zoomed the page to ${await zoom(game)}`);
        const after = await game.page.evaluate(() => ({
          menus: window.menus, selected: String(window.getSelection()), scrolled: window.scrollY + document.scrollingElement.scrollTop,
        }));
        check(after.menus === 0 && after.selected === '' && after.scrolled === 0, `after ${what}: ${JSON.stringify(after)}`);
      }
      // Chromium on a phone pulls to refresh unless the page turns overscroll off.
      const overscroll = await game.page.evaluate(() => [document.documentElement, document.body]
        .map((e) => getComputedStyle(e).overscrollBehaviorY));
      check(overscroll.every((o) => o === 'none'), `overscroll-behavior ${overscroll.join(', ')}`);
      check(game.errors.length === 0, `page errors: ${game.errors.join(' | ')}`);
    },
  },
  {
    name: 'a second finger is ignored, and a touch the system cancels puts the toy back and plays on',
    run: async ({ open }) => {
      const game = await open(PHONE);
      await game.goto('?level=1');
      const cdp = await cdpOf(game);
      const { paths: [toy], at: [[x, y]] } = await reachablePair(game);
      const start = await position(game, toy);
      const drop = await releasePoint(game);

      await touches(cdp, 'touchStart', [{ x, y, id: 1 }]);
      await game.frames(2);
      // The second finger lands far off and moves; the toy stays with the first.
      await touches(cdp, 'touchStart', [{ x, y, id: 1 }, { x: 40, y: 120, id: 2 }]);
      for (let i = 1; i <= 8; ++i) {
        await touches(cdp, 'touchMove', [{ x: x + (drop[0] - x) * i / 8, y: y + (drop[1] - y) * i / 8, id: 1 }, { x: 40 + i * 30, y: 120, id: 2 }]);
        await game.frames(1);
      }
      // The second finger lifts (the protocol lifts the points a move leaves out).
      await touches(cdp, 'touchMove', [{ x: drop[0], y: drop[1], id: 1 }]);
      await game.frames(3);
      check((await picker(game)).pickAble === true, 'the second finger\'s lift let go of the toy');
      const carried = (await game.query({ op: 'project', world: await position(game, toy) })).at;
      // Carried under the first finger (kept above the screen's bottom), not off to the second's top.
      check(Math.abs(carried[0] - drop[0]) < 40 && carried[1] > 844 / 2,
        `the toy is at ${carried.map(Math.round)}, not with the first finger at ${drop.map(Math.round)}`);

      // The system takes the touch away over the tray: nothing is dropped into it.
      await touches(cdp, 'touchCancel', []);
      await game.frames(3);
      check((await picker(game)).pickAble === false, 'the toy still follows a cancelled finger');
      await game.frames(60);
      const back = await position(game, toy);
      check(!(await inSlot(game, toy)), `${toy} went into the tray on a cancel`);
      check(Math.hypot(back[0] - start[0], back[2] - start[2]) < 1.5,
        `${toy} came down at ${back.map((v) => v.toFixed(2))}, far from where it was lifted (${start.map((v) => v.toFixed(2))})`);

      // And the next touch plays as ever.
      check(await carryToSlot(game, await Finger.touch(game), toy, drop), `${toy} did not go into the tray after the cancel`);
    },
  },
  {
    name: 'a toy dropped into the tray vibrates the phone',
    run: async ({ open }) => {
      const game = await open(PHONE);
      await game.context.addInitScript(() => {
        window.vibrations = [];
        navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
      });
      await game.goto('?level=1');
      const { paths: [toy] } = await reachablePair(game);
      check(await carryToSlot(game, await Finger.touch(game), toy, await releasePoint(game)), `${toy} did not go into the tray`);
      const vibrations = await game.page.evaluate(() => window.vibrations);
      check(vibrations.length >= 1 && vibrations.every((ms) => ms > 0), `navigator.vibrate calls: ${JSON.stringify(vibrations)}`);
    },
  },
  {
    name: 'the screen stays on while a level is played, and not on its pause page or in the background',
    run: async ({ open }) => {
      const game = await open(PHONE);
      await game.context.addInitScript(() => {
        // Headless chromium refuses screen locks: a stand-in that keeps the browser's rules
        // (a lock is refused while hidden, and the browser drops it when the page hides).
        const held = new Set();
        window.locksHeld = () => held.size;
        document.addEventListener('visibilitychange', () => {
          if (!document.hidden) return;
          for (const l of held) l.release();
        });
        Object.defineProperty(navigator, 'wakeLock', { value: { request: async () => {
          if (document.hidden) throw new DOMException('the page is hidden', 'NotAllowedError');
          const listeners = [];
          const lock = { released: false, addEventListener: (t, f) => listeners.push(f),
            release: async () => { if (!lock.released) { lock.released = true; held.delete(lock); listeners.forEach((f) => f()); } } };
          held.add(lock);
          return lock;
        } } });
      });
      await game.goto('?level=1');
      const locks = () => game.page.evaluate(() => window.locksHeld());
      const until = (n, what) => game.page.waitForFunction((want) => window.locksHeld() === want, n, { timeout: 10000 })
        .catch(async () => { throw new Error(`${what}: ${await locks()} locks held`); });
      await until(1, 'in the level');
      const setHidden = (h) => game.page.evaluate((hidden) => {
        Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, h);
      await setHidden(true);
      await until(0, 'in the background');
      await setHidden(false);
      await until(1, 'back from the background');
      const finger = await Finger.touch(game);
      await finger.tap((await game.query({ op: 'point', object: 'Canvas/InGameUi/TopBar/PauseButton' })).at);
      await until(0, 'on the pause page');
    },
  },
  {
    name: 'sound comes back by itself after a call or a tab switch',
    run: async ({ open }) => {
      const game = await open(PHONE);
      await game.goto('?level=1');
      const finger = await Finger.touch(game);
      await finger.tap([195, 420]);
      const state = () => game.page.evaluate(() => Module.SDL2.audioContext.state);
      await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
      // A call takes the sound while the page is in the background; the player comes back.
      await game.page.evaluate(async () => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        await Module.SDL2.audioContext.suspend();
        Object.defineProperty(document, 'hidden', { value: false, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 })
        .catch(async () => { throw new Error(`sound is ${await state()} after coming back`); });
    },
  },
];
