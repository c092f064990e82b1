// The web build in a phone-sized headless Chromium: first frame, a drawn canvas, a merge by touch that survives
// a reload, and the battle's frame rate. Run by tests/web/run.sh, which builds and serves the site.
//
//   node browser_test.mjs URL OUT_DIR      (PUPPETEER_DIR: the folder whose node_modules hold puppeteer-core)
//
// Prints one "measure:" line per figure (first frame, frame rate) and saves OUT_DIR/phone-setup.png,
// phone-battle.png and phone-reloaded.png. Exits 1 with the reason on the first failed check.
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng } from './png.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node browser_test.mjs URL OUT_DIR');
  process.exit(2);
}
const require = createRequire(join(process.env.PUPPETEER_DIR || process.cwd(), 'package.json'));
const puppeteer = require('puppeteer-core');

const phone = { width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const chromiumFlags = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
  // WebGL on the CPU: with the GPU off, Chromium draws WebGL through SwiftShader only when told it may.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];
if (process.getuid && process.getuid() === 0) chromiumFlags.push('--no-sandbox');

function fail(message) {
  throw new Error(message);
}

/// Waits until `check(dump)` holds for the game's state dump, or fails after `seconds` naming `what`.
async function waitForState(page, what, check, seconds = 5) {
  const until = Date.now() + seconds * 1000;
  let state = null;
  while (Date.now() < until) {
    state = await page.evaluate(() => window.bowbounce.dump());
    if (state && check(state)) return state;
    await new Promise((r) => setTimeout(r, 50));
  }
  fail(`${what}: not seen within ${seconds} s; last state: ${JSON.stringify(state && {
    trampolines: state.trampolines, ranks: state.ranks, turn: state.turn, ui: state.ui && state.ui.shown })}`);
}

/// Opens the page and waits for its first frame; returns milliseconds from navigation to that frame.
async function open(page, reload) {
  if (reload) await page.reload({ waitUntil: 'load' });
  else await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.bowbounce && (window.bowbounce.firstFrameMs !== null || window.bowbounce.error),
                             { timeout: 30000 });
  const { firstFrameMs, error } = await page.evaluate(() => ({ firstFrameMs: window.bowbounce.firstFrameMs,
                                                                error: window.bowbounce.error }));
  if (error) fail(`the game did not start: ${error}`);
  return firstFrameMs;
}

/// Animation frames the page draws over `seconds`, per second, and the median main-thread cost of a game frame.
async function frameRate(page, seconds) {
  return page.evaluate((seconds) => new Promise((resolve) => {
    let frames = 0;
    const work = [];
    const start = performance.now();
    function tick(now) {
      ++frames;
      work.push(window.bowbounce.frameWorkMs());
      if (now - start < seconds * 1000) requestAnimationFrame(tick);
      else resolve({ fps: frames / ((now - start) / 1000), workMs: work.sort((a, b) => a - b)[work.length >> 1] });
    }
    requestAnimationFrame(tick);
  }), seconds);
}

/// A drawn canvas has many colours; a blank (or a one-colour clear) has one or two.
function assertDrawn(png, what) {
  const { pixels, channels } = decodePng(png);
  const colours = new Set();
  for (let i = 0; i < pixels.length && colours.size < 64; i += channels * 97)
    colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
  if (colours.size < 16) fail(`${what}: the canvas looks blank (${colours.size} colours)`);
}

async function drag(page, fromSlot, toSlot) {
  const [from, to] = await page.evaluate((a, b) => [window.bowbounce.slotPoint(a), window.bowbounce.slotPoint(b)],
                                         fromSlot, toSlot);
  if (!from || !to) fail(`no trampoline slots ${fromSlot} and ${toSlot} on the canvas`);
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 10; ++i) {
    await new Promise((r) => setTimeout(r, 30));  // a few frames per step, as a finger moves
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
  }
  await new Promise((r) => setTimeout(r, 30));
  await page.touchscreen.touchEnd();
}

/// A pull-back by touch from (0.6, 0.4) of the canvas (from its bottom-left) by (dx, dy) canvas pixels.
async function pullBack(page, dx, dy) {
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, scale: r.width / c.width };
  });
  const from = { x: box.left + 0.6 * box.width, y: box.top + 0.6 * box.height };
  const to = { x: from.x - dx * box.scale, y: from.y + dy * box.scale };
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 10; ++i) {
    await new Promise((r) => setTimeout(r, 30));
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
  }
  await new Promise((r) => setTimeout(r, 30));
  await page.touchscreen.touchEnd();
}

async function tap(page, button) {
  const at = await page.evaluate((name) => window.bowbounce.buttonPoint(name), button);
  if (!at) fail(`no ${button} shown`);
  await page.touchscreen.tap(at.x, at.y);
}

