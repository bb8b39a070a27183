// The page in Debian's Chromium, as a phone: 360 x 640 CSS pixels at a device pixel ratio of
// 3, touch only. A finger starts the game, holds on the training dummy until it falls, and the
// stair shows; the save survives a reload; with the network gone the game still starts.
//   TT_WEB_SITE     the built site (default ../../build-web/site)
//   TT_WEB_SHOTS    where the screenshots go (default ../../build-web/screenshots)
//   TT_CHROMIUM     the browser (default: chromium on PATH)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.TT_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.TT_WEB_SHOTS || path.join(root, 'build-web/screenshots');
const chromium = process.env.TT_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const phone = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The stair's own colours (content/Sprites/StairUp.json).
const stairColours = ['#c4c8d8', '#4a4e68', '#8a8fa8', '#ffe066'];

let server, origin, browser, profile;

before(async () => {
  server = spawn(process.execPath, [path.join(root, 'web/serve.js'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  origin = await new Promise((resolve, reject) => {
    server.stdout.on('data', d => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) resolve(m[0]);
    });
    server.on('exit', code => reject(new Error(`the server stopped (${code})`)));
  });
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tt-chromium-'));
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-default-apps',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root without it
  browser = await puppeteer.launch({ executablePath: chromium, args, userDataDir: profile });
  fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// Each test starts from a browser that has never seen the game (no save, no cached files).
async function openPhone(query = '') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
  page.on('pageerror', e => console.log(`page error: ${e.message}`));
  await page.goto(origin + query);
  await ready(page);
  return page;
}

async function ready(page) {
  await page.waitForFunction(() => window.tapTower && window.tapTower.ready, { timeout: 60000 });
}

// The value that `print REF` prints, without the "REF = ".
async function value(page, ref) {
  const line = await page.evaluate(r => window.tapTower.print(r), ref);
  assert.ok(line !== null, `${ref} reads nothing`);
  return line.slice(ref.length + 3);
}

async function waitFor(page, what, check, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) assert.fail(`gave up waiting for ${what}`);
    await new Promise(r => setTimeout(r, 100));
  }
}

async function where(page, p) {
  return page.evaluate(q => window.tapTower.where(q), p);
}

async function tap(page, p) {
  const at = await where(page, p);
  assert.ok(at, `${p} has no hit area on screen`);
  await page.touchscreen.tap(at.x, at.y);
}

async function startGame(page) {
  await tap(page, 'TitleStart');
  await waitFor(page, 'the main scene', async () => (await value(page, 'scene')) === 'Main');
  await waitFor(page, 'the dummy', async () => (await where(page, 'Stage/StageA/Enemy001')) !== null);
}

// How many pixels of a box of the page (CSS pixels, centre c) show one of the colours.
async function pixelsOf(page, c, half, colours) {
  const png = await page.screenshot({ encoding: 'base64', clip: { x: c.x - half, y: c.y - half, width: 2 * half, height: 2 * half } });
  return page.evaluate(async (data, wanted) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const cv = new OffscreenCanvas(img.width, img.height);
    const g = cv.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const set = new Set(wanted.map(h => h.toLowerCase()));
    let n = 0;
    for (let i = 0; i < px.length; i += 4) {
      const hex = '#' + [px[i], px[i + 1], px[i + 2]].map(v => v.toString(16).padStart(2, '0')).join('');
      if (set.has(hex)) n++;
    }
    return n;
  }, png, colours);
}

// Holds a finger on the dummy until it falls; returns a screenshot taken mid-fight.
async function fightDummy(page, shot) {
  const at = await where(page, 'Stage/StageA/Enemy001');
  await page.touchscreen.touchStart(at.x, at.y);
  await waitFor(page, 'the first blow', async () => Number(await value(page, 'Stage/StageA/Enemy001:Enemy.hp')) < 3 ||
    (await value(page, 'MainMgr.is_clear[0]')) === '1');
  if (shot) await page.screenshot({ path: shot });
  await waitFor(page, 'the dummy to fall', async () => (await value(page, 'MainMgr.is_clear[0]')) === '1');
  await page.touchscreen.touchEnd();
}

