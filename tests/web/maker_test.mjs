// The maker page in headless Chromium beside lumora-slides: the same
// pictures, names, info lines and fits give the same slide file and info
// file, byte for byte; its checks speak the tool's words; the work survives
// a reload; "Try it" plays in the real player.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import {
  Plan, expectPicture, launchBrowser, makerSettled, makerStarted, nativeBuild, openPage, replay, scratchDir, serveWithBrowser,
  slidePsnr, startServer, StrictPolicy, webBuild,
} from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let served, browser, server, scratch, pictures, manifestQuiz;

// ---- Pictures made by the test -------------------------------------------------------

function crc32(bytes) {
  let c, crc = 0xFFFFFFFF;
  for (const byte of bytes) {
    c = (crc ^ byte) & 0xFF;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

// An 8-bit RGB PNG with no colour chunks: sRGB as every decoder reads it.
function png(width, height, colour, channels = 3) {
  const rows = Buffer.alloc((width * channels + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) rows.set(colour(x, y), y * (width * channels + 1) + 1 + x * channels);
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, channels === 4 ? 6 : 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const clamp = (v) => Math.max(0, Math.min(255, Math.round(v)));
// Photo-like gradients of many colours (quantised and dithered) and flat
// drawings of a few (kept exactly), in landscape, portrait and square
// shapes; one gradient fades out to transparent, as a logo might.
function pictureOf(i) {
  const shapes = [[320, 240], [240, 320], [300, 300], [480, 200], [160, 100]];
  const [w, h] = shapes[i % shapes.length];
  if (i === 6) {
    return png(w, h, (x, y) => [clamp(255 * y / h), clamp(200 - 150 * x / w), clamp(128 + 100 * Math.sin(x / 9)),
                                clamp(255 * (1 - x / w) + 30 * Math.sin(y / 5))], 4);
  }
  if (i % 2 === 0) {
    return png(w, h, (x, y) => [clamp(255 * x / w + 20 * Math.sin(y / 7 + i)), clamp(255 * y / h),
                                clamp(128 + 100 * Math.sin((x + y) / 23 + i))]);
  }
  return png(w, h, (x, y) => {
    const inCircle = (x - w / 2) ** 2 + (y - h / 2) ** 2 < (Math.min(w, h) / 3) ** 2;
    if (inCircle) return [200, 30 + 10 * i, 40];
    return (Math.floor(x / 20) + Math.floor(y / 20)) % 2 ? [240, 240, 230] : [30, 60, 20 + 9 * i];
  });
}

// The fixture: pictures named after their answers, the fit each slide is
// given, and a few info lines.
function makePictures(dir) {
  fs.mkdirSync(dir, { recursive: true });
  const list = [];
  for (let i = 0; i < 20; ++i) {
    const file = `Picture_${i + 1}.png`;
    fs.writeFileSync(path.join(dir, file), pictureOf(i));
    const fit = i % 5 === 4 ? 'raw' : ['pad', 'crop', 'stretch', 'pad'][i % 5];
    const info = i % 3 === 0 ? [`Line one of ${i + 1}`, '', 'A third line'] : [`Only line of ${i + 1}`];
    list.push({ file, path: path.join(dir, file), name: `Picture ${i + 1}`, fit, info });
  }
  return list;
}

function tool(...args) {
  return spawnSync(path.join(nativeBuild, 'lumora-slides'), args, { encoding: 'utf8' });
}

// lumora-slides make of the manifest that says what the page is told.
function makeWithTool(list, title, dir) {
  let manifest = `title ${title}\n`;
  for (const p of list) {
    manifest += `slide ${p.path}\nname ${p.name}\nfit ${p.fit}\n${p.part || ''}`;
    for (const line of p.info) manifest += line ? `info ${line}\n` : 'info\n';
  }
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'manifest.txt'), manifest);
  const out = path.join(dir, 'QUIZ.LUM');
  const made = tool('make', path.join(dir, 'manifest.txt'), '-o', out);
  assert.equal(made.status, 0, made.stderr);
  return { slides: fs.readFileSync(out), info: fs.readFileSync(out + '.INF'), path: out };
}

before(async () => {
  scratch = scratchDir();
  pictures = makePictures(path.join(scratch, 'pictures'));
  manifestQuiz = makeWithTool(pictures, 'Twenty pictures', path.join(scratch, 'tool'));
  served = await serveWithBrowser(webBuild);
  ({ server, browser } = served);
});

after(async () => {
  if (served) await served.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// ---- Driving the page --------------------------------------------------------------

// A fresh page of the maker with its own storage and its own download folder
// (or, `on` another browser, that browser's own profile and storage).
async function openMaker(url = server.url + 'make.html', { beforeGoing = async () => {}, on = null } = {}) {
  const context = on ? on.defaultBrowserContext() : await browser.createBrowserContext();
  const opened = await openPage(context, url, { go: false });
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const session = await (on || browser).target().createCDPSession();
  const done = new Map();
  const waiters = [];
  session.on('Browser.downloadWillBegin', (event) => done.set(event.guid, { name: event.suggestedFilename }));
  session.on('Browser.downloadProgress', (event) => {
    if (event.state !== 'completed') return;
    done.get(event.guid).completed = true;
    waiters.splice(0).forEach((wake) => wake());
  });
  await session.send('Browser.setDownloadBehavior',
                     { behavior: 'allow', downloadPath: downloads, eventsEnabled: true, browserContextId: context.id });
  await beforeGoing(opened.page);
  await opened.page.goto(url);
  await makerStarted(opened.page);
  // The files downloaded, once `count` of them have landed.
  opened.downloaded = async (count) => {
    while ([...done.values()].filter((d) => d.completed).length < count) await new Promise((wake) => waiters.push(wake));
    const files = {};
    for (const { name } of done.values()) files[name] = fs.readFileSync(path.join(downloads, name));
    return files;
  };
  opened.close = async () => {
    await session.detach();
    if (on) await opened.page.close();
    else await context.close();
  };
  return opened;
}

// Drops the files on the page as a file manager would.
async function drop(page, list) {
  const before = await page.$$eval('#cards .card', (items) => items.length);
  const type = (file) => ({ jpg: 'image/jpeg', webp: 'image/webp' })[file.split('.').pop()] || 'image/png';
  const files = list.map((p) => ({ name: p.file, type: type(p.file),
                                   data: fs.readFileSync(p.path).toString('base64') }));
  await page.evaluate((given) => {
    const transfer = new DataTransfer();
    for (const f of given)
      transfer.items.add(new File([Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0))], f.name, { type: f.type }));
    document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  }, files);
  // Photos dropped together become cards over a few frames.
  await page.waitForFunction((count) => document.querySelectorAll('#cards .card').length >= count, {}, before + list.length);
}

// Saves the quiz titled "Twenty pictures" and checks that its slide file
// and info file are byte for byte those lumora-slides made.
async function savesAsMade(page, downloaded, made) {
  await page.click('#save');
  const files = await downloaded(2);
  assert.ok(files['Twenty_pictures.LUM'].equals(made.slides), 'the slide file differs from make\'s');
  assert.ok(files['Twenty_pictures.LUM.INF'].equals(made.info), 'the info file differs from make\'s');
}

// Shares the quiz titled "Twenty pictures" as one page, the `count`th file
// downloaded, and checks that it is byte for byte the page lumora-slides
// page writes of the quiz `made`.
async function sharesAsPaged(page, downloaded, count, made) {
  await page.click('#share');
  const shared = (await downloaded(count))['Twenty_pictures.html'];
  const dir = fs.mkdtempSync(path.join(scratch, 'page-'));
  fs.copyFileSync(made.path, path.join(dir, 'Twenty_pictures.LUM'));
  fs.copyFileSync(made.path + '.INF', path.join(dir, 'Twenty_pictures.LUM.INF'));
  const paged = tool('page', path.join(dir, 'Twenty_pictures.LUM'), '-o', path.join(dir, 'page.html'), '--player', webBuild);
  assert.equal(paged.status, 0, paged.stderr);
  assert.ok(shared.equals(fs.readFileSync(path.join(dir, 'page.html'))), 'the page differs from lumora-slides page');
}

// Opens the quiz lumora-slides made of the 20 pictures, by its two files.
async function openQuizFiles(page) {
  await (await page.$('#open-files')).uploadFile(manifestQuiz.path, manifestQuiz.path + '.INF');
  await page.waitForFunction(() => document.querySelectorAll('#cards .card').length === 20);
}

// "Try it" plays the quiz titled "Twenty pictures" until its first frame
// shows, then closes the player.
async function triesIt(page) {
  await page.click('#try');
  const frame = await (await page.waitForSelector('#overlay:not([hidden]) #player')).contentFrame();
  await frame.waitForFunction(() => document.title === 'Lumora - Twenty pictures', { timeout: 30000 });
  await frame.waitForFunction(() => window.lumoraFrames.length > 0, { timeout: 30000 });
  await page.click('#overlay-close');
}

// Stops a test's own server and waits until it no longer answers, as when
// the network is gone.
async function stopServing(own) {
  own.stop();
  for (;;) {
    try { await fetch(own.url); } catch { break; }
    await new Promise((wake) => setImmediate(wake));
  }
}

async function setField(handle, value) {
  await handle.evaluate((input, v) => {
    input.value = v;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

async function cardTexts(page) {
  return page.$$eval('#cards .card', (items) => items.map((item) => ({
    name: item.querySelector('.name').value,
    problem: item.querySelector('.field .problem').textContent,
    state: item.querySelector('.state').textContent,
  })));
}

// Tells the page each slide's fit and info lines, as a maker would.
async function describe(page, list) {
  // Photos chosen together become cards over a few frames.
  await page.waitForFunction((count) => document.querySelectorAll('#cards .card').length >= count, {}, list.length);
  const items = await page.$$('#cards .card');
  assert.equal(items.length, list.length);
  for (const [i, p] of list.entries()) {
    await items[i].$eval('.fit', (select, fit) => {
      select.value = [...select.options].find((option) => option.text === fit).value;
      select.dispatchEvent(new Event('change', { bubbles: true }));
    }, p.fit);
    const lines = await items[i].$$('.info-line');
    for (const [l, line] of p.info.entries()) await setField(lines[l], line);
  }
}

// ---- The tests ------------------------------------------------------------------------

test('20 dropped PNGs save as the slide file and info file lumora-slides makes of them', { timeout: 120000 }, async () => {
  const { page, problems, close, downloaded } = await openMaker();
  await drop(page, [...pictures].reverse()); // in file-name order whatever the drop's
  await setField(await page.$('#title'), 'Twenty pictures');
  await describe(page, pictures);
  await makerSettled(page);
  assert.deepEqual((await cardTexts(page)).map((c) => c.name), pictures.map((p) => p.name));
  assert.equal(await page.$eval('#count', (e) => e.textContent), '20 slides');
  if (process.env.LUMORA_MAKER_PICTURE) { // docs/make-maker-picture.sh: the README's picture
    await page.setViewport({ width: 1280, height: 800 });
    await page.screenshot({ path: process.env.LUMORA_MAKER_PICTURE });
  }
  await savesAsMade(page, downloaded, manifestQuiz);
  assert.deepEqual(problems, []);
  await close();
});

// An EXIF block saying which way up the camera stored a picture.
const exifBlock = (orientation) => Buffer.from([0x4D, 0x4D, 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0,
                                                orientation, 0, 0, 0, 0, 0, 0]);

// A PNG with its eXIf chunk after the header.
function pngWithOrientation(bytes, orientation) {
  const tiff = exifBlock(orientation);
  const chunk = Buffer.alloc(12 + tiff.length);
  chunk.writeUInt32BE(tiff.length, 0);
  chunk.write('eXIf', 4, 'latin1');
  tiff.copy(chunk, 8);
  chunk.writeUInt32BE(crc32(chunk.subarray(4, 8 + tiff.length)), 8 + tiff.length);
  return Buffer.concat([bytes.subarray(0, 33), chunk, bytes.subarray(33)]);
}

// A JPEG with an EXIF block.
function withOrientation(jpeg, orientation) {
  const body = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), exifBlock(orientation)]);
  const head = Buffer.from([0xFF, 0xE1, 0, 0]);
  head.writeUInt16BE(body.length + 2, 2);
  return Buffer.concat([jpeg.subarray(0, 2), head, body, jpeg.subarray(2)]);
}

// Photographs made by the browser and ImageMagick, for the table of cases
// below: JPEGs (one in each of the eight EXIF orientations, and two PNGs
// turned by their eXIf chunk), a Display P3
// JPEG (the browser embeds its profile), a WebP, a PNG with gAMA and cHRM
// chunks, a CMYK JPEG, and a PNG and a WebP large enough to be read reduced.
async function photographs(page, dir) {
  const made = await page.evaluate(async () => {
    const draw = (w, h, i, space) => {
      const canvas = new OffscreenCanvas(w, h);
      const context = canvas.getContext('2d', { colorSpace: space });
      const across = context.createLinearGradient(0, 0, w, h);
      across.addColorStop(0, `hsl(${90 * i}, 80%, 40%)`);
      across.addColorStop(1, `hsl(${90 * i + 150}, 70%, 70%)`);
      context.fillStyle = across;
      context.fillRect(0, 0, w, h);
      for (let k = 0; k < 40; ++k) {
        context.fillStyle = space === 'display-p3' ? `color(display-p3 ${k % 2} ${(k >> 1) % 2} 0.2 / 0.6)`
                                                   : `hsla(${k * 37 % 360}, 70%, 50%, 0.5)`;
        context.beginPath();
        context.arc((k * 97) % w, (k * 61) % h, 20 + k % 30, 0, 2 * Math.PI);
        context.fill();
      }
      context.fillStyle = '#fff';
      context.fillRect(0, 0, w / 4, h / 8); // a mark at the top left, to tell which way up
      return canvas;
    };
    const encode = async (canvas, type) => {
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type, quality: 0.9 })).arrayBuffer());
      let text = '';
      for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
      return btoa(text);
    };
    const photos = [];
    for (const [i, [w, h]] of [[1920, 1440], [640, 480], [480, 640], [1200, 500], [360, 240]].entries())
      photos.push(await encode(draw(w, h, i, 'srgb'), 'image/jpeg'));
    return { photos, p3: await encode(draw(400, 300, 5, 'display-p3'), 'image/jpeg'),
             webp: await encode(draw(300, 400, 6, 'srgb'), 'image/webp'),
             bigPng: await encode(draw(1920, 1440, 7, 'srgb'), 'image/png'),
             bigWebp: await encode(draw(1440, 1920, 8, 'srgb'), 'image/webp') };
  });
  const [turned, ...photos] = made.photos.map((data) => Buffer.from(data, 'base64')).reverse();
  const p3 = Buffer.from(made.p3, 'base64');
  assert.ok(p3.includes('ICC_PROFILE'), 'the browser saved its Display P3 JPEG without its profile');
  fs.writeFileSync(path.join(dir, 'plain.png'), pictureOf(0));
  const magick = (...args) => {
    const run = spawnSync('convert', args, { encoding: 'utf8' });
    assert.equal(run.status, 0, `ImageMagick's convert is needed: ${run.stderr}`);
  };
  magick(path.join(dir, 'plain.png'), '-depth', '8', path.join(dir, 'gamma.png'));
  magick(path.join(dir, 'plain.png'), '-colorspace', 'CMYK', path.join(dir, 'cmyk.jpg'));
  const gamma = fs.readFileSync(path.join(dir, 'gamma.png'));
  assert.ok(gamma.includes('gAMA') && gamma.includes('cHRM'), 'ImageMagick wrote its PNG without gAMA and cHRM');
  return {
    photos: photos.map((bytes, i) => ({ what: `photo ${i + 1}`, kind: '.jpg', bytes })),
    turned: [1, 2, 3, 4, 5, 6, 7, 8].map((orientation) => ({
      what: `orientation ${orientation}`, kind: '.jpg', bytes: withOrientation(turned, orientation) })).concat(
      [3, 6].map((orientation) => ({
        what: `PNG orientation ${orientation}`, kind: '.png', bytes: pngWithOrientation(pictureOf(2), orientation) }))),
    coloured: [
      { what: 'Display P3', kind: '.jpg', bytes: p3 },
      { what: 'gAMA and cHRM', kind: '.png', bytes: gamma },
      { what: 'CMYK', kind: '.jpg', bytes: fs.readFileSync(path.join(dir, 'cmyk.jpg')) },
      { what: 'WebP', kind: '.webp', bytes: Buffer.from(made.webp, 'base64') },
      // Large enough to be reduced as they are read.
      { what: 'PNG read reduced', kind: '.png', bytes: Buffer.from(made.bigPng, 'base64') },
      { what: 'WebP read reduced', kind: '.webp', bytes: Buffer.from(made.bigWebp, 'base64') },
    ],
  };
}

