// The browser version in headless Debian chromium (WebGL 2 on SwiftShader), driven over the
// DevTools protocol. The game's events arrive as console lines, the same JSON as --events.
//   node tests/web/browser.test.js PAGE_DIR SOURCE_DIR
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const zlib = require('node:zlib');
const { servePage, launch, openGame, sleep, until } = require('./harness');

const pageDir = path.resolve(process.argv[2] || 'build/web/game/page');
const srcDir = path.resolve(process.argv[3] || '.');
const shotDir = path.resolve(process.argv[4] || path.join(pageDir, '..', 'shots'));
const recorded = path.join(srcDir, 'tests/e2e/data/events');

let server;
let browser;

before(async () => {
  server = await servePage(pageDir);
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// A level's known clearing play, scripted exactly as the desktop e2e run plays it.
function knownPlay(level) {
  const name = 'level' + String(level).padStart(2, '0');
  const script = fs.readFileSync(path.join(recorded, name + '.script'), 'utf8');
  const seed = /, seed (\d+)$/m.exec(script)[1];
  const events = fs.readFileSync(path.join(recorded, name + '.jsonl'), 'utf8').trim().split('\n');
  return { script, seed, events };
}

test('a clearing script plays to the goal and the result, event for event as on the desktop, and the gold is kept across a reload', async () => {
  const play = knownPlay(2);
  const game = await openGame(browser, server.url, {
    level: 2, seed: play.seed, 'frame-time': '0.016666668', mute: '', touch: '0', script: play.script, sw: '0',
  });
  try {
    const result = await game.waitEvent('result', 30000);
    assert.equal(result.end, 'Goalin');
    assert.ok(game.events.some((e) => e.event === 'goal'), 'no goal before the result');
    // Same level, seed, script and frame time: the same play as the desktop binary's.
    assert.deepEqual(game.lines.slice(0, play.events.length), play.events);
    const gained = JSON.parse(play.events.at(-1)).gained_gold;
    assert.ok(gained > 0, 'the recorded play earns no gold; pick another level');
    // Durable once flushed to IndexedDB: wait for the flush the result's save started.
    await game.page.waitForFunction(() => Module.orcSaves.flushed > 0 && !Module.orcSaves.busy, { timeout: 10000 });

    const again = await game.reload({ level: 1, mute: '', sw: '0' });
    assert.equal(again.saves.kept, true);
    assert.equal(again.saves.gold, gained);
    assert.equal(again.saves.maxClearedLv, 2);
  } finally {
    await game.close();
  }
});

// Codes as the desktop binary makes them (scripts/test builds it beside the page).
function desktopCode(args) {
  const bin = process.env.ORC_DESKTOP_BINARY || path.join(srcDir, 'build/debug/orcpass');
  return execFileSync(bin, args, { encoding: 'utf8' }).trim();
}

test('a shared level (#level=) and a shared play (#play=) give the desktop play event for event; a bad code warns and opens home', async () => {
  const play = knownPlay(8);
  const scriptFile = path.join(recorded, 'level08.script');
  const levelCode = desktopCode(['--print-level-code', path.join(srcDir, 'content/levels/level08.json')]);
  const playCode = desktopCode(['--print-play-code', '--level', '8', '--seed', play.seed, '--script', scriptFile]);
  const fixed = { 'frame-time': '0.016666668', mute: '', touch: '0', sw: '0' };
  const runs = [
    ['#level=', { ...fixed, seed: play.seed, script: play.script }, 'level=' + levelCode],
    ['#play=', fixed, 'play=' + playCode],
  ];
  for (const [what, params, hash] of runs) {
    const game = await openGame(browser, server.url, params, { hash });
    try {
      const result = await game.waitEvent('result', 30000);
      assert.equal(result.end, 'Goalin', what);
      assert.deepEqual(game.lines.slice(0, play.events.length), play.events, what);
    } finally {
      await game.close();
    }
  }
  const bad = await openGame(browser, server.url, { mute: '', sw: '0' }, { hash: 'level=L1.' + levelCode.slice(3, 40) });
  try {
    const home = await bad.waitEvent('scene_loaded', 20000);
    assert.equal(home.scene, 0, 'a refused code should open the home screen');
    await until(() => bad.warnings.length > 0, 5000, () => 'no warning for a bad code');
    assert.match(bad.warnings.join(' '), /code cannot be read/);
  } finally {
    await bad.close();
  }
});

// The share panel of a goal's result: Share at the result box's top right, then Copy code, as a
// 1280x720 page lays them out.
test('Copy puts the code on the browser\'s clipboard; a clipboard the browser refuses is said, not silent', async () => {
  const play = knownPlay(2);
  const origin = new URL(server.url).origin;
  const session = await browser.target().createCDPSession();
  try {
    for (const allowed of [true, false]) {
      for (const name of ['clipboard-read', 'clipboard-write']) {
        await session.send('Browser.setPermission', {
          origin, permission: { name }, setting: allowed ? 'granted' : 'denied',
        });
      }
      const game = await openGame(browser, server.url, {
        level: 2, seed: play.seed, 'frame-time': '0.016666668', mute: '', touch: '0', script: play.script, sw: '0',
      });
      try {
        await game.waitEvent('result', 30000);
        await sleep(1000);  // the dialog's entrance
        await game.page.mouse.click(884, 67);
        const shared = await game.waitEvent('share', 10000);
        assert.equal(shared.kind, 'play');
        await sleep(300);
        await game.page.mouse.click(414, 641);
        const copied = await game.waitEvent('clipboard', 10000);
        if (allowed) {
          assert.equal(copied.ok, true, copied.why);
          const text = await game.page.evaluate(() => navigator.clipboard.readText());
          assert.match(text, /^P1\.[A-Za-z0-9_-]+$/);
        } else {
          assert.equal(copied.ok, false, 'a refused copy was reported as done');
          assert.match(copied.why, /did not allow/);
        }
      } finally {
        await game.close();
      }
    }
  } finally {
    await session.send('Browser.resetPermissions', {}).catch(() => {});
    await session.detach();
  }
});

test('touching a team-mate passes to him; a second finger does not take the pass over; sound starts on the touch', async () => {
  // The mixer says so when it cannot decode a clip (the effects and the music are Ogg Vorbis here).
  const refused = [];
  const game = await openGame(browser, server.url, { level: 1, seed: 1, touch: '1', sw: '0' }, {
    beforeLoad: (page) => page.on('console', (m) => { if (m.text().includes('audio:')) refused.push(m.text()); }),
  });
  try {
    await game.waitEvent('ball_owned', 15000);
    // Headless chromium lets any page play sound; a phone's browser holds it until a gesture.
    // Hold it here the same way, and the first touch must start it.
    const held = await game.page.evaluate(async () => {
      await Module.SDL2.audioContext.suspend();
      return Module.SDL2.audioContext.state;
    });
    assert.equal(held, 'suspended');
    // Unit 1 stands near (-15, 14) on level 1; touch there, hold, and put a second finger down
    // elsewhere before lifting the first.
    const mate = await game.pitchToPage(-15.0, 13.3);
    const other = await game.pitchToPage(12.0, 30.0);
    const cdp = game.cdp;
    const a = { x: mate[0], y: mate[1], id: 1 };
    const b = { x: other[0], y: other[1], id: 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [a] });
    await sleep(120);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [a, b] });
    await sleep(120);
    // A point missing from the list is a lifted finger: the second one goes first.
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [a] });
    await sleep(60);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const kick = await game.waitEvent('kick', 10000);
    // The pass goes where the first finger was (unit 1), not to the second finger's point.
    assert.ok(Math.hypot(kick.dest[0] + 15.0, kick.dest[1] - 14.0) < 4.0, 'kick went to ' + JSON.stringify(kick.dest));
    const received = await game.waitEvent('pass_received', 10000);
    assert.equal(received.unit, 1);
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
    // The level music, the kick and the catch were decoded by SDL_mixer's own Vorbis decoder.
    assert.deepEqual(refused, [], 'the audio refused clips');
  } finally {
    await game.close();
  }
});

