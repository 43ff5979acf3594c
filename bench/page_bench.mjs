// The page's benchmark: its size, its first picture, the script time (with sound and
// without) and the time to the picture of a key, the busy time while the entry field's
// cursor blinks and while the category bar waits, and the error buzz, in Debian's
// chromium, headless. Each figure is read beside a floor measured in the same run: a page
// that puts one 720x400 picture on a canvas (at load, at each key, at each phase of a
// blinking cursor as often as ours), a blank page for idle, and the buzz's own length on
// the emulated clock; the size also beside the native executable.
//
//   node bench/page_bench.mjs --page build-web/daltrove.html --native build-bench/daltrove

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(
    pathToFileURL(path.join(here, '..', 'tests', 'web', 'node_modules', 'playwright-core', 'index.mjs')).href);

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) =>
  arg.startsWith('--') ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs, []));
const PAGE = path.resolve(args.page || 'build-web/daltrove.html');
const NATIVE = args.native;
const REPEAT = Number(args.repeat || 5);
const IDLE_MS = 5000;
const BUZZ_MS = 51 * 1.05;  // 51 steps of 1 ms, each after its 50 us tone change

// The PC's cursor changes phase every CursorBlinkFrames frames of the VGA's text mode
// (VgaTextFrames, a frame's nanoseconds): read from the display's own header.
function displayConstant(name, form) {
  const header = fs.readFileSync(path.join(here, '..', 'platform', 'Display.h'), 'utf8');
  const found = new RegExp('^' + form.replace('{name}', name), 'm').exec(header);
  if (!found) throw new Error(`platform/Display.h: no line for ${name}`);
  return Number(found[1].replaceAll("'", ''));
}
const CURSOR_PHASE_MS = displayConstant('CursorBlinkFrames', 'constexpr uint64_t {name} = (\\d+);') *
                        displayConstant('VgaTextFrames', "constexpr FrameClock {name}\\{([\\d']+)\\};") / 1e6;

// The floor page: one picture of the screen's size at load and one at each key; with #blink
// one at each phase of a cursor that blinks as the PC's does; with #text also one line of
// text changed at each key, in a box hidden from sight as the page's text for a screen
// reader is (in Chromium the first change of laid-out text after a frame costs a tenth of
// a millisecond of script, which no picture pays).
const BASELINE = `<!doctype html><canvas id=c width=720 height=400></canvas>
<div id=t style="position:fixed;clip:rect(0 0 0 0);width:1px;height:1px;overflow:hidden"><div>-</div></div><script>
  const context = document.getElementById('c').getContext('2d', {alpha: false});
  const picture = new ImageData(720, 400);
  const line = location.hash === '#text' ? document.getElementById('t').firstChild : null;
  window.times = {first: 0, last: 0};
  function draw(shade) { picture.data.fill(shade); context.putImageData(picture, 0, 0); window.times.last = performance.now(); }
  draw(0); window.times.first = window.times.last;
  window.addEventListener('keydown', (event) => {
    draw(event.timeStamp % 255);
    if (line) line.textContent = 'Line ' + (event.timeStamp % 7 | 0);
  });
  if (location.hash === '#blink') { let on = false; setInterval(() => draw((on = !on) ? 170 : 0), ${CURSOR_PHASE_MS}); }
</script>`;

