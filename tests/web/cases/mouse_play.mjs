// A level won with the mouse through the browser, from the home page on: press on a toy,
// drag it to the tray, let go; then its twin; until the box is clear. Then the next-level
// button, and a reload right after it finds the game on the next level.
import { check } from '../lib/picture_checks.mjs';
import { Finger, playFromHome, winLevel } from '../lib/player.mjs';

export const tests = [
  {
    name: 'the first level is won by mouse, and the next level survives a reload at once',
    run: async ({ open }) => {
      const game = await open();
      await game.goto('');  // a new visitor, on the home page
      const mouse = await Finger.mouse(game);
      await playFromHome(game, mouse);
      check(await game.text('Canvas/InGameUi/TopBar/LevelText') === 'LEVEL 1', 'a new visitor is not on level 1');
      await winLevel(game, mouse);
      check((await game.query({ op: 'prefs' })).prefs.Coins?.int === 100, 'no 100 coins for the win');
      const next = 'Canvas/LevelCompletePage/Panel/NextButton';
      await game.until({ op: 'inspect', object: 'Canvas/LevelCompletePage' }, (a) => a.activeInHierarchy,
        { what: 'the level-complete page' });
      await mouse.tap((await game.query({ op: 'point', object: next })).at);
      await game.until({ op: 'prefs' }, (a) => a.prefs.Level?.int === 1, { what: 'the next level stored' });
      // At once: the value was kept when its setter returned. The reload opens on the home
      // page, whose play button leads to the stored level.
      await game.reload();
      await playFromHome(game, mouse);
      check(await game.text('Canvas/InGameUi/TopBar/LevelText') === 'LEVEL 2', 'the reload lost the level');
      check((await game.query({ op: 'prefs' })).prefs.Coins?.int === 100, 'the reload lost the coins');
    },
  },
];