// On a phone-sized page the home screen's level map runs up the screen. A finger dragging it
// scrolls it and starts nothing (the page does not take the drag for its own scrolling); a tap on
// the chosen level (level 1 on a fresh save) then starts it.
test('the level map on a phone: a drag scrolls it and starts nothing, a tap on the chosen level plays it', async () => {
  // A browser context of its own: a fresh save, whatever the other tests cleared.
  const context = await browser.createBrowserContext();
  const game = await openGame(context, server.url, { touch: '1', sw: '0', mute: '' }, { width: 390, height: 844 });
  try {
    const home = await game.waitEvent('scene_loaded', 15000);
    assert.equal(home.scene, 0);
    await sleep(500);
    const cdp = game.cdp;
    // Level 1's spot at 390 x 844: the map's first spot, 90 units above the map's bottom edge.
    const spot = { x: 195, y: 593, id: 1 };
    const drag = async (from, to) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...from, id: 1 }] });
      for (let k = 1; k <= 8; k++) {
        await sleep(30);
        const at = { x: from.x + ((to.x - from.x) * k) / 8, y: from.y + ((to.y - from.y) * k) / 8, id: 1 };
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at] });
      }
      await sleep(30);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    // Pulled down from the chosen spot itself (a tap there would play it): the levels above come
    // into view.
    await drag(spot, { x: 195, y: 840 });
    await sleep(1500);
    assert.ok(!game.events.some((e) => e.event === 'scene_loaded' && e.scene !== 0), 'the drag started a level');
    // Pushed back up to the start of the path, which stops there however far it is pushed.
    for (let i = 0; i < 3; i++) await drag({ x: 195, y: 620 }, { x: 195, y: 150 });
    await sleep(1500);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [spot] });
    await sleep(80);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await until(() => game.events.some((e) => e.event === 'scene_loaded' && e.scene === 2), 10000,
      () => 'the tap on level 1 did not start it: ' + game.events.map((e) => e.event + ':' + e.scene).join(','));
    assert.equal(game.events.find((e) => e.event === 'scene_loaded' && e.scene === 2).level, 1);
  } finally {
    await game.close();
    await context.close();
  }
});

