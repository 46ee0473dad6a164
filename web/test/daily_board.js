// The daily board in the browser, in Debian's headless Chromium driven by
// touch through the DevTools protocol:
//   node web/test/daily_board.js SITE_FOLDER SERVER_PROGRAM GAME_PROGRAM SHOTS_FOLDER
// whirligo-server serves the page (--site) and is its board: the page finds
// it at its own origin. A player on the desktop (the headless program) has
// sent today's game; in the page DAILY starts the server's daily game, which
// is played by touch (a barrier swiped) and left with QUIT; BOARD shows the
// desktop player's entry, and a tap on it plays that replay in the page.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { sleep, results, check, start, stopAll, waitForLine } = require('./harness');
const WebSocket = require('ws');
const { decodePng, regionStats } = require('./png');

const [siteDir, serverProgram, gameProgram, shotsDir] = process.argv.slice(2);
if (!siteDir || !serverProgram || !gameProgram || !shotsDir) {
  console.error('usage: node daily_board.js SITE_FOLDER SERVER_PROGRAM GAME_PROGRAM SHOTS_FOLDER');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });

// A phone in landscape, as in e2e.js.
const width = 844;
const height = 390;
const menuScale = width / height > 1280 / 720 ? height / 720 : width / 1280;
const dailyBox = { x: 665, y: 622 };
const boardBox = { x: 800, y: 622 };
const dailyCard = { x0: 650, y0: 640, x1: 960, y1: 675 }; // the card's lower half, where its words are
// The board's page: 1280 x 720 units or, on a wider screen, 720 high.
const units = width / height > 1280 / 720 ? { x: 720 * width / height, y: 720 } : { x: 1280, y: 1280 * height / width };
const fromUnits = (p) => ({ x: p.x * width / units.x, y: p.y * height / units.y });
const firstEntry = fromUnits({ x: units.x / 2, y: 140 });
const boardPanel = { x0: (units.x / 2 - 250) / units.x, y0: 300 / 720, x1: (units.x / 2 + 250) / units.x, y1: 500 / 720 };



async function devtools(url) {
  const socket = new WebSocket(url, { perMessageDeflate: false });
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  let next = 1;
  const pending = new Map();
  socket.on('message', (data) => {
    const m = JSON.parse(data.toString());
    if (!m.id || !pending.has(m.id)) return;
    const { resolve, reject, method } = pending.get(m.id);
    pending.delete(m.id);
    if (m.error) reject(new Error(`${method}: ${m.error.message}`));
    else resolve(m.result);
  });
  const send = (method, params = {}, sessionId = undefined) => {
    const id = next++;
    socket.send(JSON.stringify(sessionId ? { id, method, params, sessionId } : { id, method, params }));
    return new Promise((resolve, reject) => pending.set(id, { resolve, reject, method }));
  };
  return { send, close: () => socket.close() };
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'whirligo-daily-web-'));

