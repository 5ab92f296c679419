// A static file server for the browser build, on 127.0.0.1 only, with the types browsers
// insist on (application/wasm streams and compiles as it loads). A file with a gzipped copy
// beside it (NAME.gz, as the build makes them, no older than the file) goes out as that copy
// to a browser that takes gzip.
//
//   node scripts/serve-web.mjs build-web/bin [port]     serves until stopped (port 8080 by default)
//   import { serve } from './serve-web.mjs'             the tests start one on a free port
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// The gzipped copy of `file` when it is there and up to date, else null.
async function gzippedCopy(file) {
  try {
    const [plain, packed] = await Promise.all([stat(file), stat(file + '.gz')]);
    return packed.mtimeMs >= plain.mtimeMs ? readFile(file + '.gz') : null;
  } catch {
    return null;
  }
}

/// Starts serving `root`; resolves to the server once it listens (port 0: any free one).
export function serve(root, port = 0) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end('bad address');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    // Nothing outside the folder, whatever the address says.
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end('outside the served folder');
      return;
    }
    try {
      const takesGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      const packed = takesGzip ? await gzippedCopy(file) : null;
      const body = packed || await readFile(file);
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      if (packed) headers['Content-Encoding'] = 'gzip';
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port = '8080'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node scripts/serve-web.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(root, Number(port)).catch((e) => {
    console.error(`serve-web: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  console.log(`serve-web: the game is at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