test('a storage the browser refuses gives a visible warning and a run without saves', async () => {
  const game = await openGame(browser, server.url, { level: 1, mute: '', sw: '0' }, {
    beforeLoad: (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined });
    }),
  });
  try {
    assert.equal(game.saves.kept, false);
    await game.waitEvent('ball_owned', 15000);
    const warning = await game.page.$eval('#warning', (el) => ({ shown: getComputedStyle(el).display !== 'none', text: el.textContent }));
    assert.ok(warning.shown, 'no warning shown');
    assert.match(warning.text, /saves/i);
    // Still playing: frames go on.
    const t0 = await game.frames();
    await sleep(500);
    assert.ok((await game.frames()) > t0, 'the game stopped');
  } finally {
    await game.close();
  }
});

test('after one visit the game starts with the network gone (service worker)', async () => {
  const offline = await servePage(pageDir);
  const context = await browser.createBrowserContext();
  try {
    const first = await openGame(context, offline.url, { level: 3, mute: '' });
    await first.waitEvent('scene_loaded', 15000);
    await first.page.evaluate(() => navigator.serviceWorker.ready);
    // Everything cached: wait until the worker's install has finished.
    await first.page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('orcpass-')), { timeout: 15000 });
    await offline.close();
    await first.page.setOfflineMode(true);
    const again = await first.reload({ level: 3, mute: '' });
    const loaded = await again.waitEvent('scene_loaded', 15000);
    assert.equal(loaded.level, 3);
    await again.close();
  } finally {
    await context.close();
    await offline.close();
  }
});

