// Figures of the web build in headless Chromium as the test phone (not a test: it only
// measures). Navigation to the game's first frame and to the main menu with an empty profile
// (nothing cached), over RUNS page loads; frames per second in level 1 of mission 1 over
// SECONDS once the level has settled. Prints one JSON object.
//   node figures.mjs URL [RUNS] [SECONDS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, openPhonePage } from '../test/phone.mjs';

const [url, runsArg, secondsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);
const seconds = Number(secondsArg || 10);
const at = (query) => url + '?dpr=1' + (query ? '&' + query : '');

async function withPage(body) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvale-figures-'));
  const browser = await launchBrowser(profile);
  try {
    const page = await openPhonePage(browser);
    return await body(page);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const firstFrame = [];
const menu = [];
for (let i = 0; i < runs; ++i) {
  const t = await withPage(async (page) => {
    await page.goto(at(), { waitUntil: 'load', timeout: 180000 });
    await page.waitForFunction(() => window.qvTimes && window.qvTimes.menu,
      { timeout: 180000, polling: 100 });
    return page.evaluate(() => window.qvTimes);
  });
  firstFrame.push(Math.round(t.firstFrame));
  menu.push(Math.round(t.menu));
}

const level = await withPage(async (page) => {
  await page.goto(at('scene=Mission1&level=1'), { waitUntil: 'load', timeout: 180000 });
  await page.waitForFunction(() => {
    try {
      return Module.ccall('qv_scene_name', 'string', [], []) === 'Mission1';
    } catch (e) {
      return false;
    }
  }, { timeout: 180000, polling: 250 });
  await new Promise((r) => setTimeout(r, 5000));  // past the load's first frames
  const start = await page.evaluate(() => [window.qvFrames, performance.now()]);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const end = await page.evaluate(() => [window.qvFrames, performance.now()]);
  const size = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
  return { fps: (end[0] - start[0]) / ((end[1] - start[1]) / 1000), size };
});

console.log(JSON.stringify({
  navigationToFirstFrameMs: { median: median(firstFrame), runs: firstFrame },
  navigationToMainMenuMs: { median: median(menu), runs: menu },
  level1Fps: +level.fps.toFixed(1),
  level1Size: level.size.join('x'),
}));