// The cases dropped after the first PNGs of the fixture, saved, and made by
// the tool: each case's PSNR between the two (Infinity: the same slide).
async function savedBesideTool(page, dir, downloaded, cases) {
  const list = pictures.slice(0, 20 - cases.length).concat(cases.map((c, i) => {
    const file = `Picture_${21 - cases.length + i}${c.kind}`; // after the PNGs in file-name order
    fs.writeFileSync(path.join(dir, file), c.bytes);
    return { file, path: path.join(dir, file), name: `Picture ${21 - cases.length + i}`,
             fit: ['pad', 'crop', 'stretch'][i % 3], info: ['A photograph'] };
  }));
  await drop(page, list);
  await setField(await page.$('#title'), 'Photographs');
  await describe(page, list);
  await makerSettled(page);
  await page.click('#save');
  const files = await downloaded(2);
  const tool = makeWithTool(list, 'Photographs', path.join(dir, 'tool'));
  const saved = files['Photographs.LUM'];
  assert.equal(saved.length, tool.slides.length);
  assert.deepEqual(list.slice(0, 20 - cases.length).map((_, i) => slidePsnr(saved, tool.slides, i)),
                   Array(20 - cases.length).fill(Infinity), 'a PNG slide differs from make\'s');
  assert.ok(files['Photographs.LUM.INF'].equals(tool.info), 'the info file differs from make\'s');
  return { saved, tool, psnr: cases.map((c, i) => [c.what, slidePsnr(saved, tool.slides, 20 - cases.length + i)]) };
}

