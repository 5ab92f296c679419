// The relaxed mode in the page: ?relaxed=1 turns the home page's switch on, the level shows
// the calm icon in the clock's place and is won by mouse with no clock; the switch on the
// home page then turns it off, by a tap, and the next level runs against the clock.
import { check } from '../lib/picture_checks.mjs';
import { Finger, playFromHome, winLevel } from '../lib/player.mjs';

async function shown(game, path) {
  return (await game.query({ op: 'inspect', object: path })).activeInHierarchy;
}

export const tests = [
  {
    name: 'a relaxed level is won by mouse with no clock, and the home switch turns the mode off',
    run: async ({ open }) => {
      const game = await open();
      await game.goto('?relaxed=1');
      const mouse = await Finger.mouse(game);
      await playFromHome(game, mouse);
      check((await game.query({ op: 'prefs' })).prefs.RelaxedMode?.int === 1, '?relaxed=1 did not turn the switch on');
      check(await shown(game, 'Canvas/InGameUi/TimerBg/Relaxed'), 'no calm icon in the clock');
      check(!(await shown(game, 'Canvas/InGameUi/TimerBg/TimeText')), 'the time shows in a relaxed level');
      check(!(await shown(game, 'Canvas/InGameUi/FreezeButton')), 'the freeze shows in a relaxed level');
      await winLevel(game, mouse);
      const home = 'Canvas/LevelCompletePage/Panel/HomeButton';
      await game.until({ op: 'inspect', object: 'Canvas/LevelCompletePage' }, (a) => a.activeInHierarchy,
        { what: 'the level-complete page' });
      await mouse.tap((await game.query({ op: 'point', object: home })).at);
      await game.until({ op: 'state' }, (s) => s.scene === 'HomePage', { what: 'the home page' });
      await game.frames(10);
      await mouse.tap((await game.query({ op: 'point', object: 'Canvas/Home/RelaxedButton' })).at);
      await game.until({ op: 'prefs' }, (a) => a.prefs.RelaxedMode?.int === 0, { what: 'the switch turned off' });
      check(await game.text('Canvas/Home/RelaxedLine') === 'Off: every level runs against the clock', 'the line under the switch');
      await playFromHome(game, mouse);
      check(await shown(game, 'Canvas/InGameUi/TimerBg/TimeText'), 'no clock after switching back');
      check(!(await shown(game, 'Canvas/InGameUi/TimerBg/Relaxed')), 'the calm icon after switching back');
      check(game.errors.length === 0, `page errors: ${game.errors.join(' | ')}`);
    },
  },
];
