// The bot (?autoplay=1) plays in the page and wins the first three levels.
import { check } from '../lib/picture_checks.mjs';

export const tests = [
  {
    name: 'the bot wins the first three levels in the page',
    timeout: 300000,
    run: async ({ open }) => {
      const game = await open();
      await game.goto('?autoplay=1&level=1');
      // A win stores the next level at once; the bot's Next then plays it.
      await game.until({ op: 'prefs' }, (a) => (a.prefs.Level?.int ?? 0) >= 3,
        { timeout: 280000, what: 'three levels won' });
      await game.until({ op: 'inspect', object: 'Canvas/InGameUi/TopBar/LevelText', component: 'Text' },
        (a) => a.fields?.text === 'LEVEL 4', { timeout: 20000, what: 'level 4 on screen after three wins' });
      check(game.errors.length === 0, `page errors: ${game.errors.join(' | ')}`);
    },
  },
];
