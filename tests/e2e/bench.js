// Measures the phone version in headless chromium (scripts/bench-web.sh runs it and adds the
// native figures): the time from the page's start to its first frame for new players, the
// frame rate while level 1 is played by touch, on the 390x844 phone at three device pixels per
// CSS pixel and at one, and what the render scale cap saves: a frame's cost (its step and its
// drawing, the GPU's work waited for) over the level's first seconds at 1x, at 3x with the cap and
// at 3x drawn at full size (?scale=3). Prints one JSON object on stdout.
'use strict';
const h = require('./harness');

const LOAD_RUNS = 3;

async function firstFrameTimes(browser, url) {
  const times = [];
  for (let i = 0; i < LOAD_RUNS; i++) {
    const context = await h.phoneContext(browser);
    const page = await context.newPage();
    const s = await h.openGame(page, url);
    times.push(s.firstFrameAt);
    await context.close();
  }
  return times;
}

async function playLevel1(browser, url, deviceScaleFactor) {
  const context = await browser.newContext({
    viewport: { width: h.PHONE.width, height: h.PHONE.height }, deviceScaleFactor, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  await h.openGame(page, url);
  await h.waitForState(page, (s) => s.screen === 'start' && !s.transition, 'the start screen');
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  await h.waitForState(page, (s) => s.screen === 'game', 'the game screen');
  // the shell's step and draw times, sampled across the level (its own one-second averages)
  const samples = [];
  const sampler = setInterval(async () => {
    try {
      const s = await h.state(page);
      if (s.stepMs > 0) samples.push({ stepMs: s.stepMs, renderMs: s.renderMs });
    } catch (e) { /* page busy or gone */ }
  }, 1000);
  let played;
  try {
    played = await h.playLevelByTouch(page, 240000);
  } finally {
    clearInterval(sampler);
  }
  await context.close();
  const mean = (k) => samples.reduce((a, s) => a + s[k], 0) / Math.max(1, samples.length);
  return {
    deviceScaleFactor, outcome: played.end.screen, frames: played.frames, seconds: played.seconds,
    fps: played.frames / played.seconds, stepMs: mean('stepMs'), renderMs: mean('renderMs'),
  };
}

const SCALE_SECONDS = 12;

/** Frames a second over the first SCALE_SECONDS of level 1, a finger weaving on the stick. */
async function frameRate(browser, url, deviceScaleFactor, query) {
  const context = await browser.newContext({
    viewport: { width: h.PHONE.width, height: h.PHONE.height }, deviceScaleFactor, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  await h.openGame(page, url, query);
  await h.waitForState(page, (s) => s.screen === 'start' && !s.transition, 'the start screen');
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  const start = await h.waitForState(page, (s) => s.screen === 'game' && s.control === 'joystick', 'the game screen');
  const f = await h.finger(page);
  const t0 = Date.now();
  let i = 0, s = start;
  const samples = [];
  let sampledAt = t0;
  await f.down(h.STICK_HOME.x, h.STICK_HOME.y);
  while (Date.now() - t0 < SCALE_SECONDS * 1000 && s.screen === 'game') {
    await f.move(h.STICK_HOME.x + h.STICK_REACH * 0.5 * Math.sin(++i / 8), h.STICK_HOME.y - 10);
    await page.waitForTimeout(50);
    s = await h.state(page);
    // the shell's own one-second averages, once a second after the first
    if (Date.now() - sampledAt >= 1000 && Date.now() - t0 > 1500) {
      samples.push(s.stepMs + s.renderMs);
      sampledAt = Date.now();
    }
  }
  const seconds = (Date.now() - t0) / 1000;
  await f.detach();
  const buffer = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  await context.close();
  return {
    deviceScaleFactor, query, renderScale: s.renderScale, buffer, fps: (s.frame - start.frame) / seconds,
    frameMs: samples.reduce((a, b) => a + b, 0) / Math.max(1, samples.length),
  };
}

(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser();
  let result;
  try {
    const loads = await firstFrameTimes(browser, server.url);
    const phone = await playLevel1(browser, server.url, h.PHONE.deviceScaleFactor);
    const flat = await playLevel1(browser, server.url, 1);
    result = { firstFrameMs: loads, level1: [phone, flat] };
  } finally {
    await browser.close();
  }
  // the display's rate holds headless chromium at 60 frames a second, so a frame's cost is its
  // step and its drawing with the GPU's work waited for (?timing=finish)
  const free = await h.launchBrowser();
  try {
    result.renderScale = [
      await frameRate(free, server.url, 1, '?seed=1&timing=finish'),
      await frameRate(free, server.url, 3, '?seed=1&timing=finish'),
      await frameRate(free, server.url, 3, '?seed=1&timing=finish&scale=3'),
    ];
    process.stdout.write(JSON.stringify(result) + '\n');
  } finally {
    await free.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
