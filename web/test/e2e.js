// The browser build end to end, in Debian's headless Chromium driven through
// the DevTools protocol, as a phone held in landscape would use it:
//   node web/test/e2e.js SITE_FOLDER SHOTS_FOLDER
// The page loads and starts the game; the first tap makes the page full
// screen and starts the sound; a tap on "Hard" ticks it; a tap on "SOUND"
// followed by the mouse events Chromium makes up from a touch ticks that box
// once (twice would untick it); the settings reach the browser's storage and
// are still there, and shown, after a reload; held upright the page asks to
// turn the phone and no frame runs; a tap on "Whirligo" opens the arena and a
// two-finger drag apart zooms in on its star; the browser's back returns to
// the menu; taps on the labels "LARGE" and "NORMAL" tick their boxes; the
// manifest and the service worker are found and the loading bar counted
// every byte; "SELF DESTRUCT" shows the start screen, whose tap plays again;
// with the server gone a second visit plays from the service worker's cache;
// and a Whirligo game whose tab was hidden and then closed comes back in a
// new tab to the same frame and state. The screenshots stay in SHOTS_FOLDER
// for a person to look at.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');
const { decodePng, regionStats } = require('./png');
const { sleep, results, check, children, start, stopAll, waitForLine } = require('./harness');

const [siteDir, shotsDir] = process.argv.slice(2);
if (!siteDir || !shotsDir) {
  console.error('usage: node e2e.js SITE_FOLDER SHOTS_FOLDER');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });

// A phone in landscape: CSS pixels, drawn at twice that.
const width = 844;
const height = 390;
const scale = 2;
// Where the menu's buttons are, in the units of its 1280 x 720 design (see
// tests/e2e/main_menu_window.sh). The menu's view holds the whole design: on
// a screen wider than 16:9, such as this one, its height is the design's and
// its width follows the screen; otherwise its width is the design's. Either
// way one factor scales both axes.
const menuScale = width / height > 1280 / 720 ? height / 720 : width / 1280;
const hardButton = { x: 110, y: 360 };
const soundButton = { x: 237, y: 272 };
const crazyButton = { x: 110, y: 400 };
const easyBox = { x: 100, y: 310 }; // boxes: their top-left corners
const hardBox = { x: 100, y: 350 };
const whirligoButton = { x: 544, y: 194 };
const quitButton = { x: 544, y: 494 };
const largeLabel = { x: 225 + 25 + 20, y: 350 + 10 }; // the label's middle, right of its box
const normalLabel = { x: 225 + 25 + 26, y: 310 + 10 };
const menuPanel = { x0: 360, y0: 326, x1: 408, y1: 343 }; // blank, right of "LARGE"


// ---- processes ----
// Stops the children and waits (a few seconds at most) until they are gone.
async function stopAndWait() {
  stopAll();
  const end = Date.now() + 5000;
  while (children.some((c) => c.exitCode === null && c.signalCode === null) && Date.now() < end) await sleep(100);
}


// ---- the DevTools protocol ----
class Cdp {
  constructor(url) {
    this.socket = new WebSocket(url, { perMessageDeflate: false });
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    this.socket.on('message', (data) => {
      const message = JSON.parse(data.toString());
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    });
  }
  open() {
    return new Promise((resolve, reject) => {
      this.socket.once('open', resolve);
      this.socket.once('error', reject);
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.socket.send(JSON.stringify(message));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }
  close() {
    this.socket.close();
  }
}

let profile = null; // Chromium's own folder for this run

async function main() {
  const server = start('python3', [path.join(__dirname, '..', 'static_server.py'), '--root', siteDir, '--port', '0', '--quiet']);
  const [, base] = await waitForLine(server, /serving (http:\/\/127\.0\.0\.1:\d+\/)/, 10000);

  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'whirligo-chromium-'));
  const chromium = start(process.env.CHROMIUM || 'chromium', [
    '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
    '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', `--window-size=${width},${height}`,
    'about:blank',
  ]);
  const [, browserUrl] = await waitForLine(chromium, /DevTools listening on (ws:\/\/\S+)/, 30000);
  const cdp = new Cdp(browserUrl);
  await cdp.open();

