// The browser build's figures, side by side with the native game on the same machine:
//   - what the page transfers, as the build's gzipped copies are sent (wasm + js + data, and
//     the page itself, its service worker, manifest and icons);
//   - the time to the first frame in headless chromium from a local server (median of 5
//     fresh visits, from the start of navigation);
//   - the bot's frames with no picture (?bench=N in the page, --headless natively): the
//     game and its physics alone, per level, wall clock per frame; the largest level is the
//     figure that counts;
//   - the frame of the largest level with the bot playing and the picture drawn: the
//     engine's work per frame ("cpu", from --stats) and the time between frames, in the page
//     (SwiftShader) and in the native window (Xvfb, Mesa's llvmpipe);
//   - a mid-range phone: the same in the page with Chromium's processor slowed down 4 times,
//     playing level 30 (--throttle-level N, --throttle R).
// These frames run on real time, so a slow frame holds more physics steps (printed beside
// them): figures from a busy machine are not comparable with a quiet one's.
// bench/web/side_by_side.mjs compares the page with the native window on the same frames.
//
//   node bench/web/page_bench.mjs [--seconds S] [--native build/bin/tovarin] [--throttle-only]
// Run `make web` and `make build` first. Figures only: nothing here passes or fails.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from '../../scripts/serve-web.mjs';
import { GamePage, launchBrowser } from '../../tests/web/lib/game.mjs';

const repo = resolve(new URL('../..', import.meta.url).pathname);
const pageDir = join(repo, 'build-web', 'bin');
const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const seconds = Number(option('--seconds', '20'));
const native = option('--native', join(repo, 'build', 'bin', 'tovarin'));
const throttleLevel = Number(option('--throttle-level', '30'));
const throttleRate = Number(option('--throttle', '4'));
const throttleOnly = args.includes('--throttle-only');

function largestLevel() {
  const { levels } = JSON.parse(readFileSync(join(repo, 'content', 'levels.json'), 'utf8'));
  let best = 0;
  levels.forEach((l, i) => { if (l.pairs > levels[best].pairs) best = i; });
  return { number: best + 1, pairs: levels[best].pairs };
}

// Each file of the release as it goes out: its gzipped copy where the build made one.
function transfer() {
  const sizes = {};
  const release = JSON.parse(readFileSync(join(pageDir, 'release.json'), 'utf8'));
  for (const name of ['index.html', 'sw.js', ...Object.keys(release.files)]) {
    const raw = readFileSync(join(pageDir, name)).length;
    const packed = readdirSync(pageDir).includes(name + '.gz') ? readFileSync(join(pageDir, name + '.gz')).length : raw;
    sizes[name] = { raw, gzip: packed };
  }
  return sizes;
}

// "stats: 60 frames, frame 16.67 ms, cpu 3.10 ms, …" lines: the mean of the lines after the
// first two seconds (the heap falling in, shaders compiling).
function statsFigures(lines) {
  const parsed = lines.map((l) => l.match(/^stats: (\d+) frames, frame ([\d.]+) ms, cpu ([\d.]+) ms(?:.*, ([\d.]+) physics steps)?/)).filter(Boolean);
  const steady = parsed.slice(2);
  const mean = (i) => steady.reduce((s, m) => s + Number(m[i] || 0), 0) / Math.max(1, steady.length);
  return { seconds: steady.length, frameMs: mean(2), cpuMs: mean(3), steps: mean(4) };
}

async function firstFrames(browser, base, visits = 5) {
  const times = [];
  for (let i = 0; i < visits; ++i) {
    const game = await GamePage.open(browser, base);
    await game.goto('');
    times.push(await game.page.evaluate(() => Module.firstFrameAt));
    await game.close();
  }
  times.sort((a, b) => a - b);
  return { medianMs: times[Math.floor(times.length / 2)], allMs: times.map((t) => Math.round(t)) };
}

async function pageFrames(browser, base, level, throttle = 1) {
  const game = await GamePage.open(browser, base, { viewport: { width: 390, height: 844 }, hasTouch: true });
  if (throttle > 1) {
    const cdp = await game.context.newCDPSession(game.page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  await game.goto(`?autoplay=1&level=${level}&stats=1`);
  await game.page.waitForTimeout(seconds * 1000);
  const figures = statsFigures(game.log);
  await game.close();
  return figures;
}

// Runs `command` until it ends or `ms` have passed; its output lines.
function run(command, argv, env, ms) {
  return new Promise((done) => {
    const child = spawn(command, argv, { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ...env } });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { out += d; });
    const timer = setTimeout(() => child.kill('SIGTERM'), ms);
    child.on('exit', () => {
      clearTimeout(timer);
      done(out.split('\n'));
    });
  });
}

function withDataDir(fn) {
  const data = mkdtempSync(join(tmpdir(), 'tovarin-bench-'));
  return fn(data).finally(() => rmSync(data, { recursive: true, force: true }));
}

