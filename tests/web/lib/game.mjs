// The game's page in Debian's chromium, headless on SwiftShader (WebGL 2 in software), and
// what the tests ask of it. Every test opens its own browser context: its own storage, as a
// new visitor has.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';
import { decodePng } from './png.mjs';

const FLAGS = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
  '--disable-background-networking', '--disable-component-update',
];

/// chromium from $CHROMIUM, else the first chromium on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps.sh --web installs it)');
}

// Chromium's sandbox refuses to start as root.
const ARGS = process.getuid && process.getuid() === 0 ? [...FLAGS, '--no-sandbox'] : FLAGS;

export async function launchBrowser() {
  return chromium.launch({ executablePath: findChromium(), headless: true, args: ARGS });
}

/// A browser with a profile of its own in `dir`, as a player's is: only there can a page
/// be installed (Playwright's other contexts are off the record). `options` as for a context.
export async function launchProfile(dir, options = {}) {
  return chromium.launchPersistentContext(dir, { executablePath: findChromium(), headless: true, args: ARGS, ...options });
}

/// The shape of the desktop window unless a test asks for another.
export const PORTRAIT = { width: 405, height: 720 };

export class GamePage {
  constructor(context, page, base) {
    this.context = context;
    this.page = page;
    this.base = base;
    this.log = [];
    this.warnings = [];
    this.errors = [];
    page.on('console', (m) => {
      this.log.push(m.text());
      if (m.type() === 'warning') this.warnings.push(m.text());
    });
    page.on('pageerror', (e) => this.errors.push(e.message));
  }

  /// A new visitor (fresh storage) with a window of `viewport`, `hasTouch` for a phone;
  /// `deviceScaleFactor` and `isMobile` as a phone's browser has them, and `safeArea`
  /// ({ top, right, bottom, left } in CSS pixels) as a phone's notch and home bar give the
  /// page's env(safe-area-inset-*); `more` goes to the browser context as it is (permissions, …).
  static async open(browser, base, { viewport = PORTRAIT, hasTouch = false, deviceScaleFactor = 1, isMobile = false,
    safeArea = null, ...more } = {}) {
    const context = await browser.newContext({ viewport, hasTouch, deviceScaleFactor, isMobile, ...more });
    const page = await context.newPage();
    if (safeArea) {
      const cdp = await context.newCDPSession(page);
      const insets = {};
      for (const side of ['top', 'right', 'bottom', 'left']) insets[side] = insets[`${side}Max`] = safeArea[side] || 0;
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    }
    return new GamePage(context, page, base);
  }

  /// Loads the page with `query` ("?level=1") and waits for the game's first picture.
  async goto(query = '') {
    await this.page.goto(this.base + query);
    await this.waitForFirstFrame();
  }

  async reload() {
    await this.page.reload();
    await this.waitForFirstFrame();
  }

  async waitForFirstFrame(timeout = 30000) {
    try {
      await this.page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout });
    } catch (e) {
      throw new Error(`no first frame: ${e.message}\npage errors: ${this.errors.join(' | ')}\n` +
                      `log: ${this.log.slice(-8).join(' | ')}`);
    }
  }

  /// One question to the game (see platform/host/sdl/page_query.h); throws on {"ok":false}.
  async query(question) {
    const answer = await this.page.evaluate(
      (q) => JSON.parse(Module.ccall('tovarin_query', 'string', ['string'], [JSON.stringify(q)])), question);
    if (!answer.ok) throw new Error(`${JSON.stringify(question)}: ${answer.error}`);
    return answer;
  }

  /// Waits until `test(answer)` holds for the answer to `question`; returns that answer.
  async until(question, test, { timeout = 20000, what = JSON.stringify(question) } = {}) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      last = await this.query(question);
      if (test(last)) return last;
      if (Date.now() > end) throw new Error(`timed out waiting on ${what}; last answer ${JSON.stringify(last).slice(0, 400)}`);
      await this.page.waitForTimeout(50);
    }
  }

  /// Runs `n` of the browser's frames.
  async frames(n) {
    await this.page.evaluate((count) => new Promise((done) => {
      let left = count;
      const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    }), n);
  }

  /// The canvas as drawn, in CSS pixels.
  async picture() {
    return decodePng(await this.page.locator('#canvas').screenshot());
  }

  async text(path) {
    return (await this.query({ op: 'inspect', object: path, component: 'Text' })).fields.text;
  }

  async close() {
    await this.context.close();
  }
}