const profile = mkdtempSync(join(tmpdir(), 'bowbounce-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: chromiumFlags,
  defaultViewport: phone,
});
let status = 0;
try {
  mkdirSync(outDir, { recursive: true });
  const problems = [];
  const watch = (page) => {
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
    return page;
  };

  // A first visit: the first level, a merge by touch, and the merged archer kept across a reload. Nothing but
  // the page's own lifecycle (pagehide) commits the save here.
  const page = watch(await browser.newPage());
  const firstFrame = await open(page, false);
  console.log(`measure: first frame ${firstFrame.toFixed(0)} ms after navigation`);
  const fresh = await waitForState(page, 'a fresh first level with two rank-1 archers',
    (s) => s.trampolines.length >= 2 && s.trampolines[0].archer?.rank === 0 && s.trampolines[1].archer?.rank === 0);
  if (fresh.ui.text.LevelNumber !== 'Level 1') fail(`fresh start shows "${fresh.ui.text.LevelNumber}"`);
  await new Promise((r) => setTimeout(r, 500));
  const setupShot = await page.screenshot({ type: 'png' });
  assertDrawn(setupShot, 'the first level');
  writeFileSync(join(outDir, 'phone-setup.png'), setupShot);

  await drag(page, 1, 0);
  await waitForState(page, 'the merge by touch (a rank-2 archer on slot 0, slot 1 empty)',
    (s) => s.trampolines[0].archer?.rank === 1 && s.trampolines[1].archer === null && s.ranks[1] === 1);
  console.log('ok: two archers merged by a touch drag');
  // Browsers hold audio until the page is touched; the drag was the first touch.
  const audio = await page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'no audio device');
  if (audio !== 'running') fail(`audio after the first touch: ${audio}`);
  console.log('ok: audio runs after the first touch');

  const reloadedFirstFrame = await open(page, true);
  console.log(`measure: first frame ${reloadedFirstFrame.toFixed(0)} ms after a reload`);
  await waitForState(page, 'the merged archer after a reload',
    (s) => s.trampolines[0].archer?.rank === 1 && s.trampolines[1].archer === null && s.ranks[1] === 1, 5);
  console.log('ok: the merged archer is still there after a reload');
  await new Promise((r) => setTimeout(r, 500));
  const reloadShot = await page.screenshot({ type: 'png' });
  assertDrawn(reloadShot, 'the reloaded level');
  writeFileSync(join(outDir, 'phone-reloaded.png'), reloadShot);
  await page.close();

  // A second player (own storage): merge, start the battle, and the frame rate while a volley flies.
  const context = await browser.createBrowserContext();
  const battlePage = watch(await context.newPage());
  await battlePage.setViewport(phone);
  await open(battlePage, false);
  await waitForState(battlePage, 'a fresh first level', (s) => s.trampolines[1]?.archer?.rank === 0);
  await drag(battlePage, 1, 0);
  await waitForState(battlePage, 'the start button after a merge', (s) => s.ui.shown.StartButton === true);
  await tap(battlePage, 'StartButton');
  await waitForState(battlePage, 'the battle', (s) => s.ui.shown.InGame === true, 10);
  await waitForState(battlePage, 'the player\'s turn', (s) => s.ui.text.TurnTextMesh === 'Your Turn', 15);
  await new Promise((r) => setTimeout(r, 300));
  const battleShot = await battlePage.screenshot({ type: 'png' });
  assertDrawn(battleShot, 'the battle');
  writeFileSync(join(outDir, 'phone-battle.png'), battleShot);
  const measuring = frameRate(battlePage, 5);
  await pullBack(battlePage, 180, 180);  // as the `swipe 180 180` script command
  await waitForState(battlePage, 'the volley (arrows out of the pool)', (s) => s.pools.Arrow.active > 0, 2);
  const { fps, workMs } = await measuring;
  console.log(`measure: battle at 412x915: ${fps.toFixed(1)} frames/s; a frame's game step and draw calls ` +
              `${workMs.toFixed(1)} ms (median)`);

  // A damaged save in the browser's storage: the game starts fresh and both damaged copies are kept.
  const damagedContext = await browser.createBrowserContext();
  const damaged = await damagedContext.newPage();
  await damaged.setViewport(phone);
  await damaged.evaluateOnNewDocument(() => {
    if (localStorage.getItem('bowbounce:test-seeded')) return;
    localStorage.setItem('bowbounce:test-seeded', '1');
    localStorage.setItem('bowbounce:save/save.db', btoa('this is not an SQLite database, just some text'));
    localStorage.setItem('bowbounce:save/notes', '%%% not base64 %%%');
  });
  await open(damaged, false);
  await waitForState(damaged, 'a fresh first level over a damaged save', (s) => s.trampolines[1]?.archer?.rank === 0);
  const wanted = ['bowbounce:save/notes.unreadable', 'bowbounce:save/save.db.corrupt'];
  let kept = [];
  for (const until = Date.now() + 5000; Date.now() < until; await new Promise((r) => setTimeout(r, 100))) {
    kept = await damaged.evaluate(() => Object.keys(localStorage).sort());
    if (wanted.every((key) => kept.includes(key))) break;
  }
  for (const key of wanted)
    if (!kept.includes(key)) fail(`the damaged save was not kept as ${key}; storage holds ${kept.join(', ')}`);
  console.log('ok: a damaged save is set aside and the game starts fresh');

  if (problems.length) fail(`the page reported problems:\n  ${problems.join('\n  ')}`);
  console.log(`ok: screenshots in ${outDir}`);
} catch (e) {
  console.error(`FAIL: ${e.message}`);
  status = 1;
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
