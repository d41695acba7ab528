// The phone page in a touch phone's browser: it loads and fills the screen,
// a tap starts level 1, the joystick steers the archer, the level ends in a
// win or a loss played by touch alone, and a reload finds the stored level
// and money as they were. Each screen is saved under build/e2e-artifacts and
// compared loosely with its golden (tests/e2e/golden).
//   node --test tests/e2e/phone.test.js     (scripts/e2e.sh builds first)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

let server, browser, context, page, seen;

before(async () => {
  server = await h.startServer();
  browser = await h.launchBrowser();
  // one new player for the whole story: its stored progress carries on
  context = await h.phoneContext(browser);
  page = await context.newPage();
  seen = h.watch(page);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

function report(what) {
  return `${what}\npage errors: ${seen.errors.join(' | ') || 'none'}\nlast console lines:\n  ` +
         seen.console.slice(-25).join('\n  ');
}

const { STICK_HOME, STICK_REACH } = h;

test('the loading bar counts the bytes of the game as they come in on a slow line, then the game takes over', async () => {
  const gameBytes = ['fletchway.wasm', 'fletchway.data', 'fletchway.js']
    .reduce((sum, f) => sum + fs.statSync(path.join(h.ROOT, 'build', 'web', f)).size, 0);
  const other = await h.phoneContext(browser);
  const p = await other.newPage();
  const cdp = await other.newCDPSession(p);
  await cdp.send('Network.enable');
  // about 1 MB/s: the files take a few seconds
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 50, downloadThroughput: 1000 * 1024, uploadThroughput: 1000 * 1024 });
  await p.goto(server.url + 'index.html?seed=1');
  let partway = null;
  const end = Date.now() + 60000;
  for (;;) {
    const bar = await p.evaluate(() => ({
      fill: parseFloat(document.getElementById('fill').style.width) || 0,
      gone: document.getElementById('loading').classList.contains('gone'),
      title: document.querySelector('#loading h1').textContent,
      firstFrame: window.__game.firstFrameAt,
      message: document.getElementById('message').textContent,
      download: window.__game.download,
    }));
    assert.equal(bar.title, 'Fletchway');
    if (bar.firstFrame !== null) break;
    assert.equal(bar.gone, false, 'the loading screen covers the page until the first frame');
    if (partway === null && bar.fill > 5 && bar.fill < 95) {
      partway = bar.fill;
      // the bytes of the program and the data together, as done of total
      assert.equal(bar.download.total, gameBytes);
      assert.ok(bar.download.done > 0 && bar.download.done < gameBytes, JSON.stringify(bar.download));
      const shown = /^Loading (\d+\.\d) of (\d+\.\d) MB$/.exec(bar.message);
      assert.ok(shown, `the line under the bar: "${bar.message}"`);
      assert.equal(shown[2], (gameBytes / 1048576).toFixed(1));
      await h.checkScreen(p, 'loading');
    }
    assert.ok(Date.now() < end, 'the game starts on a slow line');
    await p.waitForTimeout(100);
  }
  assert.ok(partway !== null, 'the bar was seen part-filled while the data file came in');
  await p.waitForTimeout(500);
  const after = await p.evaluate(() => ({
    gone: document.getElementById('loading').classList.contains('gone'),
    fill: document.getElementById('fill').style.width,
  }));
  assert.deepEqual(after, { gone: true, fill: '100%' });
  await other.close();
});

test('a data file that does not come is told to the player instead of loading for ever', async () => {
  const other = await h.phoneContext(browser);
  const p = await other.newPage();
  await p.route('**/fletchway.data', (route) => route.fulfill({ status: 404, body: 'gone' }));
  await p.goto(server.url + 'index.html?seed=1');
  await p.waitForFunction(() => window.__game && window.__game.failed, null, { timeout: 20000 });
  const shown = await p.evaluate(() => ({
    message: document.getElementById('message').textContent,
    gone: document.getElementById('loading').classList.contains('gone'),
  }));
  assert.match(shown.message, /could not be loaded.*reload/i);
  assert.equal(shown.gone, false);
  await other.close();
});

