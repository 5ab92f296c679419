// The page at the shapes players hold: phones from 9:19.5 to 9:20 with a notch and a home
// bar, a tablet, and a landscape window. The game fills the screen (no bars; beside a
// portrait picture the backdrop, not black), and the home page with its pop-up, the play
// scene and its pause page keep everything a finger needs inside the safe area: the
// music switch and coins, the timer, the level, the pause button, the boosters and the
// tray. With $TOVARIN_WEB_SHOTS (a folder) the pictures are written there.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { check, isBlack, mostCommon } from '../lib/picture_checks.mjs';
import { Finger, playFromHome } from '../lib/player.mjs';

const SHAPES = [
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, safeArea: { top: 47, bottom: 34 }, phone: true },
  { name: '360x800', viewport: { width: 360, height: 800 }, deviceScaleFactor: 2, safeArea: { top: 24, bottom: 16 }, phone: true },
  { name: '412x915', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, safeArea: { top: 32, bottom: 24 }, phone: true },
  { name: '768x1024', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, safeArea: { top: 24, bottom: 20 }, phone: true },
  // A phone's notch and rounded corners at the sides fall on the backdrop, not the game.
  { name: '1280x800', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, safeArea: { left: 48, right: 48 }, phone: false },
];

const near = (a, b) => Math.abs(a - b) <= 1.01;
const inside = ([x, y, w, h], [ax, ay, aw, ah]) => x >= ax - 1 && y >= ay - 1 && x + w <= ax + aw + 1 && y + h <= ay + ah + 1;
const apart = ([x, y, w, h], [ax, ay, aw, ah]) => x + w <= ax || ax + aw <= x || y + h <= ay || ay + ah <= y;
const show = (r) => `[${r.map((v) => v.toFixed(1)).join(', ')}]`;

async function rectOf(game, path) {
  const answer = await game.query({ op: 'point', object: path });
  check(answer.rect, `${path} has no rectangle`);
  return answer.rect;
}

// Where the picture and its safe area must lie on a canvas of `viewport` with `insets`.
function expected({ viewport: { width, height }, safeArea }) {
  const wide = width * 4 > height * 3;
  const picture = wide ? [(width - height * 0.75) / 2, 0, height * 0.75, height] : [0, 0, width, height];
  const s = { top: 0, right: 0, bottom: 0, left: 0, ...safeArea };
  const left = Math.max(picture[0], s.left), right = Math.min(picture[0] + picture[2], width - s.right);
  return { picture, safe: [left, s.top, right - left, height - s.top - s.bottom] };
}

async function keep(game, shape, what) {
  const dir = process.env.TOVARIN_WEB_SHOTS;
  if (!dir) return;
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, `${shape.name}-${what}.png`), await game.page.screenshot());
}

// No black bar anywhere along the canvas's edges; beside a portrait picture, a backdrop
// that is drawn (more than one colour), not a flat fill.
async function checkNoBars(game, shape, picture) {
  const image = await game.picture();
  const { width, height } = shape.viewport;
  for (let i = 0; i <= 8; ++i) {
    const x = Math.min(width - 2, 1 + (width - 3) * i / 8), y = Math.min(height - 2, 1 + (height - 3) * i / 8);
    for (const [px, py] of [[x, 1], [x, height - 2], [1, y], [width - 2, y]])
      check(!isBlack(image.at(px, py)), `${shape.name}: black at ${px.toFixed(0)},${py.toFixed(0)} of the canvas`);
  }
  if (picture[0] > 20) {
    const side = mostCommon(image, { x: 0, y: 0, width: picture[0] - 10, height }, 2);
    check(side.share < 0.95, `${shape.name}: the side of the picture is one flat colour`);
  }
}

async function checkInside(game, shape, paths, area, what) {
  for (const path of paths) {
    const r = await rectOf(game, path);
    check(inside(r, area), `${shape.name}: ${path} at ${show(r)} is not inside ${what} ${show(area)}`);
  }
}

// The tray's footprint (the guard volume around hole and ring) on the canvas.
async function trayRect(game) {
  const tray = await game.query({ op: 'inspect', object: 'PlayBox/MatchZone/Tray' });
  const size = tray.components.find((c) => c.type === 'BoxCollider').fields.size;
  const [x, , z] = tray.position;
  const corners = [];
  for (const dx of [-0.5, 0.5]) for (const dz of [-0.5, 0.5])
    corners.push((await game.query({ op: 'project', world: [x + dx * size[0], 0, z + dz * size[2]] })).at);
  const xs = corners.map((c) => c[0]), ys = corners.map((c) => c[1]);
  return [Math.min(...xs), Math.min(...ys), Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys)];
}