test('a finger plays the first fight, the save survives a reload, and the game starts offline', async () => {
  const page = await openPhone();
  assert.equal(await value(page, 'scene'), 'Title');
  // The canvas is drawn at the device's pixels, so the pixel art stays sharp.
  assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [1080, 1920]);
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  // (Whether sound waits for the first tap is the browser's rule; headless Chromium lets a
  // page start it at once, so only its being on after the tap is checked.)
  await page.screenshot({ path: path.join(shots, 'title-en.png') });

  await startGame(page);
  assert.equal(await audio(), 'running', 'the title tap starts the sound');
  assert.equal(await value(page, 'pos:Stage/StageA/StairUp.y'), '999', 'the stair waits out of sight');
  const before = await page.screenshot({ encoding: 'base64' });
  const level = await value(page, 'Player.level');
  await fightDummy(page, path.join(shots, 'fight-en.png'));

  // The stair shows: the game says so, and its colours are on the canvas where it stands.
  await waitFor(page, 'the stair', async () => (await value(page, 'pos:Stage/StageA/StairUp.y')) !== '999');
  await waitFor(page, 'play to go on after the flash', async () => (await value(page, 'MainMgr.isActive')) === '1');
  const stair = await where(page, 'Stage/StageA/StairUp');
  assert.ok(stair, 'the stair can be tapped');
  assert.equal(await page.evaluate(() => tapTower.dialog()), null, 'a browser that keeps the save says nothing of it');
  const shown = await pixelsOf(page, stair, 12, stairColours);
  const blank = await page.evaluate(async (data, c, half, wanted) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const cv = new OffscreenCanvas(img.width, img.height);
    const g = cv.getContext('2d');
    g.drawImage(img, 0, 0);
    const k = img.width / innerWidth;
    const px = g.getImageData((c.x - half) * k, (c.y - half) * k, 2 * half * k, 2 * half * k).data;
    const set = new Set(wanted);
    let n = 0;
    for (let i = 0; i < px.length; i += 4)
      if (set.has('#' + [px[i], px[i + 1], px[i + 2]].map(v => v.toString(16).padStart(2, '0')).join(''))) n++;
    return n;
  }, before, stair, 12, stairColours);
  console.log(`stair colours where the stair stands: ${shown} now, ${blank} before the fight`);
  assert.ok(shown > 4 * blank + 50, `stair colours where the stair stands: ${shown} now, ${blank} before the fight`);

  // The next day: the level and the cleared mark are still there.
  const levelAfter = await value(page, 'Player.level');
  assert.ok(Number(levelAfter) >= Number(level));
  await new Promise(r => setTimeout(r, 1500));  // the save's copy to the browser's database
  await page.reload();
  await ready(page);
  await startGame(page);
  assert.equal(await value(page, 'Player.level'), levelAfter);
  assert.equal(await value(page, 'MainMgr.is_clear[0]'), '1');
  await waitFor(page, 'the cleared stage to show its stair', async () => (await value(page, 'pos:Stage/StageA/StairUp.y')) !== '999');

  // A tab in the background is silent.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor(page, 'the sound to stop', async () => (await audio()) === 'suspended', 5000);

  // Offline: the service worker has every file.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await ready(page);
  assert.equal(await value(page, 'scene'), 'Title');
  await startGame(page);
  assert.equal(await value(page, 'MainMgr.is_clear[0]'), '1');
  await page.setOfflineMode(false);
  await page.browserContext().close();
});

test('Japanese from ?lang=ja', async () => {
  const page = await openPhone('?lang=ja');
  await page.screenshot({ path: path.join(shots, 'title-ja.png') });
  await startGame(page);
  await fightDummy(page, path.join(shots, 'fight-ja.png'));
  const name = await value(page, 'label:MainMgr.HeadRightEnemyName');
  assert.match(name, /[\u3040-\u30ff\u4e00-\u9fff]/, `the enemy's name in Japanese: ${name}`);
  await page.browserContext().close();
});

test('a browser that keeps no files (private browsing, a full quota) still plays, and the game knows', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => { throw new Error('storage refused'); } });
  });
  const warnings = [];
  page.on('console', m => warnings.push(m.text()));
  await page.goto(origin);
  await ready(page);
  await startGame(page);
  await fightDummy(page, null);
  assert.equal(await value(page, 'MainMgr.is_clear[0]'), '1');
  assert.ok(warnings.some(w => w.startsWith('save: the browser')), `the store was told: ${warnings.join(' | ')}`);
  // The player is told once, in the display language.
  await waitFor(page, 'the notice', async () => /Progress is not being saved/.test(await page.evaluate(() => tapTower.dialog()) || ''));
  await page.screenshot({ path: path.join(shots, 'not-saving-en.png') });
  await context.close();
});