test('the page loads, shows its first frame and fills the phone screen', async () => {
  const s = await h.openGame(page, server.url);
  assert.ok(s.firstFrameAt > 0, 'the first frame is reported');
  const layout = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const style = getComputedStyle(c);
    return {
      buffer: [c.width, c.height], box: [c.clientWidth, c.clientHeight],
      touchAction: style.touchAction, bodyTouchAction: getComputedStyle(document.body).touchAction,
      scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
      loadingGone: document.getElementById('loading').classList.contains('gone'),
      viewport: document.querySelector('meta[name=viewport]').content,
      manifest: document.querySelector('link[rel=manifest]').href,
      themeColour: document.querySelector('meta[name=theme-color]').content,
      touchIcons: [...document.querySelectorAll('link[rel=apple-touch-icon]')].map((l) => ({ src: l.href, sizes: l.getAttribute('sizes') })),
    };
  });
  assert.deepEqual(layout.box, [h.PHONE.width, h.PHONE.height], 'the canvas covers the whole viewport');
  // three device pixels per CSS pixel would cost nine times the fill of one: the drawing
  // buffer stops at the render scale cap and the browser stretches it over the box
  assert.equal(s.renderScale, 1.5);
  assert.deepEqual(layout.buffer, [Math.round(h.PHONE.width * 1.5), Math.round(h.PHONE.height * 1.5)],
                   'the drawing buffer at the capped render scale');
  assert.equal(layout.touchAction, 'none');
  assert.equal(layout.bodyTouchAction, 'none');
  assert.equal(layout.scrolls, false, 'nothing scrolls');
  assert.ok(layout.loadingGone, 'the loading bar is gone once the game draws');
  assert.match(layout.viewport, /user-scalable=no/);

  // the manifest makes it a home-screen app: standalone (full screen where the browser can),
  // portrait, coloured, with icons in the sizes phones ask for, each served at its size
  const manifest = await page.evaluate(async (url) => (await fetch(url)).json(), layout.manifest);
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.display_override[0], 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.theme_color, layout.themeColour);
  assert.ok(manifest.start_url && manifest.scope && manifest.name && manifest.short_name);
  const sizes = (purpose) => manifest.icons.filter((i) => i.purpose.split(' ').includes(purpose)).map((i) => i.sizes);
  for (const size of ['48x48', '72x72', '96x96', '144x144', '192x192', '512x512'])
    assert.ok(sizes('any').includes(size), `an icon of ${size}`);
  assert.ok(sizes('maskable').includes('512x512'), 'a maskable icon for the launchers that shape icons');
  for (const icon of [...manifest.icons, ...layout.touchIcons]) {
    const got = await page.evaluate(async (src) => {
      const r = await fetch(src);
      const head = new DataView(await r.arrayBuffer());
      // a PNG's width and height sit at bytes 16 and 20 of its header
      return { status: r.status, type: r.headers.get('content-type'), size: `${head.getUint32(16)}x${head.getUint32(20)}` };
    }, icon.src);
    assert.deepEqual(got, { status: 200, type: 'image/png', size: icon.sizes }, icon.src);
  }
  assert.ok(layout.touchIcons.some((i) => i.sizes === '180x180'), 'the home-screen icon of iPhones');

  const ready = await h.waitForState(page, (st) => st.screen === 'start' && !st.transition, 'the start screen uncovered');
  assert.equal(ready.level, 1, 'a new player starts at level 1');
  assert.equal(ready.money, 0, 'a new player has no money');
  await page.waitForTimeout(500);
  const { image } = await h.checkScreen(page, 'start');
  assert.ok(h.colourCount(image) > 40, 'the start screen shows a scene, not a blank canvas');
  assert.deepEqual(seen.errors, [], report('no page errors'));
});

test('in a wide desktop window the game is a phone-shaped column that the mouse plays', async () => {
  const desk = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const p = await desk.newPage();
  await h.openGame(p, server.url);
  const box = await p.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, buffer: [c.width, c.height] };
  });
  assert.equal(box.height, 720);
  assert.ok(Math.abs(box.width - 720 * 390 / 844) < 1, `portrait: ${box.width} x ${box.height}`);
  assert.ok(Math.abs(box.left - (1280 - box.width) / 2) < 1, `centred: left ${box.left}`);
  assert.deepEqual(box.buffer, [Math.round(box.width), 720]);
  await h.waitForState(p, (st) => st.screen === 'start' && !st.transition, 'the start screen');
  await p.waitForTimeout(300);
  // the click lands on the column, well right of the page's left edge
  await p.mouse.click(box.left + box.width / 2, box.top + box.height * 0.55);
  await h.waitForState(p, (st) => st.screen === 'game', 'the game screen after a click', 10000);
  await desk.close();
});

