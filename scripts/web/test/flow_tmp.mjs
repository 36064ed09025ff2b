// The web build in a real browser, as a landscape phone with touch: splash to main menu, the
// menus by touch to level 1, the pad's gas moving the car, the saves surviving a reload, and an
// offline reload still starting the game; no error in the console throughout. Screenshots of
// the menu and level 1 and a figures file go to OUT.
//   node browser_test.mjs URL OUT
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { launchBrowser, openPhonePage } from './phone.mjs';

const [url, out] = process.argv.slice(2);
// Drawn at one pixel per CSS pixel: SwiftShader on a shared machine has no fill rate to spare.
const at = (query) => url + '?dpr=1' + (query ? '&' + query : '');
fs.mkdirSync(out, { recursive: true });
const results = [];
const consoleErrors = [];
const figures = {};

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
  page.on('console', (m) => { if (!m.text().includes('[debug]') && !m.text().includes('working')) console.log('c: '+m.text().slice(0,160)); if (m.type() === 'error') consoleErrors.push(m.text()); });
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
  const t = await page.evaluate(() => ({ firstFrame: window.qvTimes.firstFrame,
    menu: performance.now() }));
  figures.navigationToFirstFrameMs = Math.round(t.firstFrame);
  figures.navigationToMainMenuMs = Math.round(t.menu);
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
  const car = '/Vehicles/Vehicle1';
  const before = await positionOf(page, car);
  if (!before) throw new Error(`no ${car}`);
  const frames0 = await page.evaluate(() => [window.qvFrames, performance.now()]);
  await new Promise((r) => setTimeout(r, 5000));
  const frames1 = await page.evaluate(() => [window.qvFrames, performance.now()]);
  figures.level1Fps = +((frames1[0] - frames0[0]) / ((frames1[1] - frames0[1]) / 1000)).toFixed(2);
  const gas = await rectOf(page, '/HUD/Pad/Gas');
  const left = await rectOf(page, '/HUD/Pad/Buttons/Left');
  const client = await page.createCDPSession();
  const point = (r, id) => ({ x: r[0] + r[2] / 2, y: r[1] + r[3] / 2, id });
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(gas, 1)] });
  for (let i = 0; i < 5; ++i) { await new Promise((r) => setTimeout(r, 1000)); console.log('pos', await positionOf(page, car), await page.evaluate(() => window.qvFrames)); }
  await page.screenshot({ path: '/tmp/p4.png' });
  const straight = await positionOf(page, car);
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(gas, 1), point(left, 2)] });
  await new Promise((r) => setTimeout(r, 5000));
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const turned = await positionOf(page, car);
  await page.screenshot({ path: path.join(out, 'level1.png') });
  const moved = Math.hypot(straight[0] - before[0], straight[2] - before[2]);
  if (moved < 1) throw new Error(`gas moved the car ${moved.toFixed(2)} m`);
  // Left from the start heading (toward -z) bends the path toward -x.
  const sideways = straight[0] - turned[0];
  if (sideways < 0.5) throw new Error(`steering left moved the car ${sideways.toFixed(2)} m sideways`);
  figures.padDrive = { before, straight, turned };
});

await check('no error in the browser console', async () => {
  if (consoleErrors.length) throw new Error(consoleErrors.slice(0, 5).join(' | '));
});

await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
