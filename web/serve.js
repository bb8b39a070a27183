// A small static server for the built site, on 127.0.0.1 only:
//   node web/serve.js SITE [PORT] [--log]   (PORT 0 or none: any free port; the address is printed)
// Each file goes out as its precompressed copy (.br, else .gz) when the browser accepts it,
// with Content-Encoding saying so; a browser that has the file already is told so (304).
// Only files inside SITE are served. --log prints a line per answer with the bytes sent.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const log = process.argv.includes('--log');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

function send(req, res) {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(404).end();
    return;
  }
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile() || /\.(gz|br)$/.test(file)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    let body = file, encoding = null;
    for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${enc}\\b`).test(accepts) && fs.existsSync(file + ext)) {
        body = file + ext;
        encoding = enc;
        break;
      }
    }
    const sent = fs.statSync(body);
    const etag = `"${sent.size.toString(16)}-${Math.floor(sent.mtimeMs).toString(16)}-${encoding || 'id'}"`;
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': sent.size,
      ETag: etag,
      Vary: 'Accept-Encoding',
      // The page and its service worker are asked for each time; the service worker keeps the rest.
      'Cache-Control': /(index\.html|sw\.js)$/.test(file) ? 'no-cache' : 'public, max-age=0, must-revalidate',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (String(req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(etag)) {
      delete headers['Content-Length'];
      res.writeHead(304, headers).end();
      if (log) console.log(`${rel} 304 0`);
      return;
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(body).pipe(res);
    if (log) console.log(`${rel} 200 ${req.method === 'HEAD' ? 0 : sent.size}`);
  });
}

const server = http.createServer(send);
server.listen(port, '127.0.0.1', () => {
  console.log(`Tap Tower is served at http://127.0.0.1:${server.address().port}/`);
});
for (const sig of ['SIGINT', 'SIGTERM']) process.on(sig, () => server.close(() => process.exit(0)));