test('a tap on the start screen starts level 1 and lets the sound play', async () => {
  // A phone's browser holds the sound until the first touch; headless
  // chromium does not, so the test holds it as a phone would.
  await page.evaluate(() => Promise.all(Module.fwAudioContexts().map((c) => c.suspend())));
  // the published state catches up at the next frame
  await h.waitForState(page, (st) => st.audio === 'suspended', 'the sound held before the first touch', 5000);
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  const s = await h.waitForState(page, (st) => st.screen === 'game', 'the game screen after the tap', 10000)
    .catch((e) => assert.fail(report(e.message)));
  assert.equal(s.level, 1);
  // The level's gates, traps and enemies come nearer with the run (faster on
  // a quicker machine) and show through the bar, so only the inside of the
  // bar's opaque end icon (the chest of level 1) is compared.
  await h.checkScreen(page, 'game', { x: 288, y: 119, width: 36, height: 36 });
  await h.waitForState(page, (st) => st.audio === 'running', 'the sound resumed by the tap', 5000);
  await h.waitForState(page, (st) => st.control === 'joystick', 'joystick control', 10000);
});

test('dragging the joystick steers the archer to either side', async () => {
  const start = await h.waitForState(page, (st) => st.archer !== null, 'the archer');
  for (const [side, sign] of [['right', 1], ['left', -1]]) {
    const before = (await h.state(page)).archer.pathX;
    await h.drag(page, STICK_HOME, { x: STICK_HOME.x + sign * STICK_REACH * 1.5, y: STICK_HOME.y }, { holdMs: 700 });
    const after = (await h.state(page)).archer.pathX;
    assert.ok(sign * (after - before) > 0.5,
              report(`a drag to the ${side} moves the archer ${side}: path offset ${before} -> ${after}`));
  }
  assert.ok(start.archer !== null);
  // the stick as the player sees it under a held finger
  const f = await h.finger(page);
  await f.down(STICK_HOME.x, STICK_HOME.y);
  await f.move(STICK_HOME.x + STICK_REACH * 0.7, STICK_HOME.y - STICK_REACH * 0.4);
  await page.waitForTimeout(300);
  // gates, cards and the road pass behind it with the run: kept to look at, not compared
  await h.saveScreen(page, 'steering');
  await f.detach();
});

test('hiding the page pauses and saves the game; shown again, it waits for a tap to go on', async () => {
  const before = await h.waitForState(page, (st) => st.screen === 'game' && st.archer && !st.archer.dead, 'the running level');
  const syncs = before.storage.syncs;
  await h.setHidden(page, true);
  await page.waitForFunction(() => window.__game.paused, null, { timeout: 5000 });
  // the save reached the browser's database as the page went
  await page.waitForFunction((n) => Module.fwStorage.syncs > n && Module.fwStorage.idle(), syncs, { timeout: 5000 });
  await h.setHidden(page, false);
  const held = await h.state(page);
  await page.waitForTimeout(800);
  const still = await h.state(page);
  assert.equal(still.frame, held.frame, 'no frame is stepped while the pause screen shows');
  assert.deepEqual(still.archer, held.archer);
  const shown = await page.evaluate(() => ({
    visible: !document.getElementById('paused').hidden,
    text: document.getElementById('paused').textContent.replace(/\s+/g, ' ').trim(),
    sound: Module.fwAudioContexts().map((c) => c.state),
  }));
  assert.deepEqual(shown, { visible: true, text: 'Paused Tap to go on', sound: shown.sound.map(() => 'suspended') });
  await h.saveScreen(page, 'paused');
  // the tap on the pause screen goes on, and is no tap in the game
  await h.tap(page, STICK_HOME.x, STICK_HOME.y);
  const going = await h.frames(page, 10);
  assert.equal(going.paused, false);
  assert.equal(going.screen, 'game');
  assert.equal(await page.evaluate(() => document.getElementById('paused').hidden), true);
  await h.waitForState(page, (st) => st.audio === 'running', 'the sound back after the tap', 5000);
});

