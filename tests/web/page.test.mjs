// The page in a real browser: Debian's chromium, headless, opens build-web/daltrove.html
// from disk and is typed at as a user would, while the page's test hook (window.daltrove)
// gives back the frame drawn last. Real time: each page costs some seconds, since the
// title box throws keys away for its first three. One browser for all: a desktop's window,
// and phones upright and on their side (touch, three device pixels a CSS pixel), each a
// context of its own.
//
//   DALTROVE_PAGE=build-web/daltrove.html DALTROVE_RASTER=build-web/tests/web/raster_frame.js \
//     node --test tests/web/page.test.mjs

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

const PAGE = process.env.DALTROVE_PAGE;
const RASTER = process.env.DALTROVE_RASTER;
const NODE = process.env.DALTROVE_NODE || process.execPath;
assert.ok(PAGE && fs.existsSync(PAGE), 'DALTROVE_PAGE names the built page');
assert.ok(RASTER && fs.existsSync(RASTER), 'DALTROVE_RASTER names the raster_frame tool');

// The browser on PATH, else Debian's place for it.
function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

const TITLE_FRAME_COLOUR = 0x4f;  // white on red: the title box's frame
const TITLE_FRAME_MONO = 0x0f;    // the same slot in the black-and-white scheme

let browser;
let context;