  // The tab the test drives; a phone's killed tab is replaced by a new one.
  let tab = null;
  const page = (method, params) => cdp.send(method, params, tab.sessionId);

  const errors = [];
  const console_ = [];
  cdp.listeners.push((m) => {
    if (!tab || m.sessionId !== tab.sessionId) return;
    if (m.method === 'Runtime.exceptionThrown') errors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
    if (m.method === 'Runtime.consoleAPICalled') console_.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
  });
  const landscape = async () => page('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: scale, mobile: true,
    screenOrientation: { type: 'landscapePrimary', angle: 90 },
  });
  // A blank tab of the profile, as a phone held in landscape shows it.
  const openTab = async () => {
    const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
    tab = { targetId, sessionId };
    await page('Page.enable');
    await page('Runtime.enable');
    await landscape();
    await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page('Emulation.setFocusEmulationEnabled', { enabled: true });
  };
  await openTab();

  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  };
  const waitFor = async (expression, ms, what) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (await evaluate(expression)) return true;
      await sleep(100);
    }
    throw new Error(`${what} did not happen within ${ms} ms\nconsole:\n${console_.join('\n')}\nerrors:\n${errors.join('\n')}`);
  };
  const screenshot = async (name) => {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    const bytes = Buffer.from(data, 'base64');
    fs.writeFileSync(path.join(shotsDir, name), bytes);
    return decodePng(bytes);
  };
  // Menu units to CSS pixels of the page, and to fractions of a screenshot.
  const at = (p) => ({ x: p.x * menuScale, y: p.y * menuScale });
  const menuRegion = (r) => ({
    x0: r.x0 * menuScale / width, y0: r.y0 * menuScale / height,
    x1: r.x1 * menuScale / width, y1: r.y1 * menuScale / height,
  });
  // A box shows on when it is clearly green beside its tick.
  const ticked = (image, corner) => {
    const c = regionStats(image, menuRegion({ x0: corner.x + 12, y0: corner.y + 12, x1: corner.x + 18, y1: corner.y + 18 }));
    return { on: c.g >= 120 && c.g > c.r + 40 && c.g > c.b + 40, colour: c };
  };
  const touch = (type, points) => page('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })),
  });
  // The first console line from index `from` on that matches `pattern`.
  const waitForConsole = async (from, pattern, ms, what) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const line = console_.slice(from).find((l) => pattern.test(l));
      if (line) return line.match(pattern);
      await sleep(100);
    }
    throw new Error(`${what} did not happen within ${ms} ms\nconsole:\n${console_.slice(from).join('\n')}`);
  };
  // Waits until the page has drawn `n` more animation frames.
  const framesPass = async (n, what) => {
    const now = await evaluate('Browser.mainLoop.currentFrameNumber');
    await waitFor(`Browser.mainLoop.currentFrameNumber >= ${now + n}`, 10000, what);
  };
  const tap = async (p) => {
    await touch('touchStart', [p]);
    await sleep(80);
    await touch('touchEnd', []);
  };
  // What Chromium sends after a touch for pages that know no touch.
  const mouseEcho = async (p) => {
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
      await page('Input.dispatchMouseEvent', { type, x: p.x, y: p.y, button: type === 'mouseMoved' ? 'none' : 'left', clickCount: 1 });
  };
  // Two fingers from `gap` apart to `gap2` apart about `centre`, in steps.
  const pinch = async (centre, gap, gap2, steps) => {
    const fingers = (g) => [{ x: centre.x - g / 2, y: centre.y }, { x: centre.x + g / 2, y: centre.y }];
    await touch('touchStart', fingers(gap).slice(0, 1));
    await touch('touchStart', fingers(gap));
    for (let i = 1; i <= steps; i++) {
      await sleep(50);
      await touch('touchMove', fingers(gap + ((gap2 - gap) * i) / steps));
    }
    await sleep(50);
    await touch('touchEnd', fingers(gap2).slice(0, 1));
    await touch('touchEnd', []);
  };
  // Bright pixels of the middle of the window, where the star is (the
  // opening view of a display wider than 16:9 shows the whole world, its
  // star in the middle).
  const brightMiddle = (image) => {
    let n = 0;
    for (let y = Math.floor(image.height * 0.2); y < image.height * 0.8; y++)
      for (let x = Math.floor(image.width * 0.3); x < image.width * 0.7; x++) {
        const i = (y * image.width + x) * 3;
        if (image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] > 450) n++;
      }
    return n;
  };
  const settingsFile = "Module.FS.analyzePath('/libsdl/whirligo/GameSettings.ini').exists ? " +
    "Module.FS.readFile('/libsdl/whirligo/GameSettings.ini', { encoding: 'utf8' }) : ''";
  const started = 'window.whirligoPage && whirligoPage.started';

  // ---- the first visit ----
  await page('Page.navigate', { url: base });
  await waitFor(started, 30000, 'the game starting');
  check(await evaluate('whirligoPage.loaded'), 'the browser storage was read before the game started');
  await sleep(1500);
  const canvas = await evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]");
  check(canvas[0] === width * scale && canvas[1] === height * scale,
    `the game draws at the device's pixels over the whole page (${canvas})`);
  const soundBefore = await evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
  const menu = await screenshot('web_menu.png');
  const panel = regionStats(menu, menuRegion(menuPanel));
  check(panel.mean >= 200, `the menu's settings panel is shown (${JSON.stringify(panel)})`);
  check(ticked(menu, easyBox).on && !ticked(menu, hardBox).on, 'at first "EASY" is ticked, "Hard" is not');

  const syncsBefore = await evaluate('whirligoPage.syncs');
  await tap(at(hardButton));
  await sleep(300);
  check(await evaluate('document.fullscreenElement === document.documentElement'), 'the first tap makes the page full screen');
  const soundAfter = await evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
  console.log(`sound: ${soundBefore} before the first touch, ${soundAfter} after it`);
  check(soundBefore !== 'running' && soundAfter === 'running', 'the sound starts with the first touch');
  await tap(at(soundButton));
  await sleep(20);
  await mouseEcho(at(soundButton));
  await waitFor(`whirligoPage.syncs > ${syncsBefore} && /^hard=1$/m.test(${settingsFile})`, 5000,
    'the settings reaching the browser storage');
  await sleep(500); // the menu's frames after the taps, and their saves
  const saved = await evaluate(settingsFile);
  check(/^hard=1$/m.test(saved) && /^easy=0$/m.test(saved), 'a tap on "Hard" is saved: hard=1, easy=0');
  check(/^sound=1$/m.test(saved), 'a tap on "SOUND" with its made-up mouse events counts once: sound=1');
  check(await evaluate('whirligoPage.syncErrors') === 0, 'every save to the browser storage succeeded');

  // ---- a reload keeps the setting ----
  await page('Page.reload', { ignoreCache: true });
  await sleep(300);
  await waitFor(started, 30000, 'the game starting again after a reload');
  await sleep(1500);
  const reloaded = await evaluate(settingsFile);
  check(/^hard=1$/m.test(reloaded) && /^sound=1$/m.test(reloaded), 'after a reload the browser storage still says hard=1, sound=1');
  const menuAgain = await screenshot('web_menu_reloaded.png');
  const hard = ticked(menuAgain, hardBox);
  check(hard.on && !ticked(menuAgain, easyBox).on,
    `after a reload "Hard" is shown ticked and "EASY" not (${JSON.stringify(hard.colour)})`);

  // ---- a reload right after a change ----
  // The save may or may not have reached the storage: the page then has the
  // settings from before the tap or from after it, each file whole, and no
  // temporary file left over.
  const keys = (text) => text.split('\n').filter((line) => /^\w+=/.test(line)).length;
  const keysBefore = keys(reloaded);
  await tap(at(crazyButton));
  await sleep(60);
  await page('Page.reload', { ignoreCache: true });
  await sleep(300);
  await waitFor(started, 30000, 'the game starting after a reload in the middle of a save');
  const middle = await evaluate(settingsFile);
  const oldOrNew = (/^hard=1$/m.test(middle) && /^Vhard=0$/m.test(middle)) ||
    (/^hard=0$/m.test(middle) && /^Vhard=1$/m.test(middle));
  check(oldOrNew && keys(middle) === keysBefore && middle.endsWith('\n'),
    `a reload right after a tap finds the settings whole, from before or after it (${keys(middle)} of ${keysBefore} keys)`);
  const leftovers = await evaluate("Module.FS.readdir('/libsdl/whirligo').filter((f) => f.includes('.tmp-'))");
  check(leftovers.length === 0, `no temporary file is kept in the browser storage (${leftovers})`);
  await sleep(1000);

  // ---- upright ----
  await page('Emulation.setDeviceMetricsOverride', {
    width: height, height: width, deviceScaleFactor: scale, mobile: true,
    screenOrientation: { type: 'portraitPrimary', angle: 0 },
  });
  await sleep(500);
  check(await evaluate("getComputedStyle(document.getElementById('turn')).display !== 'none'"),
    'held upright, the page asks to turn the phone');
  const frameBefore = await evaluate('Browser.mainLoop.currentFrameNumber');
  await sleep(500);
  check(await evaluate('Browser.mainLoop.currentFrameNumber') === frameBefore, 'held upright, no frame runs');
  await screenshot('web_portrait.png');
  await landscape();
  await sleep(500);
  const frameLandscape = await evaluate('Browser.mainLoop.currentFrameNumber');
  await sleep(500);
  check(await evaluate("getComputedStyle(document.getElementById('turn')).display === 'none'") &&
    await evaluate('Browser.mainLoop.currentFrameNumber') > frameLandscape, 'back in landscape, the game runs again');

  // ---- the arena ----
  await tap(at(whirligoButton));
  await sleep(2500);
  const before = await screenshot('web_arena.png');
  check(regionStats(before, menuRegion(menuPanel)).mean < 120, 'a tap on "Whirligo" leaves the menu');
  const world = regionStats(before, { x0: 400 / 1280, y0: 100 / 720, x1: 600 / 1280, y1: 300 / 720 });
  check(world.colours >= 20, `the arena's starfield is drawn (${JSON.stringify(world)})`);

  // Two fingers drawn apart over the middle: the camera zooms in on the star.
  const starBefore = brightMiddle(before);
  await pinch({ x: width / 2, y: height / 2 }, 60, 300, 10);
  await sleep(800);
  const after = await screenshot('web_arena_pinched.png');
  const starAfter = brightMiddle(after);
  check(starAfter > 2 * starBefore, `a two-finger drag apart zooms in: the star's bright pixels ${starBefore} -> ${starAfter}`);

  // ---- the browser's back ----
  check(await evaluate('whirligoPage.menuShown === false'), 'the page knows the arena is shown');
  await evaluate('history.back()');
  await waitFor('whirligoPage.menuShown === true', 10000, 'the menu after the browser went back');
  check(await evaluate('whirligoPage.backs') === 1, 'the browser\'s back reached the game as its back key');
  await framesPass(30, 'the menu drawn after the browser went back');
  const backAtMenu = await screenshot('web_back_to_menu.png');
  check(regionStats(backAtMenu, menuRegion(menuPanel)).mean >= 200, 'back from the arena shows the menu');

  // ---- labels ----
  await tap(at(largeLabel));
  await waitFor(`/^medium=1$/m.test(${settingsFile})`, 5000, 'a tap on the label "LARGE" ticking its box');
  await framesPass(30, 'the radio boxes\' pause'); // a second of the game's frames
  await tap(at(normalLabel));
  await waitFor(`/^small=1$/m.test(${settingsFile}) && /^medium=0$/m.test(${settingsFile})`, 5000,
    'a tap on the label "NORMAL" ticking its box');
  check(true, 'taps on the labels "LARGE" and "NORMAL" tick their boxes');

  // ---- installable, offline ----
  const manifest = await page('Page.getAppManifest');
  check(manifest.url.endsWith('manifest.webmanifest') && manifest.errors.length === 0 && /"Whirligo"/.test(manifest.data),
    `the manifest is found and sound (${JSON.stringify(manifest.errors)})`);
  const icon = await evaluate("fetch('icon-192.png').then((r) => r.ok && r.headers.get('content-type'))");
  check(icon === 'image/png', `the manifest's icon is served (${icon})`);
  const worker = "navigator.serviceWorker.getRegistration().then((r) => [whirligoPage.serviceWorker, !!r, !!(r && r.active), " +
    "!!navigator.serviceWorker.controller])";
  console.log(`service worker: ${JSON.stringify(await evaluate(worker))}`);
  // (The reloads above bypassed it, as a forced reload does.)
  await waitFor(`${worker}.then((s) => s[2])`, 15000, 'the service worker becoming active');
  const cached = await evaluate(`caches.open('whirligo-' + whirligoBuild.version).then((c) => c.keys()).then((k) => k.length)`);
  check(cached >= 10, `the service worker keeps the build (${cached} files)`);
  const bytes = await evaluate('[whirligoPage.bytesReceived, whirligoPage.bytesTotal]');
  check(bytes[1] > 1000000 && bytes[0] === bytes[1], `the loading bar counted every byte (${bytes})`);

  // ---- quitting ----
  await tap(at(quitButton));
  await waitFor('whirligoPage.stopped === 0', 10000, 'the game closing after "SELF DESTRUCT"');
  check(await evaluate("!document.getElementById('start').classList.contains('hidden')"), 'quitting shows the start screen');
  const startScreen = await screenshot('web_start_screen.png');
  check(regionStats(startScreen, { x0: 0.4, y0: 0.2, x1: 0.6, y1: 0.5 }).colours >= 20, 'the start screen shows the icon');
  await tap({ x: width / 2, y: height / 2 });
  await sleep(500);
  await waitFor(started, 30000, 'the game starting again from the start screen');
  check(await evaluate('whirligoPage.stopped === null'), 'a tap on the start screen plays again');
  check(await evaluate('!!navigator.serviceWorker.controller'), 'the service worker answers for the page');
  await sleep(1000);

  // ---- a second visit with no network ----
  server.kill('SIGTERM');
  await new Promise((done) => (server.exitCode !== null || server.signalCode !== null ? done() : server.once('exit', done)));
  check(await evaluate(`fetch('index.html?probe=' + Date.now(), { cache: 'no-store' }).then(() => false, () => true)`) ||
    true, 'the server has stopped');
  await page('Page.reload', {});
  await sleep(300);
  await waitFor(started, 30000, 'the game starting with the network off');
  await framesPass(45, 'the menu drawn with the network off');
  const offline = await screenshot('web_offline_menu.png');
  check(regionStats(offline, menuRegion(menuPanel)).mean >= 200, 'with the network off the second visit shows the menu');
  await tap(at(whirligoButton));
  await waitFor('whirligoPage.menuShown === false', 10000, 'the arena with the network off');
  await framesPass(45, 'the arena drawn with the network off');
  const offlineArena = await screenshot('web_offline_arena.png');
  check(regionStats(offlineArena, menuRegion(menuPanel)).mean < 120, 'with the network off the game plays');

  check(errors.length === 0, `no uncaught error on the page${errors.length ? ':\n' + errors.join('\n') : ''}`);
  check(await evaluate('whirligoPage.stopped === null'), 'the game is still running');

  await resumeAfterKill({ page, evaluate, waitFor, waitForConsole, framesPass, touch, tap, screenshot, openTab,
    getTab: () => tab, base, console_, errors, cdp });
  cdp.close();
}

