// Where the page's frame goes: Chromium's own sampling profiler (over CDP) on the page
// playing a level with the bot, summed by function. Build the page with the wasm's names
// kept for readable rows:
//   cmake --preset web -B build-web-prof -DTOVARIN_WEB_DEPS=<prefix> -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
//   NODE_PATH=/usr/share/nodejs cmake --build build-web-prof -j 8
//   node bench/web/page_profile.mjs [--page build-web-prof/bin] [--level 30] [--seconds 10]
//        [--throttle 4] [--top 40] [--json out.json]
// Prints the share of the sampled time by kind (the game's wasm, the page's JS and its GL
// glue, the browser's own work, idle), the top functions by their own time and, for a few
// of the engine's frame parts, the time inside them (every function on the stack counts
// once per sample). Figures only: nothing here passes or fails.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { serve } from '../../scripts/serve-web.mjs';
import { GamePage, launchBrowser } from '../../tests/web/lib/game.mjs';

const repo = resolve(new URL('../..', import.meta.url).pathname);
const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const pageDir = resolve(option('--page', join(repo, 'build-web-prof', 'bin')));
const level = Number(option('--level', '30'));
const seconds = Number(option('--seconds', '10'));
const throttle = Number(option('--throttle', '1'));
const top = Number(option('--top', '40'));
const jsonOut = option('--json', '');

// The parts of the engine's frame whose inside time is worth a row of its own: the frame
// itself, the physics step, the draw list, the renderer and the interface's pass.
const PARTS = [
  ['engine frame', /tov::Engine::Frame\(/],
  ['physics step', /tov::PhysicsModule::(Step|FixedUpdate|OnFixedUpdate)|btDiscreteDynamicsWorld::stepSimulation/],
  ['render (draw list + GL)', /tov::RenderModule::OnRender\(/],
  ['scene batches (GL)', /tov::GlesRenderer::OnSubmit\(/],
  ['ui pass', /tov::UiPass::Draw\(/],
  ['ui geometry', /tov::BuildUiGeometry\(/],
  ['scripts / update', /tov::(Scene|GameObject|Component)::.*Update/],
  ['GL glue (JS _gl*)', /^_?(gl[A-Z]|emscripten_gl)/],
  ['malloc/free', /^(dlmalloc|dlfree|malloc|free|operator new|operator delete)/],
];

// Demangles the wasm's C++ names in one call to c++filt (binutils), when it is there.
function demangleAll(names) {
  const mangled = [...new Set(names.filter((n) => /^_Z/.test(n)))];
  if (!mangled.length) return new Map();
  try {
    const out = execFileSync('c++filt', { input: mangled.join('\n'), encoding: 'utf8', maxBuffer: 64 << 20 }).split('\n');
    return new Map(mangled.map((m, i) => [m, out[i] || m]));
  } catch {
    return new Map();
  }
}

function kindOf(frame) {
  const name = frame.functionName;
  if (name === '(idle)') return 'idle';
  if (name === '(program)' || name === '(garbage collector)') return name.slice(1, -1);
  if (frame.url.includes('.wasm') || /^wasm-function/.test(name) || frame.url.startsWith('wasm://')) return 'wasm';
  if (frame.url.endsWith('tovarin.js')) return /^_?(gl[A-Z]|emscripten_gl)/.test(name) ? 'GL glue (JS)' : 'page JS (emscripten runtime)';
  if (frame.url) return 'page JS (other)';
  return 'browser (native)';
}

function summarize(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const demangled = demangleAll(profile.nodes.map((n) => n.callFrame.functionName.replace(/^\$/, '')));
  const nameOf = (n) => {
    const raw = n.callFrame.functionName.replace(/^\$/, '') || '(anonymous)';
    return demangled.get(raw) || raw;
  };
  // Time per sample: the gap to the next sample.
  const { samples, timeDeltas } = profile;
  const selfUs = new Map(), insideUs = new Map(), kinds = new Map();
  let total = 0;
  for (let i = 0; i < samples.length; ++i) {
    const dt = timeDeltas[i + 1] ?? 0;
    if (dt <= 0) continue;
    total += dt;
    const leaf = byId.get(samples[i]);
    const leafName = nameOf(leaf);
    selfUs.set(leafName, (selfUs.get(leafName) || 0) + dt);
    const kind = kindOf(leaf.callFrame);
    kinds.set(kind, (kinds.get(kind) || 0) + dt);
    const seen = new Set();
    for (let id = samples[i]; id !== undefined; id = parent.get(id)) seen.add(nameOf(byId.get(id)));
    for (const [label, re] of PARTS) {
      for (const s of seen) {
        if (re.test(s)) {
          insideUs.set(label, (insideUs.get(label) || 0) + dt);
          break;
        }
      }
    }
  }
  return { total, selfUs, insideUs, kinds };
}

const server = await serve(pageDir);
const browser = await launchBrowser();
const game = await GamePage.open(browser, `http://127.0.0.1:${server.address().port}/`,
  { viewport: { width: 390, height: 844 }, hasTouch: true });
const cdp = await game.context.newCDPSession(game.page);
if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
// Every frame advances the game 1/60 s (as side_by_side.mjs): the same work in each frame.
await game.goto(`?autoplay=1&level=${level}&stats=1&framestep=${1 / 60}&seed=1`);
await game.page.waitForTimeout(3000);  // the heap falls in, the shaders compile
const framesBefore = (await game.query({ op: 'state' })).frames;
const startedAt = await game.page.evaluate(() => performance.now());
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
await cdp.send('Profiler.start');
await game.page.waitForTimeout(seconds * 1000);
const { profile } = await cdp.send('Profiler.stop');
const wall = (await game.page.evaluate(() => performance.now())) - startedAt;
const frames = (await game.query({ op: 'state' })).frames - framesBefore;
const stats = game.log.filter((l) => l.startsWith('stats:')).slice(-Math.max(1, Math.floor(seconds) - 1));
await game.close();
await browser.close();
server.close();

const { total, selfUs, insideUs, kinds } = summarize(profile);
const pct = (us) => `${((100 * us) / total).toFixed(1).padStart(5)}% ${(us / 1000 / Math.max(1, frames)).toFixed(3).padStart(7)} ms/frame`;
console.log(`level ${level} at 390x844, processor ${throttle}x slower, ${(total / 1e6).toFixed(1)} s sampled of ${(wall / 1e3).toFixed(1)} s, ${frames} frames`);
for (const s of stats.slice(-3)) console.log(`  ${s}`);
console.log('by kind:');
for (const [k, us] of [...kinds].sort((a, b) => b[1] - a[1])) console.log(`  ${pct(us)}  ${k}`);
console.log('inside (every sample with the part on its stack):');
for (const [label] of PARTS) console.log(`  ${pct(insideUs.get(label) || 0)}  ${label}`);
console.log(`top ${top} by own time:`);
for (const [name, us] of [...selfUs].sort((a, b) => b[1] - a[1]).slice(0, top))
  console.log(`  ${pct(us)}  ${name.length > 150 ? name.slice(0, 147) + '...' : name}`);
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(profile));