test('a mouse click on a team-mate passes to him (desktop browsers)', async () => {
  const game = await openGame(browser, server.url, { level: 1, seed: 1, touch: '0', mute: '', sw: '0' });
  try {
    await game.waitEvent('ball_owned', 15000);
    const mate = await game.pitchToPage(-15.0, 13.3);
    await game.page.mouse.move(mate[0], mate[1]);
    await game.page.mouse.down();
    await sleep(120);
    await game.page.mouse.up();
    const kick = await game.waitEvent('kick', 10000);
    assert.ok(Math.hypot(kick.dest[0] + 15.0, kick.dest[1] - 14.0) < 4.0, 'kick went to ' + JSON.stringify(kick.dest));
    assert.equal((await game.waitEvent('pass_received', 10000)).unit, 1);
  } finally {
    await game.close();
  }
});

test('the canvas keeps the long-press menu, scrolling and zooming from the browser; the full-screen button works', async () => {
  const game = await openGame(browser, server.url, { level: 1, mute: '', sw: '0' });
  try {
    const page = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      c.dispatchEvent(menu);
      return {
        menuPrevented: menu.defaultPrevented,
        touchAction: getComputedStyle(c).touchAction,
        viewport: document.querySelector('meta[name=viewport]').content,
      };
    });
    assert.equal(page.menuPrevented, true);
    assert.equal(page.touchAction, 'none');
    assert.match(page.viewport, /user-scalable=no/);
    // A finger dragged over the canvas scrolls nothing.
    const cdp = game.cdp;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 600, y: 500 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 600, y: 100 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    assert.equal(await game.page.evaluate(() => window.scrollY + document.scrollingElement.scrollTop), 0);
    // The full-screen button takes the page full screen, and back.
    await game.page.click('#fullscreen');
    await game.page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await game.page.click('#fullscreen');
    await game.page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
  } finally {
    await game.close();
  }
});

// A screenshot shows a level: mostly pitch green, and the players' colours on it.
function checkPitch(png, size, label) {
  let out = '';
  try {
    execFileSync('python3', [path.join(srcDir, 'tests/e2e/window_png.py'), 'level', png, size], { encoding: 'utf8' });
  } catch (e) {
    out = String(e.stdout) + String(e.stderr);
  }
  assert.equal(out.trim(), '', label + ': ' + out);
}

// Level 30 has every opponent kind on the pitch ahead. The portrait shot is taken after turning
// the page from landscape, as a phone turns.
for (const [label, width, height] of [['landscape', 1280, 720], ['portrait', 720, 1280]]) {
  test('a ' + label + ' screenshot is a pitch, not a blank canvas', async () => {
    const game = await openGame(browser, server.url, { level: 30, seed: 1, mute: '', sw: '0', 'no-first-meetings': '' }, { width: 1280, height: 720 });
    try {
      await game.waitEvent('ball_owned', 15000);
      if (width !== 1280) await game.page.setViewport({ width, height });
      await sleep(1500);
      const size = await game.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      assert.deepEqual(size, [width, height], 'the canvas did not follow the page');
      const file = path.join(shotDir, 'web-' + label + '.png');
      fs.mkdirSync(shotDir, { recursive: true });
      await game.page.screenshot({ path: file });
      checkPitch(file, `${width}x${height}`, label);
    } finally {
      await game.close();
    }
  });
}

test('the page stays within its size budget: 6 MB, 2 MB gzip-compressed', () => {
  let raw = 0;
  let gz = 0;
  for (const f of fs.readdirSync(pageDir)) {
    const bytes = fs.readFileSync(path.join(pageDir, f));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`page files: ${raw} bytes, ${gz} bytes gzip-compressed`);
  assert.ok(raw <= 6 * 1024 * 1024, `page is ${raw} bytes`);
  assert.ok(gz <= 2 * 1000 * 1000, `page is ${gz} bytes gzip-compressed`);
});

