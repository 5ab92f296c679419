// Touch is the same finger as the mouse: a touch drag carries a toy into the tray. Sound
// that the browser holds until the first tap starts with that tap.
import { check } from '../lib/picture_checks.mjs';
import { carryToSlot, Finger, releasePoint, toysByName } from '../lib/player.mjs';

async function audioState(game) {
  return game.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
}

export const tests = [
  {
    name: 'a touch drag carries a toy into the tray, and its twin after it makes a pair',
    run: async ({ open }) => {
      const game = await open({ hasTouch: true });
      await game.goto('?level=1');
      const finger = await Finger.touch(game);
      const drop = await releasePoint(game);
      const pair = Object.values(await toysByName(game)).find((paths) => paths.length === 2);
      const start = (await game.query({ op: 'inspect', object: pair[0] })).position;
      check(await carryToSlot(game, finger, pair[0], drop), `${pair[0]} did not land in the tray`);
      const moved = (await game.query({ op: 'inspect', object: pair[0] })).position;
      const distance = Math.hypot(moved[0] - start[0], moved[2] - start[2]);
      check(distance > 1, `${pair[0]} moved only ${distance.toFixed(2)} by the touch drag`);
      const before = (await game.query({ op: 'inspect', object: 'Level' })).children.length;
      check(await carryToSlot(game, finger, pair[1], drop), `${pair[1]} did not land in the tray`);
      const where = async () => (await Promise.all(pair.map(async (p) => `${p} at ${(await game.query({ op: 'inspect', object: p })
        .catch(() => ({ position: 'gone' }))).position}`))).join(', ');
      await game.until({ op: 'inspect', object: 'Level' }, (a) => a.children.length === before - 2,
        { what: 'the pair going down' }).catch(async (e) => { throw new Error(`${e.message}; ${await where()}`); });
    },
  },
  {
    name: 'sound starts with the first tap or click, not before',
    run: async ({ open }) => {
      for (const [kind, hasTouch] of [['touch', true], ['mouse', false]]) {
        const game = await open({ hasTouch });
        await game.goto('?level=1');
        // Headless chromium lets every page play sound; a visitor's browser holds the
        // game's sound suspended until the first tap, as here.
        await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
        await game.frames(10);
        check(await audioState(game) === 'suspended', `${kind}: sound is ${await audioState(game)} before any input`);
        const finger = hasTouch ? await Finger.touch(game) : await Finger.mouse(game);
        const box = await game.page.locator('#canvas').boundingBox();
        await finger.tap([box.width / 2, box.height / 2]);
        await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 })
          .catch(async () => { throw new Error(`${kind}: sound is ${await audioState(game)} after a tap`); });
      }
    },
  },
];
