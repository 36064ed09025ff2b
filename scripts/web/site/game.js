// The page around the game: checks for WebGL 2, shows the loading bar, registers the service
// worker, mounts the saves folder on IndexedDB, feeds the motion sensor, the back gesture and
// the audio unlock to the game, and starts it with arguments from the address:
//   ?script=NAME[&scene=S&level=N&vehicle=N]  runs /scripts/NAME.txt with the input-script runner
//   ?ads=off                                   no house ads (the browser tests)
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');
  const params = new URLSearchParams(location.search);
  const savesDir = '/saves';

  // The drawing resolution: a phone's full device pixel ratio (3 and more) costs more fill than
  // its GPU has for a 3D game; the canvas is drawn at most at 1.5 pixels per CSS pixel
  // (?dpr=N chooses another cap) and the browser scales it up.
  const realRatio = window.devicePixelRatio || 1;
  const ratioCap = Number(params.get('dpr')) || 1.5;
  Object.defineProperty(window, 'devicePixelRatio', { get: function () { return Math.min(realRatio, ratioCap); } });

  function showStatus(text, fraction) {
    status.textContent = text;
    if (fraction !== undefined) fill.style.width = Math.round(fraction * 100) + '%';
  }
  function fatal(text) {
    cover.style.display = 'flex';
    document.getElementById('bar').style.display = 'none';
    showStatus(text);
  }
  function toast(text, seconds) {
    notice.textContent = text;
    notice.style.display = 'block';
    setTimeout(function () { notice.style.display = 'none'; }, (seconds || 4) * 1000);
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fatal('Quorvale needs WebGL 2, which this browser does not offer. Try an up-to-date Chrome, ' +
          'Firefox or Safari, with hardware acceleration turned on.');
    return;
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('offline play unavailable: ' + e);
    });
  }

  // The game's log: kept for the page's tests, and errors shown as console errors.
  const log = [];
  window.qvLog = log;
  function logLine(line) {
    log.push(line);
    if (!window.qvTimes.menu && line.indexOf('scene Main_MenuS loaded') >= 0) {
      window.qvTimes.menu = performance.now();
    }
    if (/^\[error\]/.test(line)) console.error(line);
    else if (/^\[warning\]/.test(line)) console.warn(line);
    else console.log(line);
  }

  // Saves: Emscripten's IndexedDB-backed folder, copied out after every committed write, one
  // copy at a time.
  let syncing = false;
  let again = false;
  let idleWaiters = [];
  function settleIdle() {
    if (syncing || again) return;
    const waiters = idleWaiters;
    idleWaiters = [];
    waiters.forEach(function (w) { w(); });
  }
  window.qvFlushSaves = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('saves: could not write to the browser storage: ' + err);
      if (again) { again = false; window.qvFlushSaves(); } else settleIdle();
    });
  };
  window.qvSavesIdle = function () {
    return new Promise(function (resolve) { idleWaiters.push(resolve); settleIdle(); });
  };
  function mountSaves(then) {
    FS.mkdir(savesDir);
    FS.mount(IDBFS, {}, savesDir);
    FS.syncfs(true, function (err) {
      if (err) console.warn('saves: could not read the browser storage: ' + err);
      then();
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        if (!granted) console.log('saves: the browser keeps them as best effort');
      });
    }
  }

  // Tilt: devicemotion in screen-aligned axes (the game reads window.qvMotion each frame).
  window.qvMotion = null;
  window.addEventListener('devicemotion', function (e) {
    const g = e.accelerationIncludingGravity;
    if (!g || g.x === null || g.x === undefined) return;
    const angle = ((screen.orientation && screen.orientation.angle) || window.orientation || 0) * Math.PI / 180;
    const c = Math.cos(angle), s = Math.sin(angle);
    window.qvMotion = { x: g.x * c + g.y * s, y: -g.x * s + g.y * c, z: g.z, fresh: true };
  });

  // A touch unlocks sound (browsers start audio suspended until one); the first also asks for
  // the motion sensor where the browser requires permission.
  let askedMotion = false;
  function unlock() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    if (askedMotion) return;
    askedMotion = true;
    if (typeof DeviceMotionEvent !== 'undefined' && DeviceMotionEvent.requestPermission) {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer !== 'granted') toast('No motion sensor: steer with the on-screen controls');
      }).catch(function () { toast('No motion sensor: steer with the on-screen controls'); });
    }
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });

  // The phone's back gesture or button arrives as a history step back: it becomes the Escape
  // key (the game's back key) and the page stays.
  function pressBack() {
    const init = { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true };
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    setTimeout(function () { window.dispatchEvent(new KeyboardEvent('keyup', init)); }, 60);
  }
  history.pushState({ quorvale: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ quorvale: true }, '');
    pressBack();
  });

  function gameArguments() {
    const args = ['--size', window.innerWidth + 'x' + window.innerHeight, '--data-dir', savesDir];
    const script = params.get('script');
    if (script) {
      if (!/^[A-Za-z0-9_-]+$/.test(script)) throw new Error('bad script name "' + script + '"');
      args.push('--headless', '--script', '/scripts/' + script + '.txt');
    }
    ['scene', 'level', 'vehicle', 'ads'].forEach(function (name) {
      const value = params.get(name);
      if (value) args.push('--' + name, value);
    });
    return args;
  }

  function start() {
    showStatus('Starting…', 1);
    window.qvTimes.runtime = performance.now();
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { cover.style.display = 'none'; });
    });
    let code;
    try {
      code = Module.callMain(gameArguments());
    } catch (e) {
      if (e !== 'unwind') { fatal('The game stopped: ' + e); throw e; }
    }
    if (params.get('script')) {
      window.qvScriptExit = code;
      logLine('script finished with exit code ' + code);
    }
  }

  window.qvTimes = { navigation: 0 };
  window.qvGameStopped = function () { fatal('The game has ended. Reload the page to play again.'); };
  window.Module = {
    canvas: canvas,
    print: logLine,
    printErr: logLine,
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (m) showStatus('Loading the game…', Number(m[1]) / Math.max(1, Number(m[2])));
      else if (text) showStatus(text);
    },
    onRuntimeInitialized: function () { mountSaves(start); },
    onAbort: function (what) { fatal('The game could not run: ' + what); },
  };

  function loadGame() {
    const script = document.createElement('script');
    script.src = 'quorvale.js';
    script.onerror = function () { fatal('The game files could not be loaded. Check the connection and reload.'); };
    document.body.appendChild(script);
  }
  const nav = document.createElement('script');
  nav.type = 'module';
  nav.src = 'nav_bridge.js';
  nav.onload = function () {
    window.qvNavReady.then(loadGame, function (e) {
      console.warn('navigation library unavailable: ' + e);
      loadGame();
    });
  };
  nav.onerror = loadGame;
  document.body.appendChild(nav);
})();