// A tab that goes away at the goal, before the result is shown and stored, keeps the play: the
// page stores a decided play when it is hidden or goes. Each case in a browser context of its
// own, so its saves start empty.
test('a page reloaded at the goal keeps the play: gold and the cleared level', async () => {
  const play = knownPlay(4);
  const gained = JSON.parse(play.events.at(-1)).gained_gold;
  const context = await browser.createBrowserContext();
  try {
    const game = await openGame(context, server.url, {
      level: 4, seed: play.seed, 'frame-time': '0.016666668', mute: '', touch: '0', script: play.script, sw: '0',
    });
    assert.equal(game.saves.gold, 0);
    await game.waitEvent('goal', 30000);
    assert.ok(!game.events.some((e) => e.event === 'result'), 'the result came before the reload');
    const again = await game.reload({ level: 1, mute: '', sw: '0' });
    assert.equal(again.saves.gold, gained);
    assert.equal(again.saves.maxClearedLv, 4);
    await again.close();
  } finally {
    await context.close();
  }
});

// A tab that crashes as the result appears keeps the play: the write to IndexedDB is on its way
// in the frame of the save, not after a read of what the database holds.
test('a tab that crashes at the result keeps the play', async () => {
  const play = knownPlay(4);
  const gained = JSON.parse(play.events.at(-1)).gained_gold;
  const context = await browser.createBrowserContext();
  try {
    const game = await openGame(context, server.url, {
      level: 4, seed: play.seed, 'frame-time': '0.016666668', mute: '', touch: '0', script: play.script, sw: '0',
    });
    await game.waitEvent('result', 30000);
    // The renderer dies at once: no pagehide, no other task.
    await game.page.goto('chrome://crash').catch(() => {});
    await game.close().catch(() => {});
    const next = await openGame(context, server.url, { level: 1, mute: '', sw: '0' });
    assert.equal(next.saves.gold, gained);
    assert.equal(next.saves.maxClearedLv, 4);
    await next.close();
  } finally {
    await context.close();
  }
});

// Two tabs on the same saves would each store their own gold over the other's. The second tab
// says the game is open elsewhere and waits; once the first is closed it starts on what the
// first one stored.
test('one tab plays at a time: the second says so, and starts on the first one\'s saves once it is closed', async () => {
  const play = knownPlay(4);
  const gained = JSON.parse(play.events.at(-1)).gained_gold;
  const context = await browser.createBrowserContext();
  try {
    const first = await openGame(context, server.url, {
      level: 4, seed: play.seed, 'frame-time': '0.016666668', mute: '', touch: '0', script: play.script, sw: '0',
    });
    // The first plays to its result in front (a tab behind gets no frames), then the second opens.
    await first.waitEvent('result', 30000);
    await first.page.waitForFunction(() => Module.orcSaves.flushed > 0 && !Module.orcSaves.busy, { timeout: 10000 });
    const second = await openGame(context, server.url, { level: 1, mute: '', sw: '0' }, { waitForSaves: false });
    await until(() => second.anotherTab, 20000, () => 'the second tab did not say the game is open elsewhere');
    const warning = await second.page.$eval('#warning', (el) => ({ shown: getComputedStyle(el).display !== 'none', text: el.textContent }));
    assert.ok(warning.shown, 'no warning shown in the second tab');
    assert.match(warning.text, /another tab/);
    await sleep(1000);
    assert.equal(second.saves, null, 'the second tab started while the first is open');
    assert.ok(!second.events.some((e) => e.event === 'scene_loaded'), 'the second tab runs the game');
    await first.close();
    await until(() => second.saves !== null, 20000, () => 'the second tab did not start once the first was closed');
    assert.equal(second.saves.gold, gained);
    const hidden = await second.page.$eval('#warning', (el) => getComputedStyle(el).display === 'none');
    assert.ok(hidden, 'the warning stays up once the second tab plays');
    await second.close();
  } finally {
    await context.close();
  }
});