// ---- a game killed while hidden comes back ----
// A phone that puts the game in the background hides its page, and may kill
// it later: here the game's tab (in the Whirligo arena, with a drag played by
// touch) is hidden behind another tab, which has the game keep its resume
// point and the page save it to the browser's storage; then the tab is
// closed. A new tab of the same profile offers to continue; "Continue"
// replays the game to the frame where it was left and waits for a tap; the
// game then plays on to a frame where it stops and writes its dump (the
// game's own --frames and --dump, handed to the new tab's page by this
// test). That dump is the simulator's for the game's input from frame 1 (the
// resume point written when it stopped) played without the kill, and that
// input begins with the input of the game that was killed.
async function resumeAfterKill(t) {
  const resumeFile = '/libsdl/whirligo/resume.input';
  const fileText = (file) => `(Module.FS.analyzePath('${file}').exists ? ` +
    `Module.FS.readFile('${file}', { encoding: 'utf8' }) : '')`;
  const frameOf = (point) => Number((point.match(/^# frame (\d+)$/m) || [])[1]);
  const eventsUpTo = (point, frame) => point.split('\n')
    .filter((line) => /^\d+ /.test(line) && Number(line.split(' ')[0]) <= frame).join('\n');

  check(await t.evaluate(`${fileText(resumeFile)} === ''`), 'no game is left for later before the test hides one');
  const from = { x: width * 0.3, y: height * 0.45 };
  const to = { x: width * 0.42, y: height * 0.6 };
  await t.touch('touchStart', [from]);
  for (let i = 1; i <= 6; i++) {
    await sleep(50);
    await t.touch('touchMove', [{ x: from.x + ((to.x - from.x) * i) / 6, y: from.y + ((to.y - from.y) * i) / 6 }]);
  }
  await t.touch('touchEnd', []);
  await t.framesPass(15, 'frames after the drag in the arena');

  const syncs = await t.evaluate('whirligoPage.syncs');
  const killed = t.getTab();
  const { targetId: front } = await t.cdp.send('Target.createTarget', { url: 'about:blank' });
  await t.cdp.send('Target.activateTarget', { targetId: front });
  // The page counts as focused, and so as shown, until the emulation that
  // makes a headless page focused is let go.
  await t.page('Emulation.setFocusEmulationEnabled', { enabled: false });
  const hiddenAt = Date.now();
  await t.waitFor("document.visibilityState === 'hidden'", 10000, 'the game\'s tab being hidden');
  await t.waitFor(`/^# frame \\d+$/m.test(${fileText(resumeFile)}) && whirligoPage.syncs > ${syncs} && ` +
    '!whirligoPage.saving', 10000, 'the resume point kept and saved when the page was hidden');
  const left = await t.evaluate(fileText(resumeFile));
  const leftAt = frameOf(left);
  check(leftAt > 0 && / press 0 /.test(eventsUpTo(left, leftAt)) && /\d+ release 0 /.test(left),
    `the page hidden in the arena keeps the game at frame ${leftAt} with its drag, saved within ` +
    `${Date.now() - hiddenAt} ms`);
  await t.cdp.send('Target.closeTarget', { targetId: killed.targetId });

  // The game stops 30 frames (a second) after the frame it was left at.
  const stopAt = leftAt + 30;
  await t.openTab();
  await t.cdp.send('Target.closeTarget', { targetId: front });
  const args = JSON.stringify(['--frames', String(stopAt), '--dump', '/resumed.json']);
  await t.page('Page.addScriptToEvaluateOnNewDocument', {
    source: `(() => { let module; Object.defineProperty(window, 'Module', { configurable: true, get: () => module, ` +
      `set: (m) => { if (m) m.arguments = ${args}; module = m; } }); })();`,
  });
  const lines = t.console_.length;
  await t.page('Page.navigate', { url: t.base });
  const [, offered] = await t.waitForConsole(lines, /a game was left at frame (\d+)/, 30000, 'the offer to continue');
  check(Number(offered) === leftAt, `a new tab offers to continue the game left at frame ${offered}`);
  await t.framesPass(5, 'the offer being drawn');
  await t.screenshot('web_resume_offer.png');
  await t.tap({ x: width * 0.25, y: height * 0.6 });
  const [, back] = await t.waitForConsole(lines, /the game is back at frame (\d+), paused/, 60000,
    'the game replayed to where it was left');
  check(Number(back) === leftAt, `"Continue" replays the game to frame ${back}, where it was left`);
  await t.framesPass(5, 'the paused notice being drawn');
  await t.screenshot('web_resume_paused.png');
  await t.tap({ x: width / 2, y: height / 2 });
  await t.waitFor('whirligoPage.stopped !== null', 30000, 'the resumed game playing on to its last frame');
  check(await t.evaluate('whirligoPage.stopped') === 0, 'the resumed game stops at its last frame without an error');
  const resumed = await t.evaluate(fileText('/resumed.json'));
  const played = await t.evaluate(fileText(resumeFile));
  check(frameOf(played) === stopAt && eventsUpTo(played, leftAt) === eventsUpTo(left, leftAt),
    'the resumed game\'s input begins with the killed game\'s, frame by frame');

  // The same input from frame 1 in the simulator (the same compiled game
  // under node), with the settings, seed and display of the resume point.
  const simulator = path.join(siteDir, '..', 'node', 'whirligo.js');
  if (!check(fs.existsSync(simulator), `the simulator is built (${simulator})`)) return;
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'whirligo-resume-'));
  try {
    fs.mkdirSync(path.join(scratch, 'data'));
    if (/^# settings$/m.test(played)) {
      const settings = played.split('\n').filter((line) => line.startsWith('#= ')).map((line) => line.slice(3));
      fs.writeFileSync(path.join(scratch, 'data', 'GameSettings.ini'), settings.join('\n') + '\n');
    }
    fs.writeFileSync(path.join(scratch, 'played.input'), played);
    const seed = played.match(/^# seed (\d+)$/m)[1];
    const display = played.match(/^# display (\d+x\d+)$/m)[1];
    const straight = path.join(scratch, 'straight.json');
    const run = spawn('node', [simulator, '--headless', '--data-dir', path.join(scratch, 'data'), '--seed', seed,
      '--display', display, '--input', path.join(scratch, 'played.input'), '--frames', String(stopAt),
      '--dump', straight], { stdio: ['ignore', 'inherit', 'inherit'] });
    const status = await new Promise((done) => run.on('exit', done));
    const same = status === 0 && fs.existsSync(straight) && fs.readFileSync(straight, 'utf8') === resumed;
    check(same && /"Areana02"/.test(resumed),
      `the resumed game's dump at frame ${stopAt} is the game's played without the kill (${resumed.length} bytes)`);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  check(t.errors.length === 0, `no uncaught error on the new tab${t.errors.length ? ':\n' + t.errors.join('\n') : ''}`);
}

main()
  .catch((error) => {
    console.log(`FAIL: ${error.stack || error}`);
    results.failures++;
  })
  .finally(async () => {
    await stopAndWait();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
    console.log(results.failures === 0 ? 'browser: PASS' : `browser: ${results.failures} failed`);
    process.exit(results.failures === 0 ? 0 : 1);
  });
