// The browser and the emulated phone the web tests use: Debian's Chromium, headless, with
// WebGL 2 through SwiftShader, as a landscape phone with touch.
import puppeteer from 'puppeteer-core';

export const phone = {
  viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/156.0.0.0 Mobile Safari/537.36',
};

export async function launchBrowser(userDataDir) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir,
    protocolTimeout: 240000,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', '--disable-gpu-sandbox'],
  });
}

export async function openPhonePage(browser) {
  const page = await browser.newPage();
  await page.emulate(phone);
  return page;
}
