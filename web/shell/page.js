// The page around the game (whirligo.js, built by web/build): it loads the
// game with a bar of the bytes received, keeps the settings and high scores
// in the browser's storage (and the game left for later, so that a tab the
// phone killed comes back to it), asks for full screen and landscape on a tap,
// starts the sound on the first touch, waits while the phone is held
// upright, keeps a history entry while a game is shown (the browser's back
// is the device's back key), keeps the screen awake meanwhile, offers to play
// again when the game has closed, and has the service worker (sw.js) keep
// the build for the next visit with no network. What the game does is all
// in the wasm.
'use strict';

// What the page is doing, for people debugging it and for web/test/e2e.js.
const page = {
  started: false,  // the game's first frame has been asked for
  stopped: null,   // the game's exit status once it has stopped
  loaded: false,   // the stored files were read before the game started
  syncs: 0,        // saves to the browser's storage that completed
  saving: false,   // a save is under way (or another is due after it)
  syncErrors: 0,
  bytesReceived: 0, // of the game's files, as they arrived
  bytesTotal: 0,
  menuShown: null, // whether the game shows its menu (null before it says)
  backs: 0,        // the browser's backs handed to the game as its back key
  awake: false,    // the screen wake lock is held
  persisted: null, // what the browser answered to persistent storage
  serviceWorker: false, // sw.js is registered
};
window.whirligoPage = page;

const build = self.whirligoBuild || { version: 'dev', sizes: {} };
const statusBox = document.getElementById('status');
const statusText = document.getElementById('status-text');
function showStatus(text) {
  statusText.textContent = text;
  statusBox.classList.toggle('hidden', text === '');
}

// ---- Storage ----
// SDL keeps the game's data folder under /libsdl (SDL_GetPrefPath): that
// folder lives in IndexedDB. It is read before the game starts, and saved
// after every rename into it and every removal from it: the game writes each
// file to a temporary one and renames it over the old (storage.cpp), so a
// rename is a finished write; a removal drops a file no longer wanted (the
// game left for later, once it is over). Settings, scores and the game left
// for later (which the game writes when the page is hidden) are saved alike,
// at once: a phone may kill a hidden tab at any moment. A save copies the
// folder in one IndexedDB transaction, which commits whole or not at all: a
// reload in the middle of one finds the files as they were before it, never
// half of a file.
const dataRoot = '/libsdl';
let saving = false;
let saveAgain = false;

function save() {
  page.saving = true;
  if (saving) {
    saveAgain = true;
    return;
  }
  saving = true;
  Module.FS.syncfs(false, (error) => {
    saving = false;
    page.saving = saveAgain;
    if (error) {
      page.syncErrors++;
      console.error('whirligo: cannot save to the browser storage', error);
    } else {
      page.syncs++;
    }
    if (saveAgain) {
      saveAgain = false;
      save();
    }
  });
}

function mountStorage() {
  const FS = Module.FS;
  FS.mkdir(dataRoot);
  FS.mount(FS.filesystems.IDBFS, {}, dataRoot);
  const inData = (file) => String(file).startsWith(dataRoot + '/');
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    if (inData(to)) save();
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (file) {
    const result = unlink.apply(this, arguments);
    if (inData(file)) save();
    return result;
  };
  Module.addRunDependency('storage');
  FS.syncfs(true, (error) => {
    if (error) console.error('whirligo: cannot read the browser storage; starting afresh', error);
    page.loaded = !error;
    Module.removeRunDependency('storage');
  });
}

// ---- Sound ----
// Browsers let a page play sound only after a touch, click or key; SDL made
// its AudioContext suspended at start-up.
function resumeSound() {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state === 'suspended') context.resume().catch(() => {});
}

// ---- Full screen, landscape ----
// The tap's own touch has reached the game already (SDL listens on the
// canvas; this listens on the document, after it).
// An iPhone has no full screen for a page: there the game is full screen
// when started from the home screen (apple-mobile-web-app-capable).
function enterFullScreen() {
  const root = document.documentElement;
  if (document.fullscreenElement || !root.requestFullscreen) return;
  root.requestFullscreen({ navigationUI: 'hide' })
    .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
    .catch(() => {});
}

