// The phone page's sound: the game's mix reaches the page's speakers through Emscripten's OpenAL
// (Web Audio) and the stored sound switch silences it; a browser whose sound cannot start plays
// the game silent, with one line saying so and no page error.
//   node --test tests/e2e/sound.test.js     (scripts/e2e.sh builds first)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

const RECORD = '/data/data/USER_DATA.json';

const run = h.pageServedToABrowser();

// Before the page runs: every node that plays into a speaker also feeds an analyser the test
// reads (window.__heard), so what the page sends out can be measured.
function listenToSpeakers() {
  window.__heard = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      window.__heard.push(analyser);
    }
    return connect.call(this, target, ...rest);
  };
}

/** The loudest sample and the RMS of what the speakers got over ms milliseconds. */
async function loudness(page, ms) {
  return page.evaluate(async (ms) => {
    let peak = 0, sum = 0, n = 0;
    const block = new Float32Array(2048);
    for (const end = performance.now() + ms; performance.now() < end; await new Promise((r) => setTimeout(r, 40))) {
      for (const a of window.__heard) {
        a.getFloatTimeDomainData(block);
        for (const v of block) {
          peak = Math.max(peak, Math.abs(v));
          sum += v * v;
          n++;
        }
      }
    }
    return { speakers: window.__heard.length, peak, rms: Math.sqrt(sum / Math.max(1, n)) };
  }, ms);
}

test('the game is heard through OpenAL on the start screen and in the level, and not with the stored sound switch off', async () => {
  const context = await h.phoneContext(run.browser);
  await context.addInitScript(listenToSpeakers);
  const page = await context.newPage();
  const seen = h.watch(page);
  await h.openGame(page, run.server.url);
  await h.waitForState(page, (s) => s.screen === 'start' && !s.transition && s.audio === 'running', 'the start screen with sound');
  const start = await loudness(page, 1500);
  assert.equal(start.speakers, 1, 'one OpenAL context plays into the speakers');
  assert.ok(start.rms > 0.005, `the start screen is heard: ${JSON.stringify(start)}`);
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  await h.waitForState(page, (s) => s.screen === 'game', 'the level', 10000);
  const level = await loudness(page, 2000);
  assert.ok(level.rms > 0.005, `the level is heard: ${JSON.stringify(level)}`);

  // the player's switch, stored off: after a reload nothing is heard, screens or level
  await h.waitForState(page, (s) => s.storage && s.storage.idle && s.storage.syncs > 0, 'the record stored');
  const record = JSON.parse(await h.readGameFile(page, RECORD));
  assert.equal(record.sound, true, 'a new player has the sound on');
  record.sound = false;
  await h.writeStoredFile(page, RECORD, JSON.stringify(record));
  await page.reload();
  await h.waitForState(page, (s) => s.frame > 0 && s.screen === 'start' && !s.transition && s.audio === 'running',
                       'the start screen after the reload', 60000);
  const off = await loudness(page, 1500);
  assert.equal(off.speakers, 1);
  assert.equal(off.peak, 0, `silent with the switch off: ${JSON.stringify(off)}`);
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  await h.waitForState(page, (s) => s.screen === 'game', 'the level with the switch off', 10000);
  const offLevel = await loudness(page, 2000);
  assert.equal(offLevel.peak, 0, `the level is silent with the switch off: ${JSON.stringify(offLevel)}`);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a browser whose sound cannot start plays the game silent, says so once and shows no error', async () => {
  const cases = [
    {
      lacks: 'no Web Audio',
      script: () => { delete window.AudioContext; delete window.webkitAudioContext; },
      says: /No sound device/, audio: 'none',
    },
    {
      lacks: 'a sound device that cannot open',
      script: () => {
        const refuse = function() { throw new DOMException('no output device', 'InvalidStateError'); };
        window.AudioContext = refuse;
        window.webkitAudioContext = refuse;
      },
      says: /no usable context/, audio: 'none',
    },
    {
      // Safari rejects a resume outside a gesture it counts
      lacks: 'a sound the browser refuses to start',
      script: () => {
        AudioContext.prototype.resume = function() { return Promise.reject(new DOMException('not allowed', 'NotAllowedError')); };
        const create = AudioContext;
        window.AudioContext = function(...args) {
          const c = new create(...args);
          c.suspend();
          return c;
        };
        window.AudioContext.prototype = create.prototype;
      },
      says: /refused to start the sound \(NotAllowedError\)/, audio: 'suspended',
    },
  ];
  for (const c of cases) {
    const context = await h.phoneContext(run.browser);
    await context.addInitScript(c.script);
    const page = await context.newPage();
    const seen = h.watch(page);
    await h.openGame(page, run.server.url);
    await h.waitForState(page, (s) => s.screen === 'start' && !s.transition, `${c.lacks}: the start screen`);
    await page.waitForTimeout(300);
    await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
    await h.waitForState(page, (s) => s.screen === 'game', `${c.lacks}: the level after a tap`, 10000);
    const playing = await h.frames(page, 60);
    assert.ok(playing.archer && !playing.archer.dead, `${c.lacks}: the level plays`);
    assert.equal(playing.audio, c.audio, c.lacks);
    const lines = seen.console.filter((l) => /sound/i.test(l) && !/GL Driver/.test(l));
    assert.equal(lines.length, 1, `${c.lacks}: one line: ${JSON.stringify(lines)}`);
    assert.match(lines[0], c.says);
    assert.deepEqual(seen.errors, [], c.lacks);
    await context.close();
  }
});
