// The browser build's tests: serves the built page on 127.0.0.1, drives Debian's chromium
// headless through playwright-core, and ends with the line "N passed, N failed".
//
//   node tests/web/run.mjs [FOLDER] [--only TEXT]     FOLDER: the built page (build-web/bin)
//
// With $TOVARIN_KEEP_WEB_SHOTS (a folder), a failed test leaves a picture of each of its
// pages there, and their log.
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { serve } from '../../scripts/serve-web.mjs';
import { GamePage, launchBrowser } from './lib/game.mjs';

const CASES = ['first_picture', 'screen_shapes', 'mouse_play', 'touch_and_sound', 'drops', 'phone', 'install_offline', 'reminders',
  'storage', 'background', 'bot', 'relaxed', 'serving'];
const TIMEOUT_MS = 240000;

function parseArgs(argv) {
  const options = { root: 'build-web/bin', only: '' };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--only' && i + 1 < argv.length) options.only = argv[++i];
    else options.root = argv[i];
  }
  return options;
}

function withTimeout(promise, ms, name) {
  let timer;
  const timeout = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${name}: no result after ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

const options = parseArgs(process.argv.slice(2));
const root = resolve(options.root);
if (!existsSync(resolve(root, 'index.html')) || !existsSync(resolve(root, 'tovarin.wasm'))) {
  console.error(`web tests: no built page in ${root} (run make web)`);
  process.exit(2);
}

const server = await serve(root);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();
const repo = resolve(new URL('../..', import.meta.url).pathname);
// What a test gets: pages it opens are closed after it, passed or failed.
function testEnv(opened) {
  return {
    base, browser, repo,
    open: async (opts) => {
      const game = await GamePage.open(browser, base, opts);
      opened.push(game);
      return game;
    },
  };
}

// What a failed test's pages showed, for a person to look at.
async function keep(title, pages) {
  const dir = process.env.TOVARIN_KEEP_WEB_SHOTS;
  mkdirSync(dir, { recursive: true });
  const stem = title.replace(/[^a-z0-9]+/gi, '-').slice(0, 80);
  for (const [i, game] of pages.entries()) {
    await game.page.screenshot({ path: join(dir, `${stem}-${i}.png`) }).catch(() => {});
    writeFileSync(join(dir, `${stem}-${i}.log`), game.log.join('\n') + '\n');
  }
}

let passed = 0, failed = 0;
for (const name of CASES) {
  if (!existsSync(new URL(`./cases/${name}.mjs`, import.meta.url))) continue;
  const { tests } = await import(`./cases/${name}.mjs`);
  for (const test of tests) {
    const title = `${name}: ${test.name}`;
    if (options.only && !title.includes(options.only)) continue;
    const start = Date.now();
    const opened = [];
    try {
      await withTimeout(test.run(testEnv(opened)), test.timeout || TIMEOUT_MS, title);
      ++passed;
      console.log(`ok   ${title} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      if (process.env.TOVARIN_KEEP_WEB_SHOTS) await keep(title, opened);
      console.log(`FAIL ${title} (${((Date.now() - start) / 1000).toFixed(1)} s)\n     ${String(e.stack || e).split('\n').join('\n     ')}`);
    }
    for (const game of opened) await game.close().catch(() => {});
  }
}
await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
