// Writes every character that the game can show (its content's texts and the strings of its
// code) to OUT, for the font subset of the page: node web/chars.js OUT DIR...
'use strict';
const fs = require('fs');
const path = require('path');

const [out, ...dirs] = process.argv.slice(2);
const chars = new Set();
// Printable ASCII always (numbers, names typed nowhere else), and the two characters the
// font lookup probes to call a font Japanese.
for (let c = 0x20; c < 0x7f; c++) chars.add(String.fromCharCode(c));
for (const c of '\u3042\u6f22\u2026\u30fb\uff1f\uff01\u3001\u3002') chars.add(c);
function walk(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(p);
    else if (/\.(json|cpp|h|txt)$/.test(entry.name)) {
      let text = fs.readFileSync(p, 'utf8');
      // JSON files may write characters as \uXXXX escapes.
      text = text.replace(/\\u([0-9a-fA-F]{4})/g, (_, h) => String.fromCharCode(parseInt(h, 16)));
      for (const c of text) if (c.codePointAt(0) >= 0x80) chars.add(c);
    }
  }
}
for (const d of dirs) walk(d);
fs.writeFileSync(out, [...chars].sort().join(''), 'utf8');
console.log(`${chars.size} characters`);