// Each case's slide made by the page as make makes it, and the whole slide
// file the same.
async function savesBesideTool(cases) {
  const dir = fs.mkdtempSync(path.join(scratch, 'photos-'));
  const { page, problems, close, downloaded } = await openMaker();
  const made = await photographs(page, dir);
  const { saved, tool, psnr } = await savedBesideTool(page, dir, downloaded, cases(made));
  const differing = psnr.filter(([, db]) => Number.isFinite(db)).map(([what, db]) => `${what} (${db.toFixed(1)} dB)`);
  assert.deepEqual(differing, [], 'slides differ from make\'s');
  assert.ok(saved.equals(tool.slides), 'the slide file differs from make\'s');
  assert.deepEqual(problems, []);
  await close();
}

test('JPEG photographs, shrunk as they are read, and JPEGs and PNGs in every EXIF orientation save as lumora-slides makes them, byte for byte', { timeout: 180000 }, async () => {
  await savesBesideTool((made) => [...made.photos, ...made.turned]);
});

test('photographs with a colour profile, gAMA and cHRM, in CMYK, in WebP, and PNGs and WebPs read reduced save as lumora-slides makes them, byte for byte', { timeout: 180000 }, async () => {
  await savesBesideTool((made) => [...made.photos.slice(0, 1), ...made.coloured]);
});

// The memory of every process of the test's browser, in bytes (each
// process's share of what several map, so that none is counted twice).
function browserMemory() {
  const parents = new Map(), resident = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      parents.set(pid, /^PPid:\s+(\d+)/m.exec(status)[1]);
      const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      resident.set(pid, Number((/^Pss:\s+(\d+)/m.exec(rollup) || [0, 0])[1]) * 1024);
    } catch { /* gone meanwhile */ }
  }
  const root = String(browser.process().pid);
  const ours = (pid) => { for (let at = pid; at && at !== '0'; at = parents.get(at)) if (at === root) return true; return false; };
  return [...resident].filter(([pid]) => ours(pid)).reduce((sum, [, bytes]) => sum + bytes, 0);
}

// A BMP of one bit a pixel in two colours, striped across: 6 MB at 7000 by
// 7000 pixels.
function stripedBmp(width, height) {
  const row = Math.ceil(width / 32) * 4, offset = 14 + 40 + 8, size = offset + row * height;
  const bmp = Buffer.alloc(size);
  bmp.write('BM', 0, 'latin1');
  bmp.writeUInt32LE(size, 2);
  bmp.writeUInt32LE(offset, 10);
  bmp.writeUInt32LE(40, 14);
  bmp.writeInt32LE(width, 18);
  bmp.writeInt32LE(height, 22);
  bmp.writeUInt16LE(1, 26); // planes
  bmp.writeUInt16LE(1, 28); // bits a pixel
  bmp.writeUInt32LE(row * height, 34);
  bmp.writeUInt32LE(2, 46); // colours
  bmp.set([200, 120, 40, 0, 30, 160, 220, 0], 54);
  for (let y = 0; y < height; ++y) if (y >> 6 & 1) bmp.fill(0xff, offset + y * row, offset + (y + 1) * row);
  return bmp;
}

// A page whose workers are as many on any machine: one for each of 8 cores
// but the page's own.
async function sevenWorkers(page) {
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => 8 });
    Object.defineProperty(Navigator.prototype, 'deviceMemory', { get: () => 8 });
  });
}

// The pictures made into slides, the browser's memory at most meanwhile,
// and how many workers were at work at once at most.
async function madeWithin2Gb(files) {
  const { page, problems, close } = await openMaker(undefined, { beforeGoing: sevenWorkers });
  const before = browserMemory();
  let most = before;
  const sampler = setInterval(() => { most = Math.max(most, browserMemory()); }, 100);
  try {
    await (await page.$('#choose-files')).uploadFile(...files);
    await makerSettled(page);
  } finally {
    clearInterval(sampler);
  }
  const cards = await cardTexts(page);
  assert.deepEqual(cards.map((c) => c.state), files.map((_, i) => `Slide ${i + 1}`));
  assert.ok(most < 2 * 1024 ** 3, `the browser's processes held ${(most / 1024 ** 3).toFixed(2)} GB at most ` +
                                  `(${(before / 1024 ** 3).toFixed(2)} GB before)`);
  assert.deepEqual(problems, []);
  const { running, mostWorking } = await page.evaluate(() => window.lumoraWorkers);
  await close();
  return { workers: running, atOnce: mostWorking };
}

test('pictures of 49 megapixels are made into slides with the browser under 2 GB, as many at once as what their workers hold allows', { timeout: 300000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'large-'));
  // 7000 by 7000 pixels, a few colours: small files, large pictures. A PNG
  // is read reduced, so every worker takes one; the browser decodes a BMP
  // whole, so only a few are made at once (all at once would take the
  // browser past 2 GB).
  const large = png(7000, 7000, (x, y) => [x >> 5 & 255, y >> 5 & 255, (x ^ y) >> 7 & 255]);
  const pngs = Array.from({ length: 16 }, (_, i) => path.join(dir, `Large_${String(i + 1).padStart(2, '0')}.png`));
  for (const file of pngs) fs.writeFileSync(file, large);
  const reduced = await madeWithin2Gb(pngs);
  assert.equal(reduced.atOnce, reduced.workers, 'a worker held back from a PNG read reduced');
  const bmps = Array.from({ length: 8 }, (_, i) => path.join(dir, `Whole_${i + 1}.bmp`));
  for (const file of bmps) fs.writeFileSync(file, stripedBmp(7000, 7000));
  await madeWithin2Gb(bmps);
});

test('accented names, info lines and title save as lumora-slides makes them; an emoji is refused in its words', { timeout: 120000 }, async () => {
  const names = ['Château', 'Müller', 'Año Señor', 'São Tomé', 'Città', 'Ruïne', 'Ærøskøbing', 'Þórsmörk', 'Åland',
                 'Plaça', 'Łódź', 'Říčany', 'Ľubochňa', 'Győr Tűz', 'Brașov Țară', 'Đakovo', 'Čatež', 'İzmir Ağrı',
                 'Şişli', 'Œuvre Ÿ'];
  const title = 'Flaggen Łódź ¿Sí?';
  const list = pictures.map((p, i) => ({ ...p, name: names[i], info: [`Straße in ${names[i]}`, '«€»'] }));
  const made = makeWithTool(list, title, path.join(scratch, 'letters'));
  const { page, problems, close, downloaded } = await openMaker();
  await drop(page, pictures);
  await setField(await page.$('#title'), title);
  const fields = await page.$$('#cards .name');
  await setField(fields[0], 'Zoë 🐶');
  assert.equal((await cardTexts(page))[0].problem, 'name "Zoë 🐶": "🐶" is not a letter Lumora can show (emoji and ' +
               'other scripts are not in its fonts); write "Zoë"');
  for (const [i, field] of fields.entries()) await setField(field, names[i]);
  await describe(page, list);
  await makerSettled(page);
  assert.deepEqual((await cardTexts(page)).map((c) => c.problem), names.map(() => ''));
  await page.click('#save');
  const files = await downloaded(2);
  assert.ok(files['Flaggen_Lodz_Si.LUM'].equals(made.slides), 'the slide file differs from make\'s');
  assert.ok(files['Flaggen_Lodz_Si.LUM.INF'].equals(made.info), 'the info file differs from make\'s');
  assert.deepEqual(problems, []);
  await close();
});

