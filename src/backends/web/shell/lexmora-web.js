// The page's side of Lexmora's browser backend (src/backends/web/WebBackend.cpp) and platform services
// (src/platform/web): the canvas and its 2D drawing, pointer, touch and key events, Web Audio, fetch,
// and the persistent folder in the browser's storage. The program calls these through LexmoraWeb.
'use strict';

(function () {
  // Canvas pixels per CSS pixel at most (a phone's 3x screen costs more than it shows).
  const MAX_DPR = 2;
  const EMOJI_FONT = '"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif';
  const LETTERS_FONT = 'Andika, sans-serif';
  // Event kinds, in the order of engine::InputEvent::Type; keys in the order of engine::KeyCode.
  const EV = { down: 0, move: 1, up: 2, back: 3, key: 4, text: 5, quit: 6, pause: 7, resume: 8, resize: 9 };
  const KEY = { Backspace: 3, Enter: 4, Delete: 5, ArrowLeft: 6, ArrowRight: 7, Home: 8, End: 9, Tab: 10 };

  const W = {
    mem: null,          // accessors of the program's memory (bind)
    canvas: null, ctx: null,
    events: [],
    fingers: new Map(), // browser pointer id -> finger index (pointer id 1 + index)
    textInputOn: false,
    images: new Map(),  // id -> { file, bitmap, failed, loading }
    tinted: new Map(),  // "id|rgb" -> canvas, least recently used first
    fontMetrics: new Map(),
    audio: null, buffers: new Map(), voices: new Map(),
    fetches: new Map(),
    persistTimer: 0,
    boardHint: null,
    stats: { loadStart: performance.now(), firstFrame: 0, homeFrame: 0, frameTimes: [], lastFrame: 0, works: [], presents: [] },
  };
  window.LexmoraWeb = W;

  // ------------------------------------------------------------------------------------------------
  // Start-up

  W.bind = function (mem) { W.mem = mem; };

  W.setup = function (canvas) {
    W.canvas = canvas;
    W.ctx = canvas.getContext('2d', { alpha: false });
    layout();
    // The canvas fills the page whatever its shape, and follows it when the window is resized or the
    // device turned. Some browsers tell of a turn before the page has its new size, so a turn lays the
    // page out again once it has settled too; a layout that changes nothing tells the game nothing.
    const relayout = () => {
      const w = canvas.width, h = canvas.height;
      layout();
      if (canvas.width !== w || canvas.height !== h) W.events.push({ t: EV.resize, id: 0, x: canvas.width, y: canvas.height });
    };
    window.addEventListener('resize', relayout);
    const turned = () => { relayout(); setTimeout(relayout, 250); };
    if (screen.orientation && screen.orientation.addEventListener) screen.orientation.addEventListener('change', turned);
    else window.addEventListener('orientationchange', turned);
    setupInput(canvas);
    setupAudio();
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') {
        W.events.push({ t: EV.pause });
        saveNow();
        pauseMedia();
      } else {
        W.events.push({ t: EV.resume });
        resumeMedia();
      }
      keepAwake();
    });
    window.addEventListener('pagehide', saveNow);
  };

  function saveNow() {
    // A tab that has handed the game to another saves nothing more: its copy of the store is old.
    if (W.tabs.handedOver) return;
    if (window.Module && Module._lexmora_save_now) Module._lexmora_save_now();
    persistNow();
  }

  W.started = function () { console.log('lexmora: the game is running in the browser'); };

  // A line the program printed: the first frame after the home screen opened is the one measured.
  W.printed = function (line) {
    if (!W.stats.homeSeen && line === 'scene HomeScene') W.stats.homeSeen = performance.now();
  };

  // After each frame: how long the frame's work took (input to drawing) and its drawing alone, in ms.
  W.frameDone = function (frameMillis, presentMillis) {
    const now = performance.now();
    const s = W.stats;
    if (!s.firstFrame) s.firstFrame = now;
    if (s.homeSeen && !s.homeFrame) s.homeFrame = now;
    if (s.lastFrame) {
      s.frameTimes.push(now - s.lastFrame);
      if (s.frameTimes.length > 20000) s.frameTimes.length = 0;
    }
    s.works.push(frameMillis);
    s.presents.push(presentMillis);
    // Kept for the page's figures, some minutes of them.
    if (s.works.length > 20000) s.works.length = s.presents.length = 0;
    s.lastFrame = now;
    historyAfterFrame();
  };

  // Set when the canvas must be drawn again although the program's picture is the same: the canvas was
  // laid out (which clears it), a picture or a font has arrived.
  W.stale = false;
  W.takeStale = function () { const s = W.stale; W.stale = false; return s ? 1 : 0; };
  if (document.fonts) document.fonts.addEventListener('loadingdone', () => { W.stale = true; });

  // The canvas is the whole page: the game lays itself out for the page's shape.
  function layout() {
    const cw = Math.max(1, window.innerWidth), ch = Math.max(1, window.innerHeight);
    const dpr = Math.min(window.devicePixelRatio || 1, MAX_DPR);
    const c = W.canvas;
    const width = Math.max(1, Math.round(cw * dpr)), height = Math.max(1, Math.round(ch * dpr));
    // Setting a canvas's size clears it, even to the same size: only a change is drawn again.
    if (c.width === width && c.height === height && c.style.width === cw + 'px' && c.style.height === ch + 'px') return;
    W.stale = true;
    c.style.width = cw + 'px';
    c.style.height = ch + 'px';
    c.style.left = '0px';
    c.style.top = '0px';
    c.width = width;
    c.height = height;
  }

  W.canvasWidth = () => W.canvas.width;
  W.canvasHeight = () => W.canvas.height;

  // The device's safe-area insets where they reach into the canvas: left, bottom, right, top in canvas pixels.
  W.safeArea = function (at) {
    const probe = document.getElementById('safe-area-probe');
    const f = W.mem.f32();
    f[at] = f[at + 1] = f[at + 2] = f[at + 3] = 0;
    if (!probe) return;
    const cs = getComputedStyle(probe);
    const r = W.canvas.getBoundingClientRect();
    const k = W.canvas.width / Math.max(1, r.width);
    const vw = window.innerWidth, vh = window.innerHeight;
    const inset = (v) => parseFloat(v) || 0;
    f[at] = Math.max(0, inset(cs.paddingLeft) - r.left) * k;
    f[at + 1] = Math.max(0, inset(cs.paddingBottom) - (vh - r.bottom)) * k;
    f[at + 2] = Math.max(0, inset(cs.paddingRight) - (vw - r.right)) * k;
    f[at + 3] = Math.max(0, inset(cs.paddingTop) - r.top) * k;
  };

  // ------------------------------------------------------------------------------------------------
  // Loading (index.html): the program, the first screens' data and the letter font are fetched here with
  // a bar of the bytes received out of the build's total, on the loading screen; the rest of the media
  // follows in the background once the home screen shows (or at once when the address opens a screen of
  // its own); the service worker is registered once the files are in, so that its copy of them comes
  // from the browser's cache rather than the network again.

  W.build = null;
  W.rest = { wanted: false, arrived: false, failures: 0 };

  W.urlOf = function (name) {
    const f = W.build && W.build.files[name];
    return f ? f.url : name;
  };
  W.mediaArriving = () => W.rest.wanted && !W.rest.arrived;

  function loadingScreen() {
    const el = document.getElementById('loading');
    return el ? { el, fill: document.getElementById('loading-fill'), line: document.getElementById('loading-line') } : null;
  }

  function loadingFailed(what, err) {
    const why = err && err.message ? err.message : String(err);
    console.error('lexmora: loading failed: ' + what + ': ' + why);
    const screen = loadingScreen();
    if (screen) {
      screen.el.classList.add('failed');
      screen.line.textContent = navigator.onLine === false
        ? 'Lexmora could not load: the internet is off. Turn it on and open the page again.'
        : 'Lexmora could not load. Check the internet and open the page again.';
    }
  }

  // The bytes of a file, with the count of bytes received so far (after the browser has undone the
  // transfer's compression) reported as they come.
  async function fetchBytes(url, size, progress) {
    const res = await fetch(url);
    if (!res.ok) throw new Error(url + ': HTTP ' + res.status);
    if (!res.body || !res.body.getReader) {
      const all = new Uint8Array(await res.arrayBuffer());
      progress(all.length);
      return all.buffer;
    }
    const reader = res.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      progress(received);
    }
    const all = new Uint8Array(received);
    let o = 0;
    for (const c of chunks) { all.set(c, o); o += c.length; }
    if (size && received !== size) console.warn('lexmora: ' + url + ' has ' + received + ' bytes, the build lists ' + size);
    return all.buffer;
  }

  function addScript(url) {
    return new Promise((resolve, reject) => {
      const el = document.createElement('script');
      el.src = url;
      el.async = false;
      el.onload = resolve;
      el.onerror = () => reject(new Error(url + ' did not load'));
      document.body.appendChild(el);
    });
  }

  W.load = function (build, Module) {
    claimPlay(() => startLoad(build, Module));
  };

  function startLoad(build, Module) {
    W.build = build;
    const params = new URLSearchParams(window.location.search);
    // A screen opened through the address may need any media: all of it comes before the start then.
    const all = params.has('scene');
    W.rest.wanted = !all;
    const names = ['lexmora.wasm', 'first.data', 'Andika-Regular.woff2', 'Andika-Bold.woff2'].concat(all ? ['rest.data'] : []);
    const total = names.reduce((n, f) => n + build.files[f].size, 0);
    const got = new Map();
    const screen = loadingScreen();
    const shown = () => {
      let n = 0;
      for (const v of got.values()) n += v;
      const pct = Math.min(100, Math.round(100 * n / Math.max(1, total)));
      if (screen) {
        screen.fill.style.width = pct + '%';
        screen.el.setAttribute('aria-valuenow', String(pct));
        screen.line.textContent = (n / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB';
      }
      W.stats.loadedBytes = n;
      W.stats.loadTotal = total;
    };
    const packages = {};
    Module.getPreloadedPackage = (name) => {
      const p = packages[name];
      delete packages[name];
      return p || null;
    };
    Promise.all(names.map((f) => fetchBytes(build.files[f].url, build.files[f].size, (n) => { got.set(f, n); shown(); })))
      .then(async ([wasm, first, regular, bold, rest]) => {
        const faces = [new FontFace('Andika', regular, { weight: 'normal' }), new FontFace('Andika', bold, { weight: 'bold' })];
        await Promise.all(faces.map((f) => f.load()));
        faces.forEach((f) => document.fonts.add(f));
        Module.wasmBinary = wasm;
        packages[build.files['first.data'].url] = first;
        if (rest) packages[build.files['rest.data'].url] = rest;
        await addScript(build.files['first.js'].url);
        if (rest) await addScript(build.files['rest.js'].url);
        // Handed over to another tab while loading: the game does not start here.
        if (W.tabs.handedOver) return;
        await addScript(build.files['lexmora.js'].url);
        if (rest) { W.rest.arrived = true; keepOffline(); }
      })
      .catch((e) => loadingFailed('the game', e));
    W.loadModule = Module;
  }

  // ------------------------------------------------------------------------------------------------
  // Two tabs, one store: the game plays in one tab at a time, the one holding the lock "lexmora-play"
  // (Web Locks). A tab opened while another plays waits, with "Lexmora is open in another tab" and a
  // button to play here instead. That button asks the playing tab (over a BroadcastChannel) to hand over:
  // it saves the preferences, writes its files back to the browser's storage, stops its frames and only
  // then lets go of the lock, so that the tab taking over reads everything earned in it. A tab that has
  // handed over saves nothing more, and plays again by loading the page afresh (the store as it is now).
  // Without Web Locks (older browsers) every tab plays.
  const PLAY_LOCK = 'lexmora-play', TAKE_OVER = 'lexmora-take-over';
  W.tabs = { channel: null, release: null, handedOver: false };

  function claimPlay(start) {
    if (!navigator.locks || !navigator.locks.request) { start(); return; }
    const tabs = W.tabs;
    if ('BroadcastChannel' in window) {
      tabs.channel = new BroadcastChannel('lexmora-tabs');
      tabs.channel.onmessage = (e) => { if (e.data === 'take-over' && tabs.release) handOver(); };
    }
    let started = false;
    const hold = (lock) => {
      if (!lock) {
        console.log('lexmora: the game is open in another tab; this one waits');
        otherTab(true, takeOver);
        return null;
      }
      otherTab(false);
      console.log('lexmora: this tab plays');
      // Held until this tab hands over (or closes).
      return new Promise((resolve) => {
        tabs.release = resolve;
        if (!started) { started = true; start(); }
      });
    };
    const takeOver = () => {
      otherTab(false);
      console.log('lexmora: asking the other tab to hand over');
      navigator.locks.request(PLAY_LOCK, hold).catch(() => {});
      if (tabs.channel) tabs.channel.postMessage('take-over');
    };
    let asked = false;
    try { asked = sessionStorage.getItem(TAKE_OVER) === '1'; sessionStorage.removeItem(TAKE_OVER); } catch (e) { /* no storage */ }
    if (asked) takeOver();
    else navigator.locks.request(PLAY_LOCK, { ifAvailable: true }, hold).catch(() => start());
  }

  function handOver() {
    const tabs = W.tabs;
    if (window.Module && Module._lexmora_save_now) Module._lexmora_save_now();
    if (window.Module && Module._lexmora_hand_over) Module._lexmora_hand_over();
    tabs.handedOver = true;
    pauseMedia();
    W.scene = '';
    keepAwake();
    const release = tabs.release;
    tabs.release = null;
    const done = () => { console.log('lexmora: handed over to another tab'); release(); };
    if (window.Module && Module.FS && Module.FS.syncfs) Module.FS.syncfs(false, done); else done();
    otherTab(true, () => {
      try { sessionStorage.setItem(TAKE_OVER, '1'); } catch (e) { /* no storage: asks again */ }
      location.reload();
    });
  }

  // The waiting screen over the page (shown), or gone; play: what its button does.
  function otherTab(shown, play) {
    const el = document.getElementById('other-tab');
    if (!el) return;
    el.hidden = !shown;
    const loading = document.getElementById('loading');
    if (loading) loading.hidden = shown;
    const button = document.getElementById('other-tab-play');
    if (button) button.onclick = shown && play ? () => play() : null;
  }

  // The program has started: the loading screen goes.
  W.loaded = function () {
    const screen = loadingScreen();
    if (screen) screen.el.remove();
    W.stats.runningAt = performance.now();
    // Should the home screen not come (a screen of the address that stays), the rest comes all the same.
    setTimeout(loadRest, 20000);
  };

  // The home screen shows: the other categories' pictures and voices follow, in the background.
  W.homeShown = function () {
    if (!W.stats.homeShown) W.stats.homeShown = performance.now();
    loadRest();
  };
  function loadRest() {
    if (!W.rest.wanted || W.rest.arrived || W.rest.loading) return;
    const Module = W.loadModule, build = W.build;
    W.rest.loading = true;
    const f = build.files['rest.data'];
    fetchBytes(f.url, f.size, () => {})
      .then((data) => {
        Module.getPreloadedPackage = (name) => (name === f.url ? data : null);
        return addScript(build.files['rest.js'].url);
      })
      .then(() => {
        W.rest.arrived = true;
        W.rest.loading = false;
        W.stats.restArrived = performance.now();
        if (Module._lexmora_media_arrived) Module._lexmora_media_arrived();
        keepOffline();
      })
      .catch((e) => {
        W.rest.loading = false;
        W.rest.failures++;
        console.warn('lexmora: the rest of the pictures and sounds did not load (' + (e && e.message ? e.message : e) + '); trying again');
        setTimeout(loadRest, Math.min(30000, 2000 * W.rest.failures));
      });
  }

  // The service worker, once every file has come: it keeps them for playing offline.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || W.offlineAsked) return;
    W.offlineAsked = true;
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready).then((reg) => {
      const worker = reg.active;
      navigator.serviceWorker.addEventListener('message', (e) => {
        if (e.data && e.data.lexmoraCache) console.log('lexmora: kept for playing offline (' + e.data.lexmoraCache + ')');
      });
      if (worker) worker.postMessage('lexmora-cache');
    }).catch((e) => console.warn('lexmora: the browser did not keep the game for playing offline: ' + (e && e.message ? e.message : e)));
  }

  // ------------------------------------------------------------------------------------------------
  // A page, not an app: the browser's history, the display kept on while playing, full screen on phones.

  // The browser's back (a gesture, a button) and Escape are the game's back key. Above the entry the page
  // was opened on ('base') it keeps one entry of its own ('guard'), added at the first touch or key (a
  // browser skips entries a page adds before it has been used). The browser's back steps down to the base
  // entry; the program takes the back key in its next frame, and the page then adds its entry again in
  // place of the one left, so back presses inside the game never grow the history. Back on the home screen
  // leaves the page instead (leave): from the base entry to whatever came before it, as the browser's own
  // back does; with nothing before it the page stays on its base entry, and the browser's next back is the
  // browser's own (the page's entry comes again with the next touch).
  const atEntry = () => (history.state && history.state.lexmora) || '';
  function guardHistory() {
    if (atEntry() === 'base') history.pushState({ lexmora: 'guard' }, '');
  }
  function setupHistory() {
    if (!atEntry()) history.replaceState({ lexmora: 'base' }, '');
    window.addEventListener('popstate', () => {
      if (atEntry() !== 'base') return;
      W.events.push({ t: EV.back });
      W.backTaken = true;
    });
    // Shown again from the browser's page cache (forward after leaving): the page's entry comes back.
    window.addEventListener('pageshow', (e) => { if (e.persisted) guardHistory(); });
  }
  // After each frame: the back the program has just taken leaves the page's entry where it was.
  function historyAfterFrame() {
    if (!W.backTaken) return;
    W.backTaken = false;
    if (!W.leaving) guardHistory();
    W.leaving = false;
  }
  // Escape on the home screen is no way out of a page: only the browser's own back leaves it.
  W.leave = function () {
    if (!W.backTaken) return;
    W.leaving = true;
    console.log('lexmora: leaving the page');
    history.back();
  };

  // The display stays on while a screen other than the home screen is played (the Screen Wake Lock);
  // the lock is let go on the home screen and while the page is hidden (the browser lets it go then too).
  const RESTING_SCENES = new Set(['HomeScene', 'SplashScene', 'SplashScreen']);
  W.wake = { lock: null, asking: false, refused: false };
  W.sceneShown = function (name) {
    W.scene = name;
    if (name === 'HomeScene') W.homeShown();
    keepAwake();
  };
  function keepAwake() {
    const wake = W.wake;
    const wanted = !!W.scene && !RESTING_SCENES.has(W.scene) && document.visibilityState === 'visible';
    if (!wanted && wake.lock) {
      const lock = wake.lock;
      wake.lock = null;
      lock.release().then(() => console.log('lexmora: the screen may dim again'), () => {});
      return;
    }
    if (!wanted || wake.lock || wake.asking || !navigator.wakeLock) return;
    wake.asking = true;
    navigator.wakeLock.request('screen').then((lock) => {
      wake.asking = false;
      wake.lock = lock;
      lock.addEventListener('release', () => { if (wake.lock === lock) wake.lock = null; });
      console.log('lexmora: the screen stays on while playing');
      keepAwake();
    }, (e) => {
      wake.asking = false;
      if (!wake.refused) console.warn('lexmora: the browser does not keep the screen on (' + (e && e.message ? e.message : e) + ')');
      wake.refused = true;
    });
  }

  // Full screen at the first touch on a phone (browsers allow it only from a touch or a key). A setting of
  // the page, on by default: the address's fullscreen=0 turns it off and fullscreen=1 on again, and the
  // browser remembers the choice.
  const FULLSCREEN_KEY = 'lexmora-fullscreen';
  W.fullscreenWanted = function () {
    const asked = new URLSearchParams(window.location.search).get('fullscreen');
    try {
      if (asked === '0' || asked === '1') localStorage.setItem(FULLSCREEN_KEY, asked);
      return localStorage.getItem(FULLSCREEN_KEY) !== '0';
    } catch (e) {
      return asked !== '0';
    }
  };
  function onPhone() {
    return matchMedia('(pointer: coarse)').matches && Math.min(screen.width, screen.height) < 600;
  }
  // At the end of the first touch (a browser counts a touch as the user's only once the finger lifts).
  function fullScreenOnce(e) {
    if (W.touched || e.pointerType !== 'touch') return;
    W.touched = true;
    const el = document.documentElement;
    const standalone = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (!onPhone() || standalone || document.fullscreenElement || !document.fullscreenEnabled ||
        !el.requestFullscreen || !W.fullscreenWanted()) return;
    el.requestFullscreen({ navigationUI: 'hide' }).then(() => console.log('lexmora: full screen'),
      (err) => console.warn('lexmora: the browser kept the page out of full screen (' + (err && err.message ? err.message : err) + ')'));
  }

  // ------------------------------------------------------------------------------------------------
  // Input

  function canvasPoint(e) {
    const r = W.canvas.getBoundingClientRect();
    const kx = W.canvas.width / Math.max(1, r.width), ky = W.canvas.height / Math.max(1, r.height);
    return { x: (e.clientX - r.left) * kx, y: W.canvas.height - (e.clientY - r.top) * ky };
  }

  function pointerIdOf(e, starting) {
    if (e.pointerType === 'mouse') return 0;
    if (W.fingers.has(e.pointerId)) return 1 + W.fingers.get(e.pointerId);
    if (!starting) return -1;
    const used = new Set(W.fingers.values());
    let i = 0;
    while (used.has(i)) i++;
    if (i >= 10) return -1;
    W.fingers.set(e.pointerId, i);
    return 1 + i;
  }

  function setupInput(canvas) {
    canvas.addEventListener('pointerdown', (e) => {
      resumeAudio();
      guardHistory();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      const id = pointerIdOf(e, true);
      if (id < 0) return;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
      const p = canvasPoint(e);
      W.events.push({ t: EV.down, id, x: p.x, y: p.y });
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => {
      const id = pointerIdOf(e, false);
      if (id < 0) return;
      const p = canvasPoint(e);
      W.events.push({ t: EV.move, id, x: p.x, y: p.y });
    });
    const up = (e) => {
      if (e.pointerType === 'mouse' && e.button !== 0 && e.type === 'pointerup') return;
      const id = pointerIdOf(e, false);
      if (id < 0) return;
      if (e.pointerType !== 'mouse') W.fingers.delete(e.pointerId);
      if (e.type === 'pointerup') fullScreenOnce(e);
      const p = canvasPoint(e);
      W.events.push({ t: EV.up, id, x: p.x, y: p.y });
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    setupHistory();
    window.addEventListener('keydown', (e) => {
      resumeAudio();
      guardHistory();
      if (e.key === 'Escape') {
        if (!e.repeat) W.events.push({ t: EV.back });
        e.preventDefault();
        return;
      }
      if (e.key in KEY) {
        if (e.key === 'Enter' && e.repeat) return;
        W.events.push({ t: EV.key, key: KEY[e.key] });
        if (e.key === 'Tab' || e.key === 'Backspace') e.preventDefault();
        return;
      }
      // Typed text (unless the keyboard field takes it). It is queued whether or not a text field of the
      // game has the focus yet: the letters typed right after a tap, or after Return, reach the program
      // before its next frame has focused the field, and the program reads them in order after the tap.
      if (document.activeElement !== W.keyboardField && e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
        W.events.push({ t: EV.text, text: e.key });
        e.preventDefault();
      }
    });
    // A phone shows its keyboard for a focused field: the hidden field takes what is typed.
    const field = document.getElementById('keyboard-field');
    W.keyboardField = field;
    if (field) {
      field.addEventListener('input', () => {
        if (field.value) W.events.push({ t: EV.text, text: field.value });
        field.value = '';
      });
    }
  }

  // The program turns text input off and on again within one frame when Return moves the typing to the
  // next field: the hidden field is let go only once the frame has passed with it still off, so that a
  // phone's keyboard stays up from one field to the next.
  W.textInput = function (on) {
    W.textInputOn = !!on;
    const field = W.keyboardField;
    if (!field) return;
    if (on) {
      if (matchMedia('(pointer: coarse)').matches && document.activeElement !== field) field.focus();
    } else {
      setTimeout(() => { if (!W.textInputOn && document.activeElement === field) field.blur(); }, 0);
    }
  };

  W.nextEvent = function (ints, xy, text, textSize) {
    const e = W.events.shift();
    if (!e) return 0;
    const i = W.mem.i32(), f = W.mem.f32();
    i[ints] = e.t; i[ints + 1] = e.id || 0; i[ints + 2] = e.key || 0;
    f[xy] = e.x || 0; f[xy + 1] = e.y || 0;
    Module.stringToUTF8(e.text || '', text, textSize);
    return 1;
  };

  W.openUrl = function (url) {
    if (url.startsWith('mailto:')) {
      window.location.href = url;
      return;
    }
    const tab = window.open(url, '_blank', 'noopener,noreferrer');
    if (!tab) console.warn('lexmora: the browser did not open a new tab (pop-ups blocked)');
  };

  W.setBoardHint = function (word, x0, y0, x1, y1) {
    if (!word) { W.boardHint = null; return; }
    // In CSS pixels of the page, as a pointer would be.
    const r = W.canvas.getBoundingClientRect();
    const k = r.width / W.canvas.width;
    const css = (x, y) => ({ x: r.left + x * k, y: r.top + (W.canvas.height - y) * k });
    W.boardHint = { word, from: css(x0, y0), to: css(x1, y1) };
  };

  // Test hooks (the page's "test" parameter): where an object of the game is, in CSS pixels of the page.
  W.locate = function (name) {
    const n = Module.lengthBytesUTF8(name) + 1;
    const s = Module._malloc(n), out = Module._malloc(8);
    Module.stringToUTF8(name, s, n);
    const found = Module._lexmora_test_locate(s, out);
    const f = W.mem.f32();
    const x = f[out >> 2], y = f[(out >> 2) + 1];
    Module._free(s); Module._free(out);
    if (!found) return null;
    const r = W.canvas.getBoundingClientRect(), k = r.width / W.canvas.width;
    return { x: r.left + x * k, y: r.top + (W.canvas.height - y) * k };
  };

  // ------------------------------------------------------------------------------------------------
  // Drawing (list coordinates: canvas pixels, origin at the lower left, y up)

  // A frame with a picture still being decoded is not drawn (the canvas keeps the one before) for at most
  // HOLD_MS in a row; after a hold has run out, not again for HOLD_REST_MS (a screen that keeps asking for
  // new pictures is drawn all the same).
  const HOLD_MS = 200, HOLD_REST_MS = 1000;
  let holdSince = 0, holdRestUntil = 0;
  W.holdFrame = function () {
    const now = performance.now();
    if (now < holdRestUntil) return 0;
    if (!holdSince) holdSince = now;
    if (now - holdSince <= HOLD_MS) { W.stats.heldFrames = (W.stats.heldFrames || 0) + 1; return 1; }
    holdSince = 0;
    holdRestUntil = now + HOLD_REST_MS;
    W.stats.holdsRunOut = (W.stats.holdsRunOut || 0) + 1;
    return 0;
  };

  let H = 0;
  let clipped = false;
  W.begin = function (w, h, r, g, b) {
    const ctx = W.ctx;
    W.stats.draws = (W.stats.draws || 0) + 1;
    holdSince = 0;
    H = W.canvas.height;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = rgb(r, g, b);
    ctx.fillRect(0, 0, W.canvas.width, W.canvas.height);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
  };
  W.end = function () { W.clip(0); };
  // The commands that follow are drawn only inside a rectangle (y up, as the game's), or anywhere again.
  W.clip = function (on, x, y, w, h) {
    const ctx = W.ctx;
    if (clipped) { ctx.restore(); clipped = false; }
    if (!on) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, H - y - h, w, h);
    ctx.clip();
    clipped = true;
  };

  function byte(v) { return Math.max(0, Math.min(255, Math.round(v * 255))); }
  function rgb(r, g, b) { return 'rgb(' + byte(r) + ',' + byte(g) + ',' + byte(b) + ')'; }
  function clamp01(v) { return Math.max(0, Math.min(1, v)); }

  // Sets up rotation about the centre of a rectangle; returns its top-left corner on the canvas.
  function place(ctx, x, y, w, h, rotation) {
    const top = H - y - h;
    if (rotation) {
      const cx = x + w / 2, cy = top + h / 2;
      ctx.translate(cx, cy);
      ctx.rotate(-rotation * Math.PI / 180);
      ctx.translate(-cx, -cy);
    }
    return top;
  }

  function roundedPath(ctx, x, y, w, h, rad) {
    rad = Math.max(0, Math.min(rad, w / 2, h / 2));
    ctx.beginPath();
    ctx.moveTo(x + rad, y);
    ctx.arcTo(x + w, y, x + w, y + h, rad);
    ctx.arcTo(x + w, y + h, x, y + h, rad);
    ctx.arcTo(x, y + h, x, y, rad);
    ctx.arcTo(x, y, x + w, y, rad);
    ctx.closePath();
  }

  W.rect = function (at) {
    const f = W.mem.f32();
    const [x, y, w, h, rot, r, g, b, a, corner] = f.subarray(at, at + 10);
    if (a <= 0 || w <= 0 || h <= 0) return;
    const ctx = W.ctx;
    ctx.save();
    const top = place(ctx, x, y, w, h, rot);
    ctx.globalAlpha = clamp01(a);
    ctx.fillStyle = rgb(r, g, b);
    if (corner > 0) {
      roundedPath(ctx, x, top, w, h, corner);
      ctx.fill();
    } else {
      ctx.fillRect(x, top, w, h);
    }
    ctx.restore();
  };

  // Pictures are decoded by the browser from the program's packed files, once, when first drawn; a word
  // pack's come as their bytes (a view of the program's memory, copied here).
  W.registerImage = function (id, file, view) {
    let bytes;
    if (view) bytes = view.slice();
    else { try { bytes = Module.FS.readFile(file); } catch (e) { return 0; } }
    const kind = (b) => (b[0] === 0xFF && b[1] === 0xD8 ? 'image/jpeg' : b[0] === 0x52 && b[8] === 0x57 ? 'image/webp' : 'image/png');
    const type = /\.jpe?g$/i.test(file) ? 'image/jpeg' : /\.webp$/i.test(file) ? 'image/webp' : /\.png$/i.test(file) ? 'image/png' : kind(bytes);
    const entry = { file, bitmap: null, failed: false };
    W.images.set(id, entry);
    createImageBitmap(new Blob([bytes], { type })).then(
      (bm) => { if (W.images.get(id) === entry) { entry.bitmap = bm; W.stale = true; } else bm.close(); },
      () => { entry.failed = true; console.error('lexmora: the browser could not decode the picture ' + file); });
    return 1;
  };
  // A word pack's picture whose pack was loaded again or removed.
  W.forgetImage = function (id) {
    const entry = W.images.get(id);
    if (!entry) return;
    W.images.delete(id);
    if (entry.bitmap) entry.bitmap.close();
    for (const key of [...W.tinted.keys()]) if (key.startsWith(id + '|')) W.tinted.delete(key);
  };

  function tintedImage(id, bm, r, g, b) {
    const key = id + '|' + byte(r) + ',' + byte(g) + ',' + byte(b);
    let c = W.tinted.get(key);
    if (c) {
      W.tinted.delete(key);
      W.tinted.set(key, c);
      return c;
    }
    c = document.createElement('canvas');
    c.width = bm.width; c.height = bm.height;
    const x = c.getContext('2d');
    x.drawImage(bm, 0, 0);
    x.globalCompositeOperation = 'multiply';
    x.fillStyle = rgb(r, g, b);
    x.fillRect(0, 0, c.width, c.height);
    x.globalCompositeOperation = 'destination-in';
    x.drawImage(bm, 0, 0);
    W.tinted.set(key, c);
    if (W.tinted.size > 48) W.tinted.delete(W.tinted.keys().next().value);
    return c;
  }

  W.imageReady = function (id) {
    const entry = W.images.get(id);
    return !entry || entry.bitmap || entry.failed ? 1 : 0;
  };

  W.image = function (id, at, preserveAspect) {
    const entry = W.images.get(id);
    // Drawn without its picture although the frame could have been held (the page's figures).
    if (entry && !entry.bitmap && !entry.failed && performance.now() >= holdRestUntil) {
      W.stats.picturesMissing = (W.stats.picturesMissing || 0) + 1;
    }
    if (!entry || !entry.bitmap) return;
    if (entry.file.startsWith('Bundles/')) W.stats.packPicturesDrawn = (W.stats.packPicturesDrawn || 0) + 1;
    const f = W.mem.f32();
    let [x, y, w, h, rot, r, g, b, a] = f.subarray(at, at + 9);
    if (a <= 0 || w <= 0 || h <= 0) return;
    const bm = entry.bitmap;
    if (preserveAspect) {
      const s = Math.min(w / bm.width, h / bm.height);
      const nw = bm.width * s, nh = bm.height * s;
      x += (w - nw) / 2; y += (h - nh) / 2; w = nw; h = nh;
    }
    const white = r >= 0.999 && g >= 0.999 && b >= 0.999;
    const src = white ? bm : tintedImage(id, bm, r, g, b);
    const ctx = W.ctx;
    ctx.save();
    const top = place(ctx, x, y, w, h, rot);
    ctx.globalAlpha = clamp01(a);
    ctx.drawImage(src, x, top, w, h);
    ctx.restore();
  };

  // Text: runs laid out in words, wrapped at the box's width, as the desktop renderer lays them out.
  let text = null;
  W.textBegin = function (at, alignment, wrap, emoji) {
    const f = W.mem.f32();
    text = { box: Array.from(f.subarray(at, at + 5)), alignment, wrap: !!wrap, emoji: !!emoji, runs: [] };
  };
  W.textRun = function (s, size, bold, strike, at) {
    const f = W.mem.f32();
    text.runs.push({ s, size, bold: !!bold, strike: !!strike, c: Array.from(f.subarray(at, at + 4)) });
  };

  function fontOf(run, emoji) {
    const px = Math.max(1, Math.round(run.size));
    return emoji ? px + 'px ' + EMOJI_FONT : (run.bold ? 'bold ' : '') + px + 'px ' + LETTERS_FONT;
  }
  function metrics(ctx, font) {
    let m = W.fontMetrics.get(font);
    if (!m) {
      ctx.font = font;
      const t = ctx.measureText('Hg');
      const space = ctx.measureText(' ').width;
      m = { ascent: t.fontBoundingBoxAscent, descent: t.fontBoundingBoxDescent, space };
      if (!(m.ascent > 0)) { const px = parseFloat(font.replace(/^bold /, '')); m.ascent = px * 0.9; m.descent = px * 0.3; }
      W.fontMetrics.set(font, m);
    }
    return m;
  }

  W.textEnd = function () {
    const t = text;
    text = null;
    if (!t || !t.runs.length) return;
    const ctx = W.ctx;
    const [bx, by, bw, bh, rot] = t.box;
    const lines = [{ pieces: [], width: 0, height: 0, ascent: 0 }];
    let pendingSpace = false, pendingWidth = 0, pendingRun = -1, lastSkip = 0, lastAscent = 0;
    const newLine = () => {
      const l = lines[lines.length - 1];
      if (!l.pieces.length && !l.height) { l.height = lastSkip; l.ascent = lastAscent; }
      lines.push({ pieces: [], width: 0, height: 0, ascent: 0 });
      pendingSpace = false;
    };
    t.runs.forEach((run, ri) => {
      if (!run.s) return;
      const font = fontOf(run, t.emoji);
      const m = metrics(ctx, font);
      const skip = m.ascent + m.descent, ascent = m.ascent;
      lastSkip = skip; lastAscent = ascent;
      ctx.font = font;
      const parts = run.s.split(/([ \t\n])/);
      for (const part of parts) {
        if (part === '') continue;
        if (part === '\n') {
          const l = lines[lines.length - 1];
          if (!l.height) { l.height = skip; l.ascent = ascent; }
          newLine();
          continue;
        }
        if (part === ' ' || part === '\t') {
          if (pendingSpace) pendingWidth += m.space;
          else { pendingSpace = true; pendingWidth = m.space; pendingRun = ri; }
          continue;
        }
        const word = part.replace(/\r/g, '');
        if (!word) continue;
        const w = ctx.measureText(word).width;
        let line = lines[lines.length - 1];
        let gap = pendingSpace && line.pieces.length ? pendingWidth : 0;
        if (t.wrap && line.pieces.length && line.width + gap + w > bw + 0.5) {
          newLine();
          line = lines[lines.length - 1];
          gap = 0;
        }
        const prev = line.pieces[line.pieces.length - 1];
        if (gap > 0 && prev && pendingRun === prev.run && pendingRun === ri) prev.strikeExtra = gap;
        const p = { word, font, x: line.width + gap, w, ascent, run: ri, strikeExtra: 0 };
        line.width = p.x + w;
        line.height = Math.max(line.height, skip);
        line.ascent = Math.max(line.ascent, ascent);
        line.pieces.push(p);
        pendingSpace = false;
      }
    });
    while (lines.length > 1 && !lines[lines.length - 1].pieces.length) lines.pop();
    const total = lines.reduce((s, l) => s + l.height, 0);
    const hAlign = t.alignment % 3, vAlign = Math.floor(t.alignment / 3);
    const boxTop = H - by - bh;
    let top = vAlign === 0 ? boxTop : vAlign === 1 ? boxTop + (bh - total) / 2 : boxTop + bh - total;
    ctx.save();
    place(ctx, bx, by, bw, bh, rot);
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    for (const line of lines) {
      const left = hAlign === 0 ? bx : hAlign === 1 ? bx + (bw - line.width) / 2 : bx + bw - line.width;
      const baseline = top + line.ascent;
      for (const p of line.pieces) {
        const run = t.runs[p.run];
        const [r, g, b, a] = run.c;
        if (a <= 0) continue;
        ctx.font = p.font;
        ctx.globalAlpha = clamp01(a);
        ctx.fillStyle = t.emoji ? '#fff' : rgb(r, g, b);
        const x = rot ? left + p.x : Math.round(left + p.x), y = rot ? baseline : Math.round(baseline);
        ctx.fillText(p.word, x, y);
        if (run.strike) {
          const px = Math.max(1, run.size), thick = Math.max(1, Math.round(px * 0.08));
          ctx.fillStyle = rgb(r, g, b);
          ctx.fillRect(x - thick / 2, y - px * 0.32 - thick / 2, p.w + p.strikeExtra + thick, thick);
        }
      }
      top += line.height;
    }
    ctx.restore();
  };

  W.line = function (at, count, width, cat) {
    if (count < 2 || width <= 0) return;
    const f = W.mem.f32();
    const c = f.subarray(cat, cat + 8);
    if (c[3] <= 0 && c[7] <= 0) return;
    const ctx = W.ctx;
    ctx.save();
    ctx.beginPath();
    for (let i = 0; i < count; i++) {
      const x = f[at + 2 * i], y = H - f[at + 2 * i + 1];
      if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
    }
    const x0 = f[at], y0 = H - f[at + 1], x1 = f[at + 2 * count - 2], y1 = H - f[at + 2 * count - 1];
    const rgba = (o) => 'rgba(' + byte(c[o]) + ',' + byte(c[o + 1]) + ',' + byte(c[o + 2]) + ',' + clamp01(c[o + 3]) + ')';
    let style = rgba(0);
    if (c[0] !== c[4] || c[1] !== c[5] || c[2] !== c[6] || c[3] !== c[7]) {
      if (x0 !== x1 || y0 !== y1) {
        style = ctx.createLinearGradient(x0, y0, x1, y1);
        style.addColorStop(0, rgba(0));
        style.addColorStop(1, rgba(4));
      }
    }
    ctx.strokeStyle = style;
    ctx.lineWidth = width;
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    ctx.stroke();
    ctx.restore();
  };

  // ------------------------------------------------------------------------------------------------
  // Videos (src/platform/web/WebVideoDecoder.cpp): each clip in a video element of its own, which the
  // browser fetches, decodes, times and sounds. The element sits behind the opaque canvas, so that the
  // browser counts it as shown and keeps it playing; its pictures are drawn into the canvas by videoDraw,
  // in the game's drawing order. States: 0 loading, 1 playing, 2 ended, 3 failed.
  // A playing element whose picture has not moved on for this long has stalled, and is given up.
  const VIDEO_STALL_MS = 3000;
  W.videos = new Map();

  function mediaProblem(err) {
    const what = { 1: 'the fetch was stopped', 2: 'it could not be fetched', 3: 'it could not be decoded',
      4: 'it is not there or not in a format this browser plays' };
    if (!err) return 'the browser could not play it';
    return (what[err.code] || 'the browser could not play it') + (err.message ? ' (' + err.message + ')' : '');
  }

  W.videoOpen = function (stream, url) {
    if (typeof HTMLVideoElement === 'undefined' || !document.body) return 0;
    const el = document.createElement('video');
    const v = { el, state: 0, problem: '', muted: false, lastTime: -1, lastMove: 0, lastPoll: 0 };
    const fail = (why) => { if (v.state === 0 || v.state === 1) { v.state = 3; v.problem = why; } };
    el.preload = 'auto';
    el.playsInline = true;
    el.setAttribute('playsinline', '');
    el.disablePictureInPicture = true;
    el.style.cssText = 'position:absolute;left:0;top:0;width:2px;height:2px;z-index:-1;pointer-events:none';
    el.addEventListener('error', () => fail(mediaProblem(el.error)));
    el.addEventListener('playing', () => { if (v.state === 0) { v.state = 1; v.lastMove = performance.now(); } });
    el.addEventListener('ended', () => { if (v.state === 0 || v.state === 1) v.state = 2; });
    el.src = url;
    document.body.appendChild(el);
    W.videos.set(stream, v);
    // A browser that lets a page sound only after a touch or a key still lets it play muted.
    const refused = (e) => {
      if (!W.videos.has(stream) || v.state >= 2) return;
      if (e && e.name === 'NotAllowedError' && !el.muted) {
        el.muted = v.muted = true;
        el.play().catch(refused);
      } else if (e && e.name === 'NotAllowedError') {
        fail('the browser did not let it play, not even muted');
      } else {
        fail(el.error ? mediaProblem(el.error) : 'the browser could not play it (' + (e && e.message ? e.message : e) + ')');
      }
    };
    el.play().catch(refused);
    return 1;
  };

  // [state, width, height, duration, position, muted]
  W.videoState = function (stream) {
    const v = W.videos.get(stream);
    if (!v) return [3, 0, 0, 0, 0, 0];
    const el = v.el, now = performance.now();
    if (v.state === 1) {
      // A page out of sight (no frames asked for) is not a stall.
      if (now - v.lastPoll > 1000) v.lastMove = now;
      if (el.currentTime !== v.lastTime) { v.lastTime = el.currentTime; v.lastMove = now; }
      else if (now - v.lastMove > VIDEO_STALL_MS) {
        v.state = 3;
        v.problem = 'its playback stalled at ' + el.currentTime.toFixed(2) + ' s';
      }
    }
    v.lastPoll = now;
    return [v.state, el.videoWidth, el.videoHeight, el.duration, el.currentTime, v.muted ? 1 : 0];
  };
  W.videoProblem = (stream) => (W.videos.has(stream) ? W.videos.get(stream).problem : 'there is no such video');

  W.videoClose = function (stream) {
    const v = W.videos.get(stream);
    if (!v) return;
    W.videos.delete(stream);
    v.state = 4;
    try { v.el.pause(); v.el.removeAttribute('src'); v.el.load(); } catch (e) { /* gone already */ }
    v.el.remove();
  };

  W.videoDraw = function (stream, at, preserveAspect) {
    const v = W.videos.get(stream);
    if (!v) return;
    const el = v.el;
    // Nothing before its first picture.
    if (el.readyState < 2 || !el.videoWidth || !el.videoHeight) return;
    const f = W.mem.f32();
    let [x, y, w, h, rot, , , , a] = f.subarray(at, at + 9);
    if (a <= 0 || w <= 0 || h <= 0) return;
    if (preserveAspect) {
      const s = Math.min(w / el.videoWidth, h / el.videoHeight);
      const nw = el.videoWidth * s, nh = el.videoHeight * s;
      x += (w - nw) / 2; y += (h - nh) / 2; w = nw; h = nh;
    }
    const ctx = W.ctx;
    ctx.save();
    const top = place(ctx, x, y, w, h, rot);
    ctx.globalAlpha = clamp01(a);
    ctx.drawImage(el, x, top, w, h);
    ctx.restore();
    W.stats.videoDraws = (W.stats.videoDraws || 0) + 1;
  };

  // ------------------------------------------------------------------------------------------------
  // Sound: Web Audio, which the browser lets start only after a touch or a key.

  function setupAudio() {
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) { console.warn('lexmora: this browser has no Web Audio: the game is silent'); return; }
    W.audio = new AC();
  }
  function resumeAudio() {
    if (W.audio && W.audio.state === 'suspended' && document.visibilityState !== 'hidden') W.audio.resume().catch(() => {});
  }
  // A page out of sight (another app, the screen locked) is silent: the sound stops with the audio
  // context and the videos pause; both go on when the page shows again.
  function pauseMedia() {
    if (W.audio && W.audio.state === 'running') {
      W.audioWasRunning = true;
      W.audio.suspend().then(() => console.log('lexmora: sound paused while the page is hidden'), () => {});
    }
    for (const v of W.videos.values()) {
      if (v.state === 1 && !v.el.paused) { v.pausedHidden = true; v.el.pause(); }
    }
  }
  function resumeMedia() {
    if (W.audio && W.audioWasRunning) {
      W.audioWasRunning = false;
      W.audio.resume().then(() => console.log('lexmora: sound on again'), () => {});
    }
    for (const v of W.videos.values()) {
      if (v.pausedHidden) { v.pausedHidden = false; v.el.play().catch(() => {}); }
    }
  }
  // A sound's file, or a word pack's sound by its key with its bytes (a view of the program's memory).
  function bufferOf(file, view) {
    let p = W.buffers.get(file);
    if (!p) {
      let bytes = view;
      if (!bytes) { try { bytes = Module.FS.readFile(file); } catch (e) { return Promise.reject(e); } }
      const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      p = W.audio.decodeAudioData(copy);
      W.buffers.set(file, p);
      p.catch(() => console.error('lexmora: the browser could not decode the sound ' + file));
    }
    return p;
  }

  W.audioPlay = function (voice, file, volume, loop, muted, view) {
    if (!W.audio) return 0;
    // A short sound asked for before the page may make any is dropped rather than heard late.
    if (W.audio.state !== 'running' && !loop) return 0;
    const v = { source: null, gain: W.audio.createGain(), volume, muted: !!muted, playing: true };
    v.gain.gain.value = v.muted ? 0 : volume;
    v.gain.connect(W.audio.destination);
    W.voices.set(voice, v);
    bufferOf(file, view).then((buf) => {
      if (!v.playing) return;
      // The word packs' sounds played, for the page's figures (and its test).
      if (view) (W.stats.packSounds = W.stats.packSounds || []).push(file);
      const s = W.audio.createBufferSource();
      s.buffer = buf;
      s.loop = !!loop;
      s.connect(v.gain);
      s.onended = () => { v.playing = false; W.voices.delete(voice); };
      v.source = s;
      s.start();
    }, () => { v.playing = false; W.voices.delete(voice); });
    return 1;
  };
  W.audioStop = function (voice) {
    const v = W.voices.get(voice);
    if (!v) return;
    v.playing = false;
    if (v.source) { try { v.source.stop(); } catch (e) { /* not started */ } }
    v.gain.disconnect();
    W.voices.delete(voice);
  };
  W.audioMuted = function (voice, muted) {
    const v = W.voices.get(voice);
    if (v) { v.muted = !!muted; v.gain.gain.value = v.muted ? 0 : v.volume; }
  };
  W.audioVolume = function (voice, volume) {
    const v = W.voices.get(voice);
    if (v) { v.volume = volume; v.gain.gain.value = v.muted ? 0 : volume; }
  };
  W.audioPlaying = (voice) => (W.voices.has(voice) && W.voices.get(voice).playing ? 1 : 0);

  // ------------------------------------------------------------------------------------------------
  // HTTP through fetch. Results: 0 a response, 1 failed, 2 too large, 3 aborted (Aborted is reported
  // by the program itself).

  W.fetchStart = function (id, method, url, headerText, body, timeoutMs, maxBytes) {
    const ctl = new AbortController();
    const job = { ctl, timedOut: false, aborted: false };
    W.fetches.set(id, job);
    const timer = setTimeout(() => { job.timedOut = true; ctl.abort(); }, Math.max(1, timeoutMs));
    const headers = new Headers();
    for (const line of headerText.split('\n')) {
      const at = line.indexOf(':');
      if (at > 0) { try { headers.append(line.slice(0, at).trim(), line.slice(at + 1).trim()); } catch (e) { /* refused */ } }
    }
    const done = (result, status, bytes, error) => {
      clearTimeout(timer);
      W.fetches.delete(id);
      if (job.aborted) return;
      let ptr = 0, len = 0, err = 0;
      if (bytes && bytes.length) {
        len = bytes.length;
        ptr = Module._malloc(len);
        W.mem.u8().set(bytes, ptr);
      }
      if (error) {
        const n = Module.lengthBytesUTF8(error) + 1;
        err = Module._malloc(n);
        Module.stringToUTF8(error, err, n);
      }
      Module._lexmora_http_done(id, result, status, ptr, len, err);
      if (ptr) Module._free(ptr);
      if (err) Module._free(err);
    };
    const init = { method, headers, signal: ctl.signal, redirect: 'follow', credentials: 'omit', cache: 'no-store' };
    if (method === 'POST') init.body = body;
    fetch(url, init).then(async (res) => {
      const total = Number(res.headers.get('content-length')) || 0;
      if (total > maxBytes) { ctl.abort(); done(2, res.status, null, 'the body is larger than ' + maxBytes + ' bytes'); return; }
      const chunks = [];
      let received = 0;
      const reader = res.body ? res.body.getReader() : null;
      while (reader) {
        const { done: end, value } = await reader.read();
        if (end) break;
        received += value.length;
        if (received > maxBytes) { ctl.abort(); done(2, res.status, null, 'the body is larger than ' + maxBytes + ' bytes'); return; }
        chunks.push(value);
        if (!job.aborted) Module._lexmora_http_progress(id, received, total);
      }
      const all = new Uint8Array(received);
      let o = 0;
      for (const c of chunks) { all.set(c, o); o += c.length; }
      done(0, res.status, all, null);
    }).catch((e) => {
      if (job.aborted) return;
      done(1, 0, null, job.timedOut ? 'timed out' : String(e && e.message ? e.message : e));
    });
  };
  W.fetchAbort = function (id) {
    const job = W.fetches.get(id);
    if (!job) return;
    job.aborted = true;
    W.fetches.delete(id);
    job.ctl.abort();
  };

  // ------------------------------------------------------------------------------------------------
  // The persistent folder: mounted on the browser's storage before the game starts, written back soon
  // after each change.

  W.mountPersistent = function (FS, IDBFS, addDep, removeDep) {
    try { FS.mkdir('/persistent'); } catch (e) { /* there */ }
    FS.mount(IDBFS, {}, '/persistent');
    addDep('lexmora-persistent');
    FS.syncfs(true, (err) => {
      if (err) console.warn('lexmora: the saved files could not be read from the browser storage: ' + err);
      removeDep('lexmora-persistent');
    });
  };
  // flush: the program's number for a Flush waiting to hear that the files are kept.
  function persistNow(flush) {
    if (W.persistTimer) { clearTimeout(W.persistTimer); W.persistTimer = 0; }
    if (!window.Module || !Module.FS) return;
    Module.FS.syncfs(false, (err) => {
      if (err) console.warn('lexmora: the browser storage refused the saved files: ' + err);
      if (flush && Module._lexmora_persisted) Module._lexmora_persisted(flush, err ? 0 : 1);
    });
  }
  W.persistNow = persistNow;
  W.persistSoon = function () {
    if (!W.persistTimer) W.persistTimer = setTimeout(persistNow, 250);
  };
})();
