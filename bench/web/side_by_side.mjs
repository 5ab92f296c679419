// The engine's work per drawn frame in the page and in the native window, side by side on
// the same level, counted the same way:
//   - the same game: level 30 (the largest), the bot playing, seed 1, a 390x844 picture;
//   - the same frames: every frame advances the game exactly 1/60 s (--frame-step), so each
//     frame holds the same physics steps (5 in 6 frames) whatever the frame rate, and both
//     take the same frames (the stats lines 3 to N, a line per 60 frames);
//   - the same clock: the wall time of Engine::Frame ("wall" of --stats), which in the page
//     includes the WebGL calls down to the browser's command buffer, and natively the GL
//     calls down to Mesa with its drawing switched off (GALLIUM_NOOP): the rasterizer is in
//     another process in the page (the GPU process), so natively it is left out as well.
//     Natively the main thread's processor time ("cpu") is printed beside it; in the page,
//     which has no such clock, the renderer thread's processor time in scripts over the same
//     frames ("script", Chromium's own count in thread ticks: the engine frame, its GL calls,
//     and the page's other scripts, such as the sound's callback) stands beside the wall
//     time. On a busy machine those two move least.
// Runs alternate native / page / page at 4x CPU throttling, `--runs` times; medians. With
// `--against DIR` a second build of the page (another branch's, other flags) runs beside
// the first in each round, unthrottled and throttled: before and after on the same load.
//
//   node bench/web/side_by_side.mjs [--runs 3] [--lines 16] [--level 30] [--native build/bin/tovarin]
//        [--page build-web/bin] [--against DIR] [--no-throttle] [--no-native]
// Run `make web` and `make build` first. Figures only: nothing here passes or fails.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from '../../scripts/serve-web.mjs';
import { GamePage, launchBrowser } from '../../tests/web/lib/game.mjs';

const repo = resolve(new URL('../..', import.meta.url).pathname);
const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const runs = Number(option('--runs', '3'));
const lines = Number(option('--lines', '16'));
const level = Number(option('--level', '30'));
const native = resolve(option('--native', join(repo, 'build', 'bin', 'tovarin')));
const pageDir = resolve(option('--page', join(repo, 'build-web', 'bin')));
const against = args.includes('--against') ? resolve(option('--against', '')) : null;
const throttle = !args.includes('--no-throttle');
const withNative = !args.includes('--no-native');
const SIZE = { width: 390, height: 844 };
const STEP = 1 / 60;
const SEED = 1;
const SKIP = 2;  // the heap falling in, the shaders compiling

const STATS = /^stats: (\d+) frames, frame ([\d.]+) ms, cpu ([\d.]+) ms, wall ([\d.]+) ms, interval ([\d.]+) ms, ([\d.]+) physics steps/;

// The means per frame over the stats lines after the first SKIP.
function figures(log) {
  const rows = log.map((l) => l.match(STATS)).filter(Boolean).slice(SKIP, lines);
  const mean = (i) => rows.reduce((s, m) => s + Number(m[i]) * Number(m[1]), 0) /
    Math.max(1, rows.reduce((s, m) => s + Number(m[1]), 0));
  return { lines: rows.length, cpu: mean(3), wall: mean(4), interval: mean(5), steps: mean(6) };
}
const enough = (log) => log.filter((l) => STATS.test(l)).length >= lines;