test('a name too long for a button and two names alike are marked with the tool\'s words, and 19 slides are not saved', { timeout: 120000 }, async () => {
  const { page, problems, close } = await openMaker();
  const chosen = await page.$('#choose-files');
  await chosen.uploadFile(...pictures.slice(0, 19).map((p) => p.path));
  await page.waitForFunction(() => document.querySelectorAll('#cards .card').length === 19);
  assert.equal(await page.$eval('#count', (e) => e.textContent), '19 of 20 slides');
  const names = await page.$$('#cards .name');
  const long = 'Old wooden pier at golden hour';
  await setField(names[0], long);
  await setField(names[3], 'picture 3'); // slide 3 is "Picture 3"
  const cards = await cardTexts(page);

  // The tool's check of a manifest with the same names says the same.
  const dir = path.join(scratch, 'check');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'manifest.txt'), `title T\nslide ${pictures[0].path}\nname ${long}\n`);
  const checked = tool('check', path.join(dir, 'manifest.txt'));
  // Beside the name's own field, what fits comes first.
  assert.equal(cards[0].problem, 'too long for a button: "Old wooden pier at" fits (141 pixels wide, 97 fit)');
  assert.ok(checked.stdout.includes(`name "${long}": ${cards[0].problem}`), checked.stdout);
  assert.equal(cards[2].problem, 'name "Picture 3" is also slide 4\'s; names must differ');
  assert.equal(cards[3].problem, 'name "picture 3" is already slide 3\'s; names must differ');
  assert.equal(await page.$eval('#cards .card:nth-child(4) .name', (e) => e.getAttribute('aria-invalid')), 'true');

  await makerSettled(page);
  await page.click('#save');
  const said = await page.$eval('#notes', (e) => e.textContent);
  assert.match(said, /Not saved yet:/);
  assert.match(said, /a quiz has exactly 20 slides: add 1/);
  assert.ok(said.includes(`slide 1: name "${long}": ${cards[0].problem}`), said);
  assert.match(said, /slide 4: name "picture 3" is already slide 3's/);
  assert.deepEqual(problems, []);
  await close();
});

test('a 21st slide is marked and left out, and "New quiz" clears the work only when the maker agrees', { timeout: 120000 }, async () => {
  const { page, problems, close } = await openMaker();
  const extra = path.join(scratch, 'Picture_21.png');
  fs.writeFileSync(extra, pictureOf(3));
  await (await page.$('#choose-files')).uploadFile(...pictures.map((p) => p.path), extra);
  await makerSettled(page);
  assert.equal(await page.$eval('#count', (e) => e.textContent), '21 of 20 slides: the last one is left out');
  assert.deepEqual(await page.$$eval('#cards .card', (items) => items.map((i) => i.classList.contains('left-out'))),
                   [...Array(20).fill(false), true]);
  assert.equal(await page.$eval('#cards .card:last-child .state', (e) => e.textContent), 'Slide 21: left out');

  for (const agree of [false, true]) {
    const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
      resolve(dialog.message());
      await (agree ? dialog.accept() : dialog.dismiss());
    }));
    await page.click('#new');
    assert.match(await asked, /^Start a new quiz\?/);
    await page.waitForFunction((n) => document.querySelectorAll('#cards .card').length === n, {}, agree ? 0 : 21);
  }
  await makerSettled(page);
  await page.reload();
  await makerStarted(page);
  await makerSettled(page);
  assert.equal(await page.$$eval('#cards .card', (items) => items.length), 0);
  assert.equal(await page.$eval('#count', (e) => e.textContent), '0 of 20 slides');
  assert.deepEqual(problems, []);
  await close();
});

test('what is no picture, or too large, is named with the reason and gets no card; names stay text', { timeout: 120000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'bad-'));
  const huge = pictureOf(0).subarray(0, 33); // the signature and a header of 10000 by 6000 pixels
  huge.writeUInt32BE(10000, 16);
  huge.writeUInt32BE(6000, 20);
  const bad = [
    { file: 'notes.png', bytes: Buffer.from('shopping list: eggs, milk\n') },
    { file: 'notes.txt', bytes: Buffer.from('shopping list: eggs, milk\n') }, // the browser says text/plain
    { file: 'huge.png', bytes: huge },
    { file: '<img src=x onerror=alert(1)>.png', bytes: pictureOf(1) },
    { file: 'logo.svg', bytes: Buffer.from('<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg"/>\n') },
    { file: 'IMG_0001.HEIC', bytes: Buffer.concat([Buffer.from([0, 0, 0, 24]), Buffer.from('ftypheic\0\0\0\0mif1heic'),
                                                     Buffer.alloc(64)]) },
  ];
  for (const b of bad) fs.writeFileSync(path.join(dir, b.file), b.bytes);
  const { page, problems, close } = await openMaker();
  await (await page.$('#choose-files')).uploadFile(...bad.map((b) => path.join(dir, b.file)));
  await makerSettled(page);
  const notes = await page.$$eval('#notes p', (lines) => lines.map((line) => line.textContent));
  assert.equal(notes.length, 5, notes.join('\n'));
  assert.ok(notes.includes('notes.txt: it is not a picture (text/plain)'), notes.join('\n'));
  // What the tool refuses by name, the page refuses in the tool's words.
  assert.ok(notes.includes('logo.svg: SVG drawings are not supported; save the picture as JPEG or PNG'), notes.join('\n'));
  assert.ok(notes.includes('IMG_0001.HEIC: HEIC pictures are not supported; save the picture as JPEG or PNG ' +
                           '(on an iPhone: Settings, Camera, Formats, Most Compatible)'), notes.join('\n'));
  assert.ok(notes.some((line) => /^notes\.png: it is not a picture this browser can read/.test(line)), notes.join('\n'));
  assert.ok(notes.includes('huge.png: the picture is 10000 by 6000 pixels (60 megapixels); ' +
                           'pictures of up to 50 megapixels are taken: save a smaller copy'), notes.join('\n'));
  const cards = await cardTexts(page);
  assert.deepEqual(cards.map((c) => c.name), ['<img src=x onerror=alert(1)>']);
  assert.equal(await page.$$eval('#cards img, #notes img', (found) => found.length), 0);
  assert.deepEqual(problems, []);
  await close();
});

test('a quiz opened from its files comes back as 20 cards and saves again byte for byte', { timeout: 120000 }, async () => {
  const { page, problems, close, downloaded } = await openMaker();
  await openQuizFiles(page);
  assert.equal(await page.$eval('#title', (e) => e.value), 'Twenty pictures');
  const cards = await cardTexts(page);
  assert.deepEqual(cards.map((c) => c.name), pictures.map((p) => p.name));
  assert.equal(await page.$eval('#cards .card:nth-child(1) .fit', (e) => e.options[e.selectedIndex].text), 'as saved');
  await makerSettled(page);
  assert.equal((await cardTexts(page))[0].state, 'Slide 1 as saved: Replace to fit or crop anew (QUIZ.LUM holds the slide, not its photo)');
  await savesAsMade(page, downloaded, manifestQuiz);

  // "Share as one page" writes what lumora-slides page writes for those files.
  await sharesAsPaged(page, downloaded, 3, manifestQuiz);
  assert.deepEqual(problems, []);
  await close();
});

test('slides without info lines beside slides with some get the tool\'s warning, and the quiz still saves', { timeout: 120000 }, async () => {
  const { page, problems, close, downloaded } = await openMaker();
  await openQuizFiles(page);
  const warning = () => page.$eval('#info-warning', (e) => (e.hidden ? '' : e.textContent));
  assert.equal(await warning(), '');
  const clearInfo = async (slide) => {
    for (const line of await page.$$(`#cards .card:nth-child(${slide}) .info-line`)) await setField(line, '');
  };
  await clearInfo(4);
  await clearInfo(9);
  const said = 'warning: give slides 4 and 9 info lines like the other 18, or no slide any: ' +
               'the Info button or F1 on them shows an empty panel';
  assert.equal(await warning(), said);

  // Saved all the same, and the tool's check of the saved files warns alike.
  await page.click('#save');
  const files = await downloaded(2);
  const dir = fs.mkdtempSync(path.join(scratch, 'warned-'));
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  const checked = tool('check', path.join(dir, 'Twenty_pictures.LUM'));
  assert.ok(checked.stdout.includes(`: ${said}\n`), checked.stdout);

  for (let slide = 1; slide <= 20; ++slide) await clearInfo(slide);
  assert.equal(await warning(), '');
  assert.deepEqual(problems, []);
  await close();
});

test('slides exported by lumora-slides come in raw, as the tool takes them, and a plain 160 by 100 PNG is fitted', { timeout: 120000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'exported-'));
  const exported = tool('export', manifestQuiz.path, dir);
  assert.equal(exported.status, 0, exported.stderr);
  const plain = pictures[4]; // 160 by 100, without the mark
  const files = [...fs.readdirSync(dir).filter((f) => f.endsWith('.png')).sort().slice(0, 19).map((f) => path.join(dir, f)),
                 plain.path];
  const { page, problems, close, downloaded } = await openMaker();
  await (await page.$('#choose-files')).uploadFile(...files);
  await makerSettled(page);
  const cards = await page.$$eval('#cards .card', (items) => items.map((item) => ({
    name: item.querySelector('.name').value,
    fit: item.querySelector('.fit').selectedOptions[0].text,
  })));
  assert.deepEqual(cards.map((c) => c.fit), cards.map((c) => (c.name === plain.name ? 'pad' : 'raw')));

  // make of the same pictures with fit pad: the marked ones go in unchanged there too.
  await setField(await page.$('#title'), 'Twenty pictures');
  for (const item of await page.$$('#cards .card')) await setField(await item.$('.info-line'), 'Seen before');
  assert.equal(cards[19].name, plain.name); // in file-name order: the numbered ones first
  const list = files.map((file, i) => ({ path: file, name: cards[i].name, fit: 'pad', info: ['Seen before'] }));
  const made = makeWithTool(list, 'Twenty pictures', path.join(dir, 'tool'));
  await savesAsMade(page, downloaded, made);
  assert.deepEqual(problems, []);
  await close();
});

