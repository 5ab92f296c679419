// The page in the background holds the game as the desktop window does: no game time
// passes while it is hidden or has lost the focus, and play goes on when it is back.
import { check } from '../lib/picture_checks.mjs';

const TIMER = 'Canvas/InGameUi/TimerBg/TimeText';

async function setHidden(game, hidden) {
  await game.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function blur(game, away) {
  await game.page.evaluate((a) => window.dispatchEvent(new FocusEvent(a ? 'blur' : 'focus')), away);
}

export const tests = [
  {
    name: 'a hidden or unfocused page holds the game still, and it goes on when back',
    run: async ({ open }) => {
      const game = await open();
      await game.goto('?level=1');
      for (const [what, leave, back] of [
        ['hidden', () => setHidden(game, true), () => setHidden(game, false)],
        ['unfocused', () => blur(game, true), () => blur(game, false)],
      ]) {
        await leave();
        await game.until({ op: 'state' }, (s) => s.paused, { what: `paused when ${what}` });
        const held = await game.text(TIMER);
        await game.page.waitForTimeout(2200);
        check(await game.text(TIMER) === held, `${what}: the timer ran on (${held} -> ${await game.text(TIMER)})`);
        await back();
        await game.until({ op: 'state' }, (s) => !s.paused, { what: `playing again after ${what}` });
        await game.until({ op: 'inspect', object: TIMER, component: 'Text' }, (a) => a.fields.text !== held,
          { timeout: 5000, what: `the timer going on after ${what}` });
      }
    },
  },
];