async function nativeRun() {
  const display = `:${200 + Math.floor(Math.random() * 500)}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', '1280x1400x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  await new Promise((r) => setTimeout(r, 1000));
  const data = mkdtempSync(join(tmpdir(), 'tovarin-bench-'));
  try {
    const log = await new Promise((done) => {
      const child = spawn(native, ['--autoplay', '--level', String(level), '--stats', '--size', `${SIZE.width}x${SIZE.height}`,
        '--frame-step', String(STEP), '--seed', String(SEED), '--data-dir', data],
      { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, DISPLAY: display, GALLIUM_NOOP: 'true', SDL_AUDIODRIVER: 'dummy' } });
      const out = [];
      let partial = '';
      const take = (d) => {
        const parts = (partial + d).split('\n');
        partial = parts.pop();
        out.push(...parts);
        if (enough(out)) child.kill('SIGTERM');
      };
      child.stdout.on('data', take);
      child.stderr.on('data', take);
      const timer = setTimeout(() => child.kill('SIGTERM'), 180000);
      child.on('exit', () => {
        clearTimeout(timer);
        done(out);
      });
    });
    if (!log.some((l) => l.includes('on NOOP'))) console.log('  (native: Mesa did not report its no-op driver; figures include drawing)');
    return figures(log);
  } finally {
    rmSync(data, { recursive: true, force: true });
    xvfb.kill('SIGTERM');
  }
}

// The renderer thread's processor seconds in scripts so far, and the engine's frame count.
async function scriptTime(game, cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const { frames } = await game.query({ op: 'state' });
  return { seconds: metrics.find((m) => m.name === 'ScriptDuration').value, frames };
}

async function pageRun(browser, base, rate) {
  const game = await GamePage.open(browser, base, { viewport: SIZE, hasTouch: true });
  try {
    const cdp = await game.context.newCDPSession(game.page);
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    if (rate > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await game.goto(`?autoplay=1&level=${level}&stats=1&framestep=${STEP}&seed=${SEED}`);
    const end = Date.now() + 300000;
    const statLines = () => game.log.filter((l) => STATS.test(l)).length;
    while (statLines() < SKIP && Date.now() < end) await game.page.waitForTimeout(100);
    const from = await scriptTime(game, cdp);
    while (!enough(game.log) && Date.now() < end) await game.page.waitForTimeout(100);
    const to = await scriptTime(game, cdp);
    return { ...figures(game.log), script: (1000 * (to.seconds - from.seconds)) / Math.max(1, to.frames - from.frames) };
  } finally {
    await game.close();
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const fmt = (x) => x.toFixed(2).padStart(6);
const show = (name, f) => console.log(`  ${name.padEnd(12)} wall ${fmt(f.wall)} ms  ` +
  (f.script === undefined ? `cpu ${fmt(f.cpu)} ms  ` : `script ${fmt(f.script)} ms  `) +
  `${f.steps.toFixed(2)} steps/frame  a frame every ${fmt(f.interval)} ms  (${f.lines} lines)`);

const servers = [await serve(pageDir), ...(against ? [await serve(against)] : [])];
const bases = servers.map((s) => `http://127.0.0.1:${s.address().port}/`);
const browser = await launchBrowser();
const results = { native: [], page: [], throttled: [], other: [], otherThrottled: [] };
console.log(`level ${level}, ${SIZE.width}x${SIZE.height}, the bot playing, seed ${SEED}, ${(STEP * 1000).toFixed(2)} ms of game a frame, ` +
  `frames ${SKIP * 60 + 1} to ${lines * 60}, ${runs} runs`);
for (let i = 0; i < runs; ++i) {
  const load = loadavg()[0].toFixed(1);
  console.log(`run ${i + 1} (load average ${load}):`);
  if (withNative) {
    const n = await nativeRun();
    results.native.push(n);
    show('native', n);
  }
  const p = await pageRun(browser, bases[0], 1);
  results.page.push(p);
  show('page', p);
  if (against) {
    const o = await pageRun(browser, bases[1], 1);
    results.other.push(o);
    show('against', o);
  }
  if (throttle) {
    const t = await pageRun(browser, bases[0], 4);
    results.throttled.push(t);
    show('page at 4x', t);
    if (against) {
      const o = await pageRun(browser, bases[1], 4);
      results.otherThrottled.push(o);
      show('against 4x', o);
    }
  }
}
await browser.close();
for (const s of servers) s.close();

const med = (list, key) => median(list.map((f) => f[key]));
console.log(`medians of ${runs} (load average now ${loadavg()[0].toFixed(1)}):`);
if (withNative) console.log(`  native engine frame   ${fmt(med(results.native, 'wall'))} ms wall (${med(results.native, 'cpu').toFixed(2)} ms processor)`);
console.log(`  page engine frame     ${fmt(med(results.page, 'wall'))} ms wall (scripts ${med(results.page, 'script').toFixed(2)} ms processor)`);
if (withNative) {
  console.log(`  page / native         ${fmt(med(results.page, 'wall') / med(results.native, 'wall'))}x wall, ` +
    `${(med(results.page, 'script') / med(results.native, 'cpu')).toFixed(2)}x processor`);
}
if (throttle) console.log(`  page at 4x throttling ${fmt(med(results.throttled, 'wall'))} ms wall`);
if (against) {
  console.log(`  against: engine frame ${fmt(med(results.other, 'wall'))} ms wall (scripts ${med(results.other, 'script').toFixed(2)} ms)` +
    (throttle ? `, at 4x throttling ${med(results.otherThrottled, 'wall').toFixed(2)} ms` : ''));
}
