// The browser version's speed beside the desktop's, in the same minute: headless Debian chromium
// (WebGL 2 on SwiftShader) against the desktop binary under Xvfb (llvmpipe with two threads,
// LP_NUM_THREADS=2), on one level at one screen size, runs taken in turn. Each browser frame
// waits until it is drawn (the page's --stats) and chromium's frame-rate cap is lifted, so the
// time between frames is what a frame costs, not the display's 60 Hz; the desktop's frames wait
// for their swap likewise. Not part of ctest; run after scripts/web --build and a release build
// (and npm ci in tests/web):
//   node bench/web/frame_times.js [LEVEL] [WIDTHxHEIGHT] [FRAMES] [RUNS]   (default 8 390x844 600 3)
// ORC_DESKTOP_BINARY names the desktop binary (default build/release/orcpass); ORC_NO_DESKTOP=1
// times the browser alone; ORC_PAGE_DIR names the page's folder (default build/web/game/page);
// ORC_PARTS_PER_DRAW=N gives both --parts-per-draw N (1: every mesh its
// own draw call, to compare).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { servePage, launch, openGame, until } = require('../../tests/web/harness');

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};

const partsPerDraw = process.env.ORC_PARTS_PER_DRAW;

// The cores this process may run on ("4,5" under taskset -c 4,5).
function allowedCpus(status = '/proc/self/status') {
  const m = /Cpus_allowed_list:\s*(\S+)/.exec(fs.readFileSync(status, 'utf8'));
  return m ? m[1] : null;
}

// SwiftShader's worker threads pin themselves to the machine's first cores, as many as the process
// may use: under taskset -c 4,5 they sit on cores 0 and 1, beside whatever runs there, and the
// browser's figures follow that load rather than the page. Every thread of the browser that left
// the bench's cores is put back on them.
function keepOnCores(rootPid, cpus) {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone */ }
  }
  const family = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parents)
      if (family.has(ppid) && !family.has(pid)) {
        family.add(pid);
        grew = true;
      }
  }
  for (const pid of family) {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tasks) {
      try {
        if (allowedCpus(`/proc/${pid}/task/${tid}/status`) !== cpus)
          execFileSync('taskset', ['-pc', cpus, tid], { stdio: 'ignore' });
      } catch { /* gone */ }
    }
  }
}

function desktopRun(binary, level, width, height, frames) {
  const out = execFileSync('xvfb-run', ['-a', '-s', `-screen 0 ${Math.max(width, 1280)}x${Math.max(height, 1024)}x24`,
    binary, '--level', String(level), '--seed', '1', '--frames', String(frames), '--mute', '--stats',
    '--no-first-meetings', '--size', `${width}x${height}`, ...(partsPerDraw ? ['--parts-per-draw', partsPerDraw] : [])],
  { env: { ...process.env, LP_NUM_THREADS: '2', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
  const m = /frame time median ([\d.]+) ms, p99 ([\d.]+) ms/.exec(out);
  if (!m) throw new Error('the desktop run printed no figures:\n' + out);
  const calls = /draw calls per frame: mean ([\d.]+)/.exec(out);
  return { median: Number(m[1]), p99: Number(m[2]), calls: calls ? Number(calls[1]) : NaN };
}

(async () => {
  const level = Number(process.argv[2] || 8);
  const [width, height] = (process.argv[3] || '390x844').split('x').map(Number);
  const frames = Number(process.argv[4] || 600);
  const runs = Number(process.argv[5] || 3);
  const root = path.resolve(__dirname, '../..');
  const binary = process.env.ORC_DESKTOP_BINARY || path.join(root, 'build/release/orcpass');
  const desktop = process.env.ORC_NO_DESKTOP !== '1';
  const server = await servePage(process.env.ORC_PAGE_DIR || path.join(root, 'build/web/game/page'));
  const browser = await launch(['--disable-gpu-vsync', '--disable-frame-rate-limit']);
  const cpus = allowedCpus();
  const keeper = setInterval(() => keepOnCores(browser.process().pid, cpus), 200);
  const web = [];
  const desk = [];
  try {
    for (let i = 0; i < runs; i++) {
      const game = await openGame(browser, server.url,
        { level, seed: 1, mute: '', sw: '0', frames, stats: '', 'no-first-meetings': '',
          ...(partsPerDraw ? { 'parts-per-draw': partsPerDraw } : {}) }, { width, height });
      let stopped = null;
      game.page.on('console', (m) => {
        if (m.text().includes('"web":"stopped"')) stopped = JSON.parse(m.text());
      });
      await until(() => stopped !== null && game.firstFrame !== null, 180000, () => 'the run did not finish');
      await game.close();
      web.push(stopped.median_ms);
      let line = `browser: first frame ${game.firstFrame.since_navigation_ms.toFixed(0)} ms after navigation; ` +
        `${stopped.frames} frames, median ${stopped.median_ms} ms (the page's own work ${stopped.work_median_ms} ms), ` +
        `p99 ${stopped.p99_ms} ms, ${stopped.draw_calls_mean} draw calls a frame (at most ${stopped.draw_calls_max})`;
      if (desktop) {
        const d = desktopRun(binary, level, width, height, frames);
        desk.push(d.median);
        line += `; desktop: median ${d.median} ms, p99 ${d.p99} ms, ${d.calls} draw calls a frame`;
      }
      console.log(`level ${level} at ${width}x${height}, run ${i + 1}: ${line}`);
    }
    let summary = `level ${level} at ${width}x${height}: browser median of medians ${median(web)} ms`;
    if (desktop) summary += `, desktop ${median(desk)} ms, ratio ${(median(web) / median(desk)).toFixed(2)}`;
    console.log(summary);
  } finally {
    clearInterval(keeper);
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
