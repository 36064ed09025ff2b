// The web build in a real browser, as a landscape phone with touch: splash to main menu, the
// menus by touch to level 1, the pad's gas moving the car, the saves surviving a reload, and an
// offline reload still starting the game; no error in the console throughout. Screenshots of
// the menu, level 1 and the tilt drive, and the car positions seen (drives.json) go to OUT.
//   node browser_test.mjs URL OUT
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { launchBrowser, openPhonePage } from './phone.mjs';

const [url, out] = process.argv.slice(2);
// Drawn at one pixel per CSS pixel: SwiftShader on a shared machine has no fill rate to spare.
// No house ads: a full-screen ad due minutes after the first start would stand the level still.
const at = (query) => url + '?dpr=1&ads=off' + (query ? '&' + query : '');
fs.mkdirSync(out, { recursive: true });
const results = [];
const consoleErrors = [];
const seen = {};

async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

function watch(page) {
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
}

async function waitForLog(page, text, seconds) {
  await page.waitForFunction((t) => (window.qvLog || []).some((l) => l.includes(t)), {
    timeout: seconds * 1000, polling: 250 }, text);
}

async function sceneIs(page, name, seconds) {
  await page.waitForFunction((n) => {
    try {
      return Module.ccall('qv_scene_name', 'string', [], []) === n;
    } catch (e) {
      return false;  // the game is not running yet
    }
  }, { timeout: seconds * 1000, polling: 250 }, name);
}

// The node's on-screen rectangle in CSS pixels, once it is shown.
async function rectOf(page, node, seconds = 20) {
  const handle = await page.waitForFunction((p) => {
    const buf = Module._malloc(16);
    const ok = Module.ccall('qv_node_rect', 'number', ['string', 'number'], [p, buf]);
    const r = ok ? Array.from(Module.HEAPF32.subarray(buf >> 2, (buf >> 2) + 4)) : null;
    Module._free(buf);
    return r;
  }, { timeout: seconds * 1000, polling: 200 }, node);
  return handle.jsonValue();
}

// A finger down for a few frames and lifted: a press and a lift within one slow frame would not
// count as a tap.
async function tap(page, node) {
  const [x, y, w, h] = await rectOf(page, node);
  const client = await page.createCDPSession();
  const point = { x: x + w / 2, y: y + h / 2, id: 7 };
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await new Promise((r) => setTimeout(r, 350));
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();
  await new Promise((r) => setTimeout(r, 800));
}

async function positionOf(page, node) {
  return page.evaluate((p) => {
    const buf = Module._malloc(12);
    const ok = Module.ccall('qv_node_position', 'number', ['string', 'number'], [p, buf]);
    const v = ok ? Array.from(Module.HEAPF32.subarray(buf >> 2, (buf >> 2) + 3)) : null;
    Module._free(buf);
    return v;
  }, node);
}

// The car the player drives: the one vehicle of the level's set that is shown.
async function playerCar(page) {
  const path = await page.evaluate(() => {
    for (let i = 0; i < 8; ++i) {
      const p = '/Vehicles/Vehicle' + i;
      if (Module.ccall('qv_node_shown', 'number', ['string'], [p]) === 1) return p;
    }
    return null;
  });
  if (!path) throw new Error('no vehicle of the level is shown');
  return path;
}

async function pref(page, key) {
  return page.evaluate((k) => Module.ccall('qv_pref', 'string', ['string'], [k]), key);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvale-browser-'));
const browser = await launchBrowser(profile);
let page = await openPhonePage(browser);
// A slow software-drawn frame holds the page's main thread: loads take longer than usual.
page.setDefaultNavigationTimeout(180000);
watch(page);

await check('the splash reaches the main menu', async () => {
  await page.goto(at(), { waitUntil: 'load' });
  await waitForLog(page, 'scene Main_MenuS loaded', 180);
  await new Promise((r) => setTimeout(r, 1500));
  await page.screenshot({ path: path.join(out, 'menu.png') });
});

await check('Play, mission 1, level 1 and the garage\'s Play load the level by touch', async () => {
  await tap(page, '/Canvas/Screens/MainMenu/Play');
  await tap(page, '/Canvas/Screens/LevelSelection/Missions/Mission1');
  await tap(page, '/Canvas/Screens/LevelSelection/Levels/Level1');
  await tap(page, '/Canvas/Screens/LevelSelection/Levels/Next');
  await tap(page, '/Canvas/Screens/Garage/Play');
  await sceneIs(page, 'Mission1', 300);
});

await check('the pad\'s gas and steering move the car', async () => {
  await rectOf(page, '/HUD/Pad/Gas', 60);
  const car = await playerCar(page);
  const before = await positionOf(page, car);
  const gas = await rectOf(page, '/HUD/Pad/Gas');
  const left = await rectOf(page, '/HUD/Pad/Buttons/Left');
  const client = await page.createCDPSession();
  const point = (r, id) => ({ x: r[0] + r[2] / 2, y: r[1] + r[3] / 2, id });
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(gas, 1)] });
  await new Promise((r) => setTimeout(r, 5000));
  const straight = await positionOf(page, car);
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(gas, 1), point(left, 2)] });
  await new Promise((r) => setTimeout(r, 5000));
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();  // a session left open keeps later sessions' touches from arriving
  const turned = await positionOf(page, car);
  await page.screenshot({ path: path.join(out, 'level1.png') });
  const moved = Math.hypot(straight[0] - before[0], straight[2] - before[2]);
  if (moved < 1) throw new Error(`gas moved the car ${moved.toFixed(2)} m`);
  // Left from the start heading (toward -z) bends the path toward -x.
  const sideways = straight[0] - turned[0];
  if (sideways < 0.5) throw new Error(`steering left moved the car ${sideways.toFixed(2)} m sideways`);
  seen.padDrive = { before, straight, turned };
});