test('the phone turned sideways holds the level under TURN YOUR PHONE; upright again, it goes on', async () => {
  await h.waitForState(page, (st) => st.screen === 'game' && st.archer && !st.archer.dead && !st.held, 'the running level');
  let still;
  try {
    await page.setViewportSize({ width: h.PHONE.height, height: h.PHONE.width });
    const held = await h.waitForState(page, (st) => st.held, 'the level held sideways', 5000)
      .catch((e) => assert.fail(report(e.message)));
    // the whole sideways screen is the game's (a mouse's wide window keeps the phone-shaped column)
    const box = await page.evaluate(() => [document.getElementById('canvas').clientWidth, document.getElementById('canvas').clientHeight]);
    assert.deepEqual(box, [h.PHONE.height, h.PHONE.width]);
    still = await h.frames(page, 20);
    for (const k of ['x', 'z', 'pathX', 'pathZ'])
      assert.ok(Math.abs(still.archer[k] - held.archer[k]) < 1e-3, `the archer stands while the phone is sideways (${k})`);
    assert.equal(still.screen, 'game');
    assert.ok(seen.console.some((l) => /The screen is sideways/.test(l)), report('the game says why it waits'));
    await page.waitForTimeout(300);
    await h.saveScreen(page, 'sideways');
  } finally {
    await page.setViewportSize({ width: h.PHONE.width, height: h.PHONE.height });
  }
  await h.waitForState(page, (st) => !st.held, 'the level going on upright', 5000);
  const going = await h.frames(page, 30);
  assert.ok(Math.abs(going.archer.z - still.archer.z) > 0.05, `the archer runs on: z ${still.archer.z} -> ${going.archer.z}`);
  assert.equal(going.screen, 'game');
});

test('level 1 ends in a win or a loss played by touch alone', async () => {
  const vibrationsBefore = (await h.state(page)).vibrations;
  const played = await h.playLevelByTouch(page, 150000).catch((e) => assert.fail(report(e.message)));
  await page.waitForTimeout(1200);
  const s = await h.state(page);
  if (s.screen === 'win') {
    assert.equal(s.level, 2, 'a win raises the stored level to 2');
    assert.ok(s.money > 0, `the level paid money (${s.money}) after ${played.chestTaps} taps at the chest`);
  } else {
    assert.equal(s.screen, 'lose');
    assert.equal(s.level, 1, 'a loss keeps level 1');
  }
  assert.ok(s.vibrations > vibrationsBefore, `the end of the level vibrates the phone (${s.screen})`);
  await h.checkScreen(page, s.screen);
  // the progress file is in the browser's database before the page goes
  await h.waitForState(page, (st) => st.storage && st.storage.idle && st.storage.syncs > 0 && st.storage.failures === 0,
                       'the stored files synced');
});

test('a reload finds the stored level and money unchanged', async () => {
  const before = await h.state(page);
  await page.reload();
  await h.waitForState(page, (st) => st.firstFrameAt !== null && st.frame > 0, 'the first frame after the reload', 60000);
  const s = await h.waitForState(page, (st) => st.screen === 'start' && !st.transition, 'the start screen after the reload');
  assert.equal(s.level, before.level, 'stored level');
  assert.equal(s.money, before.money, 'stored money');
  // the progress file came back from the browser's database, and with it
  // the analytics lines written before the reload
  const record = JSON.parse(await h.readGameFile(page, '/data/data/USER_DATA.json'));
  assert.equal(record.level, before.level);
  assert.equal(record.money, before.money);
  const progression = (await h.readGameFile(page, '/data/analytics/progression.jsonl')) || '';
  const events = progression.split('\n').filter((l) => l).map((l) => JSON.parse(l));
  const level1 = events.filter((e) => e.call === 'progression_event' && e.progression01 === '1').map((e) => e.status);
  assert.deepEqual(level1.slice(0, 2), [1, before.level === 2 ? 2 : 3],
                   'level 1 started, then completed (or failed), as the analytics file kept it');
  await page.waitForTimeout(500);
  await h.checkScreen(page, 'start-after-reload');
  assert.deepEqual(seen.errors, [], report('no page errors'));
});

test('a purchase on the start screen is stored at once and kept across a reload', async () => {
  const before = await h.waitForState(page, (st) => st.screen === 'start' && !st.transition, 'the start screen');
  const price = 10 * before.startLevel;
  assert.ok(before.money >= price, `level 1 paid enough (${before.money}) for the upgrade at ${price}`);
  // the upgrade button under the tap hint
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.9);
  const bought = await h.waitForState(page, (st) => st.startLevel === before.startLevel + 1, 'the bought start level', 5000)
    .catch((e) => assert.fail(report(e.message)));
  assert.equal(bought.money, before.money - price, 'the upgrade costs 10 x the start level');
  await h.waitForState(page, (st) => st.storage.idle && st.storage.syncs > before.storage.syncs, 'the purchase synced');
  await page.reload();
  const s = await h.waitForState(page, (st) => st.frame > 0 && st.screen === 'start', 'the start screen after the reload', 60000);
  assert.equal(s.startLevel, bought.startLevel, 'stored start level');
  assert.equal(s.money, bought.money, 'stored money');
  assert.equal(s.level, before.level, 'stored level');
});
