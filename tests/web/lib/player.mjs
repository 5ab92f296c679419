// Plays the game through the browser's own input, as a person would: the page is asked only
// where things are; every press, drag and release is a real mouse or touch event.
import { check } from './picture_checks.mjs';

const DRAG_STEPS = 12;

/// A finger: the mouse, or a touch screen through chromium's DevTools protocol.
export class Finger {
  static async mouse(game) {
    const mouse = game.page.mouse;
    return new Finger(game, {
      down: async ([x, y]) => { await mouse.move(x, y); await mouse.down(); },
      move: async ([x, y]) => mouse.move(x, y),
      up: async () => mouse.up(),
    });
  }

  static async touch(game) {
    const cdp = await game.context.newCDPSession(game.page);
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    return new Finger(game, {
      down: async ([x, y]) => send('touchStart', [{ x, y, id: 1 }]),
      move: async ([x, y]) => send('touchMove', [{ x, y, id: 1 }]),
      up: async () => send('touchEnd', []),
    });
  }

  constructor(game, ops) {
    this.game = game;
    this.ops = ops;
  }

  /// Presses at `from`, moves to `to` over a few frames, and lets go there; with `carrying`
  /// (the toy's path) only once the toy has caught up with the finger, as a player lets go
  /// when the toy is over the tray.
  async drag(from, to, carrying = null) {
    await this.ops.down(from);
    await this.game.frames(2);
    for (let i = 1; i <= DRAG_STEPS; ++i) {
      const t = i / DRAG_STEPS;
      await this.ops.move([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]);
      await this.game.frames(1);
    }
    if (carrying) await settle(this.game, carrying);
    await this.game.frames(2);
    await this.ops.up();
    await this.game.frames(2);
  }

  /// A press and release on one spot (a button).
  async tap(at) {
    await this.ops.down(at);
    await this.game.frames(2);
    await this.ops.up();
    await this.game.frames(2);
  }
}

/// The toys on the floor, by name: { Apple: ['Level/Apple[0]', 'Level/Apple[1]'], … }.
export async function toysByName(game) {
  const level = await game.query({ op: 'inspect', object: 'Level' });
  const seen = {};
  const byName = {};
  for (const name of level.children) {
    const index = seen[name] = (seen[name] ?? -1) + 1;
    (byName[name] ||= []).push(`Level/${name}[${index}]`);
  }
  return byName;
}

/// Where to let go of a carried toy: over the release zone, at the height the picker
/// carries things.
export async function releasePoint(game) {
  const [zonePath] = (await game.query({ op: 'find', name: 'ReleaseZone' })).paths;
  check(zonePath, 'no release zone');
  const zone = (await game.query({ op: 'inspect', object: zonePath })).position;
  const camera = (await game.query({ op: 'inspect', object: 'Main Camera' })).position;
  const picker = (await game.query({ op: 'inspect', component: 'ObjectPicker' })).fields;
  return (await game.query({ op: 'project', world: [zone[0], camera[1] - picker.distance, zone[2]] })).at;
}

// Where the object is, or null once it is gone (a pair that went down the hole).
async function positionOf(game, path) {
  const answer = await game.page.evaluate(
    (q) => JSON.parse(Module.ccall('tovarin_query', 'string', ['string'], [JSON.stringify(q)])), { op: 'inspect', object: path });
  return answer.ok ? answer.position : null;
}

/// Waits until the object holds still (a dropped toy has landed in its slot) or is gone, as
/// a player waits to see it land; at most `timeoutMs`.
export async function settle(game, path, timeoutMs = 3000) {
  const end = Date.now() + timeoutMs;
  let at = await positionOf(game, path);
  while (at && Date.now() < end) {
    await game.frames(5);
    const now = await positionOf(game, path);
    if (!now || Math.hypot(now[0] - at[0], now[1] - at[1], now[2] - at[2]) < 0.01) return;
    at = now;
  }
}

/// The finger's point on the toy, or null when something lies on top of it.
export async function reach(game, path) {
  const point = await game.query({ op: 'point', object: path });
  return point.hit === path ? point.at : null;
}