test('Remove, Down, Up and Replace on the cards: the saved quiz follows their order, names and pictures', { timeout: 120000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'edited-'));
  const extra = { file: 'Picture_21.png', path: path.join(dir, 'Picture_21.png'), name: 'Picture 21', fit: 'pad',
                  info: ['The extra one'] };
  const replacement = path.join(dir, 'Replacement.png');
  fs.writeFileSync(extra.path, pictureOf(3));
  fs.writeFileSync(replacement, pictureOf(8));
  const { page, problems, close, downloaded } = await openMaker();
  await (await page.$('#choose-files')).uploadFile(...pictures.map((p) => p.path), extra.path);
  await makerSettled(page);
  const expected = [...pictures, extra];
  const button = async (card, which) => (await page.$$('#cards .card'))[card].$(which);

  await (await button(1, '.remove')).click();
  expected.splice(1, 1);
  await (await button(0, '.down')).click();
  [expected[0], expected[1]] = [expected[1], expected[0]];
  await (await button(19, '.up')).click();
  [expected[18], expected[19]] = [expected[19], expected[18]];
  // The replacement is made by fresh workers: idle ones are replaced after a pause.
  await page.waitForFunction(() => window.lumoraWorkers.ended > 0, { timeout: 30000 });
  const [chooser] = await Promise.all([page.waitForFileChooser(), (await button(2, '.replace')).click()]);
  await chooser.accept([replacement]);
  expected[2] = { ...expected[2], path: replacement, fit: 'crop' }; // the name stays the card's

  assert.deepEqual((await cardTexts(page)).map((c) => c.name), expected.map((p) => p.name));
  await setField(await page.$('#title'), 'Twenty pictures');
  await describe(page, expected);
  await makerSettled(page);
  await savesAsMade(page, downloaded, makeWithTool(expected, 'Twenty pictures', path.join(dir, 'tool')));
  assert.deepEqual(problems, []);
  await close();
});

test('cards turned and cropped by buttons, keys and dragging, a JPEG among them, save as make does of "turn" and "crop"', { timeout: 120000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'part-'));
  // Slide 2 a JPEG large enough to be shrunk as it is read, but for its own turn and crop.
  const jpeg = path.join(dir, 'Picture_2.jpg');
  const magick = spawnSync('convert', [pictures[1].path, '-resize', '960x1280!', '-quality', '90', jpeg], { encoding: 'utf8' });
  assert.equal(magick.status, 0, `ImageMagick's convert is needed: ${magick.stderr}`);
  const expected = pictures.map((p, i) => (i === 1 ? { ...p, file: 'Picture_2.jpg', path: jpeg } : { ...p }));
  const { page, problems, close, downloaded } = await openMaker();
  await (await page.$('#choose-files')).uploadFile(...expected.map((p) => p.path));
  await setField(await page.$('#title'), 'Twenty pictures');
  await describe(page, expected);
  await makerSettled(page);
  const cropButton = async (card) => (await page.$$('#cards .card'))[card].$('.crop');
  const frameCrop = () => page.$eval('#part-frame', (frame) => frame.dataset.crop);

  // Slide 1 (320 by 240): turned right, the frame made smaller, moved by the keys.
  await (await cropButton(0)).click();
  await page.waitForSelector('#part-editor[open]');
  await page.click('#part-right');
  await page.click('#part-smaller');
  await page.focus('#part-frame');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowRight');
  const first = await frameCrop();
  assert.match(await page.$eval('#part-status', (e) => e.textContent), /^Turned 90°\. The frame keeps \d+ by \d+ pixels/);
  await page.click('#part-done');
  expected[0].part = `turn 90\ncrop ${first}\n`;

  // Slide 2 (the JPEG, 960 by 1280): turned upside down, the frame made smaller.
  await (await cropButton(1)).click();
  await page.waitForSelector('#part-editor[open]');
  await page.click('#part-right');
  await page.click('#part-right');
  await page.click('#part-smaller');
  const second = await frameCrop();
  await page.click('#part-done');
  expected[1].part = `turn 180\ncrop ${second}\n`;

  // Slide 3 (300 by 300): the frame dragged by the mouse and made larger by the wheel.
  await (await cropButton(2)).click();
  await page.waitForSelector('#part-editor[open]');
  await page.click('#part-smaller');
  await page.click('#part-smaller');
  const box = await (await page.$('#part-frame')).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 - 40, box.y + box.height / 2 - 30, { steps: 5 });
  await page.mouse.up();
  await page.mouse.wheel({ deltaY: -100 });
  const third = await frameCrop();
  assert.notEqual(third, '');
  await page.click('#part-done');
  expected[2].part = `crop ${third}\n`;

  // Slide 4 (480 by 200) only turned; its frame left whole.
  await (await cropButton(3)).click();
  await page.waitForSelector('#part-editor[open]');
  await page.click('#part-left');
  await page.click('#part-done');
  expected[3].part = 'turn 270\n';

  await makerSettled(page);
  if (process.env.LUMORA_MAKER_CROP_PICTURE) { // docs/make-maker-picture.sh: the README's picture
    await (await cropButton(0)).click();
    await page.waitForSelector('#part-editor[open]');
    await page.setViewport({ width: 1280, height: 800 });
    await page.screenshot({ path: process.env.LUMORA_MAKER_CROP_PICTURE });
    await page.click('#part-cancel');
  }
  await savesAsMade(page, downloaded, makeWithTool(expected, 'Twenty pictures', dir));
  assert.deepEqual(problems, []);
  await close();
});

test('two fingers pinch the crop frame smaller and larger about its middle, and the slide saves as make does of that crop', { timeout: 120000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'pinch-'));
  const { page, problems, close, downloaded } = await openMaker();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await (await page.$('#choose-files')).uploadFile(...pictures.map((p) => p.path));
  await setField(await page.$('#title'), 'Twenty pictures');
  await describe(page, pictures);
  await makerSettled(page);
  await (await (await page.$$('#cards .card'))[0].$('.crop')).click(); // 320 by 240: the frame starts whole
  await page.waitForSelector('#part-editor[open]');
  const frame = async () => (await page.$eval('#part-frame', (e) => e.dataset.crop || '0 0 320 240')).split(' ').map(Number);

  // Two touches on the frame, either side of its middle, drawn apart or together in steps.
  const touch = await page.createCDPSession();
  const pinch = async (from, to) => {
    const box = await (await page.$('#part-frame')).boundingBox();
    const x = box.x + box.width / 2, y = box.y + box.height / 2;
    const at = (half) => [{ x: x - half, y, id: 1 }, { x: x + half, y, id: 2 }];
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(from) });
    for (let step = 1; step <= 8; ++step)
      await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(from + (to - from) * step / 8) });
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const middle = ([x, y, w, h]) => [x + w / 2, y + h / 2];
  const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) <= 3, `${what}: ${actual}, not about ${expected}`);

  await pinch(60, 30); // fingers halfway together: the frame half as high
  const smaller = await frame();
  near(smaller[3], 120, 'pinched in, the frame\'s height');
  near(smaller[2], smaller[3] * 4 / 3, 'pinched in, its width');
  middle(smaller).forEach((c, k) => near(c, [160, 120][k], 'pinched in, its middle'));
  await pinch(30, 45); // apart by half again
  const larger = await frame();
  near(larger[3], smaller[3] * 1.5, 'pinched out, the frame\'s height');
  middle(larger).forEach((c, k) => near(c, [160, 120][k], 'pinched out, its middle'));
  await page.click('#part-done');
  await makerSettled(page);

  const expected = pictures.map((p) => ({ ...p }));
  expected[0].part = `crop ${larger.join(' ')}\n`;
  await savesAsMade(page, downloaded, makeWithTool(expected, 'Twenty pictures', dir));
  await touch.detach();
  assert.deepEqual(problems, []);
  await close();
});

