// A drop over the tray lands at the first try, by mouse and by touch, at each device pixel
// ratio, at the page's own frame rate and with slow frames (a weak phone): a toy carried
// with the finger at the screen's bottom, where the picker holds it at its lowest point,
// goes to slot one; its twin dropped over slot two makes the pair; a toy dropped over slot
// one starts the next. One drag each, no second try.
import { check } from '../lib/picture_checks.mjs';
import { carryToSlot, Finger, reach, releasePoint, toysByName } from '../lib/player.mjs';

const CASES = [
  { name: 'by mouse, one pixel a CSS pixel', finger: 'mouse', viewport: { width: 405, height: 720 }, deviceScaleFactor: 1 },
  { name: 'by mouse, two pixels a CSS pixel, 50 ms frames', finger: 'mouse', viewport: { width: 405, height: 720 },
    deviceScaleFactor: 2, frameMs: 50 },
  { name: 'by touch on a phone, one pixel a CSS pixel, 50 ms frames', finger: 'touch', viewport: { width: 390, height: 844 },
    deviceScaleFactor: 1, frameMs: 50 },
  { name: 'by touch on a phone, three pixels a CSS pixel', finger: 'touch', viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3 },
];

// Every frame of the page takes at least `ms`: the main thread is kept busy at each one.
async function slowFrames(game, ms) {
  await game.page.evaluate((spent) => {
    const busy = () => {
      const end = performance.now() + spent;
      while (performance.now() < end) { /* a slow phone's frame */ }
      requestAnimationFrame(busy);
    };
    requestAnimationFrame(busy);
  }, ms);
}

async function slotHolds(game, slot) {
  return (await game.query({ op: 'inspect', object: `PlayBox/MatchZone/${slot}`, component: 'MatchPoint' })).fields.objectName;
}

const nameOf = (path) => path.slice(path.indexOf('/') + 1, path.indexOf('['));

// Two pairs whose toys a finger can reach.
async function reachablePairs(game, count) {
  const pairs = [];
  for (const paths of Object.values(await toysByName(game))) {
    if (paths.length === 2 && (await reach(game, paths[0])) && (await reach(game, paths[1]))) pairs.push(paths);
    if (pairs.length === count) return pairs;
  }
  throw new Error(`fewer than ${count} pairs within reach`);
}

async function dropsLand(open, c) {
  const game = await open({ viewport: c.viewport, hasTouch: c.finger === 'touch', deviceScaleFactor: c.deviceScaleFactor,
    isMobile: c.finger === 'touch' });
  await game.goto('?level=1');
  const finger = c.finger === 'touch' ? await Finger.touch(game) : await Finger.mouse(game);
  if (c.frameMs) await slowFrames(game, c.frameMs);
  await game.frames(30);  // the heap settles
  const state = await game.query({ op: 'state' });
  const release = await releasePoint(game);
  const over = async (slot) => {
    const [x] = (await game.query({ op: 'point', object: `PlayBox/MatchZone/${slot}` })).at;
    return [x, release[1]];
  };
  const [first, second] = await reachablePairs(game, 2);

  // The finger at the screen's bottom under slot one: the toy is held at the lowest point.
  const [x] = await over('Left');
  const bottom = [x, state.canvas[1] - 2];
  check(await carryToSlot(game, finger, first[0], bottom), `${first[0]}, let go with the finger at the bottom, did not land`);
  check(await slotHolds(game, 'Left') === nameOf(first[0]), `slot one holds "${await slotHolds(game, 'Left')}", not ${first[0]}`);

  const before = (await game.query({ op: 'inspect', object: 'Level' })).children.length;
  check(await carryToSlot(game, finger, first[1], await over('Right')), `${first[1]}, let go over slot two, did not land`);
  await game.until({ op: 'inspect', object: 'Level' }, (a) => a.children.length === before - 2,
    { timeout: 8000, what: `the pair ${first.join(' and ')} going down` });

  await game.until({ op: 'inspect', object: 'PlayBox/MatchZone/Left', component: 'MatchPoint' },
    (a) => a.fields.objectName === '1', { what: 'slot one empty again' });
  check(await carryToSlot(game, finger, second[0], await over('Left')), `${second[0]}, let go over slot one, did not land`);
  check(await slotHolds(game, 'Left') === nameOf(second[0]), `slot one holds "${await slotHolds(game, 'Left')}", not ${second[0]}`);
}

export const tests = CASES.map((c) => ({ name: `drops over the tray land at the first try ${c.name}`, run: ({ open }) => dropsLand(open, c) }));