function median(xs) {
  const sorted = [...xs].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    if (dir && fs.existsSync(path.join(dir, 'chromium'))) return path.join(dir, 'chromium');
  }
  return '/usr/bin/chromium';
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'daltrove-bench-'));
const baselineFile = path.join(profile, 'baseline.html');
fs.writeFileSync(baselineFile, BASELINE);
const context = await chromium.launchPersistentContext(path.join(profile, 'chromium'), {
  executablePath: findChromium(),
  headless: true,
  chromiumSandbox: process.getuid() !== 0,
  viewport: { width: 1280, height: 800 },
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

async function open(file, tail = '') {
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href + tail);
  return page;
}

const ours = (page) => page.waitForFunction(() => window.daltrove && window.daltrove.frame() !== null);
const waiting = (page) => page.waitForFunction(() => window.daltrove.waitingForKey());
const rowHas = (page, r, text) => page.waitForFunction(([at, wanted]) => {
  const f = window.daltrove.frame();
  let line = '';
  for (let c = 0; c < f.columns; c++) line += String.fromCharCode(f.cells[2 * (at * f.columns + c)]);
  return line.includes(wanted);
}, [r, text]);

async function pastTitle(page) {
  for (;;) {
    await page.keyboard.press('Space');
    try {
      await page.waitForFunction(() => window.daltrove.waitingForKey() && window.daltrove.state() === 'running' &&
          String.fromCharCode(...window.daltrove.frame().cells.slice(320, 480).filter((_, i) => i % 2 === 0)).includes('Length'),
          null, { timeout: 250 });
      return;
    } catch {
      // the title box still throws keys away
    }
  }
}

// The renderer's processor time over a stretch, from the browser's own metrics: all its
// tasks (TaskDuration) or its script alone (ScriptDuration), in milliseconds.
async function metricMs(page, name, during) {
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  const read = async () => (await session.send('Performance.getMetrics')).metrics
      .find((m) => m.name === name).value * 1000;
  const before = await read();
  await during();
  const used = (await read()) - before;
  await session.detach();
  return used;
}

const taskMs = (page, ms) => metricMs(page, 'TaskDuration', () => page.waitForTimeout(ms));

// Script time per key: the pages open side by side and taken in turns, BATCHES batches of
// KEYS presses each, the order of the pages reversed every other batch; each key given time
// to be answered with nothing asked of the page in between, so that no polling of the
// driver's counts. One page's figure moves by a factor of two between batches on a busy
// machine: each page's figure is the median of its batches' means, beside the lowest and
// the highest.
const KEYS = 20;
const BATCHES = 16;
async function scriptMsPerKeyInTurns(pages, key) {
  const sessions = [];
  for (const page of pages) {
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    sessions.push(session);
  }
  const read = async (session) => (await session.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'ScriptDuration').value * 1000;
  const batches = pages.map(() => []);
  for (let b = 0; b < BATCHES; b++) {
    const order = pages.map((_, i) => i);
    if (b % 2) order.reverse();
    for (const i of order) {
      await pages[i].bringToFront();
      const before = await read(sessions[i]);
      for (let k = 0; k < KEYS; k++) {
        await pages[i].keyboard.press(key);
        await pages[i].waitForTimeout(100);
      }
      batches[i].push(((await read(sessions[i])) - before) / KEYS);
    }
  }
  for (const session of sessions) await session.detach();
  return batches.map((xs) => ({ median: median(xs), low: Math.min(...xs), high: Math.max(...xs), batches: xs }));
}

// Key to picture: from the key event's time stamp to the next picture on the canvas.
async function keyToPicture(page, key, times, settle) {
  await page.evaluate(() => {
    window.keyAt = 0;
    window.addEventListener('keydown', (event) => { window.keyAt = event.timeStamp; }, { once: true, capture: true });
  });
  await page.keyboard.press(key);
  await settle();
  return page.evaluate(`(${times})().last - window.keyAt`);
}

const results = {};
const page = fs.statSync(PAGE).size;
const pageGzip = zlib.gzipSync(fs.readFileSync(PAGE), { level: 9 }).length;
results.size = { ours: page, oursGzip: pageGzip, floor: Buffer.byteLength(BASELINE),
                 floorGzip: zlib.gzipSync(Buffer.from(BASELINE), { level: 9 }).length };
if (NATIVE && fs.existsSync(NATIVE)) {
  const stripped = path.join(profile, 'stripped');
  execFileSync('strip', ['-o', stripped, NATIVE]);
  results.size.native = fs.statSync(stripped).size;
  results.size.nativeGzip = zlib.gzipSync(fs.readFileSync(stripped), { level: 9 }).length;
}

// First picture after the navigation started, FIRST_LOADS loads of each taking turns with
// the baseline page, the order reversed every other turn: one load's figure moves by half
// on a busy machine.
const FIRST_LOADS = 15;
results.firstFrame = { ours: [], baseline: [] };
for (let i = 0; i < FIRST_LOADS; i++) {
  const loads = [
    async () => {
      const p = await open(PAGE);
      await ours(p);
      results.firstFrame.ours.push(await p.evaluate(() => window.daltrove.drawTimes().first));
      await p.close();
    },
    async () => {
      const b = await open(baselineFile);
      results.firstFrame.baseline.push(await b.evaluate(() => window.times.first));
      await b.close();
    },
  ];
  for (const load of i % 2 ? loads.reverse() : loads) await load();
}

// Idle on the category bar, beside a blank page; then highlight moves in a pull-down.
{
  const p = await open(PAGE, '#/S');
  await ours(p);
  await pastTitle(p);
  const wakes = await p.evaluate(() => window.daltrove.wakes());
  results.idle = { ours: await taskMs(p, IDLE_MS), wakes: (await p.evaluate(() => window.daltrove.wakes())) - wakes };
  const blank = await context.newPage();
  await blank.goto('about:blank');
  results.idle.baseline = await taskMs(blank, IDLE_MS);
  await blank.close();

  await p.keyboard.press('Enter');
  await waiting(p);
  results.keys = { ours: [], baseline: [] };
  for (let i = 0; i < 20; i++) {
    results.keys.ours.push(await keyToPicture(p, 'ArrowDown', () => window.daltrove.drawTimes(), () => waiting(p)));
  }
  const b = await open(baselineFile);
  for (let i = 0; i < 20; i++) {
    results.keys.baseline.push(await keyToPicture(b, 'ArrowDown', () => window.times, async () => {}));
  }
  // Beside them the page as a visitor first opens it, without sound: no click's tone
  // changes on the audio timeline.
  const silent = await open(PAGE);
  await ours(silent);
  await pastTitle(silent);
  await silent.keyboard.press('Enter');
  await waiting(silent);
  const withText = await open(baselineFile, '#text');
  const [withSound, withoutSound, floor, textFloor] =
      await scriptMsPerKeyInTurns([p, silent, b, withText], 'ArrowDown');
  results.script = { ours: withSound, silent: withoutSound, baseline: floor, textBaseline: textFloor };
  await silent.close();
  await b.close();
  await withText.close();
  await p.bringToFront();
  await waiting(p);

  // The error buzz, played through Web Audio: a letter typed into the number field.
  await p.keyboard.press('Home');
  await waiting(p);
  await p.keyboard.press('Enter');
  await waiting(p);
  await p.keyboard.press('Enter');
  await waiting(p);
  await rowHas(p, 10, 'Enter');
  // The entry field: its cursor blinks, beside the floor page blinking as often.
  {
    const wakes = await p.evaluate(() => window.daltrove.wakes());
    results.blink = { ours: await taskMs(p, IDLE_MS) };
    results.blink.wakes = (await p.evaluate(() => window.daltrove.wakes())) - wakes;
    const f = await open(baselineFile, '#blink');
    await f.waitForTimeout(500);
    results.blink.baseline = await taskMs(f, IDLE_MS);
    await f.close();
  }
  results.buzz = [];
  for (let i = 0; i < REPEAT; i++) {
    await p.evaluate(() => window.daltrove.tones());
    await p.keyboard.press('x');
    await waiting(p);
    const tones = await p.evaluate(() => window.daltrove.tones());
    const start = tones.findIndex((tone) => Math.abs(tone.hz - 850) < 1);
    results.buzz.push(tones[start + 51].atMs - tones[start].atMs);
  }
  await p.close();
}
await context.close();
fs.rmSync(profile, { recursive: true, force: true });

const ms = (x) => (x < 10 ? x.toFixed(2) : x.toFixed(0)) + ' ms';
const bytes = (x) => x + ' B';
const spread = (s) => s.low.toFixed(2) + '–' + s.high.toFixed(2) + ' ms';
const ratio = (a, b) => (b ? (a / b).toFixed(2) : a ? 'base 0' : 'both 0');
const rows = [
  ['page file, one HTML file', bytes(page), 'one-picture page: ' + bytes(results.size.floor), ratio(page, results.size.floor)],
  ['page file, gzipped', bytes(pageGzip), 'one-picture page: ' + bytes(results.size.floorGzip), ratio(pageGzip, results.size.floorGzip)],
  ['  beside the native executable, stripped; gzipped', bytes(page) + '; ' + bytes(pageGzip),
   results.size.native ? bytes(results.size.native) + '; ' + bytes(results.size.nativeGzip) : '—',
   ratio(page, results.size.native) + '; ' + ratio(pageGzip, results.size.nativeGzip)],
  [`first picture after navigation start, median of ${FIRST_LOADS} loads in turns`, ms(median(results.firstFrame.ours)),
   'one picture: ' + ms(median(results.firstFrame.baseline)), ratio(median(results.firstFrame.ours), median(results.firstFrame.baseline))],
  [`script time per key, highlight move, with sound (median of ${BATCHES} x ${KEYS} keys in turns)`,
   ms(results.script.ours.median), 'one picture: ' + ms(results.script.baseline.median),
   ratio(results.script.ours.median, results.script.baseline.median)],
  ['  the same without sound (the page as first opened)', ms(results.script.silent.median),
   'one picture: ' + ms(results.script.baseline.median),
   ratio(results.script.silent.median, results.script.baseline.median)],
  ['  lowest and highest batch: with sound; without', spread(results.script.ours) + '; ' + spread(results.script.silent),
   'one picture: ' + spread(results.script.baseline), '—'],
  ['  with sound, beside a floor that also changes a line of text a key', ms(results.script.ours.median),
   'picture and text: ' + ms(results.script.textBaseline.median),
   ratio(results.script.ours.median, results.script.textBaseline.median)],
  ['key to picture, highlight move, median', ms(median(results.keys.ours)),
   'one picture: ' + ms(median(results.keys.baseline)), ratio(median(results.keys.ours), median(results.keys.baseline))],
  [`renderer busy over ${IDLE_MS / 1000} s in the entry field (cursor blinks)`, ms(results.blink.ours),
   'one picture a phase: ' + ms(results.blink.baseline), ratio(results.blink.ours, results.blink.baseline)],
  [`  page wake-ups over ${IDLE_MS / 1000} s in the entry field`, String(results.blink.wakes),
   `phases: ${(IDLE_MS / CURSOR_PHASE_MS).toFixed(1)}`, ratio(results.blink.wakes, IDLE_MS / CURSOR_PHASE_MS)],
  [`renderer busy over ${IDLE_MS / 1000} s on the bar`, ms(results.idle.ours),
   'blank page: ' + ms(results.idle.baseline), ratio(results.idle.ours, results.idle.baseline)],
  [`  page wake-ups over ${IDLE_MS / 1000} s on the bar`, String(results.idle.wakes), '—', '—'],
  ['error buzz, first tone to silence, median', ms(median(results.buzz)),
   'emulated: ' + ms(BUZZ_MS), ratio(median(results.buzz), BUZZ_MS)],
];
const widths = [0, 1, 2, 3].map((i) => Math.max(...rows.map((r) => r[i].length), ['figure', 'page', 'baseline', 'ratio'][i].length));
const line = (r) => '| ' + r.map((c, i) => c.padEnd(widths[i])).join(' | ') + ' |';
console.log(line(['figure', 'page', 'baseline', 'ratio']));
console.log('|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|');
rows.forEach((r) => console.log(line(r)));
if (args.json) fs.writeFileSync(args.json, JSON.stringify(results, null, 2));