// SDL takes any full screen for one it asked for, and then stops following
// the page's size; the page's own full screen is only a bigger page to it.
window.addEventListener('fullscreenchange', (e) => e.stopPropagation(), true);
window.addEventListener('webkitfullscreenchange', (e) => e.stopPropagation(), true);

// A tap on a touch screen asks for full screen too; a desktop browser's
// click does not (its own F11 does that).
for (const kind of ['touchend', 'mouseup', 'keydown']) {
  document.addEventListener(kind, () => {
    resumeSound();
    askPersistentStorageOnce();
    if (kind === 'touchend') enterFullScreen();
  }, { passive: true });
}

// ---- Storage that lasts ----
// Asked once, at the first touch (a browser that asks the player asks then):
// without it the browser may clear the settings and scores when it needs room.
function askPersistentStorageOnce() {
  if (page.persisted !== null || !navigator.storage || !navigator.storage.persist) return;
  page.persisted = false;
  let asked = false;
  try {
    asked = localStorage.getItem('whirligo.persistAsked') === '1';
    localStorage.setItem('whirligo.persistAsked', '1');
  } catch (e) { /* no local storage: ask this time */ }
  navigator.storage.persisted()
    .then((already) => (already || asked ? already : navigator.storage.persist()))
    .then((granted) => { page.persisted = granted; })
    .catch(() => {});
}

// ---- The screen stays awake while a game is shown ----
let wakeLock = null;
let wantAwake = false;
function keepAwake(on) {
  wantAwake = on;
  if (!on) {
    if (wakeLock) wakeLock.release().catch(() => {});
    wakeLock = null;
    page.awake = false;
    return;
  }
  if (wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
  navigator.wakeLock.request('screen').then((lock) => {
    if (!wantAwake) { lock.release().catch(() => {}); return; }
    wakeLock = lock;
    page.awake = true;
    lock.addEventListener('release', () => {
      if (wakeLock === lock) wakeLock = null;
      page.awake = false;
    });
  }).catch(() => {});
}
// The browser lets the lock go whenever the page is hidden.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible' && wantAwake) keepAwake(true);
});

// ---- The browser's back is the game's back key ----
// While the game shows anything but its menu, the page keeps one history
// entry of its own; going back from it hands the game its back key, which
// leads back to the menu. On the menu there is no entry, so back leaves the
// page as it always does.
let entryPushed = false;
let popsToIgnore = 0;
function followHistory() {
  if (page.stopped !== null) return;
  if (page.menuShown === false && !entryPushed) {
    history.pushState({ whirligo: 'game' }, '');
    entryPushed = true;
  } else if (page.menuShown && entryPushed) {
    // The game went back to the menu by itself: drop the entry.
    entryPushed = false;
    popsToIgnore++;
    history.back();
  }
}
window.addEventListener('popstate', () => {
  if (popsToIgnore > 0) {
    popsToIgnore--;
    return;
  }
  if (!entryPushed) return;
  entryPushed = false;
  if (page.stopped === null && Module._whirligo_back) {
    Module._whirligo_back();
    page.backs++;
  }
  // A screen whose back key does not lead to the menu keeps its entry.
  setTimeout(followHistory, 1000);
});

// ---- After the game has closed ----
// A page cannot close itself: it offers to play again, which loads the page
// afresh (from the service worker's cache when there is no network).
const startBox = document.getElementById('start');
function offerToPlayAgain(status) {
  keepAwake(false);
  showStatus('');
  startBox.querySelector('.small').textContent = status === 0 ? 'Tap to play again'
    : 'Whirligo stopped with an error. Tap to play again';
  startBox.classList.remove('hidden');
}
for (const kind of ['click', 'touchend', 'keydown']) {
  startBox.addEventListener(kind, (e) => {
    e.preventDefault();
    location.reload();
  });
}

// ---- Offline ----
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js')
    .then(() => { page.serviceWorker = true; })
    .catch((error) => console.warn('whirligo: no offline copy:', error));
}

// ---- Upright ----
// No frame runs while the "turn the phone" notice covers the game.
const portrait = window.matchMedia('(orientation: portrait)');
function followOrientation() {
  if (!page.started || page.stopped !== null) return;
  if (!Module.pauseMainLoop) return;
  if (portrait.matches) Module.pauseMainLoop();
  else Module.resumeMainLoop();
}
portrait.addEventListener('change', followOrientation);

