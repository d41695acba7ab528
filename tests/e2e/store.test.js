// The stored progress in the browser's database under faults: an entry the load cannot read
// leaves the stored progress as it was (the game plays in memory, writes nothing, says so once),
// and a database that refuses a save (its quota full) is a failed save for the game, which
// saves again once there is room. (Chromium's quota override reaches only a database opened
// after it, and a save of the same size passes it, so the full quota is played by the page's
// database itself: while window.__fwQuotaFull is set, each write it is asked for is aborted, as
// a write over the quota is.)
//   node --test tests/e2e/store.test.js     (scripts/e2e.sh builds first)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

const RECORD = '/data/data/USER_DATA.json';

const run = h.pageServedToABrowser();

/** A player whose stored record says level 3 with 4321 money: the game's own record with those
 *  two values, written into its folder and synced to the database, then read back by a reload. */
async function playerWithProgress(page) {
  await h.openGame(page, run.server.url);
  await h.waitForState(page, (s) => s.screen === 'start' && s.storage && s.storage.idle && s.storage.syncs > 0,
                       'the first record stored');
  const record = JSON.parse(await h.readGameFile(page, RECORD));
  Object.assign(record, { level: 3, money: 4321 });
  await h.writeStoredFile(page, RECORD, JSON.stringify(record));
  await page.reload();
  const s = await h.waitForState(page, (st) => st.frame > 0 && st.screen === 'start', 'the start screen', 60000);
  assert.deepEqual([s.level, s.money], [3, 4321], 'the fixture: the stored progress is what the game reads');
  return record;
}

const stored = async (page) => JSON.parse(await h.storedEntry(page, 'get', RECORD));

test('a store whose load stops at a broken entry keeps its progress: the game plays in memory and writes nothing back', async () => {
  const context = await h.phoneContext(run.browser);
  const page = await context.newPage();
  const seen = h.watch(page);
  await playerWithProgress(page);

  // an entry the load cannot turn into a file, sorted before the progress file: the load stops there.
  // It turns up between two visits: the visit before ends without copying the store once more (a
  // page the browser closes at once), else its copy as it goes would delete the entry again.
  await page.evaluate(() => { Module.fwStorage.trusted = false; });
  await h.storedEntry(page, 'put', '/data/broken', { mode: 33188, contents: 42 });
  await page.reload();
  const s = await h.waitForState(page, (st) => st.frame > 0 && st.screen === 'start' && !st.transition,
                                 'the start screen over the broken store', 60000);
  assert.equal(s.storage.trusted, false);
  // the game plays on (a level started is a save of the record), and nothing reaches the database
  await page.waitForTimeout(300);
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  await h.waitForState(page, (st) => st.screen === 'game', 'a level started over the broken store', 10000);
  await h.frames(page, 20);
  await h.setHidden(page, true);
  await page.waitForFunction(() => window.__game.paused, null, { timeout: 5000 });
  await page.waitForTimeout(500);
  assert.equal((await h.state(page)).storage.syncs, 0, 'no sync ran');
  // one line said so, and the saves refused after it said nothing more
  const lines = seen.console.filter((l) => /cannot be trusted|could not write|refused/.test(l));
  assert.equal(lines.length, 1, `one line: ${JSON.stringify(lines)}`);
  assert.match(lines[0], /stored progress cannot be trusted/);
  const kept = await stored(page);
  assert.deepEqual([kept.level, kept.money], [3, 4321], 'the stored record is untouched');

  // with the broken entry gone the progress is back
  await h.storedEntry(page, 'delete', '/data/broken');
  await page.reload();
  const back = await h.waitForState(page, (st) => st.frame > 0 && st.screen === 'start', 'the start screen again', 60000);
  assert.deepEqual([back.level, back.money, back.storage.trusted], [3, 4321, true]);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a full quota is a failed save for the game, and the next save once there is room stores the progress', async () => {
  const context = await h.phoneContext(run.browser);
  const page = await context.newPage();
  const seen = h.watch(page);
  await context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function(...args) {
      const request = put.apply(this, args);
      if (window.__fwQuotaFull) this.transaction.abort();
      return request;
    };
  });
  const record = await playerWithProgress(page);

  // no room: starting a level saves the raised attempt count; the database refuses it, the game
  // says its save failed and plays on
  await page.evaluate(() => { window.__fwQuotaFull = true; });
  await h.waitForState(page, (st) => st.screen === 'start' && !st.transition, 'the start screen');
  await page.waitForTimeout(300);
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  await h.waitForState(page, (st) => st.screen === 'game', 'the level started', 10000);
  await h.waitForState(page, (st) => st.storage.failures > 0 && st.storage.idle, 'the refused sync', 10000);
  await page.waitForFunction(() => window.__game.log.some((l) => /could not write .*USER_DATA.*refused/.test(l)), null,
                             { timeout: 5000 }).catch(() => assert.fail(`the failed save is told: ${seen.console.slice(-15).join(' | ')}`));
  const inMemory = JSON.parse(await h.readGameFile(page, RECORD));
  assert.equal(inMemory.attempt, record.attempt + 1, 'the game counted the attempt');
  assert.equal((await stored(page)).attempt, record.attempt, 'the database holds the record before it');

  // room again: the pause saves, and the save carries what the refused ones did not
  await page.evaluate(() => { window.__fwQuotaFull = false; });
  const failures = (await h.state(page)).storage.failures;
  await h.setHidden(page, true);
  await page.waitForFunction((n) => window.__game.paused && Module.fwStorage.idle() && Module.fwStorage.failures === n &&
                                    !Module.fwStorage.lastError, failures, { timeout: 5000 })
    .catch(async () => assert.fail(`the save after the pause went through: ${JSON.stringify((await h.state(page)).storage)}`));
  const saved = await stored(page);
  assert.deepEqual([saved.attempt, saved.money, saved.level], [record.attempt + 1, 4321, 3]);
  await context.close();
});
