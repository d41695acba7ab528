// What the phone page's browser tests share: the page served by
// scripts/serve-web.sh, Debian's chromium through Playwright's core, a phone
// context, touch taps and drags, the game's state under window.__game, and
// screenshots kept as artifacts and compared loosely with goldens.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const { chromium } = require('playwright-core');
const png = require('./png');

const ROOT = path.resolve(__dirname, '..', '..');
const ARTIFACTS = process.env.FW_E2E_ARTIFACTS || path.join(ROOT, 'build', 'e2e-artifacts');
const GOLDEN = path.join(__dirname, 'golden');
// "1" rewrites every golden, a comma-separated list of screen names only those
const UPDATE_GOLDENS = (process.env.FW_E2E_UPDATE_GOLDENS || '').split(',').filter((n) => n);
const updating = (name) => UPDATE_GOLDENS.includes('1') || UPDATE_GOLDENS.includes(name);

// The phone: 390 x 844 CSS pixels at three device pixels each.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };

const CHROMIUM_ARGS = [
  '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--enable-unsafe-swiftshader',
  // frames keep coming while the page is not in front
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
];

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function get(url) {
  return new Promise((resolve) => {
    const req = http.get(url, (res) => {
      res.resume();
      resolve(res.statusCode);
    });
    req.on('error', () => resolve(0));
    req.setTimeout(2000, () => { req.destroy(); resolve(0); });
  });
}

/** Starts scripts/serve-web.sh; resolves to { url, port, stop }. root serves another folder than
 *  build/web; port reuses a port (a server started again where a page was served before). */
async function startServer({ root = null, port = null } = {}) {
  port = port || await freePort();
  const env = { ...process.env };
  if (root) env.FW_WEB_ROOT = root;
  const child = spawn('bash', [path.join(ROOT, 'scripts', 'serve-web.sh'), String(port)],
                      { cwd: ROOT, env, stdio: ['ignore', 'ignore', 'inherit'], detached: true });
  const url = `http://127.0.0.1:${port}/`;
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const stop = async () => {
    try { process.kill(-child.pid, 'SIGTERM'); } catch (e) { return; /* already gone */ }
    await exited;
  };
  for (let i = 0; i < 100; i++) {
    if (child.exitCode !== null) throw new Error(`serve-web.sh stopped with status ${child.exitCode}`);
    if ((await get(url + 'index.html')) === 200) return { url, port, stop };
    await new Promise((r) => setTimeout(r, 100));
  }
  await stop();
  throw new Error('serve-web.sh did not answer within 10 s');
}

/** extraArgs: more chromium switches (the benchmarks lift the display's frame rate limit). */
async function launchBrowser(extraArgs = []) {
  const args = [...CHROMIUM_ARGS, ...extraArgs];
  // chromium's sandbox cannot start as root (CI containers)
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.FW_CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

/** A touch phone: its own storage, so each context is a new player. */
function phoneContext(browser) {
  return browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
  });
}

/** Collects the page's errors and console lines (a test prints them when it fails). */
function watch(page) {
  const seen = { errors: [], console: [] };
  page.on('pageerror', (e) => seen.errors.push(String(e)));
  page.on('console', (m) => seen.console.push(`${m.type()}: ${m.text()}`));
  return seen;
}

async function state(page) {
  return page.evaluate(() => {
    const g = window.__game || {};
    return {
      firstFrameAt: g.firstFrameAt ?? null, failed: g.failed ?? null, frame: g.frame ?? 0,
      level: g.level, money: g.money, startLevel: g.startLevel, screen: g.screen, transition: g.transition, control: g.control, held: !!g.held,
      archer: g.archer ?? null, vibrations: g.vibrationCount || 0, audio: g.audio,
      storage: g.storage ?? null, stepMs: g.stepMs, renderMs: g.renderMs, renderScale: g.renderScale,
      paused: !!g.paused, offline: g.offline ?? null, download: g.download ?? null,
    };
  });
}

/** Polls the game's state until check(state) holds; throws with the last state after timeoutMs. */
async function waitForState(page, check, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await state(page);
    if (last.failed) throw new Error(`the page failed while waiting for ${what}: ${last.failed}`);
    if (check(last)) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
    await page.waitForTimeout(50);
  }
}

/** A file of the game's file system as text (the stored files are under /data), or null. */
/** Writes text into the game's file system at path and copies the stored files to the browser's
 *  database, as a save does; resolves once the copy is done. */
async function writeStoredFile(page, path, text) {
  await page.evaluate(([file, t]) => {
    Module.FS.writeFile(file, t);
    Module.fwStorage.sync();
  }, [path, text]);
  await page.waitForFunction(() => Module.fwStorage.idle(), null, { timeout: 5000 });
}