// ---- Loading ----
// The game needs WebAssembly with its 128-bit SIMD. This module holds one
// SIMD instruction; a browser that cannot validate it cannot run the game.
const simdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8,
  0, 65, 0, 253, 15, 253, 98, 11]);
function browserCanRunGame() {
  try {
    return typeof WebAssembly === 'object' && WebAssembly.validate(simdProbe);
  } catch (e) {
    return false;
  }
}
const cannotRun = 'This browser cannot run Whirligo. It needs WebAssembly with SIMD: ' +
  'Chrome or Edge 91, Firefox 89, Safari 16.4 or later.';

const progressBar = document.getElementById('progress');
const progressFill = document.getElementById('progress-fill');
const progressText = document.getElementById('progress-text');
const megabytes = (n) => (n / 1048576).toFixed(1);
function showProgress() {
  progressBar.classList.remove('hidden');
  const share = page.bytesTotal > 0 ? Math.min(1, page.bytesReceived / page.bytesTotal) : 0;
  progressFill.style.width = `${(share * 100).toFixed(1)}%`;
  progressText.textContent = `${megabytes(page.bytesReceived)} of ${megabytes(page.bytesTotal)} MB`;
}

// The file's bytes, counted into the bar as they arrive (the sizes are the
// files' own; a server may send them compressed, which the browser undoes).
async function fetchCounted(name) {
  const response = await fetch(`${name}?v=${build.version}`);
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  if (!response.body || !response.body.getReader) {
    const whole = await response.arrayBuffer();
    page.bytesReceived += whole.byteLength;
    showProgress();
    return whole;
  }
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    page.bytesReceived += value.length;
    showProgress();
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes.buffer;
}

async function loadGame() {
  if (!browserCanRunGame()) {
    page.stopped = -1;
    showStatus(cannotRun);
    return;
  }
  const names = ['whirligo.wasm', 'whirligo.data', 'whirligo.js'];
  page.bytesTotal = names.reduce((sum, n) => sum + (build.sizes[n] || 0), 0);
  showProgress();
  let wasm;
  let data;
  try {
    [wasm, data] = await Promise.all([fetchCounted(names[0]), fetchCounted(names[1]), fetchCounted(names[2])]);
  } catch (error) {
    console.error('whirligo: cannot load the game', error);
    page.stopped = -1;
    showStatus('Whirligo could not be loaded. Check the connection and reload the page.');
    return;
  }
  Module.wasmBinary = wasm;
  Module.getPreloadedPackage = (name) => (String(name).includes('whirligo.data') ? data : null);
  showStatus('Starting…');
  const script = document.createElement('script');
  script.src = `whirligo.js?v=${build.version}`;
  script.onerror = () => showStatus('Whirligo could not be loaded. Reload the page.');
  document.body.appendChild(script);
}

// ---- The daily board ----
// Served by whirligo-server --site, the page's own origin is its board: only
// that server answers whirligo-board.json. Anywhere else the answer is a 404
// and the game has no board (unless its settings name one).
function findBoard() {
  Module.addRunDependency('board');
  fetch('whirligo-board.json', { cache: 'no-store' })
    .then((answer) => (answer.ok ? answer.json() : null))
    .then((marker) => {
      if (marker && marker.board === 'same-origin') Module.arguments.push('--board', location.origin);
    })
    .catch(() => {})
    .finally(() => Module.removeRunDependency('board'));
}

// ---- The game ----
var Module = {
  canvas: document.getElementById('canvas'),
  arguments: [],
  preRun: [mountStorage, findBoard],
  postRun: [() => {
    page.started = true;
    showStatus('');
    followOrientation();
  }],
  locateFile: (file) => `${file}?v=${build.version}`,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: () => {},
  onMenuShown: (menuShown) => {
    page.menuShown = menuShown;
    keepAwake(!menuShown);
    followHistory();
  },
  onGameStopped: (status) => {
    page.stopped = status;
    offerToPlayAgain(status);
  },
  // What went wrong stays in the console; the player gets a plain message.
  onAbort: (what) => {
    console.error('whirligo: stopped:', what);
    page.stopped = -1;
    keepAwake(false);
    showStatus(browserCanRunGame() ? 'Whirligo has stopped with an error. Reload the page to play again.' : cannotRun);
  },
};
loadGame();
