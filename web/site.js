// Puts the site together once the program is linked:
//   node web/site.js SITE PAGE_DIR PICTURE_PNG.js ICON.json VERSION
// SITE already holds taptower.js, .wasm and .data. This adds the page, the icons drawn from the
// game's own icon picture, the manifest and the service worker (its list of files and its
// version taken from what was built), and beside every file a gzip and a brotli copy that the
// server sends as they are.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');
const { execFileSync } = require('child_process');

const [site, pageDir, picturePng, iconJson, version] = process.argv.slice(2);
if (!version) {
  console.error('usage: node site.js SITE PAGE_DIR PICTURE_PNG.js ICON.json VERSION');
  process.exit(2);
}

// The PNG writer of the browser build stores its pixels uncompressed; pack them here.
function repackPng(file) {
  const png = fs.readFileSync(file);
  const chunks = [];
  let at = 8, idat = [];
  while (at < png.length) {
    const len = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + len);
    if (type === 'IDAT') idat.push(body);
    else chunks.push([type, body]);
    at += 12 + len;
  }
  const pixels = zlib.inflateSync(Buffer.concat(idat));
  const out = [png.subarray(0, 8)];
  const put = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32 ? zlib.crc32(Buffer.concat([head.subarray(4), body])) : crc32(Buffer.concat([head.subarray(4), body])), 0);
    out.push(head, body, crc);
  };
  for (const [type, body] of chunks) {
    if (type === 'IEND') put('IDAT', zlib.deflateSync(pixels, { level: 9 }));
    put(type, body);
  }
  fs.writeFileSync(file, Buffer.concat(out));
}
function crc32(buf) {
  let c, crc = 0xffffffff;
  for (const b of buf) {
    c = (crc ^ b) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

// Icons: the sizes the manifest offers (192 and 512 for installing, 180 for iOS home screens,
// 32 for the tab).
const iconSizes = [32, 180, 192, 512];
for (const size of iconSizes) {
  const file = path.join(site, `icon-${size}.png`);
  execFileSync(process.execPath, [picturePng, iconJson, String(size), file], { stdio: 'inherit' });
  repackPng(file);
}

const built = ['taptower.js', 'taptower.wasm', 'taptower.data'];
for (const f of built)
  if (!fs.existsSync(path.join(site, f))) throw new Error(`${f} is missing from ${site}`);

// The version names the cache: it changes whenever any file the game is made of changes.
const hash = crypto.createHash('sha256');
for (const f of built) hash.update(fs.readFileSync(path.join(site, f)));
for (const f of fs.readdirSync(pageDir).sort()) hash.update(fs.readFileSync(path.join(pageDir, f)));
const cacheVersion = `${version}-${hash.digest('hex').slice(0, 12)}`;

const icons = iconSizes.filter(s => s >= 192).map(s => ({ src: `icon-${s}.png`, sizes: `${s}x${s}`, type: 'image/png', purpose: 'any' }));
const offline = ['./', 'index.html', 'manifest.webmanifest', ...built, 'icon-32.png', 'icon-192.png'];
const fill = {
  'index.html': t => t,
  'manifest.webmanifest': t => t.replace('@ICONS@', JSON.stringify(icons, null, 2).replace(/\n/g, '\n  ')),
  'sw.js': t => t.replace('@VERSION@', cacheVersion).replace('@FILES@', JSON.stringify(offline)),
};
for (const [name, make] of Object.entries(fill))
  fs.writeFileSync(path.join(site, name), make(fs.readFileSync(path.join(pageDir, name), 'utf8')));

// A compressed copy of each file; the server picks the one the browser accepts.
let plain = 0, br = 0;
for (const f of fs.readdirSync(site)) {
  if (/\.(gz|br)$/.test(f)) continue;
  const file = path.join(site, f);
  if (!fs.statSync(file).isFile()) continue;
  const data = fs.readFileSync(file);
  fs.writeFileSync(file + '.gz', zlib.gzipSync(data, { level: 9 }));
  const b = zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
  fs.writeFileSync(file + '.br', b);
  plain += data.length;
  br += b.length;
}
console.log(`site ${cacheVersion}: ${(plain / 1e6).toFixed(2)} MB, ${(br / 1e6).toFixed(2)} MB as brotli`);
