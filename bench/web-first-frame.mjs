// The web game's start as a player on a given link waits for it: headless Chromium with a fresh
// profile each run, the hosting folder served by the project's server, the download throttled in
// the browser; prints, per run, the time from the page's start to the game's first frame, the
// bytes that came over the link, and the median and 95th percentile of the next frames' times.
//
// usage: node bench/web-first-frame.mjs [SITE_FOLDER] [RUNS] [MBIT_PER_S]
//   (web-site, 3 and 10 by default; 0 Mbit/s leaves the link unthrottled)
// The browser driver is the browser test's: run ./test --web (or npm ci in tests/web) first.

import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';

const projectRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const [site = path.join(projectRoot, 'web-site'), runs = '3', mbit = '10'] = process.argv.slice(2);

const server = spawn('python3', [path.join(projectRoot, 'scripts/web-serve.py'), site, '0'], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const address = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(String(d).split('\n')[0].trim())));
const browser = await chromium.launch({
  executablePath: process.env.TOAD_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
try {
  for (let run = 0; run < Number(runs); ++run) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const sizes = [];
    page.on('requestfinished', (request) => sizes.push(request.sizes().then((s) => s.responseBodySize, () => 0)));
    if (Number(mbit) > 0) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      const bytesPerSecond = (Number(mbit) * 1e6) / 8;
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: 20,
        downloadThroughput: bytesPerSecond,
        uploadThroughput: bytesPerSecond,
      });
    }
    await page.goto(address);
    await page.waitForFunction(() => window.Module?.toadFrames?.count > 300, null, { timeout: 300_000 });
    const figures = await page.evaluate(() => {
      const recent = [...Module.toadFrames.recent].sort((a, b) => a - b);
      const at = (q) => recent[Math.min(recent.length - 1, Math.floor(q * recent.length))];
      return { first: Module.toadFrames.firstFrameAt, median: at(0.5), p95: at(0.95) };
    });
    const bytes = (await Promise.all(sizes)).reduce((a, b) => a + b, 0);
    console.log(
      `run ${run + 1}: first frame ${(figures.first / 1000).toFixed(2)} s, ${(bytes / 1e6).toFixed(2)} MB over the link, ` +
        `frames median ${figures.median.toFixed(2)} ms, 95th percentile ${figures.p95.toFixed(2)} ms`,
    );
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