test('slide 20 dragged to the front, and another moved by the keys, save in their new order', { timeout: 120000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'dragged-'));
  const { page, problems, close, downloaded } = await openMaker();
  await (await page.$('#choose-files')).uploadFile(...pictures.map((p) => p.path));
  await setField(await page.$('#title'), 'Twenty pictures');
  await describe(page, pictures);
  await makerSettled(page);
  const handle = async (card) => (await page.$$('#cards .card'))[card].$('.grab');
  const news = () => page.$eval('#order-news', (e) => e.textContent);

  // By the mouse: slide 20's handle held, the list scrolled up under it, let go on slide 1.
  const last = await handle(19);
  await last.scrollIntoView();
  const from = await last.boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  const list = await (await page.$('#drop')).boundingBox();
  for (let i = 0; i < 200 && await page.$eval('#drop', (e) => e.scrollTop) > 0; ++i)
    await page.mouse.move(list.x + list.width / 2, list.y + 10 + (i % 2));
  const first = await (await page.$$('#cards .card'))[0].boundingBox();
  await page.mouse.move(first.x + first.width / 2, first.y + first.height / 2, { steps: 4 });
  await page.mouse.up();
  assert.equal(await news(), 'Dropped: Picture 20 is slide 1 of 20.');
  const expected = [pictures[19], ...pictures.slice(0, 19)];
  assert.deepEqual((await cardTexts(page)).map((c) => c.name), expected.map((p) => p.name));

  // By the keys: slide 10 picked up, two places on, then to the front, dropped; another put back by Escape.
  await (await handle(9)).focus();
  await page.keyboard.press('Space');
  assert.equal(await news(), 'Picked up Picture 9, slide 10 of 20. The arrow keys move it, Space drops it, Escape puts it back.');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowRight');
  assert.equal(await news(), 'Picture 9: slide 12 of 20.');
  await page.keyboard.press('Home');
  await page.keyboard.press('Space');
  assert.equal(await news(), 'Dropped: Picture 9 is slide 1 of 20.');
  expected.splice(expected.indexOf(pictures[8]), 1);
  expected.unshift(pictures[8]);
  await (await handle(5)).focus();
  await page.keyboard.press('Enter');
  await page.keyboard.press('End');
  await page.keyboard.press('Escape');
  assert.equal(await news(), `Put back: ${expected[5].name} is slide 6 again.`);
  assert.equal(await page.evaluate(() => document.activeElement.className), 'grab', 'the focus stays on the handle');
  assert.deepEqual((await cardTexts(page)).map((c) => c.name), expected.map((p) => p.name));

  await savesAsMade(page, downloaded, makeWithTool(expected, 'Twenty pictures', dir));
  assert.deepEqual(problems, []);
  await close();
});

// A PDF's page count and its pages as PNG files (poppler's tools).
function pdfPages(pdf, prefix) {
  const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8' });
  assert.equal(info.status, 0, info.stderr);
  const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info.stdout);
  const shown = spawnSync('pdftoppm', ['-r', '60', '-png', pdf, prefix], { encoding: 'utf8' });
  assert.equal(shown.status, 0, shown.stderr);
  return { pages: Number(/Pages:\s+(\d+)/.exec(info.stdout)[1]), width: Number(size[1]), height: Number(size[2]) };
}

test('Print gives the answer key that lumora-slides sheet draws and a worksheet, a page each on A4 and Letter', { timeout: 120000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'print-'));
  const { page, problems, close } = await openMaker();
  await (await page.$('#choose-files')).uploadFile(...pictures.map((p) => p.path));
  await setField(await page.$('#title'), 'Twenty pictures');
  await describe(page, pictures);
  await makerSettled(page);
  await page.evaluate(() => { window.print = () => { window.printed = (window.printed || 0) + 1; }; });
  await page.click('#print');
  assert.equal(await page.evaluate(() => window.printed), 1, 'the print dialog asked for');

  // The answer key is the sheet of the same quiz, pixel for pixel.
  const made = tool('sheet', manifestQuiz.path, '-o', path.join(dir, 'sheet.png'));
  assert.equal(made.status, 0, made.stderr);
  const key = await page.$eval('#answer-key', (canvas) => {
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return { width: canvas.width, height: canvas.height, pixels: btoa(binary) };
  });
  const sampled = spawnSync('convert', [path.join(dir, 'sheet.png'), '-sample', `${key.width}x${key.height}!`, 'RGBA:-'],
                            { maxBuffer: 1 << 26 });
  assert.equal(sampled.status, 0, String(sampled.stderr));
  assert.ok(Buffer.from(key.pixels, 'base64').equals(sampled.stdout), 'the answer key differs from lumora-slides sheet');

  for (const format of ['A4', 'Letter']) {
    const pdf = path.join(dir, `${format}.pdf`);
    await page.pdf({ path: pdf, format, printBackground: true });
    const { pages } = pdfPages(pdf, path.join(dir, format));
    assert.equal(pages, 2, `${format}: the answer key and the worksheet, a page each`);
    if (process.env.LUMORA_MAKER_PRINT_PICTURES) // docs/make-maker-picture.sh: the manual's pictures
      for (const n of [1, 2]) fs.copyFileSync(path.join(dir, `${format}-${n}.png`), path.join(process.env.LUMORA_MAKER_PRINT_PICTURES, `print-${format}-${n}.png`));
  }
  // The worksheet: 20 slides numbered, each with its line, and no names on it.
  const sheet = await page.$$eval('#worksheet li', (items) => items.map((item) => item.textContent));
  assert.deepEqual(sheet, Array.from({ length: 20 }, (_, i) => `${i + 1}.`));
  assert.deepEqual(problems, []);
  await close();
});

test('the turn and crop editor fits the desktop, a tablet and phones, its targets 44 px, every part labelled', { timeout: 120000 }, async () => {
  const { page, problems, close } = await openMaker();
  await (await page.$('#choose-files')).uploadFile(pictures[0].path, pictures[1].path);
  await makerSettled(page);
  await page.evaluate(axeSource);
  for (const [width, height] of [[1366, 768], [1024, 768], [390, 844], [375, 667], [667, 375]]) {
    await page.setViewport({ width, height });
    await (await page.$('#cards .card .crop')).click();
    await page.waitForSelector('#part-editor[open]');
    const seen = await page.evaluate(async () => {
      const editor = document.getElementById('part-editor');
      const small = [...editor.querySelectorAll('button')].map((e) => [e.id, e.getBoundingClientRect()])
        .filter(([, r]) => r.height < 44 || r.width < 44).map(([name, r]) => `${name} ${r.width}x${r.height}`);
      const cut = [...editor.querySelectorAll('button')].filter((e) => e.scrollWidth > e.clientWidth).map((e) => e.id);
      const box = editor.getBoundingClientRect(), frame = document.getElementById('part-frame').getBoundingClientRect();
      const result = await window.axe.run(editor, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
      });
      return {
        outside: box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth,
        inner: editor.scrollHeight - editor.clientHeight, frame: frame.width > 20 && frame.height > 15, small, cut,
        violations: result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
      };
    });
    const size = `${width}x${height}`;
    assert.ok(!seen.outside, `${size}: the editor runs past the screen`);
    assert.ok(seen.inner <= 0, `${size}: the editor scrolls`);
    assert.ok(seen.frame, `${size}: the frame is too small to hold`);
    assert.deepEqual(seen.small, [], `${size}: targets under 44 px`);
    assert.deepEqual(seen.cut, [], `${size}: buttons whose words are cut`);
    assert.deepEqual(seen.violations, [], size);
    if (process.env.LUMORA_MAKER_SHOTS) await page.screenshot({ path: path.join(process.env.LUMORA_MAKER_SHOTS, `crop-${size}.png`) });
    await page.keyboard.press('Escape');
    await page.waitForSelector('#part-editor:not([open])');
  }
  assert.deepEqual(problems, []);
  await close();
});

test('a picture that will look poor gets the tool\'s warning on its card', { timeout: 120000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'poor-'));
  const tiny = { file: 'tiny.png', path: path.join(dir, 'tiny.png') }, wide = { file: 'wide.png', path: path.join(dir, 'wide.png') };
  fs.writeFileSync(tiny.path, png(64, 48, () => [90, 120, 200]));
  fs.writeFileSync(wide.path, png(1200, 200, (x) => [x % 256, 100, 50]));
  const { page, problems, close } = await openMaker();
  await drop(page, [tiny, wide]);
  await makerSettled(page);
  const looks = () => page.$$eval('#cards .card .look', (items) => items.map((item) => item.textContent));
  assert.deepEqual(await looks(), ['"tiny.png" is 64 by 48 pixels, smaller than a slide: it will look blurred',
                                   '"wide.png" is 1200 by 200 pixels: pad leaves 78% of the slide black; crop would fill the slide']);
  // Cropped to the window's shape, the panorama fills the slide: no warning.
  await (await (await page.$$('#cards .card'))[1].$('.crop')).click();
  await page.waitForSelector('#part-editor[open]');
  await page.click('#part-larger'); // the largest frame: the middle of the picture
  await page.click('#part-done');
  await makerSettled(page);
  assert.deepEqual(await looks(), ['"tiny.png" is 64 by 48 pixels, smaller than a slide: it will look blurred', '']);
  assert.deepEqual(problems, []);
  await close();
});

test('a reload half-way finds every card, its texts and its slide', { timeout: 120000 }, async () => {
  const { page, problems, close, downloaded } = await openMaker();
  await drop(page, pictures);
  await setField(await page.$('#title'), 'Twenty pictures');
  await describe(page, pictures);
  await page.waitForFunction(() => document.querySelector('#cards .card canvas') &&
                                   /^Slide/.test(document.querySelector('#cards .card .state').textContent));
  await makerSettled(page);
  await page.reload();
  await makerStarted(page);
  await makerSettled(page); // the kept cards come back a few a frame
  assert.deepEqual((await cardTexts(page)).map((c) => c.name), pictures.map((p) => p.name));
  assert.equal(await page.$eval('#title', (e) => e.value), 'Twenty pictures');
  await savesAsMade(page, downloaded, manifestQuiz);
  assert.deepEqual(problems, []);
  await close();
});

