// The web build of the game as a player meets it in a browser: headless Chromium, a fresh
// profile each time, the hosting folder served from 127.0.0.1 by the project's own server. The game is
// watched through the page's view of its scene (Module.toadDumpScene, as --dump-scene writes it)
// and tapped where its controls show.
//
// TOAD_WEB_SITE names the hosting folder (web-site by default), TOAD_WEB_BUILD the build folder
// (build-web by default), whose browser-test/ folder keeps the screenshots.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { chromium } from 'playwright-core';

const projectRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(process.env.TOAD_WEB_BUILD || path.join(projectRoot, 'build-web'));
const siteDir = path.resolve(process.env.TOAD_WEB_SITE || path.join(projectRoot, 'web-site'));
const shotsDir = path.join(buildDir, 'browser-test');
const chromiumPath = process.env.TOAD_CHROMIUM || '/usr/bin/chromium';

// A loaded two-core machine draws with a software GPU: every wait is generous.
const kStartTimeout = 120_000;
const kRideTimeout = 120_000;

const kCanvasWidth = 1280;
const kCanvasHeight = 720;

let server;
let address;
let browser;

// Serves a hosting folder; resolves to the server and the address it prints on its first line.
function serveFolder(folder) {
  return new Promise((resolve, reject) => {
    const process = spawn('python3', [path.join(projectRoot, 'scripts/web-serve.py'), folder, '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let output = '';
    process.stdout.on('data', (chunk) => {
      output += chunk;
      const line = output.split('\n');
      if (line.length > 1) {
        resolve({ process, address: line[0].trim() });
      }
    });
    process.on('exit', (code) => reject(new Error(`the page server stopped (exit code ${code})`)));
    process.on('error', reject);
  });
}

function stop(process) {
  return new Promise((resolve) => {
    process.removeAllListeners('exit');
    process.once('exit', resolve);
    process.kill();
  });
}

// Polls a check the page evaluates (which may return a promise) until it holds.
async function waitForPage(page, check, what, timeout = kStartTimeout) {
  const deadline = Date.now() + timeout;
  while (!(await page.evaluate(check))) {
    if (Date.now() > deadline) {
      assert.fail(`waited ${timeout / 1000} s for ${what}`);
    }
    await page.waitForTimeout(250);
  }
}

async function serve() {
  ({ process: server, address } = await serveFolder(siteDir));
}

before(async () => {
  mkdirSync(shotsDir, { recursive: true });
  await serve();
  browser = await chromium.launch({
    executablePath: chromiumPath,
    // WebGL on the CPU; root runs Chromium only without its sandbox. Sound waits for a gesture,
    // as in a browser a player uses.
    args: [
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--no-sandbox',
      '--autoplay-policy=user-gesture-required',
    ],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

// The page in a context of its own (a fresh profile: empty storage), with everything the console
// and the network report against it collected in `problems`.
async function openGame(contextOptions = { viewport: { width: 1280, height: 720 } }) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      problems.push(`console error: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('response', (response) => {
    if (response.status() >= 400) {
      problems.push(`HTTP ${response.status()} for ${response.url()}`);
    }
  });
  page.on('requestfailed', (request) => problems.push(`failed request: ${request.url()}`));
  await loadGame(page);
  return { context, page, problems };
}

// Loads (or reloads) the page and waits until the game has drawn some frames; 'already opened'
// only waits.
async function loadGame(page, reload = false) {
  if (reload === true) {
    await page.reload();
  } else if (!reload) {
    await page.goto(address);
  }
  await page.waitForFunction(() => window.Module?.toadFrames?.count > 10, null, {
    timeout: kStartTimeout,
  });
}

function scene(page) {
  return page.evaluate(() => Module.toadDumpScene());
}

function findObject(objects, id) {
  for (const o of objects) {
    if (o.id === id) {
      return o;
    }
    const found = findObject(o.children || [], id);
    if (found) {
      return found;
    }
  }
  return null;
}

function fields(dump, id, type) {
  const o = findObject(dump.objects, id);
  const component = o?.components?.find((c) => c.type === type);
  assert.ok(component, `the scene has no ${type} on '${id}'`);
  return component.fields;
}

const isRiding = (dump) => fields(dump, 'toad', 'ZhabaController').isPlaying;
const coins = (dump) => fields(dump, 'toad', 'CoinCollector').coins;
const shownScore = (dump) => Number(fields(dump, 'scoreLabel', 'Label').text);

// Where a point of the 1280x720 canvas (y up) shows on the page: the game draws its picture as
// large as the canvas element allows, centred, with bars.
async function pagePoint(page, canvasPoint) {
  const box = await page.locator('#canvas').boundingBox();
  const scale = Math.min(box.width / kCanvasWidth, box.height / kCanvasHeight);
  const left = box.x + (box.width - kCanvasWidth * scale) / 2;
  const top = box.y + (box.height - kCanvasHeight * scale) / 2;
  return { x: left + canvasPoint.x * scale, y: top + (kCanvasHeight - canvasPoint.y) * scale };
}

async function controlOnPage(page, name) {
  const centre = await page.evaluate((n) => Module.toadControlCentre(n), name);
  assert.ok(centre, `no active control named '${name}' shows`);
  return pagePoint(page, centre);
}

async function waitForScene(page, check, what, timeout = kRideTimeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const dump = await scene(page);
    if (check(dump)) {
      return dump;
    }
    if (Date.now() > deadline) {
      assert.fail(`waited ${timeout / 1000} s for ${what}`);
    }
    await page.waitForTimeout(250);
  }
}

// Mid-run figures of the page: the time of each frame (the game's step and its drawing) over
// the last frames, and the time from the page's start to its first frame.
async function frameFigures(page) {
  return page.evaluate(() => {
    const frames = Module.toadFrames;
    const recent = [...frames.recent].sort((a, b) => a - b);
    const at = (q) => recent[Math.min(recent.length - 1, Math.floor(q * recent.length))];
    return { firstFrameAt: frames.firstFrameAt, frames: recent.length, median: at(0.5), p95: at(0.95) };
  });
}

describe('the game in a browser', () => {
  test('a tap on PLAY starts a run whose score grows, and a reload keeps the coins', async () => {
    const { context, page, problems } = await openGame();
    const menu = await scene(page);
    assert.equal(isRiding(menu), false, 'the game opens on the menu');
    assert.equal(coins(menu), 0, 'a fresh profile holds no coins');
    await page.screenshot({ path: path.join(shotsDir, 'menu.png') });

    const play = await controlOnPage(page, 'PlayButton');
    await page.mouse.click(play.x, play.y);
    const started = await waitForScene(page, isRiding, 'the run to start after a tap on PLAY', 20_000);
    const scoreAtStart = shownScore(started);

    const riding = await waitForScene(page, (d) => shownScore(d) > scoreAtStart + 3, 'the score to grow');
    assert.ok(isRiding(riding), 'still riding while the score grows');
    await page.screenshot({ path: path.join(shotsDir, 'ride.png') });
    const figures = await frameFigures(page);
    console.log(
      `browser figures: first frame ${figures.firstFrameAt.toFixed(0)} ms after the page's start; ` +
        `mid-run frame median ${figures.median.toFixed(2)} ms, 95th percentile ${figures.p95.toFixed(2)} ms ` +
        `over ${figures.frames} frames`,
    );

    await waitForScene(page, (d) => coins(d) > 0, 'the toad to pick up a coin');
    // Whatever the game wrote so far is in the browser's storage once the copies settle.
    await page.evaluate(() => Module.toadDataSaved());
    const saved = coins(await scene(page));

    await loadGame(page, true);
    const reloaded = await scene(page);
    assert.equal(isRiding(reloaded), false, 'a reload opens on the menu');
    assert.ok(coins(reloaded) >= saved, `the coins after the reload (${coins(reloaded)}) are those saved (${saved})`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  // Each way a player starts the ride, on a page laid out as that player's screen is.
  const starts = [
    {
      way: 'a touch on PLAY on a phone held sideways',
      context: { viewport: { width: 844, height: 390 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
      start: async (page) => {
        const play = await controlOnPage(page, 'PlayButton');
        await page.touchscreen.tap(play.x, play.y);
      },
    },
    {
      way: 'holding Space on a wide window',
      context: { viewport: { width: 1600, height: 700 } },
      start: async (page) => {
        await page.locator('#canvas').focus();
        await page.keyboard.down('Space');
      },
      end: (page) => page.keyboard.up('Space'),
    },
  ];
  for (const { way, context: contextOptions, start, end } of starts) {
    test(`the run starts with ${way}, and the sound wakes with the gesture`, async () => {
      const { context, page, problems } = await openGame(contextOptions);
      assert.equal(await page.locator('#turn').isVisible(), false, 'no hint to turn the screen');
      // Browsers hold the sound until the first gesture; make sure it is held, whatever this
      // Chromium's policy.
      await page.evaluate(() => Module.SDL2.audioContext.suspend());
      await start(page);
      await waitForScene(page, isRiding, `the run to start with ${way}`, 20_000);
      await end?.(page);
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10_000 });
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  test('a phone held upright is asked to turn, and the hint goes when it turns', async () => {
    const { context, page, problems } = await openGame({
      viewport: { width: 390, height: 844 },
      isMobile: true,
      hasTouch: true,
    });
    assert.equal(await page.locator('#turn').isVisible(), true);
    await page.screenshot({ path: path.join(shotsDir, 'upright.png') });
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
    const box = await page.locator('#canvas').boundingBox();
    assert.deepEqual([box.width, box.height], [844, 390], 'the canvas fills the turned page');
    assert.deepEqual(problems, []);
    await context.close();
  });
});

// The game's files under their hashed names.
const kGameFile = /\/toad\.[0-9a-f]{16}\.(js|wasm|data)$/;

describe('the hosting folder', () => {
  test('a fresh profile loads the game through the compressed copies, kept for good', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const loaded = [];
    page.on('response', (response) => {
      if (kGameFile.test(new URL(response.url()).pathname)) {
        loaded.push(response);
      }
    });
    await loadGame(page);
    const kinds = [];
    for (const response of loaded) {
      const headers = response.headers();
      const kind = kGameFile.exec(new URL(response.url()).pathname)[1];
      kinds.push(kind);
      const { responseBodySize } = await response.request().sizes();
      const size = (await response.body()).length;
      // Chromium asks for Brotli from this machine's address as from any secure one.
      assert.equal(headers['content-encoding'], 'br', `toad.${kind} comes compressed`);
      assert.ok(responseBodySize < size * 0.8, `toad.${kind}: ${responseBodySize} bytes sent for ${size}`);
      assert.match(headers['cache-control'], /immutable/, `toad.${kind} may be cached for good`);
    }
    assert.deepEqual(kinds.sort(), ['data', 'js', 'wasm']);
    await context.close();
  });

  // What the server sends for each way a client asks: the best copy it accepts, with the file's own
  // type; none to a client that accepts none.
  test('the server picks the compressed copy a client accepts, with the type of the file', async () => {
    const page = readFileSync(path.join(siteDir, 'index.html'), 'utf8');
    const wasm = /"toad\.wasm": \{[^}]*"url": "([^"]+)"/.exec(page)[1];
    const cases = [
      { file: wasm, accept: 'gzip, deflate, br', encoding: 'br', type: 'application/wasm' },
      { file: wasm, accept: 'gzip', encoding: 'gzip', type: 'application/wasm' },
      { file: wasm, accept: 'br;q=0, gzip', encoding: 'gzip', type: 'application/wasm' },
      { file: wasm, accept: '', encoding: undefined, type: 'application/wasm' },
      { file: '', accept: 'br', encoding: 'br', type: 'text/html; charset=utf-8' },
      { file: 'manifest.webmanifest', accept: 'gzip', encoding: 'gzip', type: 'application/manifest+json' },
    ];
    for (const c of cases) {
      const response = await fetch(address + c.file, { headers: { 'accept-encoding': c.accept } });
      const what = `/${c.file} for '${c.accept}'`;
      assert.equal(response.status, 200, what);
      assert.equal(response.headers.get('content-encoding') ?? undefined, c.encoding, what);
      assert.equal(response.headers.get('content-type'), c.type, what);
      await response.arrayBuffer();
    }
    const missing = await fetch(address + 'toad.0000000000000000.wasm');
    assert.equal(missing.status, 404);
  });

  // The network off: the page's server stopped as well as the page offline, since the browser's
  // offline switch does not reach what the service worker fetches itself.
  test('the service worker serves a reload with the network off', async () => {
    const own = await serveFolder(siteDir);
    try {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(own.address);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: kStartTimeout });
      // What a phone needs to add the game to its home screen, as Chromium judges it (a test's
      // profile is a private one, which installs nothing).
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      const errors = installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito');
      assert.deepEqual(errors, [], 'the page can be installed');
      await stop(own.process);
      await context.setOffline(true);
      await loadGame(page, true);
      assert.equal(isRiding(await scene(page)), false, 'the offline start opens on the menu');
      await context.close();
    } finally {
      own.process.kill();
    }
  });

  // A host puts a new build up while a player has the old one kept: the next start online brings
  // the new page, the worker keeps the new build in place of the old, and offline it is the new
  // one that starts.
  test('a new version replaces the kept one at the next start', async () => {
    const copy = mkdtempSync(path.join(tmpdir(), 'toad-site-'));
    cpSync(siteDir, copy, { recursive: true });
    const copyServer = await serveFolder(copy);
    try {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(copyServer.address);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: kStartTimeout });
      const shownVersion = () => page.evaluate(() => document.querySelector('meta[name=toad-version]').content);
      const oldVersion = await shownVersion();
      const [oldCache] = await page.evaluate(() => caches.keys());

      // The new build: another version in the page, so another worker (the plain files serve).
      for (const [file, from, to] of [
        ['index.html', `content="${oldVersion}"`, 'content="next"'],
        ['sw.js', `"toad-${oldVersion}-`, '"toad-next-'],
      ]) {
        const text = readFileSync(path.join(copy, file), 'utf8');
        assert.ok(text.includes(from), `${file} holds ${from}`);
        writeFileSync(path.join(copy, file), text.replace(from, to));
        rmSync(path.join(copy, file + '.br'));
        rmSync(path.join(copy, file + '.gz'));
      }
      await loadGame(page, true);
      assert.equal(await shownVersion(), 'next', 'an online start shows the new page');
      await waitForPage(
        page,
        () => caches.keys().then((names) => names.length === 1 && names[0].startsWith('toad-next-')),
        'the new build to take the place of the old',
      );
      await stop(copyServer.process);
      await context.setOffline(true);
      await loadGame(page, true);
      assert.equal(await shownVersion(), 'next', 'offline, the kept build is the new one');
      assert.ok(!(await page.evaluate(() => caches.keys())).includes(oldCache), 'the old build is dropped');
      await context.close();
    } finally {
      copyServer.process.kill();
      rmSync(copy, { recursive: true, force: true });
    }
  });

  test('a second tab says the game is open in another, and starts once that one closes', async () => {
    const first = await openGame();
    const second = await first.context.newPage();
    await second.goto(address);
    const waiting = second.locator('#elsewhere');
    await waiting.waitFor({ state: 'visible' });
    assert.match(await waiting.innerText(), /open in another tab[\s\S]*открыта в другой вкладке/);
    assert.equal(await second.evaluate(() => window.Module?.toadFrames?.count ?? 0), 0, 'no game runs in it');
    await second.screenshot({ path: path.join(shotsDir, 'second-tab.png') });
    await first.page.close();
    await loadGame(second, 'already opened');
    assert.equal(await waiting.isVisible(), false);
    await first.context.close();
  });

  // A host that lost a file or holds one cut short: the player reads which, in both languages,
  // and the reload control plays once the file is back. The faults are made in a copy of the
  // hosting folder, its compressed copies removed with them.
  const faults = [
    { file: 'toad.wasm', fault: 'removed', damage: (f) => rmSync(f) },
    { file: 'toad.data', fault: 'cut short', damage: (f) => truncateSync(f, 4096) },
    { file: 'toad.js', fault: 'removed', damage: (f) => rmSync(f) },
  ];
  for (const { file, fault, damage } of faults) {
    test(`a ${file} ${fault} shows a message in both languages and a reload that plays`, async () => {
      const copy = mkdtempSync(path.join(tmpdir(), 'toad-site-'));
      cpSync(siteDir, copy, { recursive: true });
      const copyServer = await serveFolder(copy);
      try {
        const extension = file.split('.')[1];
        const name = readdirSync(copy).find((f) => new RegExp(`^toad\\.[0-9a-f]{16}\\.${extension}$`).test(f));
        const target = path.join(copy, name);
        const kept = readFileSync(target);
        for (const suffix of ['.br', '.gz']) {
          rmSync(target + suffix);
        }
        damage(target);
        const context = await browser.newContext();
        const page = await context.newPage();
        await page.goto(copyServer.address);
        await page.locator('#failure').waitFor({ state: 'visible', timeout: kStartTimeout });
        const named = file.replace('.', '\\.');
        assert.match(await page.locator('#failure-en').innerText(), new RegExp(`${named} is missing or damaged`));
        assert.match(await page.locator('#failure-ru').innerText(), new RegExp(`${named} не найден или повреждён`));
        await page.screenshot({ path: path.join(shotsDir, `failure-${extension}.png`) });
        writeFileSync(target, kept);
        await page.locator('#reload').click();
        await page.waitForFunction(() => window.Module?.toadFrames?.count > 10, null, { timeout: kStartTimeout });
        await context.close();
      } finally {
        copyServer.process.kill();
        rmSync(copy, { recursive: true, force: true });
      }
    });
  }
});

// The saved game in the browser's storage: whole moves or none across reloads at any moment, the
// settings of a visit kept, and a storage that fails told to the player and tried again.
describe('saving in the browser', () => {
  async function tap(page, name) {
    const at = await controlOnPage(page, name);
    await page.mouse.click(at.x, at.y);
  }

  // Taps `control` and waits for `sceneName`, closing its hint when it shows one.
  async function goTo(page, control, sceneName) {
    await tap(page, control);
    await waitForScene(page, (d) => d.scene === sceneName, `the ${sceneName} screen`, 30_000);
    if (await page.evaluate(() => Module.toadControlCentre('TutorialCloseButton'))) {
      await tap(page, 'TutorialCloseButton');
    }
  }

  async function openCargo(page) {
    await goTo(page, 'MapButton', 'Map');
    await goTo(page, 'CargoButton', 'Cargo');
  }

  // The rows of the cargo screen by the names automation taps them by: "Load:<item>#<n>" for the
  // city's, "Unload:<item>#<n>" for the toad's.
  function rowNames(dump) {
    const names = [];
    const walk = (objects) => {
      for (const o of objects) {
        if (/^(Load|Unload):/.test(o.name ?? '') && o.active !== false) {
          names.push(o.name);
        }
        walk(o.children || []);
      }
    };
    walk(dump.objects);
    return names.sort();
  }
  const itemsOf = (names) => names.map((n) => n.replace(/^(Load|Unload):/, '').replace(/#\d+$/, '')).sort();

  // Taps a move, waits in the page until the screen shows it, then reloads `delay` ms later (0: at
  // once, in the same task as the frame that showed it; null: once the save has resolved).
  async function moveThenReload(page, control, delay) {
    const carried = rowNames(await scene(page)).filter((n) => n.startsWith('Unload:')).length;
    assert.ok(control, 'a row to move');
    const reloaded = page.waitForNavigation({ timeout: kStartTimeout });
    await tap(page, control);
    await page.evaluate(
      async ({ control, delay, carried }) => {
        const carriedNow = () => {
          let count = 0;
          const walk = (objects) =>
            objects.forEach((o) => {
              count += /^Unload:/.test(o.name ?? '') ? 1 : 0;
              walk(o.children || []);
            });
          walk(Module.toadDumpScene().objects);
          return count;
        };
        await new Promise((resolve, reject) => {
          const giveUp = performance.now() + 10_000;
          const check = () => {
            if (carriedNow() !== carried) {
              resolve();
            } else if (performance.now() > giveUp) {
              reject(new Error(`${control} did not move`));
            } else {
              requestAnimationFrame(check);
            }
          };
          requestAnimationFrame(check);
        });
        if (delay === null) {
          await Module.toadDataSaved();
          location.reload();
        } else if (delay === 0) {
          location.reload();
        } else {
          setTimeout(() => location.reload(), delay);
        }
      },
      { control, delay, carried },
    );
    await reloaded;
    await loadGame(page, 'already opened');
  }

  function labelNamed(dump, name) {
    const walk = (objects) => {
      for (const o of objects) {
        if (o.name === name) {
          return o.components.find((c) => c.type === 'Label')?.fields.text;
        }
        const found = walk(o.children || []);
        if (found !== undefined) {
          return found;
        }
      }
      return undefined;
    };
    return walk(dump.objects);
  }

  test('a reload at any moment after a move keeps all of the move or none of it', async () => {
    const { context, page, problems } = await openGame();
    await openCargo(page);
    const items = itemsOf(rowNames(await scene(page)));
    assert.ok(items.includes('Melon'), `Da's items show: ${items}`);
    assert.ok(!rowNames(await scene(page)).some((n) => n.startsWith('Unload:')), 'a fresh toad carries nothing');
    const delays = [...Array.from({ length: 30 }, (_, i) => i % 3), 5, null];
    let changed = 0;
    for (const delay of delays) {
      const rows = rowNames(await scene(page));
      // The first row of a list always shows: the toad's back to the city, else the city's onto the toad.
      const control = rows.find((n) => /^Unload:.*#0$/.test(n)) ?? rows.find((n) => /^Load:.*#0$/.test(n));
      await moveThenReload(page, control, delay);
      await openCargo(page);
      const after = rowNames(await scene(page));
      assert.deepEqual(itemsOf(after), items, `a reload ${delay} ms after ${control} keeps every item once`);
      changed += after.includes(control) ? 0 : 1;
    }
    console.log(`reloads after a move: ${delays.length}, the move kept in ${changed}, none duplicated or lost`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a language chosen after a visit to the task board is read after a reload', async () => {
    const { context, page, problems } = await openGame();
    await goTo(page, 'MapButton', 'Map');
    await goTo(page, 'TasksButton', 'Tasks');
    await goTo(page, 'MapButton', 'Map');
    await goTo(page, 'SettingsButton', 'Settings');
    await tap(page, 'RussianButton');
    await waitForScene(page, (d) => labelNamed(d, 'Language Label') === 'Язык', 'the Russian label', 10_000);
    await page.evaluate(() => Module.toadDataSaved());
    await loadGame(page, true);
    await goTo(page, 'SettingsButton', 'Settings');
    assert.equal(labelNamed(await scene(page), 'Language Label'), 'Язык');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the progress an earlier build of the page kept is read at the first start of this one', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    // Earlier builds stored the data folder through Emscripten's IDBFS: a database named after the
    // folder, one entry per path. Written from a page of the same address that is not the game.
    await page.goto(address + 'manifest.webmanifest');
    const cargo = [...readFileSync(path.join(projectRoot, 'tests/fixtures/lists/items_one.save'))];
    await page.evaluate(
      (bytes) =>
        new Promise((resolve, reject) => {
          const request = indexedDB.open('/data', 21);
          request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA');
          request.onerror = () => reject(request.error);
          request.onsuccess = () => {
            const transaction = request.result.transaction('FILE_DATA', 'readwrite');
            const files = transaction.objectStore('FILE_DATA');
            files.put({ timestamp: new Date(), mode: 0o40777 }, '/data');
            files.put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes) }, '/data/ZhabkaItems.save');
            transaction.oncomplete = () => {
              request.result.close();
              resolve();
            };
            transaction.onerror = () => reject(transaction.error);
          };
        }),
      cargo,
    );
    await loadGame(page);
    await openCargo(page);
    assert.ok(rowNames(await scene(page)).includes('Unload:Rope#0'), 'the rope an earlier build saved is on the toad');
    await page.evaluate(() => Module.toadDataSaved());
    await loadGame(page, true);
    await openCargo(page);
    assert.ok(rowNames(await scene(page)).includes('Unload:Rope#0'), 'and stays there, in the new storage');
    await context.close();
  });

  test('a storage that fails shows the save notice, fails the save, and keeps the move once it works', async () => {
    const { context, page, problems } = await openGame();
    await openCargo(page);
    const items = itemsOf(rowNames(await scene(page)));
    // As cleared site data or a browser that refuses storage leave it: no transaction opens.
    await page.evaluate(() => {
      window.toadRealTransaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = () => {
        throw new DOMException('The database connection is closing.', 'InvalidStateError');
      };
    });
    await tap(page, (rowNames(await scene(page))).find((n) => n.startsWith('Load:Melon#')));
    await waitForScene(page, (d) => rowNames(d).some((n) => n.startsWith('Unload:Melon#')), 'the melon on the toad', 10_000);
    const failed = await page.evaluate(() => Module.toadDataSaved().then(() => null, (e) => e.message));
    assert.match(failed ?? 'resolved', /could not be saved/);
    assert.equal(await page.evaluate(() => Module.toadStorageFails()), true);
    await page.screenshot({ path: path.join(shotsDir, 'storage-fails.png') });

    await page.evaluate(() => {
      IDBDatabase.prototype.transaction = window.toadRealTransaction;
    });
    await page.waitForFunction(() => !Module.toadStorageFails(), null, { timeout: 10_000 });
    await page.evaluate(() => Module.toadDataSaved());
    await loadGame(page, true);
    await openCargo(page);
    const after = rowNames(await scene(page));
    assert.ok(after.some((n) => n.startsWith('Unload:Melon#')), 'the melon stayed on the toad');
    assert.deepEqual(itemsOf(after), items);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
