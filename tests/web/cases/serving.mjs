// How the page is built and served for a developer: `make web` with nothing changed links
// nothing, and `make web-play PORT=N` serves on that port, gzipped to a browser that takes
// it. Run from a checkout whose page is in build-web/bin.
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { check } from '../lib/picture_checks.mjs';

function freePort() {
  return new Promise((done) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

export const tests = [
  {
    name: 'make web with nothing changed links nothing',
    run: async ({ repo }) => {
      const wasm = join(repo, 'build-web/bin/tovarin.wasm');
      // Once to be sure the build is up to date, whatever happened before; then again.
      const first = spawnSync('make', ['-C', repo, 'web', 'JOBS=4'], { encoding: 'utf8' });
      check(first.status === 0, `make web failed: ${first.stderr.slice(-800)}`);
      const before = statSync(wasm).mtimeMs;
      const make = spawnSync('make', ['-C', repo, 'web', 'JOBS=2'], { encoding: 'utf8' });
      check(make.status === 0, `make web failed: ${make.stderr.slice(-800)}`);
      check(!/Linking/.test(make.stdout), `make web linked again:\n${make.stdout.split('\n').filter((l) => /Link|Built/.test(l)).join('\n')}`);
      check(statSync(wasm).mtimeMs === before, 'tovarin.wasm was written again');
    },
  },
  {
    name: 'make web-play PORT=N serves the page there, gzipped to a browser that takes it',
    run: async ({ repo }) => {
      const port = await freePort();
      const play = spawn('make', ['-C', repo, '-s', 'web-play', `PORT=${port}`, 'JOBS=2'], { detached: true });
      try {
        let said = '';
        await new Promise((done, fail) => {
          const timer = setTimeout(() => fail(new Error(`make web-play said only: ${said}`)), 120000);
          play.stdout.on('data', (d) => {
            said += d;
            if (said.includes(`http://127.0.0.1:${port}/`)) { clearTimeout(timer); done(); }
          });
          play.on('exit', (code) => { clearTimeout(timer); fail(new Error(`make web-play ended (${code}): ${said}`)); });
        });
        const file = readFileSync(join(repo, 'build-web/bin/tovarin.wasm'));
        for (const [encoding, packed] of [['gzip, deflate, br', true], ['identity', false]]) {
          const r = await fetch(`http://127.0.0.1:${port}/tovarin.wasm`, { headers: { 'Accept-Encoding': encoding } });
          const sent = Buffer.from(await r.arrayBuffer());
          check(r.headers.get('content-type') === 'application/wasm', `${encoding}: type ${r.headers.get('content-type')}`);
          // fetch unpacks what it is sent; the length says what went over the wire.
          const length = Number(r.headers.get('content-length'));
          check(sent.equals(file), `${encoding}: the wasm arrived changed`);
          check(packed ? length < file.length * 0.6 : length === file.length, `${encoding}: ${length} bytes sent for ${file.length}`);
        }
      } finally {
        process.kill(-play.pid, 'SIGTERM');
      }
    },
  },
];
