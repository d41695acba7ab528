// A lost level played by touch: an archer of 1 health point that never stops to shoot falls to
// the first blow, the lose screen shows, and TRY AGAIN, tapped, brings the same level back.
//   node --test tests/e2e/lose.test.js     (scripts/e2e.sh builds first)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

const run = h.pageServedToABrowser();

// Before the game's main runs (its files are in, the template not read yet), the archer's
// template in the game's file system gets 1 health point.
function weakArcher() {
  Object.defineProperty(window, 'Module', {
    configurable: true,
    set(m) {
      m.onRuntimeInitialized = () => {
        const file = '/assets/Templates/Characters/Archer.json';
        const text = m.FS.readFile(file, { encoding: 'utf8' });
        m.FS.writeFile(file, text.replace(/"health":\s*[0-9.]+/, '"health": 1'));
      };
      Object.defineProperty(window, 'Module', { value: m, writable: true, configurable: true });
    },
  });
}

test('a lost level shows the lose screen, and TRY AGAIN by touch plays the level again', async () => {
  const context = await h.phoneContext(run.browser);
  await context.addInitScript(weakArcher);
  const page = await context.newPage();
  const seen = h.watch(page);
  await h.openGame(page, run.server.url);
  await h.waitForState(page, (s) => s.screen === 'start' && !s.transition, 'the start screen');
  await page.waitForTimeout(300);
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  await h.waitForState(page, (s) => s.screen === 'game' && s.control === 'joystick' && s.archer, 'the level');

  // a finger on the stick the whole way: the archer runs and never shoots
  const f = await h.finger(page);
  const end = Date.now() + 90000;
  let s, i = 0;
  try {
    await f.down(h.STICK_HOME.x, h.STICK_HOME.y);
    for (;;) {
      s = await h.state(page);
      if (s.screen === 'lose' || s.screen === 'win') break;
      assert.ok(Date.now() < end, `the weak archer falls within 90 s; last state ${JSON.stringify(s)}`);
      i++;
      await f.move(h.STICK_HOME.x + h.STICK_REACH * 0.6 * Math.sin(i / 6), h.STICK_HOME.y - 0.3 * h.STICK_REACH);
      await page.waitForTimeout(50);
    }
  } finally {
    await f.detach();
  }
  assert.equal(s.screen, 'lose', 'the archer fell');
  assert.equal(s.level, 1, 'a loss keeps the level');
  await page.waitForTimeout(1200);
  await h.saveScreen(page, 'lose');

  // TRY AGAIN sits below the middle of the lose screen
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.5 + 130);
  const again = await h.waitForState(page, (st) => st.screen === 'start' && !st.transition, 'the level again after TRY AGAIN', 15000);
  assert.equal(again.level, 1);
  assert.ok(again.archer && !again.archer.dead, 'a new archer stands at the start');
  const progression = (await h.readGameFile(page, '/data/analytics/progression.jsonl')) || '';
  const level1 = progression.split('\n').filter((l) => l).map((l) => JSON.parse(l))
    .filter((e) => e.call === 'progression_event' && e.progression01 === '1').map((e) => e.status);
  assert.deepEqual(level1.slice(0, 2), [1, 3], 'level 1 started, then failed, as the analytics file kept it');
  assert.deepEqual(seen.errors, []);
  await context.close();
});
