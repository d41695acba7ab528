// Measures the phone version in headless chromium (scripts/bench-web.sh runs it and adds the
// native figures): the time from the page's start to its first frame for new players, and the
// frame rate while level 1 is played by touch, on the 390x844 phone at three device pixels per
// CSS pixel and at one. Prints one JSON object on stdout.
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

(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser();
  try {
    const loads = await firstFrameTimes(browser, server.url);
    const phone = await playLevel1(browser, server.url, h.PHONE.deviceScaleFactor);
    const flat = await playLevel1(browser, server.url, 1);
    process.stdout.write(JSON.stringify({ firstFrameMs: loads, level1: [phone, flat] }) + '\n');
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
