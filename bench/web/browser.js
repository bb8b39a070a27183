// Browser figures for the page, in Debian's Chromium as the browser test drives it (phone
// emulation, software WebGL): load to the title's first frame, cold and from the service
// worker's cache; bytes transferred on a first and a second visit; the time between drawn
// frames while a finger holds on an enemy; memory after that fight.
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
  for (let i = 0; i < runs; i++) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tt-bench-'));
    const browser = await puppeteer.launch({ executablePath: chromium, args, userDataDir: profile });
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, userAgent: 'Mobile' });
    const cdp = await page.createCDPSession();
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

    // A fight: hold on the dummy and time the frames the page draws meanwhile.
    const at = await page.evaluate(() => tapTower.where('TitleStart'));
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(() => tapTower.where('Stage/StageA/Enemy001') !== null, { timeout: 30000 });
    const enemy = await page.evaluate(() => tapTower.where('Stage/StageA/Enemy001'));
    await page.touchscreen.touchStart(enemy.x, enemy.y);
    frame.push(await page.evaluate(() => new Promise(done => {
      const times = [];
      const step = t => {
        times.push(t);
        if (times.length < 61) requestAnimationFrame(step);
        else done((times[60] - times[0]) / 60);
      };
      requestAnimationFrame(step);
    })));
    await page.touchscreen.touchEnd();
    const heap = await cdp.send('Runtime.getHeapUsage');
    const wasm = await page.evaluate(() => Module.HEAP8.length);
    memory.push((heap.usedSize + wasm) / 1e6);
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  server.kill();
  const f = (xs, d = 0) => median(xs).toFixed(d);
  console.log(`page load to the title's first frame: cold ${f(cold)} ms, from the service worker's cache ${f(warm)} ms`);
  console.log(`bytes sent by the server (bodies): first visit ${(median(first) / 1e6).toFixed(2)} MB, second visit ${(median(second) / 1e3).toFixed(1)} kB`);
  console.log(`a drawn frame while fighting on the home stage: ${f(frame, 1)} ms (software WebGL)`);
  console.log(`memory after the fight: ${f(memory, 1)} MB (JavaScript heap in use + the game's wasm memory)`);
  console.log(`median of ${runs} runs`);
}
main().catch(e => { console.error(e); process.exit(1); });