await check('a scripted play-through parks level 1, and after a reload the reward and level 2 stay', async () => {
  const goldBefore = Number(await pref(page, 'MyGold') || 0);
  await page.goto(at('script=park_level1&scene=Mission1&level=1'), { waitUntil: 'load' });
  await page.waitForFunction(() => window.qvScriptExit !== undefined, { timeout: 240000, polling: 500 });
  const code = await page.evaluate(() => window.qvScriptExit);
  if (code !== 0) {
    const tail = await page.evaluate(() => window.qvLog.slice(-3).join(' / '));
    throw new Error(`the script ended with exit code ${code}: ${tail}`);
  }
  await page.evaluate(() => window.qvSavesIdle());
  await page.goto(at(), { waitUntil: 'load' });
  await waitForLog(page, 'scene Main_MenuS loaded', 180);
  const gold = await pref(page, 'MyGold');
  if (Number(gold) !== goldBefore + 190) {
    throw new Error(`MyGold is "${gold}" after the reload, not ${goldBefore} + 190 for level 1`);
  }
  await tap(page, '/Canvas/Screens/MainMenu/Play');
  await tap(page, '/Canvas/Screens/LevelSelection/Missions/Mission1');
  await rectOf(page, '/Canvas/Screens/LevelSelection/Levels/Level2');
  const locked = await page.evaluate(() => {
    const buf = Module._malloc(16);
    const ok = Module.ccall('qv_node_rect', 'number', ['string', 'number'],
      ['/Canvas/Screens/LevelSelection/Levels/Level2/Lock', buf]);
    Module._free(buf);
    return ok === 1;
  });
  if (locked) throw new Error('level 2 is still locked after the reload');
});

await check('an emulated device tilt steers in tilt mode', async () => {
  await page.evaluate(() => Module.ccall('qv_set_pref_int', 'number', ['string', 'number'], ['Controls', 2]));
  await page.evaluate(() => window.qvSavesIdle());
  // A tab of its own: in the tab the pad was driven in, a later page's touches on the pedal
  // were not heard (Chromium's touch emulation, not the game: the same steps pass natively).
  const tab = await openPhonePage(browser);
  watch(tab);
  tab.setDefaultNavigationTimeout(180000);
  await page.goto('about:blank');
  await tab.goto(at('scene=Mission1&level=1'), { waitUntil: 'load' });
  await sceneIs(tab, 'Mission1', 180);
  await rectOf(tab, '/HUD/Pad/Gas', 60);
  // The pad takes its tilt layout (no steering buttons, the pedals moved) in its first frames.
  await tab.waitForFunction(() => Module.ccall('qv_node_shown', 'number', ['string'],
    ['/HUD/Pad/Buttons/Left']) === 0, { timeout: 60000, polling: 200 });
  await new Promise((r) => setTimeout(r, 1000));
  const gas = await rectOf(tab, '/HUD/Pad/Gas');
  const car = await playerCar(tab);
  const before = await positionOf(tab, car);
  // Held in landscape like a steering wheel turned: gravity along the device's long (y) axis,
  // which the page turns into the screen's x.
  await tab.evaluate(() => {
    window.qvTiltTimer = setInterval(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x: 0, y: 6.0, z: -7.8 }, interval: 16 })), 50);
  });
  const client = await tab.createCDPSession();
  const framesBefore = await tab.evaluate(() => window.qvFrames);
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ x: gas[0] + gas[2] / 2, y: gas[1] + gas[3] / 2, id: 1 }] });
  await new Promise((r) => setTimeout(r, 7000));
  seen.tiltFrames = (await tab.evaluate(() => window.qvFrames)) - framesBefore;
  seen.tiltLog = await tab.evaluate(() => window.qvLog.filter((l) => !/\[debug\]|working/.test(l)).slice(-12));
  seen.tiltGas = gas;
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();
  await tab.evaluate(() => clearInterval(window.qvTiltTimer));
  const after = await positionOf(tab, car);
  await tab.screenshot({ path: path.join(out, 'tilt.png') });
  const sideways = Math.abs(after[0] - before[0]);
  seen.tiltDrive = { before, after };
  await tab.close();
  if (sideways < 0.5) throw new Error(`tilting moved the car ${sideways.toFixed(2)} m sideways`);
});

await check('offline, a reload still starts the game', async () => {
  await page.goto(at(), { waitUntil: 'load' });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.goto(at(), { waitUntil: 'load' });
  await waitForLog(page, 'scene Splash loaded', 120);
  await page.setOfflineMode(false);
});

await check('no error in the browser console', async () => {
  if (consoleErrors.length) throw new Error(consoleErrors.slice(0, 5).join(' | '));
});

await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
fs.writeFileSync(path.join(out, 'drives.json'), JSON.stringify(seen, null, 2) + '\n');
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