async function main() {
  fs.writeFileSync(path.join(scratch, 'secret'), 'a fixed secret for the browser test of the daily board\n');
  const server = start(serverProgram, ['--listen', '127.0.0.1:0', '--data-dir', path.join(scratch, 'server'),
    '--day', '2027-01-04', '--secret-file', path.join(scratch, 'secret'), '--no-realtime-check', '--site', siteDir]);
  const [, port] = await waitForLine(server, /listening on 127\.0\.0\.1:(\d+)/, 20000);
  const origin = `http://127.0.0.1:${port}`;

  // The desktop player's game of the day.
  const desktop = spawnSync(gameProgram, ['--headless', '--daily', origin, '--name', 'ACE', '--frames', '40000',
    '--data-dir', path.join(scratch, 'desktop')], { encoding: 'utf8' });
  check(desktop.status === 0 && /^board: ACE .*: #1 today$/m.test(desktop.stdout),
    `the desktop player's daily game is on the board (${desktop.stdout.trim()})`);

  const profile = path.join(scratch, 'chromium');
  const chromium = start(process.env.CHROMIUM || 'chromium', [
    '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
    '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', `--window-size=${width},${height}`, 'about:blank',
  ]);
  const [, browserUrl] = await waitForLine(chromium, /DevTools listening on (ws:\/\/\S+)/, 30000);
  const cdp = await devtools(browserUrl);
  const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => cdp.send(method, params, sessionId);
  await page('Page.enable');
  await page('Runtime.enable');
  await page('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: 2, mobile: true, screenOrientation: { type: 'landscapePrimary', angle: 90 },
  });
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page('Emulation.setFocusEmulationEnabled', { enabled: true });

  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  };
  const screenshot = async (name) => {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    const bytes = Buffer.from(data, 'base64');
    fs.writeFileSync(path.join(shotsDir, name), bytes);
    return decodePng(bytes);
  };
  // Takes screenshots until `test` holds of one (that one is kept as `name`).
  const waitForPicture = async (name, test, ms, what) => {
    const end = Date.now() + ms;
    let last = null;
    while (Date.now() < end) {
      last = await screenshot(name);
      if (test(last)) {
        check(true, what);
        return last;
      }
      await sleep(200);
    }
    check(false, `${what} (within ${ms} ms)`);
    return last;
  };
  const menuRegion = (r) => ({
    x0: r.x0 * menuScale / width, y0: r.y0 * menuScale / height, x1: r.x1 * menuScale / width, y1: r.y1 * menuScale / height,
  });
  const touch = (type, points) => page('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })),
  });
  const tap = async (p) => {
    await touch('touchStart', [p]);
    await sleep(80);
    await touch('touchEnd', []);
  };
  const atMenu = (p) => ({ x: p.x * menuScale, y: p.y * menuScale });
  const frame = () => evaluate('Browser.mainLoop.currentFrameNumber');
  const afterFrames = async (n) => {
    const until = (await frame()) + n;
    const end = Date.now() + 20000;
    while ((await frame()) < until && Date.now() < end) await sleep(50);
  };

  await page('Page.navigate', { url: `${origin}/` });
  const startedBy = Date.now() + 30000;
  while (!(await evaluate('!!(window.whirligoPage && whirligoPage.started)')) && Date.now() < startedBy) await sleep(100);
  check(await evaluate('whirligoPage.started'), 'the page served by the board starts the game');
  const args = await evaluate('Module.arguments');
  check(JSON.stringify(args) === JSON.stringify(['--board', origin]), `the page's board is its own origin (${JSON.stringify(args)})`);
  await afterFrames(10);
  const menu = await screenshot('web_daily_menu.png');
  check(regionStats(menu, menuRegion({ x0: 700, y0: 600, x1: 760, y1: 640 })).mean >= 180, "the menu shows the board's card");

  // DAILY: the server's daily game, played by touch.
  await tap(atMenu({ x: 300, y: 100 })); // the first tap makes the page full screen
  await afterFrames(5);
  await tap(atMenu(dailyBox));
  const note = { x0: 160 / 1280, y0: 68 / 720, x1: 360 / 1280, y1: 90 / 720 };
  const panel = { x0: 360, y0: 326, x1: 408, y1: 343 }; // the menu's panel, blank right of "LARGE"
  await waitForPicture('web_daily_game.png', (shot) => regionStats(shot, menuRegion(panel)).mean < 120 &&
    regionStats(shot, note).colours >= 20, 20000, 'DAILY starts the daily game, its status line says so');
  await afterFrames(150); // the first planets come through their wormholes
  const swipe = [{ x: 500, y: 100 }, { x: 540, y: 110 }, { x: 580, y: 120 }, { x: 620, y: 130 }];
  await touch('touchStart', [swipe[0]]);
  for (const p of swipe.slice(1)) {
    await afterFrames(1);
    await touch('touchMove', [p]);
  }
  await touch('touchEnd', []);
  await afterFrames(5);
  await screenshot('web_daily_swiped.png');
  // QUIT (top left) leaves the daily game before its end.
  await tap({ x: 12, y: 12 });
  const left = await waitForPicture('web_daily_left.png', (shot) => regionStats(shot, menuRegion(panel)).mean >= 180,
    20000, 'QUIT leaves the daily game for the menu');
  check(regionStats(left, menuRegion(dailyCard)).colours >= 10, "the card says what became of the daily game");

  // BOARD: the desktop player's entry, and its replay.
  await tap(atMenu(boardBox));
  await waitForPicture('web_daily_board.png', (shot) => regionStats(shot, boardPanel).mean >= 200, 20000,
    "BOARD shows today's top ten");
  await afterFrames(10);
  await screenshot('web_daily_board.png');
  await tap(firstEntry);
  await waitForPicture('web_daily_replay.png', (shot) => regionStats(shot, boardPanel).mean < 120, 20000,
    "a tap on the entry plays its replay");
  await afterFrames(60);
  await screenshot('web_daily_replay.png');
  check(await evaluate('whirligoPage.stopped === null'), 'the game is still running');
  cdp.close();
}

main()
  .catch((error) => {
    console.log(`FAIL: ${error.stack || error}`);
    results.failures++;
  })
  .finally(async () => {
    stopAll();
    await sleep(300);
    fs.rmSync(scratch, { recursive: true, force: true });
    console.log(results.failures === 0 ? 'browser daily board: PASS' : `browser daily board: ${results.failures} failed`);
    process.exit(results.failures === 0 ? 0 : 1);
  });
