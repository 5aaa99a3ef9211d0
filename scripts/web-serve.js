// Serves the browser build's folder: gzip where the browser takes it, the wasm MIME type the
// browser's streaming compiler wants, no caching of stale builds. Prints the addresses of this
// machine and of its local network. Usage: node web-serve.js FOLDER [PORT] (0: any free port).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const folder = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
};
const packed = new Map();  // path -> {mtime, gzip}

function gzipped(file, stat) {
  const known = packed.get(file);
  if (known && known.mtime === stat.mtimeMs) return known.gzip;
  const gzip = zlib.gzipSync(fs.readFileSync(file), {level: 9});
  packed.set(file, {mtime: stat.mtimeMs, gzip});
  return gzip;
}

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  } catch (e) {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  // Only files inside the folder: a path that climbs out of it is not found.
  const file = path.join(folder, path.normalize(name));
  if (!file.startsWith(folder + path.sep)) {
    response.writeHead(404).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    // no-cache with a tag: the browser asks again each time (a new build shows at once) and
    // gets "not modified" for what it has, so the sound worker's second load of the module
    // costs no download.
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': tag,
    };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    let body = fs.readFileSync(file);
    headers['X-Decoded-Length'] = body.length;  // the page's progress bar counts decoded bytes
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipped(file, stat);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
});

server.listen(port, '0.0.0.0', () => {
  const bound = server.address().port;
  console.log(`web: serving ${folder}`);
  console.log(`web: on this machine   http://localhost:${bound}/`);
  for (const [name, addresses] of Object.entries(os.networkInterfaces())) {
    for (const a of addresses || []) {
      if (a.family === 'IPv4' && !a.internal) console.log(`web: on the network    http://${a.address}:${bound}/   (${name})`);
    }
  }
  console.log('web: Ctrl-C stops');
});