async function levelDone(game) {
  return (await game.query({ op: 'inspect', component: 'GameManager' })).fields.levelCompleteFg === 1;
}

/// True once the toy lies in one of the tray's two slots, or has gone down the hole with
/// its twin (a slow frame may carry it through the match before anyone looks).
export async function inSlot(game, path) {
  const at = await positionOf(game, path);
  if (!at) return true;
  for (const name of ['Place', 'Place1']) {
    const [slot] = (await game.query({ op: 'find', name })).paths;
    const p = (await game.query({ op: 'inspect', object: slot })).position;
    if (Math.hypot(at[0] - p[0], at[2] - p[2]) < 0.35) return true;
  }
  return false;
}

/// Drags the toy to `drop` once and lets go there, as a player does; true if a slot took
/// it (false too when it cannot be reached). A drop over the tray must land: there is no
/// second try.
export async function carryToSlot(game, finger, path, drop) {
  const at = await reach(game, path);
  if (!at) return false;
  await finger.drag(at, drop, path);
  await settle(game, path);
  return inSlot(game, path);
}

/// Clears the live level by dragging each toy and then its twin into the tray with
/// `finger`; fails if the level is not won within `timeoutMs`.
export async function winLevel(game, finger, timeoutMs = 90000) {
  const end = Date.now() + timeoutMs;
  const drop = await releasePoint(game);
  while (!(await levelDone(game))) {
    check(Date.now() < end, 'the level was not won in time');
    const toys = await toysByName(game);
    let carried = false;
    for (const paths of Object.values(toys)) {
      if (paths.length < 2 || !(await reach(game, paths[0])) || !(await reach(game, paths[1]))) continue;
      const before = (await game.query({ op: 'inspect', object: 'Level' })).children.length;
      for (const path of paths.slice(0, 2))
        check(await carryToSlot(game, finger, path, drop), `${path}, dropped over the tray, did not land in its slot`);
      await game.until({ op: 'inspect', object: 'Level' }, (a) => a.children.length <= before - 2,
        { timeout: 8000, what: `the pair ${paths.join(' and ')} going down` });
      carried = true;
      break;
    }
    if (!carried) await game.frames(10);  // all covered: let the heap settle
  }
}

async function pointOf(game, path) {
  return (await game.query({ op: 'point', object: path })).at;
}

// The point of an object that moves (a sliding panel) once it has stopped.
async function stillPoint(game, path) {
  let at = await pointOf(game, path);
  for (let still = 0; still < 2;) {
    await game.frames(5);
    const now = await pointOf(game, path);
    still = Math.hypot(now[0] - at[0], now[1] - at[1]) < 0.5 ? still + 1 : 0;
    at = now;
  }
  return at;
}

/// From the home page into the level as a visitor goes: a wheel offered on the visit
/// (the lucky spin on the first of a day) is closed with its X, then the play button.
export async function playFromHome(game, finger) {
  await game.until({ op: 'state' }, (s) => s.scene === 'HomePage', { what: 'the home page' });
  await game.frames(10);  // the page's start hooks open what it offers
  for (const [cover, panel] of [['Canvas/LuckyBG', 'Canvas/LuckySpin'], ['Canvas/PrizeWheelBG', 'Canvas/PrizeWheel']]) {
    if (!(await game.query({ op: 'inspect', object: cover })).activeInHierarchy) continue;
    // The panel slides in; its X is pressed once it holds still, and the panel slides out
    // over what lies under it, so the next press waits until it is gone.
    const close = `${panel}/CloseButton`;
    for (let tries = 3; ; --tries) {
      await finger.tap(await stillPoint(game, close));
      try {
        await game.until({ op: 'inspect', object: cover }, (a) => !a.activeInHierarchy, { timeout: 3000, what: `${panel} closing` });
        break;
      } catch (e) {
        if (tries <= 1) throw e;  // else tap again, as a player whose tap was not taken
      }
    }
    await stillPoint(game, close);
  }
  await finger.tap(await pointOf(game, 'Canvas/Home/Play'));
  await game.until({ op: 'state' }, (s) => s.scene === 'GamePlay', { what: 'the play scene' });
}
