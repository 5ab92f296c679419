// Makes the page's release in the build folder from the built program and the page's own
// files: one version for them all, named after their contents, written into the page and
// its service worker, which fetch and keep exactly these files (each checked against its
// hash, so a page never runs with another release's program or data); and a gzipped copy
// beside each file a server may send compressed.
//
//   node scripts/web-release.mjs PAGE_SOURCE_FOLDER BUILD_FOLDER
//
// Files are written only when their contents change, so an unchanged build stays unchanged.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

// What the page loads, and what the service worker keeps for playing offline.
const PROGRAM = ['tovarin.wasm', 'tovarin.js', 'tovarin.data'];
const PAGE_FILES = ['icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'manifest.webmanifest'];
const TEMPLATES = ['index.html', 'sw.js'];
// Worth sending compressed: text and the program. PNGs are compressed already.
const COMPRESSED = /\.(wasm|js|data|html|svg|webmanifest)$/;
const MARK = '/*@RELEASE@*/null';

function writeIfChanged(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(bytes)) return;
  writeFileSync(file, bytes);
}

function integrity(bytes) {
  return 'sha384-' + createHash('sha384').update(bytes).digest('base64');
}

export function makeRelease(pageDir, outDir) {
  const files = {};
  for (const name of PAGE_FILES) writeIfChanged(join(outDir, name), readFileSync(join(pageDir, name)));
  for (const name of [...PROGRAM, ...PAGE_FILES]) {
    const bytes = readFileSync(join(outDir, name));
    files[name] = { size: bytes.length, integrity: integrity(bytes) };
  }
  const version = createHash('sha256')
    .update(JSON.stringify(files))
    .update(TEMPLATES.map((t) => readFileSync(join(pageDir, t), 'utf8')).join('\0'))
    .digest('hex').slice(0, 16);
  const release = { version, program: PROGRAM, files };
  for (const name of TEMPLATES) {
    const text = readFileSync(join(pageDir, name), 'utf8');
    if (!text.includes(MARK)) throw new Error(`${name}: no ${MARK} to put the release in`);
    writeIfChanged(join(outDir, name), Buffer.from(text.replace(MARK, JSON.stringify(release))));
  }
  writeIfChanged(join(outDir, 'release.json'), Buffer.from(JSON.stringify(release, null, 1) + '\n'));
  for (const name of [...PROGRAM, ...PAGE_FILES, ...TEMPLATES]) {
    if (!COMPRESSED.test(name)) continue;
    writeIfChanged(join(outDir, name + '.gz'), gzipSync(readFileSync(join(outDir, name)), { level: 9 }));
  }
  return release;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [pageDir, outDir] = process.argv.slice(2);
  if (!pageDir || !outDir) {
    console.error('usage: node scripts/web-release.mjs PAGE_SOURCE_FOLDER BUILD_FOLDER');
    process.exit(2);
  }
  try {
    const release = makeRelease(pageDir, outDir);
    console.log(`web-release: version ${release.version}`);
  } catch (e) {
    console.error(`web-release: ${e.message}`);
    process.exit(1);
  }
}