// The native window on a virtual display with the same bot and level, for the same time.
async function nativeFrames(level) {
  const display = `:${200 + Math.floor(Math.random() * 500)}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', '1280x1400x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  await new Promise((r) => setTimeout(r, 1000));
  try {
    const lines = await withDataDir((data) => run(native, ['--autoplay', '--level', String(level), '--stats', '--data-dir', data],
      { DISPLAY: display }, seconds * 1000));
    return statsFigures(lines);
  } finally {
    xvfb.kill('SIGTERM');
  }
}

const perLevel = (lines) => lines.filter((l) => l.startsWith('{"level"')).map((l) => JSON.parse(l));

// The bot's headless run of `levels` levels in the page (main runs to its end there).
async function pageHeadless(browser, base, levels) {
  const game = await GamePage.open(browser, base);
  await game.page.goto(`${base}?bench=${levels}`);
  const end = Date.now() + 15 * 60 * 1000;
  while (perLevel(game.log).length < levels && Date.now() < end) await new Promise((r) => setTimeout(r, 500));
  const rows = perLevel(game.log);
  await game.close();
  return rows;
}

const nativeHeadless = (levels) => withDataDir(async (data) =>
  perLevel(await run(native, ['--headless', '--autoplay', '--levels', String(levels), '--data-dir', data], {}, 15 * 60 * 1000)));

const level = largestLevel();
if (throttleOnly) {
  const server = await serve(pageDir);
  const browser = await launchBrowser();
  const slow = await pageFrames(browser, `http://127.0.0.1:${server.address().port}/`, throttleLevel, throttleRate);
  await browser.close();
  server.close();
  console.log(`level ${throttleLevel} drawn at 390x844, processor ${throttleRate}x slower, ${seconds} s, means over ${slow.seconds} s:`);
  console.log(`  page:   frame ${slow.frameMs.toFixed(2)} ms, engine cpu ${slow.cpuMs.toFixed(2)} ms, ${slow.steps.toFixed(2)} physics steps a frame`);
  process.exit(0);
}
const sizes = transfer();
const total = ['tovarin.wasm', 'tovarin.js', 'tovarin.data'].reduce((s, n) => s + sizes[n].gzip, 0);
const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();
const first = await firstFrames(browser, base);
const webRows = await pageHeadless(browser, base, level.number);
const web = await pageFrames(browser, base, level.number);
const slow = await pageFrames(browser, base, throttleLevel, throttleRate);
await browser.close();
server.close();
const nativeRows = await nativeHeadless(level.number);
const desktop = await nativeFrames(level.number);

console.log('transfer (bytes, as sent gzipped):');
for (const [name, s] of Object.entries(sizes)) console.log(`  ${name.padEnd(14)} ${String(s.raw).padStart(9)} -> ${String(s.gzip).padStart(9)}`);
console.log(`  wasm+js+data   ${(total / 1e6).toFixed(2)} MB gzipped`);
console.log(`first frame: median ${first.medianMs.toFixed(0)} ms of ${first.allMs.join(', ')} ms`);
console.log('the bot with no picture, wall clock per frame (mean µs; page / native):');
for (const w of webRows) {
  const n = nativeRows.find((r) => r.level === w.level);
  if (!n) continue;
  if (w.level % 5 === 4 || w.level === level.number - 1)
    console.log(`  level ${String(w.level + 1).padStart(2)}: ${w.mean_us.toFixed(0).padStart(5)} / ${n.mean_us.toFixed(0).padStart(5)}` +
                ` = ${(w.mean_us / n.mean_us).toFixed(2)}x (${w.result}/${n.result})`);
}
const sum = (rows, key) => rows.reduce((s, r) => s + r[key] * r.frames, 0) / rows.reduce((s, r) => s + r.frames, 0);
if (webRows.length && nativeRows.length)
  console.log(`  all ${webRows.length} levels: ${sum(webRows, 'mean_us').toFixed(0)} / ${sum(nativeRows, 'mean_us').toFixed(0)} µs`);
console.log(`level ${level.number} (${level.pairs} pairs) drawn, bot playing, ${seconds} s, means over ${web.seconds} s / ${desktop.seconds} s:`);
console.log(`  page:   frame ${web.frameMs.toFixed(2)} ms, engine cpu ${web.cpuMs.toFixed(2)} ms`);
console.log(`  native: frame ${desktop.frameMs.toFixed(2)} ms, engine cpu ${desktop.cpuMs.toFixed(2)} ms`);
console.log(`  page / native engine cpu: ${(web.cpuMs / desktop.cpuMs).toFixed(2)}x (natively llvmpipe's vertex work is in it; ` +
            'node bench/web/side_by_side.mjs compares like with like)');
console.log(`level ${throttleLevel} drawn at 390x844, processor ${throttleRate}x slower (a mid-range phone), means over ${slow.seconds} s:`);
console.log(`  page:   frame ${slow.frameMs.toFixed(2)} ms, engine cpu ${slow.cpuMs.toFixed(2)} ms, ${slow.steps.toFixed(2)} physics steps a frame`);
