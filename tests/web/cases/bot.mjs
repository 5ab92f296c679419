// The bot (?autoplay=1) plays in the page and wins the first three levels.
import { check } from '../lib/picture_checks.mjs';

export const tests = [
  {
    name: 'the bot wins the first three levels in the page',
    timeout: 300000,
    run: async ({ open }) => {
      const game = await open();
      await game.goto('?autoplay=1&level=1');
      // After a win the bot clicks on to the next level, which stores it.
      await game.until({ op: 'prefs' }, (a) => (a.prefs.Level?.int ?? 0) >= 3,
        { timeout: 280000, what: 'three levels won' });
      check(await game.text('Canvas/InGameUi/TopBar/LevelText') === 'LEVEL 4', 'not on level 4 after three wins');
      check(game.errors.length === 0, `page errors: ${game.errors.join(' | ')}`);
    },
  },
];
