// The page around the game: turns the address's query into the game's flags, lets one tab of
// the browser play at a time, mounts the save folder on IndexedDB before the game starts and
// flushes it when the game saves (and when the page is hidden or goes), resumes sound on the
// first touch, keeps the browser from scrolling, zooming or opening menus on the canvas, and
// offers full screen. The game's events arrive as console lines (one JSON object each).
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const warning = document.getElementById('warning');
  const status = document.getElementById('status');
  const query = new URLSearchParams(location.search);

  function warn(text) {
    warning.textContent = text;
    warning.style.display = 'block';
    console.warn('orcpass: ' + text);
  }

  // The desktop flags the page passes on: ?level=8&seed=3 is --level 8 --seed 3. Other names are
  // ignored; a script comes as text (?script=...) and is written into the page's file system.
  // A shared level or play comes in the fragment (#level=CODE, #play=CODE), which never reaches
  // a server; the game checks it as strictly as a file, and it names its own level (and a play
  // its seed), so those flags of the query give way to it.
  const shared = new URLSearchParams(location.hash.slice(1));
  const args = [];
  let sharedFlags = [];
  if (shared.has('play')) {
    args.push('--play-code', shared.get('play'));
    sharedFlags = ['level', 'seed'];
  } else if (shared.has('level')) {
    args.push('--level-code', shared.get('level'));
    sharedFlags = ['level'];
  }
  // A new link opened in this tab starts the game again on it.
  window.addEventListener('hashchange', () => location.reload());
  const valueFlags = ['level', 'seed', 'frames', 'frame-time', 'parts-per-draw'];
  const switchFlags = ['mute', 'stats', 'no-first-meetings'];
  for (const name of valueFlags) {
    if (query.has(name) && !sharedFlags.includes(name)) args.push('--' + name, query.get(name));
  }
  for (const name of switchFlags) {
    if (query.has(name)) args.push('--' + name);
  }
  // Phones and tablets take the touch path; ?touch=0 or ?touch=1 decides for tests.
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  if (query.has('touch') ? query.get('touch') !== '0' : coarse) args.push('--touch');
  const script = query.get('script');
  if (script !== null) args.push('--script', '/tmp/input.script');

  const saves = { folder: '', flushed: 0, written: 0, failed: 0, busy: false, again: false };

  // One tab of this browser plays at a time: two would each load the same saves and each store
  // their own, and the gold of one would be lost. A second tab says so and waits; once the
  // first is closed it loads what that one stored and starts.
  const playLock = 'orcpass-play';
  function holdTheOnlyTab(start) {
    if (!navigator.locks) {
      start();  // no Web Locks in this browser: nothing to wait for
      return;
    }
    Module.addRunDependency('orc-one-tab');
    const go = () => {
      warning.style.display = 'none';
      start();
      Module.removeRunDependency('orc-one-tab');
      return new Promise(() => {});  // held as long as the page lives
    };
    navigator.locks.request(playLock, { ifAvailable: true }, (lock) => {
      if (lock) return go();
      warn('The game is already open in another tab of this browser: play there, or close that tab and this one starts.');
      console.log(JSON.stringify({ web: 'another_tab' }));
      navigator.locks.request(playLock, go);
      return undefined;
    });
  }

  function mountSaves() {
    const FS = Module.FS;
    Module.addRunDependency('orc-saves');
    const done = (err) => {
      if (err) {
        Module.orcSaveFolder = '';
        console.warn('orcpass: saves refused by the browser: ' + err);
      } else {
        Module.orcSaveFolder = '/save';
        saves.folder = '/save';
      }
      Module.removeRunDependency('orc-saves');
    };
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mkdir('/save');
      FS.mount(Module.IDBFS, {}, '/save');
      // Reads what the browser kept into the folder before the game opens its save file.
      FS.syncfs(true, done);
    } catch (e) {
      done(e);
    }
  }

  // The save files written straight into IndexedDB, in this task: syncfs first reads what the
  // database holds and only writes after that answer, so a tab killed, crashed or closed just
  // after a save kept nothing. Put and commit now; syncfs follows to drop removed files.
  function writeSavesNow() {
    const FS = Module.FS;
    const db = Module.IDBFS.dbs && Module.IDBFS.dbs[saves.folder];
    if (!db) return;
    const tx = db.transaction([Module.IDBFS.DB_STORE_NAME], 'readwrite');
    const store = tx.objectStore(Module.IDBFS.DB_STORE_NAME);
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        const st = FS.stat(p);
        if (FS.isDir(st.mode)) {
          store.put({ timestamp: st.mtime, mode: st.mode }, p);
          walk(p);
        } else if (FS.isFile(st.mode)) {
          store.put({ timestamp: st.mtime, mode: st.mode, contents: FS.readFile(p) }, p);
          // A journal left from an earlier flush would roll this commit back at the next start.
          if (!name.endsWith('-journal') && !FS.analyzePath(p + '-journal').exists) store.delete(p + '-journal');
        }
      }
    };
    walk(saves.folder);
    tx.oncomplete = () => saves.written++;
    if (tx.commit) tx.commit();
  }

  // One flush at a time; a save during a flush is flushed right after it.
  function flushSaves() {
    if (!saves.folder) return;
    try {
      writeSavesNow();
    } catch (e) {
      console.warn('orcpass: saves not written at once: ' + e);
    }
    if (saves.busy) {
      saves.again = true;
      return;
    }
    saves.busy = true;
    Module.FS.syncfs(false, (err) => {
      saves.busy = false;
      if (err) {
        saves.failed++;
        warn('Your progress could not be stored in this browser (storage full or refused); the game goes on.');
      } else {
        saves.flushed++;
      }
      if (saves.again) {
        saves.again = false;
        flushSaves();
      }
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [
      () => holdTheOnlyTab(mountSaves),
      () => {
        if (script !== null) {
          Module.FS.mkdir('/tmp/orc');
          Module.FS.writeFile('/tmp/input.script', script);
        }
      },
    ],
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    onRuntimeInitialized: () => {
      status.style.display = 'none';
    },
    orcWarn: warn,
    orcFlushSaves: flushSaves,
    orcSaves: saves,
    // Page pixels of a pitch point (the tests touch a team-mate with it).
    pitchToPage: (x, z) => {
      const out = Module._malloc(8);
      Module._orc_web_pitch_to_page(x, z, out);
      const p = [Module.HEAPF32[out >> 2], Module.HEAPF32[(out >> 2) + 1]];
      Module._free(out);
      return p;
    },
  };
  // A page that is hidden or goes away may get no other frame: the game stores a play whose end
  // is decided and flushes now.
  const pageHidden = () => {
    if (Module._orc_web_page_hidden && Module.calledRun) Module._orc_web_page_hidden();
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') pageHidden();
  });
  window.addEventListener('pagehide', pageHidden);

  window.addEventListener('error', (e) => {
    status.textContent = 'The game stopped: ' + e.message;
    status.style.display = 'flex';
  });

  // Browsers start audio only after a gesture: resume it on the first touch, click or key.
  function resumeSound() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
  }
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }

  // The canvas is the game's: no long-press menu, no pinch zoom, no double-tap zoom, no scroll.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
    canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  const fullscreen = document.getElementById('fullscreen');
  const canFullscreen = document.fullscreenEnabled || document.webkitFullscreenEnabled;
  if (!canFullscreen) fullscreen.style.display = 'none';
  fullscreen.addEventListener('click', () => {
    const el = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      const req = el.requestFullscreen || el.webkitRequestFullscreen;
      if (req) req.call(el).catch?.(() => {});
    }
  });

  if ('serviceWorker' in navigator && query.get('sw') !== '0') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('orcpass: no offline start: ' + e));
  }
})();
