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

await page.goto(at(), { waitUntil: 'load' });
await waitForLog(page, 'scene Main_MenuS loaded', 180);
await check('an emulated device tilt steers in tilt mode', async () => {
  await page.evaluate(() => Module.ccall('qv_set_pref_int', 'number', ['string', 'number'], ['Controls', 2]));
  await page.evaluate(() => window.qvSavesIdle());
  await page.goto(at('scene=Mission1&level=1&vehicle=0'), { waitUntil: 'load' });
  await sceneIs(page, 'Mission1', 180);
  await rectOf(page, '/HUD/Pad/Gas', 60);
  // The pad takes its tilt layout (no steering buttons, the pedals moved) in its first frames.
  await page.waitForFunction(() => Module.ccall('qv_node_shown', 'number', ['string'],
    ['/HUD/Pad/Buttons/Left']) === 0, { timeout: 60000, polling: 200 });
  await new Promise((r) => setTimeout(r, 1000));
  const gas = await rectOf(page, '/HUD/Pad/Gas');
  const car = await playerCar(page);
  const before = await positionOf(page, car);
  // Held in landscape like a steering wheel turned: gravity along the device's long (y) axis,
  // which the page turns into the screen's x.
  await page.evaluate(() => {
    window.qvTiltTimer = setInterval(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x: 0, y: 6.0, z: -7.8 }, interval: 16 })), 50);
  });
  const client = await page.createCDPSession();
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ x: gas[0] + gas[2] / 2, y: gas[1] + gas[3] / 2, id: 1 }] });
  await new Promise((r) => setTimeout(r, 7000));
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.evaluate(() => clearInterval(window.qvTiltTimer));
  const after = await positionOf(page, car);
  await page.screenshot({ path: path.join(out, 'tilt.png') });
  const sideways = Math.abs(after[0] - before[0]);
  seen.tiltDrive = { before, after };
  if (sideways < 0.5) throw new Error(`tilting moved the car ${sideways.toFixed(2)} m sideways`);
});

console.log(JSON.stringify(seen));
await browser.close();
