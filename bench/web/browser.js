// Browser figures for the page, in Debian's Chromium as the browser test drives it (phone
// emulation, software WebGL): load to the title's first frame, cold and from the service
// worker's cache; bytes transferred on a first and a second visit; the time the page spends on
// one frame (the game's frame and its drawing) while a finger holds on an enemy of the tower's
// largest stage, Tower/Tower06, reached from a save the node driver made; memory after it.
//   node bench/web/browser.js [SITE]     (puppeteer-core from tests/web: npm ci there first)
// Each figure is the median of RUNS runs (default 5), a fresh browser profile for each cold one.
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const { spawn, execFileSync } = require('child_process');
const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));

const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const runs = Number(process.env.RUNS || 5);
const chromium = process.env.TT_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const median = xs => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// A save standing on Tower/Tower06 (Space reloads the stage, and a reload saves), made by the
// browser build's own driver under node.
function largestStageSave() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tt-bench-save-'));
  fs.writeFileSync(path.join(dir, 'save.tt'), 'set store:stage_code Tower/Tower06\nset store:stage_id 6\nscene Main\n' +
    'frames 5\nkey Space down\nframes 2\nkey Space up\nseconds 3\nexpect store:stage_code == Tower/Tower06\n');
  execFileSync(process.execPath, [path.join(root, 'build-web/node/taptower.js'), '--script', path.join(dir, 'save.tt'),
    '--store', path.join(dir, 'settings.db'), '--cache', 'none', '--seed', '1'], { stdio: 'ignore' });
  const bytes = fs.readFileSync(path.join(dir, 'settings.db'));
  fs.rmSync(dir, { recursive: true, force: true });
  return [...bytes];
}

// Puts the save where the page's store reads it: emscripten's IDBFS database of the store's
// folder (SDL's preference path in the page's file system).
async function plantSave(page, bytes) {
  await page.evaluate(data => new Promise((resolve, reject) => {
    const dir = '/libsdl/taptower/TapTower';
    const open = indexedDB.open(dir, 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const now = new Date();
      store.put({ timestamp: now, mode: 16877 }, dir);
      store.put({ timestamp: now, mode: 33188, contents: new Uint8Array(data) }, dir + '/settings.db');
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
    };
  }), bytes);
}

async function main() {
  // The server counts what it sends, the service worker's own fetches included.
  const server = spawn(process.execPath, [path.join(root, 'web/serve.js'), site, '0', '--log'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let served = 0;
  const origin = await new Promise(r => server.stdout.on('data', d => {
    for (const line of String(d).split('\n')) {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(line);
      if (m) r(m[0]);
      const sent = / (\d{3}) (\d+)$/.exec(line);
      if (sent) served += Number(sent[2]);
    }
  }));
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--enable-precise-memory-info'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const cold = [], warm = [], first = [], second = [], frame = [], memory = [];
  const save = largestStageSave();
  for (let i = 0; i < runs; i++) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tt-bench-'));
    const browser = await puppeteer.launch({ executablePath: chromium, args, userDataDir: profile });
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, userAgent: 'Mobile' });
    const visit = async () => {
      await page.waitForFunction(() => window.tapTower && window.tapTower.firstFrameMs !== null, { timeout: 60000 });
      const ms = await page.evaluate(() => tapTower.firstFrameMs);
      await new Promise(r => setTimeout(r, 500));  // late requests (the service worker's own fetches)
      return ms;
    };
    served = 0;
    await page.goto(origin);
    cold.push(await visit());
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise(r => setTimeout(r, 1000));
    first.push(served);
    served = 0;
    await page.reload();
    warm.push(await visit());
    second.push(served);

    // A fight on the largest stage, in a browser context of its own holding the planted save
    // (a page of the site that is not the game writes it before the game first runs there).
    const context = await browser.createBrowserContext();
    const fight = await context.newPage();
    await fight.emulate({ viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, userAgent: 'Mobile' });
    // Every animation-frame callback timed: the page's work for one frame.
    await fight.evaluateOnNewDocument(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.frameWork = [];
      window.requestAnimationFrame = cb => raf(t => {
        const start = performance.now();
        cb(t);
        window.frameWork.push(performance.now() - start);
      });
    });
    await fight.goto(origin + 'manifest.webmanifest');
    await plantSave(fight, save);
    await fight.goto(origin);
    await fight.waitForFunction(() => window.tapTower && window.tapTower.ready, { timeout: 60000 });
    const at = await fight.evaluate(() => tapTower.where('TitleStart'));
    await fight.touchscreen.tap(at.x, at.y);
    await fight.waitForFunction(() => tapTower.where('Stage/StageA/Enemy001') !== null, { timeout: 30000 });
    const code = await fight.evaluate(() => tapTower.print('MainMgr.stage_code'));
    if (code !== 'MainMgr.stage_code = Tower/Tower06') throw new Error(`the planted save was not read: ${code}`);
    const enemy = await fight.evaluate(() => tapTower.where('Stage/StageA/Enemy001'));
    await fight.touchscreen.touchStart(enemy.x, enemy.y);
    await fight.evaluate(() => { window.frameWork = []; });
    await new Promise(r => setTimeout(r, 2000));
    const work = await fight.evaluate(() => window.frameWork.slice());
    frame.push(median(work));
    await fight.touchscreen.touchEnd();
    const fightCdp = await fight.createCDPSession();
    const heap = await fightCdp.send('Runtime.getHeapUsage');
    const wasm = await fight.evaluate(() => Module.HEAP8.length);
    memory.push((heap.usedSize + wasm) / 1e6);
    await context.close();
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  server.kill();
  const f = (xs, d = 0) => median(xs).toFixed(d);
  console.log(`page load to the title's first frame: cold ${f(cold)} ms, from the service worker's cache ${f(warm)} ms`);
  console.log(`bytes sent by the server (bodies): first visit ${(median(first) / 1e6).toFixed(2)} MB, second visit ${(median(second) / 1e3).toFixed(1)} kB`);
  console.log(`a drawn frame of a fight on Tower/Tower06: ${f(frame, 2)} ms of the page's time (software WebGL)`);
  console.log(`memory after the fight: ${f(memory, 1)} MB (JavaScript heap in use + the game's wasm memory)`);
  console.log(`median of ${runs} runs`);
}
main().catch(e => { console.error(e); process.exit(1); });