async function checkShape(open, shape) {
  const game = await open({ viewport: shape.viewport, hasTouch: true, isMobile: shape.phone,
    deviceScaleFactor: shape.deviceScaleFactor, safeArea: shape.safeArea });
  await game.goto('');
  const want = expected(shape);
  const state = await game.query({ op: 'state' });
  check(state.picture.every((v, i) => near(v, want.picture[i])), `${shape.name}: the picture lies at ${show(state.picture)}, not ${show(want.picture)}`);
  check(state.safeArea.every((v, i) => near(v, want.safe[i])), `${shape.name}: the safe area is ${show(state.safeArea)}, not ${show(want.safe)}`);

  // The home page, a new visitor's lucky spin over it.
  await game.until({ op: 'state' }, (s) => s.scene === 'HomePage', { what: 'the home page' });
  await game.until({ op: 'inspect', object: 'Canvas/LuckyBG' }, (a) => a.activeInHierarchy, { what: 'the lucky spin' });
  await game.frames(40);  // it slides in
  await keep(game, shape, 'home');
  await checkNoBars(game, shape, state.picture);
  await checkInside(game, shape, ['Canvas/Home/MusicSwitch', 'Canvas/Home/CoinBar', 'Canvas/Home/RelaxedButton', 'Canvas/LuckySpin/CloseButton'], state.safeArea, 'the safe area');
  await checkInside(game, shape, ['Canvas/LuckySpin', 'Canvas/Home/Play', 'Canvas/Home/RateButton'], state.picture, 'the picture');

  // The play scene.
  const finger = await Finger.touch(game);
  await playFromHome(game, finger);
  await game.frames(10);
  await keep(game, shape, 'play');
  await checkNoBars(game, shape, state.picture);
  const play = await game.query({ op: 'state' });
  const hud = ['Canvas/InGameUi/TopBar/PauseButton', 'Canvas/InGameUi/TopBar/LevelText', 'Canvas/InGameUi/TimerBg',
    'Canvas/InGameUi/CoinBar'];
  const boosters = ['Canvas/InGameUi/HintButton', 'Canvas/InGameUi/FreezeButton', 'Canvas/InGameUi/MagnetButton'];
  await checkInside(game, shape, [...hud, ...boosters], play.safeArea, 'the safe area');
  const tray = await trayRect(game);
  check(inside(tray, play.safeArea), `${shape.name}: the tray at ${show(tray)} is not inside the safe area ${show(play.safeArea)}`);
  for (const path of boosters) {
    const r = await rectOf(game, path);
    check(apart(r, tray), `${shape.name}: ${path} at ${show(r)} covers the tray at ${show(tray)}`);
  }
  // The box's side walls show at the picture's edges: nothing of the box is cut off.
  for (const [wall, inner] of [['PlayBox/LeftWall', 0.5], ['PlayBox/RightWall', -0.5]]) {
    const w = await game.query({ op: 'inspect', object: wall });
    const thick = w.components.find((c) => c.type === 'BoxCollider').fields.size[0];
    const [x] = (await game.query({ op: 'project', world: [w.position[0] + inner * thick, 0, 0] })).at;
    check(x > play.picture[0] && x < play.picture[0] + play.picture[2], `${shape.name}: ${wall}'s inner face at ${x.toFixed(1)} is off the picture`);
  }

  // The pause page.
  await finger.tap((await game.query({ op: 'point', object: 'Canvas/InGameUi/TopBar/PauseButton' })).at);
  await game.until({ op: 'inspect', object: 'Canvas/PausePage' }, (a) => a.localScale[0] > 0.99, { what: 'the pause page' });
  await game.frames(5);
  await keep(game, shape, 'pause');
  await checkInside(game, shape, ['Canvas/PausePage/Panel'], play.picture, 'the picture');
  await checkInside(game, shape, ['Canvas/PausePage/Panel/ResumeButton', 'Canvas/PausePage/Panel/HomeButton'], play.safeArea, 'the safe area');
  await game.close();
}

export const tests = SHAPES.map((shape) => ({
  name: `at ${shape.name} the home page, the play scene and the pause page fill the screen inside its safe area`,
  run: async ({ open }) => checkShape(open, shape),
}));
