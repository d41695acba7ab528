// The phone page in a touch phone's browser: it loads and fills the screen,
// a tap starts level 1, the joystick steers the archer, the level ends in a
// win or a loss played by touch alone, and a reload finds the stored level
// and money as they were. Each screen is saved under build/e2e-artifacts and
// compared loosely with its golden (tests/e2e/golden).
//   node --test tests/e2e/phone.test.js     (scripts/e2e.sh builds first)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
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
  if (server) server.stop();
});

function report(what) {
  return `${what}\npage errors: ${seen.errors.join(' | ') || 'none'}\nlast console lines:\n  ` +
         seen.console.slice(-25).join('\n  ');
}

const { STICK_HOME, STICK_REACH } = h;

test('the loading bar fills while the data file comes in on a slow line, then the game takes over', async () => {
  const other = await h.phoneContext(browser);
  const p = await other.newPage();
  const cdp = await other.newCDPSession(p);
  await cdp.send('Network.enable');
  // about 1 MB/s: the data file takes a couple of seconds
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
    }));
    assert.equal(bar.title, 'Fletchway');
    if (bar.firstFrame !== null) break;
    assert.equal(bar.gone, false, 'the loading screen covers the page until the first frame');
    if (partway === null && bar.fill > 5 && bar.fill < 95) {
      partway = bar.fill;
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
    };
  });
  assert.deepEqual(layout.box, [h.PHONE.width, h.PHONE.height], 'the canvas covers the whole viewport');
  assert.deepEqual(layout.buffer, [h.PHONE.width * h.PHONE.deviceScaleFactor, h.PHONE.height * h.PHONE.deviceScaleFactor],
                   'the drawing buffer has one pixel per device pixel');
  assert.equal(layout.touchAction, 'none');
  assert.equal(layout.bodyTouchAction, 'none');
  assert.equal(layout.scrolls, false, 'nothing scrolls');
  assert.ok(layout.loadingGone, 'the loading bar is gone once the game draws');
  assert.match(layout.viewport, /user-scalable=no/);

  // the manifest makes it a home-screen app with icons the page serves
  const manifest = await page.evaluate(async (url) => (await fetch(url)).json(), layout.manifest);
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  for (const icon of manifest.icons) {
    const got = await page.evaluate(async (src) => {
      const r = await fetch(src);
      return { status: r.status, type: r.headers.get('content-type') };
    }, icon.src);
    assert.equal(got.status, 200, icon.src);
    assert.equal(got.type, 'image/png', icon.src);
  }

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