// Turns and crops a card in the editor: `steps` are its buttons' ids and
// keys for the frame; gives the manifest's lines for what was chosen.
async function turnAndCrop(page, card, steps) {
  await (await (await page.$$('#cards .card'))[card].$('.crop')).click();
  await page.waitForSelector('#part-editor[open]');
  for (const step of steps) {
    if (step.startsWith('#')) await page.click(step);
    else {
      await page.focus('#part-frame');
      await page.keyboard.press(step);
    }
  }
  const [turn, crop] = await page.$eval('#part-editor', () => [/^Turned (\d+)/.exec(document.getElementById('part-status').textContent),
                                                             document.getElementById('part-frame').dataset.crop]);
  await page.click('#part-done');
  return (turn ? `turn ${turn[1]}\n` : '') + (crop ? `crop ${crop}\n` : '');
}

test('a card made from a photo here is turned and cropped after a reload and after the browser restarts, and saves as make does', { timeout: 180000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'restart-'));
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  const expected = pictures.map((p) => ({ ...p }));
  const states = async (page) => (await cardTexts(page)).map((c) => c.state);
  const cropsOffered = (page) => page.$$eval('#cards .card .crop', (buttons) => buttons.every((b) => !b.disabled));
  let chromium = await launchBrowser({ userDataDir: profile });
  try {
    let opened = await openMaker(undefined, { on: chromium.browser });
    await (await opened.page.$('#choose-files')).uploadFile(...pictures.map((p) => p.path));
    await setField(await opened.page.$('#title'), 'Twenty pictures');
    await describe(opened.page, pictures);
    await makerSettled(opened.page);

    await opened.page.reload();
    await makerStarted(opened.page);
    await makerSettled(opened.page);
    assert.deepEqual(await states(opened.page), pictures.map((_, i) => `Slide ${i + 1}`));
    assert.ok(await cropsOffered(opened.page), 'after a reload a card cannot be cropped');
    expected[1].part = await turnAndCrop(opened.page, 1, ['#part-right', '#part-smaller', 'ArrowDown', 'ArrowLeft']);
    await makerSettled(opened.page);
    assert.deepEqual(opened.problems, []);
    await opened.close();
    await chromium.close();

    // The browser closed and started again on the same profile.
    chromium = await launchBrowser({ userDataDir: profile });
    opened = await openMaker(undefined, { on: chromium.browser });
    await makerSettled(opened.page);
    assert.deepEqual(await states(opened.page), pictures.map((_, i) => `Slide ${i + 1}`));
    assert.ok(await cropsOffered(opened.page), 'after a restart a card cannot be cropped');
    if (process.env.LUMORA_MAKER_SHOTS) { // to look at: the restarted work being cropped
      for (const [width, height] of [[1366, 768], [1024, 768], [390, 844]]) {
        await opened.page.setViewport({ width, height });
        await (await (await opened.page.$$('#cards .card'))[5].$('.crop')).click();
        await opened.page.waitForSelector('#part-editor[open]');
        await opened.page.click('#part-smaller');
        await opened.page.screenshot({ path: path.join(process.env.LUMORA_MAKER_SHOTS, `restarted-crop-${width}x${height}.png`) });
        await opened.page.click('#part-cancel');
      }
    }
    expected[5].part = await turnAndCrop(opened.page, 5, ['#part-left', '#part-smaller', '#part-smaller', 'ArrowUp', 'ArrowRight']);
    await makerSettled(opened.page);
    await savesAsMade(opened.page, opened.downloaded, makeWithTool(expected, 'Twenty pictures', dir));
    assert.deepEqual(opened.problems, []);
    await opened.close();
  } finally {
    await chromium.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('where the browser has no room for the photos, the page says what that costs and what to do, and keeps the quiz', { timeout: 180000 }, async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'room-'));
  // The last three pictures are photos of noise, which nothing compresses.
  const noisy = [17, 18, 19].map((i) => {
    let seed = i;
    const random = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 24;
    fs.writeFileSync(path.join(dir, pictures[i].file), png(1000, 750, () => [random(), random(), random()]));
    return { ...pictures[i], path: path.join(dir, pictures[i].file), fit: 'pad' };
  });
  const list = [...pictures.slice(0, 17), ...noisy];
  const origin = new URL(server.url).origin;
  let quota;
  const { page, problems, close, downloaded } = await openMaker(undefined, { beforeGoing: async (opened) => {
    quota = await opened.createCDPSession();
    await quota.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 3 * 1024 * 1024 });
  } });
  try {
    await (await page.$('#choose-files')).uploadFile(...list.map((p) => p.path));
    await setField(await page.$('#title'), 'Twenty pictures');
    await describe(page, list);
    await makerSettled(page);
    const notes = await page.$$eval('#notes p', (lines) => lines.map((line) => line.textContent));
    assert.equal(notes.length, 1, notes.join('\n'));
    assert.match(notes[0], /^Keep your photos: this browser has no room for (\d+) of them, so after a reload their slides cannot be turned or cropped again until you Replace them \(the quiz itself is kept\)$/);

    await page.reload();
    await makerStarted(page);
    await makerSettled(page);
    const cards = await page.$$eval('#cards .card', (items) => items.map((item) => ({
      state: item.querySelector('.state').textContent, crop: !item.querySelector('.crop').disabled })));
    const unkept = (i) => ({ state: `Slide ${i + 1} as made: Replace to fit or crop anew (this browser had no room to keep its photo)`,
                             crop: false });
    cards.forEach((card, i) => assert.deepEqual(card, card.crop ? { state: `Slide ${i + 1}`, crop: true } : unkept(i)));
    assert.deepEqual(cards.slice(17), [17, 18, 19].map(unkept), 'a photo too large for the room left is still kept');
    await savesAsMade(page, downloaded, makeWithTool(list, 'Twenty pictures', path.join(dir, 'tool')));
    assert.deepEqual(problems, []);
  } finally {
    await quota.send('Storage.overrideQuotaForOrigin', { origin });
    await close();
  }
});

test('"Try it" plays the quiz in the real player, to the main menu as the replay shows it', { timeout: 120000 }, async () => {
  const plan = new Plan();
  plan.snap(60, 'control');
  plan.key(61, 'F1', 'F1');
  plan.snap(561, 'menu');
  const expected = replay(plan.script, { 'Twenty_pictures.LUM': manifestQuiz.path,
                                         'Twenty_pictures.LUM.INF': manifestQuiz.path + '.INF' });
  const { page, problems, close } = await openMaker();
  await openQuizFiles(page);
  await page.click('#try');
  const frame = await (await page.waitForSelector('#player')).contentFrame();
  await frame.waitForFunction(() => document.title === 'Lumora - Twenty pictures', { timeout: 30000 });
  const from = await frame.evaluate(() => window.lumoraFrames.length);
  const at = await expectPicture(frame, expected.snaps.control, 'control', Math.max(0, from - 1), { stable: false });
  await page.keyboard.press('F1');
  await expectPicture(frame, expected.snaps.menu, 'menu', at);
  assert.equal(await page.$eval('#app', (e) => e.inert), true, 'the page behind the player can be reached');
  assert.equal(await frame.$eval('#make-link', (e) => e.hidden), true, 'the player offers to make a quiz inside the maker');
  await page.click('#overlay-close');
  assert.equal(await page.$eval('#overlay', (e) => e.hidden), true);
  assert.equal(await page.$eval('#app', (e) => e.inert), false);
  assert.deepEqual(problems, []);
  await close();
});

test('from a file:// address the page makes a quiz in workers, tries it and shares it, with no request beyond its own files', { timeout: 120000 }, async () => {
  const dir = path.join(scratch, 'copy');
  fs.mkdirSync(dir);
  for (const file of fs.readdirSync(webBuild)) fs.copyFileSync(path.join(webBuild, file), path.join(dir, file));
  const own = 'file://' + encodeURI(dir) + '/';
  const blocked = [];
  const { page, problems, downloaded, close } = await openMaker(own + 'make.html', { beforeGoing: async (opening) => {
    await opening.setRequestInterception(true);
    opening.on('request', (request) => {
      if (request.url().startsWith(own) || request.url().startsWith('data:') || request.url().startsWith('blob:'))
        request.continue();
      else {
        blocked.push(request.url());
        request.abort();
      }
    });
  } });
  await (await page.$('#choose-files')).uploadFile(...pictures.map((p) => p.path));
  await setField(await page.$('#title'), 'Twenty pictures');
  await describe(page, pictures);
  await makerSettled(page);
  assert.equal(await page.$eval('#count', (e) => e.textContent), '20 slides');
  assert.deepEqual(await page.evaluate(() => document.getElementById('notes').textContent), '');
  // The browser loads no worker from a file, so the page starts its own.
  assert.ok(await page.evaluate(() => window.lumoraWorkers.running) > 0, 'the slides were made on the page itself');
  // Try it plays the quiz as its one-file page, from what the maker page carries.
  await triesIt(page);
  // Share as one page writes the page lumora-slides page makes of the same files.
  await sharesAsPaged(page, downloaded, 1, manifestQuiz);
  assert.deepEqual(blocked, []);
  assert.deepEqual(problems, []);
  await close();
});

