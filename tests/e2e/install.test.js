// The phone page as an installed game: a browser that lacks what the game needs is told so in
// words; after the first visit a service worker keeps the build, so that the page loads and plays
// with the server gone; a new build served replaces the kept one and its cache, old cache removed.
//   node --test tests/e2e/install.test.js     (scripts/e2e.sh builds first)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const h = require('./harness');

let server, browser, site;

before(async () => {
  // a copy of the build of its own: the test serves a "new build" of it later
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'fletchway-site-'));
  fs.cpSync(path.join(h.ROOT, 'build', 'web'), site, { recursive: true });
  server = await h.startServer({ root: site });
  browser = await h.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
  if (site) fs.rmSync(site, { recursive: true, force: true });
});

test('a browser without WebGL 2 or WebAssembly is told so, and nothing is downloaded', async () => {
  const cases = [
    { lacks: 'WebAssembly', script: () => { delete window.WebAssembly; }, says: /no WebAssembly/ },
    {
      lacks: 'WebGL 2',
      script: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      },
      says: /no WebGL 2/,
    },
  ];
  for (const c of cases) {
    const context = await h.phoneContext(browser);
    await context.addInitScript(c.script);
    const page = await context.newPage();
    const asked = [];
    page.on('request', (r) => asked.push(path.basename(new URL(r.url()).pathname)));
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.__game && window.__game.failed, null, { timeout: 10000 });
    const shown = await page.evaluate(() => ({
      message: document.getElementById('message').textContent,
      covered: !document.getElementById('loading').classList.contains('gone'),
    }));
    assert.match(shown.message, c.says, c.lacks);
    assert.ok(shown.covered, `${c.lacks}: the message stays on the screen`);
    assert.deepEqual(asked.filter((f) => f.startsWith('fletchway.')), [], `${c.lacks}: no game file is asked for`);
    await context.close();
  }
});

test('a first visit downloads at most 2 MB compressed, the wasm at most 3 MB', () => {
  const web = path.join(h.ROOT, 'build', 'web');
  // what the service worker keeps is everything the page downloads
  const files = JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(web, 'sw.js'), 'utf8'))[1])
    .filter((f) => f !== './');
  const compressed = files.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(web, f)), { level: 9 }).length, 0);
  assert.ok(compressed <= 2e6, `${(compressed / 1e6).toFixed(2)} MB compressed`);
  assert.ok(fs.statSync(path.join(web, 'fletchway.wasm')).size <= 3e6);
});

/** The caches of the page and what the one of its worker's version holds. */
async function kept(page) {
  return page.evaluate(async () => {
    const names = await caches.keys();
    const files = {};
    for (const name of names)
      files[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.replace(/^\//, '') || './');
    const version = await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data);
      navigator.serviceWorker.controller.postMessage('version', [channel.port2]);
    });
    return { names, files, version };
  });
}

test('after the first visit the game loads and plays offline, and a new build replaces the kept one', async () => {
  const context = await h.phoneContext(browser);
  const page = await context.newPage();
  const seen = h.watch(page);
  await h.openGame(page, server.url);
  await h.waitForState(page, (s) => s.offline === 'ready', 'the service worker', 20000);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  const first = await kept(page);
  assert.deepEqual(first.names, [`fletchway-${first.version}`], 'one cache, named after the build');
  for (const f of ['./', 'index.html', 'fletchway.js', 'fletchway.wasm', 'fletchway.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'])
    assert.ok(first.files[first.names[0]].includes(f), `${f} is kept`);

  // the server goes away: the reload comes from the worker's cache, and the game plays
  await server.stop();
  await page.reload();
  const s = await h.waitForState(page, (st) => st.firstFrameAt !== null && st.screen === 'start' && !st.transition,
                                 'the start screen offline', 60000);
  assert.equal(s.failed, null);
  await page.waitForTimeout(300);
  await h.tap(page, h.PHONE.width * 0.5, h.PHONE.height * 0.55);
  await h.waitForState(page, (st) => st.screen === 'game', 'the level started offline', 10000);
  const playing = await h.frames(page, 30);
  assert.ok(playing.archer && !playing.archer.dead);
  assert.deepEqual(seen.errors, []);

  // a new build is served where the old one was: its worker takes over and removes the old cache
  const marker = `<!-- build ${Date.now()} -->`;
  const pagePath = path.join(site, 'index.html');
  fs.writeFileSync(pagePath, fs.readFileSync(pagePath, 'utf8').replace('</body>', marker + '\n</body>'));
  const swPath = path.join(site, 'sw.js');
  fs.writeFileSync(swPath, fs.readFileSync(swPath, 'utf8').replace(first.version, 'a-newer-build'));
  server = await h.startServer({ root: site, port: server.port });
  await page.reload();
  await h.waitForState(page, (st) => st.firstFrameAt !== null, 'the first frame of the old build', 60000);
  // the player switches away while the new build comes in (on this machine a level played in
  // the drawing emulation leaves the worker a minute's wait)
  await h.setHidden(page, true);
  let names = [];
  for (const end = Date.now() + 30000; Date.now() < end; await page.waitForTimeout(250)) {
    names = await page.evaluate(() => caches.keys());
    if (names.length === 1 && names[0] === 'fletchway-a-newer-build') break;
  }
  assert.deepEqual(names, ['fletchway-a-newer-build'], 'the new build\'s cache, and no other');
  await page.reload();
  await h.waitForState(page, (st) => st.firstFrameAt !== null, 'the first frame of the new build', 60000);
  const now = await kept(page);
  assert.equal(now.version, 'a-newer-build');
  assert.ok((await page.content()).includes(marker), 'the new build\'s page is the one served');
  await context.close();
});