before(async () => {
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: process.getuid() !== 0,  // the sandbox cannot start as root
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  context = await browser.newContext({ viewport: { width: 1600, height: 1000 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
});

after(async () => {
  await browser?.close();
});

// Opens the page with an address tail ('?/B', '#/S') and waits for its first picture; in
// another context (a phone's) when given one. Every request the page makes is noted.
async function open(tail = '', where = context) {
  const page = await where.newPage();
  const errors = [];
  const requests = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pathToFileURL(path.resolve(PAGE)).href + tail);
  await page.waitForFunction(() => window.daltrove && window.daltrove.frame() !== null);
  return { page, errors, requests };
}

// The characters of one row (0-based) of the frame drawn last.
async function row(page, r) {
  return page.evaluate((at) => {
    const f = window.daltrove.frame();
    const codes = f.cells.slice(2 * at * f.columns, 2 * (at + 1) * f.columns).filter((_, i) => i % 2 === 0);
    return String.fromCharCode(...codes);
  }, r);
}

async function attr(page, column, r) {
  return page.evaluate(([c, at]) => {
    const f = window.daltrove.frame();
    return f.cells[2 * (at * f.columns + c) + 1];
  }, [column, r]);
}

async function waitForRow(page, r, text) {
  try {
    await page.waitForFunction(([at, wanted]) => {
      const f = window.daltrove.frame();
      if (!f) return false;
      let line = '';
      for (let c = 0; c < f.columns; c++) line += String.fromCharCode(f.cells[2 * (at * f.columns + c)]);
      return line.includes(wanted);
    }, [r, text], { timeout: 5000 });
  } catch (error) {
    assert.fail(`row ${r} never showed ${JSON.stringify(text)}; it shows ${JSON.stringify(await row(page, r))}`);
  }
}

// Presses a key and waits until the program has answered it and waits for the next.
async function key(page, name) {
  await page.keyboard.press(name);
  await page.waitForFunction(() => window.daltrove.waitingForKey());
}

// Space (or another key) until the title box goes: it throws keys away for its first
// three seconds.
async function pastTitle(page, press = () => page.keyboard.press('Space')) {
  const deadline = Date.now() + 10000;
  while (Date.now() < deadline) {
    await press();
    try {
      await page.waitForFunction(() => {
        const f = window.daltrove.frame();
        return String.fromCharCode(...f.cells.slice(4 * f.columns, 6 * f.columns).filter((_, i) => i % 2 === 0)).includes('Length');
      }, null, { timeout: 250 });
      await page.waitForFunction(() => window.daltrove.waitingForKey());
      return;
    } catch {
      // still the title box
    }
  }
  assert.fail('the title box never gave way to the category bar');
}

// The frame's fields that raster_frame reads, each by its name.
const RASTER_FIELDS = ['columns', 'rows', 'mode', 'cursorVisible', 'cursorColumn', 'cursorRow',
                       'cursorStart', 'cursorEnd', 'phaseText', 'phaseCursor'];

// The canvas is the shared rasteriser's picture of the frame the hook says was drawn last,
// both read at one moment; on a canvas of width x height, the picture enlarged to it
// nearest pixel (the layout's whole multiples).
// With a selection (a row and its first and last column) those cells are the picture's
// colours turned round.
async function assertCanvasIsRasterised(page, width = 720, height = 400, selected = null) {
  const drawn = await page.evaluate(() => {
    const f = window.daltrove.frame();
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < pixels.length; i += 0x8000) binary += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return { frame: f, width: canvas.width, height: canvas.height, pixels: btoa(binary) };
  });
  const f = drawn.frame;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'daltrove-frame-'));
  try {
    const fields = RASTER_FIELDS.map((name) => `${name} ${Number(f[name])}`);
    const hex = Buffer.from(f.cells).toString('hex');
    fs.writeFileSync(path.join(dir, 'frame'), fields.join(' ') + '\n' + hex + '\n');
    execFileSync(NODE, ['--no-experimental-fetch', RASTER, path.join(dir, 'frame'), path.join(dir, 'picture')]);
    const picture = fs.readFileSync(path.join(dir, 'picture'));
    const canvas = Buffer.from(drawn.pixels, 'base64');
    assert.equal(drawn.width, width);
    assert.equal(drawn.height, height);
    assert.equal(picture.length, 720 * 400 * 4);
    const expected = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const px = Math.floor(x * 720 / width), py = Math.floor(y * 400 / height);
        const from = (py * 720 + px) * 4;
        picture.copy(expected, (y * width + x) * 4, from, from + 4);
        if (selected && Math.floor(py / 16) === selected.row && Math.floor(px / 9) >= selected.first &&
            Math.floor(px / 9) <= selected.last) {
          for (let k = 0; k < 3; k++) expected[(y * width + x) * 4 + k] = 255 - expected[(y * width + x) * 4 + k];
        }
      }
    }
    assert.equal(canvas.length, expected.length);
    const first = canvas.findIndex((byte, i) => byte !== expected[i]);
    assert.equal(first, -1, `the canvas differs from the rasteriser first at pixel ${first >> 2}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  return f;
}

// The canvas's own pixels, as base64.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < pixels.length; i += 0x8000) binary += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, pixels: btoa(binary) };
  });
}

// The shared rasteriser's 720x400 picture of a frame (the hook's fields and cells).
function rasterise(f) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'daltrove-frame-'));
  try {
    const fields = RASTER_FIELDS.map((name) => `${name} ${Number(f[name])}`);
    fs.writeFileSync(path.join(dir, 'frame'), fields.join(' ') + '\n' + Buffer.from(f.cells).toString('hex') + '\n');
    execFileSync(NODE, ['--no-experimental-fetch', RASTER, path.join(dir, 'frame'), path.join(dir, 'picture')]);
    return fs.readFileSync(path.join(dir, 'picture'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The canvas shows text at a row and column, read from its pixels: the cells of the text
// on the canvas are the rasteriser's glyphs of that text in the colours the screen has
// there, whatever the program's record of its cells says.
async function assertCanvasShows(page, r, column, text) {
  const f = await page.evaluate(() => window.daltrove.frame());
  const drawn = await canvasPixels(page);
  const wanted = { ...f, cells: f.cells.slice() };
  for (let i = 0; i < text.length; i++) wanted.cells[2 * (r * f.columns + column + i)] = text.charCodeAt(i);
  const picture = rasterise(wanted);
  const canvas = Buffer.from(drawn.pixels, 'base64');
  let differing = 0;
  for (let y = r * 16; y < (r + 1) * 16; y++) {
    for (let x = column * 9; x < (column + text.length) * 9; x++) {
      // The canvas's pixels that this picture pixel became, nearest pixel.
      const cx = Math.floor(x * drawn.width / 720), cy = Math.floor(y * drawn.height / 400);
      for (let k = 0; k < 3; k++) {
        if (canvas[(cy * drawn.width + cx) * 4 + k] !== picture[(y * 720 + x) * 4 + k]) differing++;
      }
    }
  }
  assert.equal(differing, 0, `the canvas does not show ${JSON.stringify(text)} at row ${r}, column ${column}`);
}

// The strip's button with that accessible name.
function stripKey(page, name) {
  return page.getByRole('toolbar', { name: 'PC keys' }).getByRole('button', { name, exact: true });
}

// Taps a key of the strip and waits until the program has answered it.
async function tap(page, name) {
  await stripKey(page, name).tap();
  await page.waitForFunction(() => window.daltrove.waitingForKey());
}

// The names in the accessibility tree, as a screen reader gets them.
async function accessibleNames(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.map((node) => node.name?.value ?? '').filter((name) => name);
}

// The names of everything inside the accessibility tree's node of the given name: what a
// screen reader reads there.
async function accessibleNamesIn(page, regionName) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const region = nodes.find((node) => node.name?.value === regionName);
  const names = [];
  const stack = [...(region?.childIds ?? [])];
  while (stack.length) {
    const node = byId.get(stack.pop());
    if (!node) continue;
    if (node.name?.value) names.push(node.name.value);
    stack.push(...(node.childIds ?? []));
  }
  return names;
}

// Waits until the live region has said what it is going to (it waits for a pause of the
// pictures), and gives everything it said.
async function said(page) {
  await page.waitForTimeout(500);
  return page.evaluate(() => window.daltrove.said());
}

// How the page shows the canvas: its style, its own pixels, where it stands.
async function placement(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const style = getComputedStyle(canvas);
    const box = canvas.getBoundingClientRect();
    return { width: style.width, height: style.height, rendering: style.imageRendering,
             canvasWidth: canvas.width, canvasHeight: canvas.height, left: box.left,
             shownWidth: box.width, shownHeight: box.height };
  });
}

// Records whether the page kept each key from the browser, as a listener after its own sees.
async function watchDefaults(page) {
  await page.evaluate(() => {
    window.keptKeys = {};
    window.addEventListener('keydown', (event) => { window.keptKeys[event.code] = event.defaultPrevented; });
  });
}

describe('the page', () => {
  test('a session: the first picture, a conversion, copy and paste, recall, help, the end and a new start', async (t) => {
    const { page, errors, requests } = await open();

    await t.test('one file: one request, the icon and the manifest inside', async () => {
      assert.deepEqual(requests.filter((url) => !url.startsWith('data:')), [page.url()]);
      const icons = await page.evaluate(() => Array.from(document.querySelectorAll('link[rel="icon"]'),
                                                         (link) => [link.sizes.value, link.href]));
      assert.deepEqual(icons.map(([sizes]) => sizes), ['16x16', '32x32', '48x48']);
      for (const [sizes, href] of icons) {
        const file = new URL(`../../docs/screens/icon-${sizes.split('x')[0]}.png`, import.meta.url);
        assert.equal(href, 'data:image/png;base64,' + fs.readFileSync(file).toString('base64'), sizes);
      }
      // The browser's own reading of the manifest.
      const cdp = await page.context().newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      await cdp.detach();
      assert.match(manifest.url, /^data:application\/manifest\+json;base64,/);
      assert.deepEqual(manifest.errors, []);
      const data = JSON.parse(manifest.data);
      assert.equal(data.name, 'Daltrove');
      assert.equal(data.start_url, page.url());
      assert.deepEqual(data.icons.map((icon) => icon.sizes), ['48x48', '128x128', '256x256']);
    });

    await t.test('the first picture is the title box, drawn as the shared rasteriser draws it', async () => {
      await waitForRow(page, 10, 'Daltrove');
      assert.equal(await attr(page, 3, 8), TITLE_FRAME_COLOUR);
      await assertCanvasIsRasterised(page);
    });

    await t.test('the program starts as the page is parsed: its first picture before the document is', async () => {
      const { firstMs, parsedMs } = await page.evaluate(() => ({
        firstMs: window.daltrove.drawTimes().first,
        parsedMs: performance.getEntriesByType('navigation')[0].domContentLoadedEventStart,
      }));
      assert.ok(firstMs > 0 && firstMs <= parsedMs, `first picture at ${firstMs} ms, parsed at ${parsedMs} ms`);
    });

    await t.test('the canvas has the focus without a ring, at the largest whole scale', async () => {
      const look = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const style = getComputedStyle(canvas);
        return { focused: document.activeElement === canvas, outline: style.outlineStyle,
                 width: style.width, height: style.height, rendering: style.imageRendering };
      });
      // 1600 x 1000 holds twice 720 x 400 with the line under it, not three times.
      assert.deepEqual(look, { focused: true, outline: 'none', width: '1440px', height: '800px',
                               rendering: 'pixelated' });
      assert.equal(await page.evaluate(() => window.daltrove.strip()), false, 'a strip of keys on a desktop');
    });

    await t.test('a conversion typed on the keyboard', async () => {
      await pastTitle(page);
      await watchDefaults(page);
      for (const name of ['Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter']) await key(page, name);
      await page.keyboard.type('12');
      // The entry field's cursor, drawn: the canvas has it where the hook's fields put it.
      await page.waitForFunction(() => window.daltrove.waitingForKey() && window.daltrove.frame().phaseCursor);
      assert.ok((await assertCanvasIsRasterised(page)).cursorVisible, 'the entry field shows no cursor');
      await key(page, 'Enter');
      await waitForRow(page, 16, '30.48 Centimetre(s)');
      const kept = await page.evaluate(() => window.keptKeys);
      assert.equal(kept.ArrowDown, true);
      assert.equal(kept.Enter, true);
    });

    await t.test('a screen reader has the screen as text and hears what changed', async () => {
      const names = await accessibleNames(page);
      assert.ok(names.some((name) => name.includes('30.48 Centimetre(s)')), 'no "30.48 Centimetre(s)" in the tree');
      // The screen's own rows, apart from the live region's words.
      const rows = await accessibleNamesIn(page, "Daltrove's screen as text");
      assert.ok(rows.some((name) => name.includes('\u2502    30.48 Centimetre(s)')),
                `not in the screen's text: ${JSON.stringify(rows)}`);
      assert.ok(names.includes("Daltrove's screen, 80 by 25 characters"), 'the canvas has no name');
      assert.equal(await page.getAttribute('#screen', 'role'), 'img');
      assert.match(await page.textContent('#leave'), /To leave the screen press Ctrl\+L/);
      const text = await page.evaluate(() => window.daltrove.text());
      assert.equal(text.length, 25);
      assert.ok(text[16].includes('\u2502    30.48 Centimetre(s)'), text[16]);
      // In order: the Length category's hint, the Inch-cm pair's, the result.
      const heard = await said(page);
      const order = ['Miles, kilometres, metres', 'Convert between inches and centimetres',
                     '12 Inch(es) converts to 30.48 Centimetre(s)'].map((words) =>
        heard.findIndex((announcement) => announcement.includes(words)));
      assert.ok(order.every((at) => at >= 0) && order[0] < order[1] && order[1] < order[2],
                JSON.stringify(heard));
      assert.equal(await page.textContent('#said'), heard[heard.length - 1]);
      assert.equal(await page.getAttribute('#said', 'aria-live'), 'polite');
    });

    // What a blink would say is the narrator's unit tests' (a blink changes no cell); here,
    // that the page does blink.
    await t.test('the entry field\'s cursor blinks', async () => {
      const before = await page.evaluate(() => window.daltrove.frame().draws);
      await page.waitForTimeout(1200);
      const after = await page.evaluate(() => window.daltrove.frame().draws);
      assert.ok(after >= before + 4, `the cursor did not blink: ${before} then ${after} pictures`);
    });

    await t.test('a drag selects runs of text, with Ctrl a rectangle, and the browser copies them', async () => {
      const box = await page.locator('#screen').boundingBox();  // twice the picture
      const at = (column, row) => [box.x + (column * 9 + 4) * 2, box.y + (row * 16 + 8) * 2];
      const rows = await page.evaluate(() => window.daltrove.text());
      const cases = [
        { what: 'one row', from: [14, 16], to: [18, 16], ctrl: false, text: rows[16].slice(14, 19) },
        { what: 'runs over two rows', from: [14, 15], to: [18, 16], ctrl: false,
          text: rows[15].slice(14).trimEnd() + '\n' + rows[16].slice(0, 19).trimEnd() },
        { what: 'a rectangle', from: [14, 15], to: [18, 16], ctrl: true,
          text: rows[15].slice(14, 19).trimEnd() + '\n' + rows[16].slice(14, 19).trimEnd() },
      ];
      for (const c of cases) {
        await page.mouse.move(...at(...c.from));
        if (c.ctrl) await page.keyboard.down('Control');
        await page.mouse.down();
        await page.mouse.move(...at(...c.to), { steps: 4 });
        await page.mouse.up();
        if (c.ctrl) await page.keyboard.up('Control');
        await page.keyboard.press('Control+C');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), c.text, c.what);
      }
    });

    await t.test('a double-click selects 30.48, drawn inverted; the browser copies it and pastes 7.5', async () => {
      const box = await page.locator('#screen').boundingBox();  // twice the picture
      await page.mouse.dblclick(box.x + (14 * 9 + 4) * 2, box.y + (16 * 16 + 8) * 2);
      await assertCanvasIsRasterised(page, 720, 400, { row: 16, first: 14, last: 18 });
      await watchDefaults(page);
      await page.keyboard.press('Control+C');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '30.48');
      await page.evaluate(() => navigator.clipboard.writeText('7.5'));
      await page.keyboard.press('Control+V');
      await page.waitForFunction(() => window.daltrove.waitingForKey());
      await waitForRow(page, 10, ' 7.5');
      await key(page, 'Enter');
      await waitForRow(page, 14, '7.5 Inch(es) converts to');
      await waitForRow(page, 16, '19.05 Centimetre(s)');
      // The program saw neither key: the browser did its copy and paste.
      assert.deepEqual(await page.evaluate(() => [window.keptKeys.KeyC, window.keptKeys.KeyV]), [false, false]);
    });

    await t.test('F10 recalls the last result and the browser does not take it', async () => {
      await key(page, 'F10');
      await waitForRow(page, 10, '19.05');
      assert.equal(await page.evaluate(() => window.keptKeys.F10), true);
    });

    await t.test('F1 shows help, not the browser\'s, said once as it stops growing, and Shift alone ends it', async () => {
      const before = (await said(page)).length;
      await key(page, 'F1');
      await waitForRow(page, 21, 'About');
      const heard = (await said(page)).slice(before);
      assert.equal(heard.length, 1, JSON.stringify(heard));
      assert.match(heard[0], /Navigate the menus\. .* Command line options: \/S - Sound effects\..* F1 - About/);
      assert.equal(await page.evaluate(() => window.keptKeys.F1), true);
      await page.keyboard.down('Shift');
      await page.waitForFunction(() => window.daltrove.waitingForKey());
      await page.keyboard.up('Shift');
      await page.waitForFunction(() => window.daltrove.waitingForKey());
      await waitForRow(page, 10, 'Enter Inch(es)');
      assert.ok(!(await row(page, 21)).includes('About'));
    });

    await t.test('the page wakes for nothing while the program waits on the bar', async () => {
      await key(page, 'Escape');  // the dialog
      await key(page, 'Escape');  // the pull-down
      await waitForRow(page, 2, 'Length');
      const counts = () => page.evaluate(() => ({ wakes: window.daltrove.wakes(), draws: window.daltrove.frame().draws }));
      const before = await counts();
      await page.waitForTimeout(1000);
      assert.deepEqual(await counts(), before);
    });

    await t.test('Esc on the bar ends the program and the page offers a new start', async () => {
      await page.keyboard.down('Escape');
      await page.waitForFunction(() => window.daltrove.state() === 'ended');
      await page.keyboard.down('Escape');  // held on: repeats, which starts nothing
      await page.keyboard.up('Escape');
      assert.equal(await page.evaluate(() => window.daltrove.state()), 'ended');
      const line = await page.textContent('#line');
      assert.match(line, /ended/);
      assert.match(line, /start it again/);
      assert.equal(await page.evaluate(() => window.keptKeys.Escape), true);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.daltrove.state() === 'running');
      await waitForRow(page, 10, 'Daltrove');
      assert.doesNotMatch(await page.textContent('#line'), /ended/);
      assert.equal(await page.textContent('#keys'), 'keys', 'the line lost its button');
    });

    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a browser that will not compile the module on the page\'s thread compiles it asynchronously', async () => {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    // As browsers that allow only small synchronous compiles on the page's thread refuse it.
    await page.addInitScript(() => {
      const Module = WebAssembly.Module;
      window.refusedCompiles = 0;
      WebAssembly.Module = function (bytes) {
        if (bytes.length > 4096) {
          window.refusedCompiles++;
          throw new RangeError('WebAssembly.Module(): buffer too large for the main thread');
        }
        return new Module(bytes);
      };
      WebAssembly.Module.prototype = Module.prototype;
    });
    await page.goto(pathToFileURL(path.resolve(PAGE)).href);
    await page.waitForFunction(() => window.daltrove && window.daltrove.frame() !== null);
    await waitForRow(page, 10, 'Daltrove');
    assert.equal(await page.evaluate(() => window.refusedCompiles), 1);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('?scale=fill&aspect=4:3 fills the page at 4:3, the lines doubled sharply, the rest smoothed', async () => {
    const { page, errors } = await open('?scale=fill&aspect=4:3');
    await waitForRow(page, 10, 'Daltrove');
    // The page's own words are no switches: the title box in colour.
    assert.equal(await attr(page, 3, 8), TITLE_FRAME_COLOUR);
    const look = await placement(page);
    // 1584 x 936 (1600 x 1000 less the margins) holds 1248 x 936 at 4:3.
    assert.deepEqual(look, { width: '1248px', height: '936px', rendering: 'auto', canvasWidth: 720,
                             canvasHeight: 800, left: (1600 - 1248) / 2, shownWidth: 1248,
                             shownHeight: 936 });
    await assertCanvasIsRasterised(page, 720, 800);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('?/B&scale=fill fills the page in black and white', async () => {
    const { page, errors } = await open('?/B&scale=fill');
    await waitForRow(page, 10, 'Daltrove');
    assert.equal(await attr(page, 3, 8), TITLE_FRAME_MONO);
    const look = await placement(page);
    assert.deepEqual([look.width, look.height, look.canvasWidth, look.canvasHeight, look.rendering],
                     ['1584px', '880px', 1440, 800, 'auto']);
    await assertCanvasIsRasterised(page, 1440, 800);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('the browser\'s zoom enlarges the picture', async () => {
    for (const { tail, before, after } of [
      // 200%: the window's 1600 x 1000 is 800 x 500 CSS pixels, two device pixels each.
      { tail: '', before: { width: '1440px', canvasWidth: 720, rendering: 'pixelated' },
        after: { width: '1440px', canvasWidth: 720, rendering: 'pixelated' } },
      { tail: '?scale=fill&aspect=4:3', before: { width: '1248px', canvasWidth: 720, rendering: 'auto' },
        after: { width: '1163px', canvasWidth: 2160, rendering: 'auto' } },
    ]) {
      const { page, errors } = await open(tail);
      await waitForRow(page, 10, 'Daltrove');
      const first = await placement(page);
      assert.deepEqual({ width: first.width, canvasWidth: first.canvasWidth, rendering: first.rendering },
                       before, tail);
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setDeviceMetricsOverride',
                     { width: 800, height: 500, deviceScaleFactor: 2, mobile: false });
      // The page has told the program of the new space.
      await page.waitForFunction(() => window.daltrove.space().ratio === 2 &&
                                        window.daltrove.space().width === 800 - 16);
      const zoomed = await placement(page);
      assert.deepEqual({ width: zoomed.width, canvasWidth: zoomed.canvasWidth, rendering: zoomed.rendering },
                       after, tail);
      // On the display: twice as many device pixels a CSS pixel as before.
      assert.ok(zoomed.shownWidth * 2 > first.shownWidth * 1.5,
                `${tail}: ${zoomed.shownWidth} CSS pixels at 200% against ${first.shownWidth} at 100%`);
      await cdp.detach();
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  test('?/B&keys gives the black-and-white scheme and the strip of keys, which its button hides and shows', async () => {
    const { page, errors } = await open('?/B&keys');
    await waitForRow(page, 10, 'Daltrove');
    assert.equal(await attr(page, 3, 8), TITLE_FRAME_MONO);
    assert.equal(await page.evaluate(() => window.daltrove.strip()), true);
    await page.click('#keys');
    assert.equal(await page.evaluate(() => window.daltrove.strip()), false);
    assert.equal(await stripKey(page, 'Enter').isVisible(), false);
    await page.click('#keys');
    assert.equal(await stripKey(page, 'Enter').isVisible(), true, 'the button did not show the strip again');
    await page.click('#keys');
    const coloured = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] !== pixels[i + 1] || pixels[i + 1] !== pixels[i + 2]) count++;
      }
      return count;
    });
    assert.equal(coloured, 0, 'pixels in colour');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('#/S plays the error buzz through Web Audio, started by the first key', async () => {
    const { page, errors } = await open('#/S');
    await waitForRow(page, 10, 'Daltrove');
    // The title box opens with a sweep of 500 to 5000 Hz, 225 ms of tone changes handed to
    // the page at each sleep of their costs: the backdrop was on the canvas before them, as
    // a PC's screen shows it while the speaker sweeps.
    const opening = await page.evaluate(() => window.daltrove.tones());
    const sweep = opening.filter((tone) => tone.hz > 0);
    assert.ok(sweep.at(-1).hz > 4900, JSON.stringify(sweep.slice(-3)));  // the timer's 5013 Hz
    const firstDrawMs = await page.evaluate(() => window.daltrove.drawTimes().first);
    assert.ok(firstDrawMs <= opening[0].atMs,
              `first picture at ${firstDrawMs} ms, the sweep's first change kept at ${opening[0].atMs} ms`);
    assert.equal(await page.evaluate(() => window.daltrove.audioState()), 'none');
    await pastTitle(page);
    await page.waitForFunction(() => window.daltrove.audioState() === 'running');
    for (const name of ['Enter', 'Enter', 'Enter']) await key(page, name);
    await waitForRow(page, 10, 'Enter');
    await page.evaluate(() => {
      // The calls on the oscillator's frequency (the parameter whose default is 440 Hz).
      window.frequencyCalls = [];
      for (const name of ['setValueAtTime', 'linearRampToValueAtTime']) {
        const call = AudioParam.prototype[name];
        AudioParam.prototype[name] = function(value, time) {
          if (this.defaultValue === 440) window.frequencyCalls.push({ name, value, time });
          return call.call(this, value, time);
        };
      }
      window.daltrove.tones();
    });
    await key(page, 'x');  // not a digit: the field clicks, then buzzes
    const tones = await page.evaluate(() => window.daltrove.tones());
    const buzz = tones.slice(tones.findIndex((tone) => Math.abs(tone.hz - 850) < 1));
    assert.equal(buzz.length, 52, JSON.stringify(tones.map((tone) => Math.round(tone.hz))));
    buzz.slice(0, 51).forEach((tone, i) => {
      assert.ok(Math.abs(tone.hz - (850 - i)) / (850 - i) < 0.001, `step ${i}: ${tone.hz} Hz`);
    });
    assert.equal(buzz[51].hz, 0);
    // The click's steps, 50 us apart, glide: a ramp or two to its last step. The buzz's,
    // a millisecond apart, are set one by one, each at its time.
    const calls = await page.evaluate(() => window.frequencyCalls);
    const sounding = (tone) => tone.hz > 0;
    const click = tones.slice(0, tones.indexOf(buzz[0])).filter(sounding);
    assert.ok(click.length > 30, JSON.stringify(click));
    const clickCalls = calls.slice(0, calls.length - 51);
    assert.ok(clickCalls.length <= 3 && clickCalls.some((call) => call.name === 'linearRampToValueAtTime'),
              JSON.stringify(clickCalls));
    assert.equal(clickCalls.at(-1).value, click.at(-1).hz);
    assert.equal(clickCalls.at(-1).time, click.at(-1).audioUs / 1e6);
    assert.deepEqual(calls.slice(-51), buzz.slice(0, 51).map((tone) =>
      ({ name: 'setValueAtTime', value: tone.hz, time: tone.audioUs / 1e6 })));
    // Every step placed on the audio clock, in order.
    for (let i = 0; i < buzz.length; i++) {
      assert.ok(buzz[i].audioUs >= 0, `step ${i} was not placed`);
      if (i > 0) assert.ok(buzz[i].audioUs >= buzz[i - 1].audioUs, `step ${i} goes back`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  // A phone, upright and on its side: the first touch brings up the strip of keys; the
  // strip's keys and the phone's own keyboard (text with no key, as phones send it) do a
  // conversion, read back from the canvas's pixels.
  for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
    test(`a phone of ${viewport.width}x${viewport.height}: the whole screen in view, converted by touch`, async () => {
      const phone = await browser.newContext({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      const { page, errors } = await open('', phone);
      await waitForRow(page, 10, 'Daltrove');
      await page.locator('#screen').tap();
      await page.waitForFunction(() => window.daltrove.strip());
      const names = ['Esc', 'F1', 'F10', 'Up', 'Down', 'Left', 'Right', 'Home', 'End', 'PgUp', 'PgDn',
                     'Enter', 'BackSpace', 'Del', 'Keyboard'];
      for (const name of names) assert.ok(await stripKey(page, name).isVisible(), `no key ${name}`);
      // Every part of the canvas in the viewport, as large as the space allows.
      const seen = await page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        const strip = document.getElementById('strip').getBoundingClientRect();
        return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width,
                 height: box.height, viewWidth: window.innerWidth, viewHeight: window.innerHeight,
                 stripBottom: strip.bottom, space: window.daltrove.space() };
      });
      assert.ok(seen.left >= 0 && seen.top >= 0 && seen.right <= seen.viewWidth && seen.bottom <= seen.viewHeight,
                JSON.stringify(seen));
      assert.ok(seen.stripBottom <= seen.viewHeight, `the strip goes below the view: ${JSON.stringify(seen)}`);
      assert.ok(Math.abs(seen.width - seen.space.width) < 1 || Math.abs(seen.height - seen.space.height) < 1,
                `not the largest that fits: ${JSON.stringify(seen)}`);

      await pastTitle(page, () => stripKey(page, 'Enter').tap());
      for (const name of ['Enter', 'Down', 'Down', 'Down', 'Enter', 'Enter']) await tap(page, name);
      await waitForRow(page, 10, 'Enter Inch(es)');
      await stripKey(page, 'Keyboard').tap();
      assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
      assert.equal(await page.getAttribute('#typing', 'inputmode'), 'decimal');
      for (const digit of ['1', '2']) {
        await page.keyboard.insertText(digit);  // an input event, no key
        await page.waitForFunction(() => window.daltrove.waitingForKey());
      }
      assert.equal(await page.inputValue('#typing'), '', 'the input keeps what was typed');
      await waitForRow(page, 10, ' 12');
      await tap(page, 'Enter');
      await waitForRow(page, 16, '30.48 Centimetre(s)');
      await assertCanvasShows(page, 16, 14, '30.48 Centimetre(s)');
      await assertCanvasShows(page, 14, 14, '12 Inch(es) converts to');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'typing',
                   'a key of the strip took the focus from the phone\'s keyboard');
      assert.deepEqual(errors, []);
      await phone.close();
    });
  }
});
