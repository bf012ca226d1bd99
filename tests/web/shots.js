// The browser's pictures for docs/: the game on a phone held upright (390x844), in headless
// Debian chromium: level 8's start, an aim held on the pitch, a pass just received, the GOAL!
// banner, the side's cheer after the goal, and a ball kicked out. Each is taken once the page's
// frame count has reached the moment (the game runs at a fixed frame time, so a slow machine
// only takes longer).
//   node tests/web/shots.js PAGE_DIR SOURCE_DIR OUT_DIR     (scripts/screenshots runs it)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { servePage, launch, openGame, sleep } = require('./harness');

const pageDir = path.resolve(process.argv[2] || 'build/web/game/page');
const srcDir = path.resolve(process.argv[3] || '.');
const outDir = path.resolve(process.argv[4] || path.join(srcDir, 'docs'));
const size = { width: 390, height: 844 };
const known = fs.readFileSync(path.join(srcDir, 'tests/e2e/data/events/level08.script'), 'utf8');
const fixed = { level: 8, seed: 1, 'frame-time': '0.016666668', mute: '', touch: '0', sw: '0', 'no-first-meetings': '' };

async function shoot(game, name) {
  const file = path.join(outDir, `play-web-portrait-${name}.png`);
  await game.page.screenshot({ path: file });
  console.log(path.relative(srcDir, file));
}

// Waits until the page has drawn `frame` frames.
async function atFrame(game, frame) {
  const end = Date.now() + 120000;
  while ((await game.frames()) < frame) {
    if (Date.now() > end) throw new Error(`the page did not reach frame ${frame}`);
    await sleep(15);
  }
}

async function main() {
  const server = await servePage(pageDir);
  const browser = await launch();
  try {
    // The start, then an aim: the finger goes down on the left team-mate and stays.
    let game = await openGame(browser, server.url, { ...fixed, script: '0.5 mouse down pitch -13 38\n30 mouse up pitch -13 38\n' }, size);
    await game.waitEvent('ball_owned', 30000);
    await atFrame(game, 12);
    await shoot(game, 'start');
    const started = await game.waitEvent('play_started', 30000);
    await atFrame(game, started.frame + 20);
    await shoot(game, 'aim');
    await game.close();

    // The known play: the pass, the goal's banner and the cheer.
    game = await openGame(browser, server.url, { ...fixed, script: known }, size);
    const pass = await game.waitEvent('pass_received', 60000);
    await atFrame(game, pass.frame + 6);
    await shoot(game, 'pass-received');
    const goal = await game.waitEvent('goal', 60000);
    await atFrame(game, goal.frame + 20);
    await shoot(game, 'goal');
    await atFrame(game, goal.frame + 55);
    await shoot(game, 'celebration');
    await game.close();

    // Out over the right-hand line.
    game = await openGame(browser, server.url, { ...fixed, script: '0.3 mouse down pitch 40 20\n0.4 mouse up pitch 40 20\n' }, size);
    const out = await game.waitEvent('out_line', 60000);
    await atFrame(game, out.frame + 15);
    await shoot(game, 'out');
    await game.close();
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(`shots: ${e.message}`);
  process.exit(1);
});
