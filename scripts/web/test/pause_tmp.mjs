import puppeteer from 'puppeteer-core';
import fs from 'node:fs';
import { phone } from './phone.mjs';
const [url, seconds] = process.argv.slice(2);
const profile = fs.mkdtempSync('/tmp/qvprobe-');
const browser = await puppeteer.launch({executablePath:'/usr/bin/chromium', headless:true, userDataDir: profile, args:['--no-sandbox','--use-angle=swiftshader','--enable-unsafe-swiftshader','--autoplay-policy=no-user-gesture-required']});
const page = await browser.newPage();
await page.emulate(phone);
const client = await page.createCDPSession();
await client.send('Debugger.enable');
page.on('console', (m) => { if (!m.text().includes('[debug]')) console.log('console: ' + m.text().slice(0, 200)); });
await page.goto(url, { waitUntil: 'load', timeout: 120000 });
for (let k = 0; k < 3; ++k) {
  await new Promise((r) => setTimeout(r, Number(seconds) * 1000));
  const paused = new Promise((r) => client.once('Debugger.paused', r));
  await client.send('Debugger.pause');
  const ev = await paused;
  console.log('--- stack');
  for (const f of ev.callFrames.slice(0, 25)) console.log('  ' + f.functionName + ' @' + f.location.lineNumber);
  await client.send('Debugger.resume');
}
await browser.close();