test('at desktop, tablet and phone sizes: no page scroll, targets of 44 px, every part labelled', { timeout: 120000 }, async () => {
  const { page, problems, close } = await openMaker();
  await openQuizFiles(page);
  await setField(await page.$('#cards .name'), 'Old wooden pier at golden hour');
  await page.click('#cards .card details summary');
  await page.evaluate(axeSource);
  for (const [width, height] of [[1280, 800], [1024, 768], [390, 844], [844, 390], [375, 667], [667, 375]]) {
    await page.setViewport({ width, height });
    const seen = await page.evaluate(async () => {
      const small = [...document.querySelectorAll('button, select, input[type=text], summary, a')]
        .filter((e) => e.getClientRects().length && e.closest('#overlay') === null)
        .map((e) => [e.id || e.className || e.tagName, e.getBoundingClientRect()])
        .filter(([, r]) => r.height < 44 || r.width < 44).map(([name, r]) => `${name} ${r.width}x${r.height}`);
      const result = await window.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
      });
      return {
        scroll: document.documentElement.scrollHeight - innerHeight, wide: document.documentElement.scrollWidth - innerWidth,
        small, violations: result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
      };
    });
    const size = `${width}x${height}`;
    assert.ok(seen.scroll <= 0 && seen.wide <= 0, `${size}: the page scrolls`);
    assert.deepEqual(seen.small, [], `${size}: targets under 44 px`);
    assert.deepEqual(seen.violations, [], size);
    if (process.env.LUMORA_MAKER_SHOTS) await page.screenshot({ path: path.join(process.env.LUMORA_MAKER_SHOTS, size + '.png') });
  }
  assert.deepEqual(problems, []);
  await close();
});

// Phones upright and on their side, each with what its on-screen keyboard
// leaves of the screen's height while a name is typed.
const phones = [
  { width: 375, height: 667, typing: 380 },
  { width: 667, height: 375, typing: 180 },
  { width: 390, height: 844, typing: 500 },
  { width: 844, height: 390, typing: 190 },
];

// Where a card stands: its picture and name field against the box and the
// screen, the page's own scroll, and whether the bar is shown.
async function cardInView(page, index) {
  return page.evaluate((i) => {
    const inside = (r, box) => r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5 && r.left >= box.left - 0.5 &&
                               r.right <= box.right + 0.5;
    const view = { top: 0, left: 0, bottom: window.visualViewport?.height ?? innerHeight, right: innerWidth };
    const drop = document.getElementById('drop');
    const card = document.querySelectorAll('#cards .card')[i];
    const box = drop.getBoundingClientRect();
    const parts = [card.querySelector('canvas'), card.querySelector('.name')].map((e) => e.getBoundingClientRect());
    return {
      cardFits: card.getBoundingClientRect().height <= drop.clientHeight,
      inView: parts.every((r) => inside(r, box) && inside(r, view) && r.height > 0),
      picture: Math.round(parts[0].width),
      pageScrolls: scrollY !== 0 || document.documentElement.scrollHeight > innerHeight,
      bar: document.getElementById('top').getClientRects().length > 0,
    };
  }, index);
}

test('on a phone a whole card is in view, and the card being named stays in view with the keyboard open', { timeout: 120000 }, async () => {
  const { page, problems, close } = await openMaker();
  await openQuizFiles(page);
  for (const phone of phones) {
    const size = `${phone.width}x${phone.height}`;
    await page.setViewport({ width: phone.width, height: phone.height });
    // Every card fits the box whole; the first is in view as the page opens.
    await page.$eval('#drop', (drop) => { drop.scrollTop = 0; });
    for (const i of [0, 19]) assert.ok((await cardInView(page, i)).cardFits, `${size}: card ${i + 1} is taller than the box`);
    const opened = await cardInView(page, 0);
    assert.ok(opened.inView && opened.bar && !opened.pageScrolls, `${size}: ${JSON.stringify(opened)}`);
    assert.ok(opened.picture >= 160, `${size}: the picture is ${opened.picture} px wide`);
    // Every control of a card stays inside it.
    const spilt = await page.$eval('#cards .card', (card) => {
      const box = card.getBoundingClientRect();
      return [...card.querySelectorAll('button, select')].filter((control) => {
        const at = control.getBoundingClientRect();
        return at.left < box.left - 0.5 || at.right > box.right + 0.5;
      }).map((control) => control.textContent);
    });
    assert.deepEqual(spilt, [], `${size}: controls out of their card`);
    if (process.env.LUMORA_MAKER_SHOTS) await page.screenshot({ path: path.join(process.env.LUMORA_MAKER_SHOTS, `phone-${size}.png`) });

    // The keyboard opens for the name of a card far down the list.
    await page.$eval('#drop', (drop) => { drop.scrollTop = drop.scrollHeight; });
    await page.focus('#cards .card:nth-child(7) .name');
    await page.setViewport({ width: phone.width, height: phone.typing });
    await page.waitForSelector('#app.keyboard');
    const typing = await cardInView(page, 6);
    assert.ok(typing.inView && !typing.bar && !typing.pageScrolls, `${size} typing: ${JSON.stringify(typing)}`);
    if (process.env.LUMORA_MAKER_SHOTS) await page.screenshot({ path: path.join(process.env.LUMORA_MAKER_SHOTS, `phone-${size}-keyboard.png`) });

    // It closes: the bar is back.
    await page.setViewport({ width: phone.width, height: phone.height });
    await page.$eval('#cards .card:nth-child(7) .name', (input) => input.blur());
    await page.waitForSelector('#app:not(.keyboard)');
  }
  assert.deepEqual(problems, []);
  await close();
});

test('after one visit the served page reloads with the network cut, and Try it and Share as one page work', { timeout: 120000 }, async () => {
  // A server of its own, stopped to cut the network.
  const own = await startServer(webBuild, { headers: { 'Content-Security-Policy': StrictPolicy } });
  const { page, problems, downloaded, close } = await openMaker(own.url + 'make.html');
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 });
  await stopServing(own);
  await page.reload();
  await makerStarted(page);
  await openQuizFiles(page);
  await triesIt(page);
  await page.click('#share');
  const shared = (await downloaded(1))['Twenty_pictures.html'];
  assert.ok(shared && shared.length > 0, 'no one-file page was saved');
  assert.match(await page.$eval('#notes', (e) => e.textContent), /^Saved Twenty_pictures\.html/);
  // The worker kept the pages' own files and nothing else.
  const keptFiles = await page.evaluate(async () =>
    (await (await caches.open('lumora-pages')).keys()).map((request) => new URL(request.url).pathname.slice(1)).sort());
  // (The web build's folder holds the pages' files alone; the worker's own is the browser's to keep,
  // and what the page carries for a file:// address, or its libraries' licences, a served page never loads.)
  assert.deepEqual(keptFiles, fs.readdirSync(webBuild).filter((file) => !['offline.js', 'make-player.js', 'make-modules.js', 'make-licences.txt'].includes(file)).sort());
  assert.deepEqual(problems, []);
  await close();
});

test('when Share as one page cannot have the player\'s files, it says whether the network, the server or the file is to blame', { timeout: 120000 }, async (t) => {
  const cases = [
    { name: 'the network', left: ['offline.js'], served: true, cut: true,
      says: "Share as one page needs the player's files: index.html could not be fetched: the network or the web server did not answer" },
    { name: 'the server', left: ['page.css', 'offline.js'], served: true, cut: false,
      says: "Share as one page needs the player's files: the web server has no page.css beside this page (404" },
    { name: 'the file', left: ['make-player.js'], served: false, cut: false,
      says: "Share as one page needs the player's files: make-player.js is missing beside this page's file" },
  ];
  for (const c of cases) await t.test(c.name, async () => {
    const dir = fs.mkdtempSync(path.join(scratch, 'without-'));
    for (const file of fs.readdirSync(webBuild))
      if (!c.left.includes(file)) fs.copyFileSync(path.join(webBuild, file), path.join(dir, file));
    const own = c.served ? await startServer(dir, { headers: { 'Content-Security-Policy': StrictPolicy } }) : null;
    const { page, close } = await openMaker(own ? own.url + 'make.html' : 'file://' + encodeURI(dir) + '/make.html');
    await openQuizFiles(page);
    if (c.cut) {
      await stopServing(own);
    }
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('notes').textContent.startsWith('Share as one page needs'));
    assert.ok((await page.$eval('#notes', (e) => e.textContent)).startsWith(c.says), await page.$eval('#notes', (e) => e.textContent));
    await close();
    if (own) own.stop();
  });
});
