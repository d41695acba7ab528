const h = require('./harness');
(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser();
  const ctx = await h.phoneContext(browser);
  const page = await ctx.newPage();
  await h.openGame(page, server.url);
  await h.waitForState(page, (s) => s.screen === 'start' && !s.transition && s.storage.idle, 'start');
  const rec = JSON.parse(await h.readGameFile(page, '/data/data/USER_DATA.json'));
  console.log(JSON.stringify(rec));
  rec.level = Number(process.argv[2] || 3);
  await page.evaluate((t) => { Module.FS.writeFile('/data/data/USER_DATA.json', t); Module.fwStorage.sync(); }, JSON.stringify(rec));
  await h.waitForState(page, (s) => s.storage.idle && s.storage.syncs > 0, 'sync');
  await page.reload();
  await h.openGame(page, server.url);
  const st = await h.waitForState(page, (s) => s.screen === 'start' && !s.transition, 'start');
  console.log('level', st.level);
  await page.waitForTimeout(300);
  await h.tap(page, 195, 464);
  await h.waitForState(page, (s) => s.screen === 'game' && s.control === 'joystick' && s.archer, 'game');
  const f = await h.finger(page);
  await f.down(h.STICK_HOME.x, h.STICK_HOME.y);
  const t0 = Date.now();
  let s, i = 0;
  for (;;) {
    s = await h.state(page);
    if (s.screen === 'win' || s.screen === 'lose' || Date.now() - t0 > 120000) break;
    i++;
    await f.move(h.STICK_HOME.x + 30 * Math.sin(i / 6), h.STICK_HOME.y - 20);
    if (i % 40 === 0) console.log(JSON.stringify({ t: Date.now() - t0, screen: s.screen, control: s.control, archer: s.archer }));
    await page.waitForTimeout(50);
  }
  await f.detach();
  console.log('end', s.screen, (Date.now() - t0) / 1000, s.frame);
  await page.waitForTimeout(1500);
  await h.saveScreen(page, 'explore-lose');
  await browser.close(); await server.stop();
})().catch((e) => { console.error(e); process.exit(1); });
