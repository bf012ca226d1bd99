// What the browser tests share: a static server for the page on 127.0.0.1, headless Debian
// chromium (WebGL 2 on SwiftShader), and a page of the game whose console lines are read as
// the game's events.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
};

// Serves the page's folder (and nothing outside it) on a free port of 127.0.0.1.
function servePage(dir) {
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel === '/') rel = '/index.html';
    const file = path.join(dir, path.normalize(rel));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      let closed = false;
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => {
          if (closed) return Promise.resolve();
          closed = true;
          for (const s of sockets) s.destroy();
          return new Promise((r) => server.close(() => r()));
        },
      });
    });
  });
}

// `extraArgs`: more chromium switches (the frame-time bench lifts the frame-rate cap).
function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // As on a phone: sound waits for a gesture.
      '--autoplay-policy=user-gesture-required',
      ...extraArgs,
    ],
  });
}

function pageUrl(base, params, hash) {
  const q = new URLSearchParams();
  for (const [k, v] of Object.entries(params)) q.set(k, String(v));
  return base + 'index.html?' + q.toString() + (hash ? '#' + hash : '');
}

// Opens the game; resolves once the page has said how its saves are kept.
async function openGame(owner, base, params, options = {}) {
  const page = await owner.newPage();
  await page.setViewport({ width: options.width || 1280, height: options.height || 720 });
  const cdp = await page.createCDPSession();
  const game = {
    page, cdp, lines: [], events: [], warnings: [], saves: null, firstFrame: null, anotherTab: false, errors: [], waiters: [],
    async waitEvent(name, timeout) {
      const seen = this.events.find((e) => e.event === name && !e.taken);
      if (seen) {
        seen.taken = true;
        return seen;
      }
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no "${name}" event within ${timeout} ms; events: ` +
          this.events.map((e) => e.event).join(',') + '; errors: ' + this.errors.join(' | '))), timeout);
        this.waiters.push({ name, resolve: (e) => { clearTimeout(timer); resolve(e); } });
      });
    },
    pitchToPage(x, z) {
      return page.evaluate((x, z) => Module.pitchToPage(x, z), x, z);
    },
    frames() {
      return page.evaluate(() => Module._orc_web_frames());
    },
    async reload(newParams) {
      this.lines = [];
      this.events = [];
      this.saves = null;
      await page.goto(pageUrl(base, newParams));
      await until(() => this.saves !== null, 20000, () => 'no saves line after the reload; errors: ' + this.errors.join(' | '));
      return this;
    },
    close() {
      return page.close();
    },
  };
  page.on('console', (msg) => {
    const text = msg.text();
    if (!text.startsWith('{')) return;
    let obj;
    try {
      obj = JSON.parse(text);
    } catch {
      return;
    }
    if (obj.event) {
      game.lines.push(text);
      game.events.push(obj);
      const i = game.waiters.findIndex((w) => w.name === obj.event);
      if (i >= 0) {
        obj.taken = true;
        game.waiters.splice(i, 1)[0].resolve(obj);
      }
    } else if (obj.web === 'saves') {
      game.saves = obj;
    } else if (obj.web === 'first_frame') {
      game.firstFrame = obj;
    } else if (obj.web === 'another_tab') {
      game.anotherTab = true;
    }
  });
  page.on('pageerror', (e) => game.errors.push(e.message));
  page.on('console', (msg) => {
    if (['warn', 'warning'].includes(msg.type()) && msg.text().startsWith('orcpass: ')) game.warnings.push(msg.text());
  });
  if (options.beforeLoad) await options.beforeLoad(page);
  await page.goto(pageUrl(base, params, options.hash));
  // A page that must wait (another tab plays) says so instead; the caller waits for it.
  if (options.waitForSaves === false) return game;
  await until(() => game.saves !== null, 20000, () => 'the page never said how it keeps saves; errors: ' + game.errors.join(' | '));
  return game;
}

async function until(cond, timeout = 20000, why = () => 'timed out') {
  const end = Date.now() + timeout;
  while (!cond()) {
    if (Date.now() > end) throw new Error(why());
    await sleep(20);
  }
}

module.exports = { servePage, launch, openGame, pageUrl, sleep, until };
