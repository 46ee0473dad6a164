// The page around the game (whirligo.js, built by web/build): it keeps the
// settings and high scores in the browser's storage, asks for full screen
// and landscape on a tap, starts the sound on the first touch, and waits
// while the phone is held upright. What the game does is all in the wasm.
'use strict';

// What the page is doing, for people debugging it and for web/test/e2e.js.
const page = {
  started: false,  // the game's first frame has been asked for
  stopped: null,   // the game's exit status once it has stopped
  loaded: false,   // the stored files were read before the game started
  syncs: 0,        // saves to the browser's storage that completed
  syncErrors: 0,
};
window.whirligoPage = page;

const statusBox = document.getElementById('status');
function showStatus(text) {
  statusBox.textContent = text;
  statusBox.classList.toggle('hidden', text === '');
}

// ---- Storage ----
// SDL keeps the game's data folder under /libsdl (SDL_GetPrefPath): that
// folder lives in IndexedDB. It is read before the game starts, and saved
// after every rename into it: the game writes each file to a temporary one
// and renames it over the old (storage.cpp), so a rename is a finished
// write. A save copies the folder in one IndexedDB transaction, which
// commits whole or not at all: a reload in the middle of one finds the files
// as they were before it, never half of a file.
const dataRoot = '/libsdl';
let saving = false;
let saveAgain = false;

function save() {
  if (saving) {
    saveAgain = true;
    return;
  }
  saving = true;
  Module.FS.syncfs(false, (error) => {
    saving = false;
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
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    if (String(to).startsWith(dataRoot + '/')) save();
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
    if (kind === 'touchend') enterFullScreen();
  }, { passive: true });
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
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => {
    if (!page.started) showStatus(text ? 'Loading…' : '');
  },
  onGameStopped: (status) => {
    page.stopped = status;
    showStatus(status === 0 ? 'Whirligo has closed. Reload the page to play again.'
                            : 'Whirligo has stopped with an error. Reload the page to play again.');
  },
  onAbort: (what) => {
    page.stopped = -1;
    showStatus('Whirligo cannot run here: ' + what);
  },
};