async function readGameFile(page, path) {
  return page.evaluate((p) => {
    try {
      return Module.FS.readFile(p, { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  }, path);
}

/** The entries of the browser database that holds the stored folder (IDBFS: one object per file
 *  or folder, keyed by its path). get(path) is the entry's file content as text (null when the
 *  entry is missing), put(path, value) writes an entry as it is, remove(path) deletes one. */
async function storedEntry(page, op, key, value = null) {
  return page.evaluate(([op, key, value]) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['FILE_DATA'], op === 'get' ? 'readonly' : 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      let result = null;
      if (op === 'get') {
        const req = store.get(key);
        req.onsuccess = () => {
          const e = req.result;
          result = e && e.contents ? new TextDecoder().decode(e.contents) : null;
        };
      } else if (op === 'put') {
        store.put({ ...value, timestamp: new Date() }, key);
      } else {
        store.delete(key);
      }
      tx.oncomplete = () => { db.close(); resolve(result); };
      tx.onerror = () => { db.close(); reject(tx.error); };
    };
  }), [op, key, value]);
}

/** Makes the page hidden or shown as an app switch or a screen turned off does: document.hidden
 *  and visibilityState change, then the visibilitychange event. */
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

/** Opens the page and waits for the game's first frame on the canvas. */
async function openGame(page, baseUrl, query = '?seed=1') {
  await page.goto(baseUrl + 'index.html' + query);
  return waitForState(page, (s) => s.firstFrameAt !== null && s.frame > 0, 'the first frame', 60000);
}

/** Waits until n more frames have been drawn. */
async function frames(page, n) {
  const start = (await state(page)).frame;
  return waitForState(page, (s) => s.frame >= start + n, `${n} frames`);
}

async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
}

/** One finger down at from, moved to to in steps (one a frame's time apart), held, then lifted. */
async function drag(page, from, to, { steps = 12, holdMs = 0, stepMs = 16 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const point = (x, y) => ({ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(from.x, from.y)] });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await page.waitForTimeout(stepMs);
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t)],
    });
  }
  if (holdMs > 0) await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

/** One finger on the screen, driven through CDP touch events (CSS pixels). */
async function finger(page) {
  const cdp = await page.context().newCDPSession(page);
  const point = (x, y) => ({ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
  const f = {
    isDown: false,
    at: null,
    async down(x, y) {
      if (f.isDown) return f.move(x, y);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(x, y)] });
      f.isDown = true;
      f.at = { x, y };
    },
    async move(x, y) {
      if (!f.isDown) return f.down(x, y);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point(x, y)] });
      f.at = { x, y };
    },
    async up() {
      if (!f.isDown) return;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      f.isDown = false;
    },
    async detach() {
      await f.up();
      await cdp.detach();
    },
  };
  return f;
}

// Where a finger rests to steer: the stick's base appears under it.
const STICK_HOME = { x: PHONE.width * 0.5, y: PHONE.height * 0.78 };
const STICK_REACH = 40;  // CSS px from the home to a full push

/** Plays the running level to its end by touch: steers with the joystick while weaving gently
 *  (standing still now and then, so that the archer shoots) and taps at the chest in the middle
 *  of the screen. Resolves when the win or lose screen shows, with the frames and seconds the
 *  play took; throws after timeoutMs. */
async function playLevelByTouch(page, timeoutMs) {
  const f = await finger(page);
  const started = await state(page);
  const t0 = Date.now();
  let s, steps = 0, chestTaps = 0;
  try {
    for (;;) {
      s = await state(page);
      if (s.failed) throw new Error(`the page failed: ${s.failed}`);
      if (s.screen === 'win' || s.screen === 'lose') break;
      if (Date.now() - t0 > timeoutMs) throw new Error(`the level did not end in ${timeoutMs} ms; last state ${JSON.stringify(s)}`);
      if (s.screen === 'game' && s.control === 'joystick' && s.archer && !s.archer.dead) {
        steps++;
        if (steps % 40 < 28) {
          const wantX = 1.5 * Math.sin(steps / 15);
          const push = Math.max(-1, Math.min(1, (wantX - s.archer.pathX) * 0.6));
          if (!f.isDown) await f.down(STICK_HOME.x, STICK_HOME.y);
          else await f.move(STICK_HOME.x + push * STICK_REACH, STICK_HOME.y - 0.3 * STICK_REACH);
        } else {
          await f.up();
        }
      } else if (s.control === 'tap') {
        await f.up();
        await tap(page, PHONE.width * 0.5, PHONE.height * 0.5);
        chestTaps++;
        await page.waitForTimeout(150);
      } else {
        await f.up();
      }
      await page.waitForTimeout(50);
    }
  } finally {
    await f.detach();
  }
  return { end: s, frames: s.frame - started.frame, seconds: (Date.now() - t0) / 1000, chestTaps };
}

