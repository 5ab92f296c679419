// The page loads, WebGL 2 is up, and the first picture shows the play box: the floor in the
// theme's floor colour inside the walls, the walls in theirs; a window wider than the game
// takes gets the backdrop beside the picture, never black bars.
import { check, isBlack, mostCommon, sameHue, themeColours } from '../lib/picture_checks.mjs';

// The themed parts of the box, with their positions and material colours.
async function themedBox(game, colours) {
  const theme = (await game.query({ op: 'inspect', component: 'ThemeManager' })).fields;
  const part = async (ref) => {
    check(ref && ref.path, `the theme has no object for a part: ${JSON.stringify(ref)}`);
    const object = await game.query({ op: 'inspect', object: ref.path });
    const fields = (type) => (object.components.find((c) => c.type === type) || {}).fields || {};
    const colour = colours[fields('MeshRenderer').material];
    check(colour, `material "${fields('MeshRenderer').material}" of ${ref.path} is not in content/themes.json`);
    return { path: ref.path, position: object.position, size: fields('BoxCollider').size || [0, 0, 0], colour };
  };
  return {
    floor: await part(theme.mBackground),
    left: await part(theme.leftWall),
    right: await part(theme.rightWall),
  };
}

async function project(game, world) {
  return (await game.query({ op: 'project', world })).at;
}

export const tests = [
  {
    name: 'the page loads with its title and icon, and the game draws with WebGL 2',
    run: async ({ open, base }) => {
      const game = await open();
      await game.goto('?level=1');
      check((await game.page.title()) === 'Tovarin', `title "${await game.page.title()}"`);
      const icon = await game.page.evaluate(async () => {
        const link = document.querySelector('link[rel="icon"]');
        const r = await fetch(link.href);
        return { ok: r.ok, type: r.headers.get('Content-Type') };
      });
      check(icon.ok && icon.type.startsWith('image/svg+xml'), `icon: ${JSON.stringify(icon)}`);
      const wasm = await game.page.evaluate(async (url) => (await fetch(url)).headers.get('Content-Type'), base + 'tovarin.wasm');
      check(wasm === 'application/wasm', `tovarin.wasm served as ${wasm}`);
      const gl = await game.page.evaluate(() => Module.canvas.getContext('webgl2') instanceof WebGL2RenderingContext);
      check(gl, 'the canvas has no WebGL 2 context');
      check(game.log.some((l) => l.startsWith('window: OpenGL ES 3.0')), `no context line in the log: ${game.log.join(' | ')}`);
      // The game's log ("area: what happened") is information, not warnings the console flags.
      const flagged = game.warnings.filter((w) => /^[a-z][\w -]*: /.test(w));
      check(flagged.length === 0, `${flagged.length} game log lines as warnings: ${flagged.slice(0, 5).join(' | ')}`);
      const cover = await game.page.locator('#cover').getAttribute('class');
      check(cover.includes('gone'), 'the loading cover still shows after the first frame');
      const state = await game.query({ op: 'state' });
      check(state.scene === 'GamePlay', `scene ${state.scene}`);
      check(state.screen[1] >= 1280, `the game runs ${state.screen[1]} lines tall, under 1280`);
      check(await game.text('Canvas/InGameUi/TopBar/LevelText') === 'LEVEL 1', 'not on level 1');
      check(game.errors.length === 0, `page errors: ${game.errors.join(' | ')}`);
    },
  },
  {
    name: 'the first picture shows the play box in the theme\'s colours',
    run: async ({ open, repo }) => {
      const game = await open();
      await game.goto('?level=1');
      await game.frames(2);
      const box = await themedBox(game, themeColours(repo));
      const picture = await game.picture();
      // The floor inside the walls: bounded by the foot of each wall's inner face.
      const z = box.floor.position[2];
      const [leftX] = await project(game, [box.left.position[0] + box.left.size[0] / 2, 0, z]);
      const [rightX, midY] = await project(game, [box.right.position[0] - box.right.size[0] / 2, 0, z]);
      check(leftX > 2 && rightX < picture.width - 2 && leftX < rightX, `walls' inner faces at x ${leftX} and ${rightX}`);
      // The floor: the most common colour in the middle of the box, in the floor's hue.
      const width = rightX - leftX;
      const middle = { x: leftX + width * 0.15, y: midY - picture.height * 0.15, width: width * 0.7, height: picture.height * 0.3 };
      const floor = mostCommon(picture, middle);
      check(floor.share > 0.3, `the floor is not one colour (${(floor.share * 100).toFixed(0)} %)`);
      check(sameHue(floor.colour, box.floor.colour), `floor drawn as ${floor.colour} for ${box.floor.colour}`);
      // The side walls fill the strips between the window's edges and the floor.
      for (const [wall, x] of [[box.left, leftX / 2], [box.right, (rightX + picture.width) / 2]]) {
        const pixel = picture.at(x, midY);
        check(sameHue(pixel, wall.colour, 0.1), `wall ${wall.path} drawn as ${pixel} for ${wall.colour}`);
      }
    },
  },
  {
    name: 'a window wider than a tablet shows a 3:4 picture on the backdrop, a phone-shaped one fills it',
    run: async ({ open }) => {
      for (const viewport of [{ width: 900, height: 600 }, { width: 300, height: 640 }]) {
        const game = await open({ viewport });
        await game.goto('?level=1');
        await game.frames(2);
        const picture = await game.picture();
        check(picture.width === viewport.width && picture.height === viewport.height,
          `the canvas is ${picture.width}x${picture.height} in a ${viewport.width}x${viewport.height} window`);
        const state = await game.query({ op: 'state' });
        const wide = viewport.width * 4 > viewport.height * 3;
        const shape = state.screen[0] / state.screen[1];
        if (wide) {
          check(Math.abs(shape - 3 / 4) < 0.01, `the game's screen ${state.screen} is not 3:4`);
          // The backdrop beside the picture: drawn, not black, and not one flat colour.
          const side = state.picture[0] / 2;
          const column = [0.2, 0.4, 0.6, 0.8].map((f) => picture.at(side, viewport.height * f));
          check(column.every((p) => !isBlack(p)), `black beside the picture: ${JSON.stringify(column)}`);
          check(mostCommon(picture, { x: 0, y: 0, width: state.picture[0] - 20, height: viewport.height }, 2).share < 0.95,
            'the backdrop is one flat colour');
        } else {
          check(Math.abs(shape - viewport.width / viewport.height) < 0.01, `the game's screen ${state.screen} is not the window's shape`);
          for (const [x, y] of [[3, 3], [viewport.width - 4, 3], [3, viewport.height - 4], [viewport.width - 4, viewport.height - 4]])
            check(!isBlack(picture.at(x, y)), `a bar at ${x},${y}: ${picture.at(x, y)}`);
        }
        check(!isBlack(picture.at(viewport.width / 2, viewport.height / 2)), 'the middle of the window is black');
      }
    },
  },
];
