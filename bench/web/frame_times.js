// The browser version's speed, in headless Debian chromium (WebGL 2 on SwiftShader): time from
// navigation to the first frame, and the median and p99 time between frames on a level at a
// page size. Not part of ctest; run after scripts/web --build (and npm ci in tests/web):
//   node bench/web/frame_times.js [LEVEL] [WIDTHxHEIGHT] [FRAMES]     (default 8 1280x720 600)
'use strict';
const path = require('node:path');
const { servePage, launch, openGame, until } = require('../../tests/web/harness');

(async () => {
  const level = Number(process.argv[2] || 8);
  const [width, height] = (process.argv[3] || '1280x720').split('x').map(Number);
  const frames = Number(process.argv[4] || 600);
  const page = path.resolve(__dirname, '../../build/web/game/page');
  const server = await servePage(page);
  const browser = await launch();
  try {
    const runs = [];
    for (let i = 0; i < 3; i++) {
      const game = await openGame(browser, server.url, { level, seed: 1, mute: '', sw: '0', frames }, { width, height });
      let stopped = null;
      game.page.on('console', (m) => {
        if (m.text().includes('"web":"stopped"')) stopped = JSON.parse(m.text());
      });
      await until(() => stopped !== null && game.firstFrame !== null, 120000, () => 'the run did not finish');
      runs.push({ first: game.firstFrame.since_navigation_ms, ...stopped });
      await game.close();
    }
    for (const r of runs) {
      console.log(`level ${level} at ${width}x${height}: first frame ${r.first.toFixed(0)} ms after navigation; ` +
        `${r.frames} frames, median ${r.median_ms} ms, p99 ${r.p99_ms} ms`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
