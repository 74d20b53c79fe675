// A static file server for the site, gzip when the browser takes it, with an ETag of each file's
// contents, so that a request the browser's cache revalidates ("no-cache") is answered 304 with no
// body when the file is unchanged. As a program:
//   node serve.mjs DIR [--port 8080] [--host 0.0.0.0]
// As a module: startServer({ root, port, host }) for the tests and the benchmark.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { networkInterfaces } from 'node:os';
import { createHash } from 'node:crypto';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

/// Serves `root`; resolves to { server, url, close() } once listening. `offline()` makes every
/// request fail from then on (the network gone), `online()` undoes it. `sent` lists every answer
/// in order: { path, status, bytes } with the bytes of its body as sent (gzipped where it was).
export function startServer({ root, port = 0, host = '127.0.0.1' }) {
  const base = resolve(root);
  let reachable = true;
  const sent = [];
  const server = createServer(async (request, response) => {
    if (!reachable) {
      request.socket.destroy();
      return;
    }
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      let file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw new Error('outside');
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      let body = await readFile(file);
      const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
      const tag = `"${createHash('sha256').update(body).digest('hex').slice(0, 32)}${gzip ? '-gz' : ''}"`;
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        Vary: 'Accept-Encoding',
      };
      const known = (request.headers['if-none-match'] || '').split(',').map((each) => each.trim());
      if (known.includes(tag) || known.includes('*')) {
        response.writeHead(304, headers);
        response.end();
        sent.push({ path, status: 304, bytes: 0 });
        return;
      }
      if (gzip) {
        body = gzipSync(body, { level: 9 });
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
      sent.push({ path, status: 200, bytes: request.method === 'HEAD' ? 0 : body.length });
    } catch (error) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      sent.push({ path: request.url, status: 404, bytes: 10 });
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const address = server.address();
      done({
        server,
        url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${address.port}/`,
        sent,
        offline: () => { reachable = false; },
        online: () => { reachable = true; },
        close: () => new Promise((closed) => { server.closeAllConnections?.(); server.close(() => closed()); }),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const argument = (name, fallback) => {
    const at = process.argv.indexOf(`--${name}`);
    return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
  };
  const root = process.argv[2];
  if (!root || root.startsWith('--')) {
    console.error('usage: node serve.mjs DIR [--port 8080] [--host 0.0.0.0]');
    process.exit(2);
  }
  const host = argument('host', '0.0.0.0');
  const { url } = await startServer({ root, port: Number(argument('port', '8080')), host });
  console.log(`Serving ${resolve(root)} at ${url}`);
  if (host === '0.0.0.0') {
    for (const addresses of Object.values(networkInterfaces())) {
      for (const address of addresses || []) {
        if (address.family === 'IPv4' && !address.internal) console.log(`  from a phone on this network: http://${address.address}:${new URL(url).port}/`);
      }
    }
  }
  console.log('Ctrl+C stops the server.');
}