/** Pixels of the page as the player sees them, at CSS size. */
async function screenshot(page) {
  return png.decode(await page.screenshot({ scale: 'css' }));
}

/** How far two images of one size are apart: mean channel difference (0..255) and the share of
 *  pixels off by more than 48 in some channel. */
function difference(a, b) {
  let sum = 0, off = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; i++) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]);
      sum += d;
      if (d > worst) worst = d;
    }
    if (worst > 48) off++;
  }
  return { mean: sum / (n * 3), offShare: off / n };
}

/** Distinct colours (quantised to 4 bits a channel): a blank or one-colour canvas has very few. */
function colourCount(image) {
  const seen = new Set();
  for (let i = 0; i < image.width * image.height; i++) {
    const d = image.data;
    seen.add(((d[i * 4] >> 4) << 8) | ((d[i * 4 + 1] >> 4) << 4) | (d[i * 4 + 2] >> 4));
  }
  return seen.size;
}

// The goldens are half the CSS size: enough to see a screen's layout and
// colours, small enough to keep in the repository.
const GOLDEN_SCALE = 2;
const LOOSE = { mean: 14, offShare: 0.12 };

/** Saves the screen as build/e2e-artifacts/<name>.png (to look at; no golden); returns the image. */
async function saveScreen(page, name) {
  const image = await screenshot(page);
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  fs.writeFileSync(path.join(ARTIFACTS, `${name}.png`), png.encode(image));
  return image;
}

function crop(image, region) {
  const r = { x: Math.round(region.x), y: Math.round(region.y), width: Math.round(region.width),
              height: Math.round(region.height) };
  const data = Buffer.alloc(r.width * r.height * 4);
  for (let y = 0; y < r.height; y++)
    image.data.copy(data, y * r.width * 4, ((r.y + y) * image.width + r.x) * 4, ((r.y + y) * image.width + r.x + r.width) * 4);
  return { width: r.width, height: r.height, data };
}

/** Saves the screen as build/e2e-artifacts/<name>.png and compares it loosely with
 *  tests/e2e/golden/<name>.png; returns { image, diff } or throws when it is too far off.
 *  region ({ x, y, width, height } in CSS pixels) compares only that part, for a screen
 *  whose scene moves behind a steady widget; loose ({ mean, offShare }) widens the tolerance
 *  where that scene cannot be caught at one moment. FW_E2E_UPDATE_GOLDENS=1 (or a list of
 *  names that holds name) writes the golden instead. */
async function checkScreen(page, name, region = null, loose = LOOSE) {
  const image = await saveScreen(page, name);
  const part = region ? crop(image, region) : image;
  const small = png.shrink(part, Math.round(part.width / GOLDEN_SCALE), Math.round(part.height / GOLDEN_SCALE));
  const goldenPath = path.join(GOLDEN, `${name}.png`);
  if (updating(name)) {
    fs.mkdirSync(GOLDEN, { recursive: true });
    fs.writeFileSync(goldenPath, png.encode(small));
    return { image, diff: null };
  }
  if (!fs.existsSync(goldenPath))
    throw new Error(`no golden for the ${name} screen: look at ${ARTIFACTS}/${name}.png, then run with FW_E2E_UPDATE_GOLDENS=1`);
  const golden = png.decode(fs.readFileSync(goldenPath));
  if (golden.width !== small.width || golden.height !== small.height)
    throw new Error(`the ${name} screen is ${small.width}x${small.height} at golden scale, its golden ${golden.width}x${golden.height}`);
  const diff = difference(small, golden);
  if (diff.mean > loose.mean || diff.offShare > loose.offShare)
    throw new Error(`the ${name} screen differs from its golden: mean ${diff.mean.toFixed(1)} (at most ${loose.mean}), ` +
                    `${(100 * diff.offShare).toFixed(1)}% of pixels far off (at most ${100 * loose.offShare}%); ` +
                    `see ${ARTIFACTS}/${name}.png`);
  return { image, diff };
}

/** Starts the page's server and a browser before the tests of the file that calls it, and stops
 *  both after them: `run.server` and `run.browser` while the tests run. */
function pageServedToABrowser() {
  const { before, after } = require('node:test');
  const run = { server: null, browser: null };
  before(async () => {
    run.server = await startServer();
    run.browser = await launchBrowser();
  });
  after(async () => {
    if (run.browser) await run.browser.close();
    if (run.server) await run.server.stop();
  });
  return run;
}

module.exports = {
  pageServedToABrowser, readGameFile, writeStoredFile, storedEntry, setHidden, ROOT, ARTIFACTS, PHONE, startServer, launchBrowser, phoneContext, watch, state, waitForState, openGame, frames,
  STICK_HOME, STICK_REACH, tap, drag, finger, playLevelByTouch, screenshot, difference, colourCount, saveScreen, checkScreen,
};
