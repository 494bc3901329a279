// What the browser tests share: the page served on 127.0.0.1, Debian's
// Chromium, the replay's snaps of the same steps, and the plan of a game that
// gives both the same slides.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const nativeBuild = process.env.LUMORA_BUILD || path.join(root, 'build');
export const webBuild = process.env.LUMORA_WEB_BUILD || path.join(root, 'build-web');

export function scratchDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'lumora-web-'));
}

// ---- The quizzes ------------------------------------------------------------------

// A slide file: "LOAR", a zero byte and the 30-byte title, then 20 records of a
// 768-byte palette, 160 by 100 pixels and a 32-byte name.
export const SlideFile = { header: 35, record: 16800, palette: 768, pixels: 16000, name: 32 };
export const slideRecord = (slide) => SlideFile.header + slide * SlideFile.record;

// The 20 answer names of a slide file's bytes (the sample's are ASCII).
export function slideNames(quiz) {
  return Array.from({ length: 20 }, (_, slide) => {
    const at = slideRecord(slide) + SlideFile.palette + SlideFile.pixels;
    const field = quiz.subarray(at, at + SlideFile.name);
    const end = field.indexOf(0);
    return field.toString('latin1', 0, end < 0 ? SlideFile.name : end);
  });
}

// A copy of a slide file under another title (up to its 30 bytes, the zero
// byte after it left out when they are all taken).
export function retitled(quiz, title) {
  const copy = Buffer.from(quiz);
  copy.fill(0, 5, SlideFile.header);
  Buffer.from(title, 'latin1').copy(copy, 5, 0, 30);
  return copy;
}

// The quiz the web build carries, as the replay is given it.
export const sampleFiles = {
  'SAMPLE.LUM': path.join(webBuild, 'SAMPLE.LUM'),
  'SAMPLE.LUM.INF': path.join(webBuild, 'SAMPLE.LUM.INF'),
};
// The closing text's last line: the program waits for a key.
export const Closing = 'Press any key for DOS';

// ---- The server and the browser -------------------------------------------------

// The policy a careful host serves the page with: its own files alone.
export const StrictPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";

const serverCode = `
import functools, http.server, json, sys
headers = json.loads(sys.argv[2])
class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        for name, value in headers.items():
            self.send_header(name, value)
        super().end_headers()
    def log_message(self, *arguments):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=sys.argv[1]))
print('port', server.server_address[1], flush=True)
server.serve_forever()
`;

// A static server on a port the system picks, sending `headers` with every
// file, stopped by its process id.
export async function startServer(dir, { headers = {} } = {}) {
  const server = spawn('python3', ['-u', '-c', serverCode, dir, JSON.stringify(headers)],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /port (\d+)/.exec(seen);
      if (found) resolve(Number(found[1]));
    });
    server.on('exit', (code) => reject(new Error('http.server ended with ' + code)));
  });
  server.stderr.resume();
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

// A folder served under the strict policy and a browser to open it in, for
// a test file's before(); stop() ends both (what of them started).
export async function serveWithBrowser(dir) {
  const served = { server: null, chromium: null, browser: null };
  served.stop = async () => {
    if (served.chromium) await served.chromium.close();
    if (served.server) served.server.stop();
  };
  served.server = await startServer(dir, { headers: { 'Content-Security-Policy': StrictPolicy } });
  try {
    served.chromium = await launchBrowser();
  } catch (error) {
    served.server.stop();
    throw error;
  }
  served.browser = served.chromium.browser;
  return served;
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const candidate of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (fs.existsSync(candidate)) return candidate;
  }
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  if (found.status === 0) return found.stdout.trim();
  throw new Error('no chromium found (scripts/build-web.sh installs it)');
}

// A browser of its own profile; a test that restarts the browser gives the
// profile's folder, and removes it itself.
export async function launchBrowser({ userDataDir = '' } = {}) {
  const ownProfile = !userDataDir;
  if (ownProfile) userDataDir = scratchDir();
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir, args });
  return {
    browser,
    close: async () => {
      await browser.close();
      if (ownProfile) fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Every picture the page puts on the canvas leaves its hash behind, the
// calendar clock can be set, so that a turn draws the slide the replay drew,
// and the page's workers are counted.
export function pageHooks() {
  const hash = (bytes) => {
    const words = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length >> 2);
    let h = 2166136261;
    for (let i = 0; i < words.length; ++i) h = Math.imul(h ^ words[i], 16777619) >>> 0;
    return h;
  };
  window.lumoraFrames = [];
  window.lumoraFrameTimes = []; // milliseconds from the navigation's start
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    window.lumoraFrames.push(hash(image.data));
    window.lumoraFrameTimes.push(performance.now());
    return put.call(this, image, ...rest);
  };
  // The workers a page has running, how many of them it has ended, and how
  // many at most were at work at once (given a job, a message with a token,
  // not yet answered).
  window.lumoraWorkers = { running: 0, ended: 0, working: 0, mostWorking: 0 };
  const RealWorker = window.Worker;
  window.Worker = class extends RealWorker {
    constructor(...given) {
      super(...given);
      const workers = window.lumoraWorkers;
      workers.running++;
      let over = false, asked = 0;
      const post = this.postMessage;
      this.postMessage = (...message) => {
        if (message[0]?.token !== undefined && asked++ === 0) workers.mostWorking = Math.max(workers.mostWorking, ++workers.working);
        return post.apply(this, message);
      };
      this.addEventListener('message', () => { if (asked > 0 && --asked === 0) workers.working--; });
      const end = () => {
        if (over) return;
        over = true;
        if (asked > 0) workers.working--;
        workers.running--;
        workers.ended++;
      };
      this.addEventListener('error', end);
      const terminate = this.terminate;
      this.terminate = () => {
        end();
        terminate.call(this);
      };
    }
  };
  // Each time the answer pad comes or goes, even when it comes back at once.
  window.lumoraPadChanges = 0;
  new MutationObserver((records) => {
    for (const record of records) if (record.target.id === 'pad') ++window.lumoraPadChanges;
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
  const realNow = Date.now;
  let second = null;
  Date.now = () => (second === null ? realNow() : second * 1000 + 500);
  window.lumoraSetSecond = (value) => { second = value; };
}

// How near slide `slide` of two slide files are as the screen shows them
// (6-bit components widened), in dB over its 160 by 100 pixels; Infinity
// when they are the same.
export function slidePsnr(a, b, slide) {
  const widen = (c) => ((c & 63) << 2) | ((c & 63) >> 4);
  const at = slideRecord(slide);
  let error = 0;
  for (let p = 0; p < SlideFile.pixels; ++p) {
    const ia = a[at + SlideFile.palette + p], ib = b[at + SlideFile.palette + p];
    for (let k = 0; k < 3; ++k) error += (widen(a[at + 3 * ia + k]) - widen(b[at + 3 * ib + k])) ** 2;
  }
  const mse = error / (3 * SlideFile.pixels);
  return mse === 0 ? Infinity : 10 * Math.log10(255 * 255 / mse);
}

export function frameHash(rgba) {
  const words = new Uint32Array(rgba.buffer, rgba.byteOffset, rgba.length >> 2);
  let h = 2166136261;
  for (let i = 0; i < words.length; ++i) h = Math.imul(h ^ words[i], 16777619) >>> 0;
  return h;
}

// A page at a size (touch: a touch screen without a mouse); its problems are
// uncaught errors and every console error (a refused file or policy too).
export async function openPage(browser, url, { touch = false, width = 960, height = 800, go = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
  await page.evaluateOnNewDocument(pageHooks);
  const problems = [], requests = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('request', (request) => requests.push(request.url()));
  if (go) await page.goto(url);
  return { page, problems, requests };
}

// What axe-core finds wrong with the page, one line a rule (with `tags`, only
// the rules of those tags).
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export async function axeViolations(page, tags) {
  await page.evaluate(axeSource);
  return page.evaluate(async (values) => {
    const result = await window.axe.run(document, values ? { runOnly: { type: 'tag', values } } : {});
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, tags);
}

// The maker page has started: it takes pictures.
export const makerStarted = (page) => page.waitForSelector('#app:not([aria-busy])');
// Every slide the maker page was given is made, and every change kept.
export const makerSettled = (page) => page.waitForSelector('#drop[aria-busy="false"]', { timeout: 0 });

// ---- Pictures -------------------------------------------------------------------------

// A snap (8-bit palette PNG, unfiltered rows) as the canvas's RGBA bytes.
export function readSnap(file) {
  const png = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, palette = null;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
    if (type === 'PLTE') palette = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    if (raw[y * (width + 1)] !== 0) throw new Error(file + ': a filtered row');
    for (let x = 0; x < width; ++x) {
      const index = raw[y * (width + 1) + 1 + x];
      rgba.set([palette[3 * index], palette[3 * index + 1], palette[3 * index + 2], 255], 4 * (y * width + x));
    }
  }
  return rgba;
}

export async function canvasPixels(page) {
  const text = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(binary);
  });
  return new Uint8Array(Buffer.from(text, 'base64'));
}

export function differingPixels(a, b) {
  if (a.length !== b.length) return Math.max(a.length, b.length) / 4;
  let count = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) ++count;
  }
  return count;
}

// ---- The replay -----------------------------------------------------------------------

// Runs lumora-replay on the script in a scratch folder holding the font and
// the quiz; returns its console text (standard output and error, as they
// came) and the snaps as RGBA.
export function replay(script, quizFiles, { clock = 0 } = {}) {
  const dir = scratchDir();
  try {
    for (const font of ['SMALL.FNT', 'LETTERS.FNT']) fs.copyFileSync(path.join(nativeBuild, font), path.join(dir, font));
    fs.mkdirSync(path.join(dir, 'quiz'));
    for (const [name, file] of Object.entries(quizFiles)) fs.copyFileSync(file, path.join(dir, 'quiz', name));
    fs.writeFileSync(path.join(dir, 'script.txt'), script);
    const slide = Object.keys(quizFiles).find((name) => !/\.INF$/.test(name));
    const run = spawnSync('sh', ['-c', `exec "$0" --clock "$1" script.txt "$2" 2>&1`,
                                 path.join(nativeBuild, 'lumora-replay'), String(clock), 'quiz/' + slide],
                          { cwd: dir, encoding: 'latin1' });
    const snaps = {};
    for (const file of fs.readdirSync(dir)) {
      if (file.endsWith('.png')) snaps[file.slice(0, -4)] = readSnap(path.join(dir, file));
    }
    return { status: run.status, console: run.stdout, snaps };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// ---- The plan of a game ------------------------------------------------------------------

const UnitsPerTick = 65536;
const UnitsPerSecond = 1193182;

// The slide a turn seeded with these seconds shows: the generator seeded with
// their low 16 bits, the first draw modulo 20 that is not the previous slide.
export function expectedSlide(seconds, previous) {
  let state = seconds & 0xFFFF;
  for (;;) {
    state = (Math.imul(state, 22695477) + 1) >>> 0;
    const r = ((state >>> 16) & 0x7FFF) % 20;
    if (r !== previous) return r;
  }
}

// Board button to the mouse driver's position at its middle (x twice the column).
export function buttonPosition(button) {
  const c = (button - 1) % 3 + 1, r = Math.floor((button - 1) / 3);
  return { x: button === 21 ? 560 : 2 * (54 + 103 * (c - 1)), y: 123 + 11 * r };
}

// One list of steps, written both as a replay script in absolute ticks and as
// what the browser does: keys, clicks or taps, the calendar second a turn is
// to be seeded with, and snaps to wait for.
export class Plan {
  constructor({ clock = 4000, mouse = false } = {}) {
    Object.assign(this, { clock, mouse, script: '', at: 0, col: 2, row: 6, previous: 0, steps: [] });
  }
  to(tick) {
    if (tick > this.at) {
      this.script += `wait ${tick - this.at}\n`;
      this.at = tick;
    }
  }
  line(tick, command) {
    this.to(tick);
    this.script += command + '\n';
  }
  key(tick, name, dom) {
    this.line(tick, 'key ' + name);
    this.steps.push({ kind: 'key', key: dom });
  }
  // The browser waits until the console ends with `text` (the replay needs no wait).
  waitForConsole(text) {
    this.steps.push({ kind: 'console', text });
  }
  snap(tick, name, { stable = true } = {}) {
    this.line(tick, 'snap ' + name + '.png');
    this.steps.push({ kind: 'snap', name, stable });
  }
  static clearOfSecondEdge(tick) {
    const units = tick * UnitsPerTick;
    return Math.floor(units / UnitsPerSecond) === Math.floor((units + UnitsPerTick / 2) / UnitsPerSecond);
  }
  // The earliest tick from `tick` on at which a choice lets the next turn
  // start `after` ticks later clear of a second's edge.
  chooseTimeFor(tick, after) {
    const taken = this.mouse ? 2 : 0;
    while (!Plan.clearOfSecondEdge(tick + taken + after)) ++tick;
    return tick;
  }
  // Chooses `button` (22: Start) at `tick`; returns the tick at which the
  // choice has been taken.
  choose(tick, button) {
    const target = button === 22 ? 21 : button;
    if (this.mouse) {
      const { x, y } = buttonPosition(target);
      this.line(tick, `mouse ${x} ${y}`);
      this.line(tick + 1, 'click');
      this.steps.push({ kind: 'point', x, y });
      return tick + 2;
    }
    const col = (target - 1) % 3 + 1, row = Math.floor((target - 1) / 3);
    for (let i = 0; i < (row - this.row + 7) % 7; ++i) this.key(tick, 'DOWN', 'ArrowDown');
    for (let i = 0; i < (col - this.col + 3) % 3; ++i) this.key(tick, 'RIGHT', 'ArrowRight');
    Object.assign(this, { col, row });
    this.key(tick, 'RETURN', 'Enter');
    return tick;
  }
  // A choice that starts a turn `pause` ticks after it is taken: the browser
  // first sets its calendar to the second the replay's turn falls in. Returns
  // the tick the turn shows at and its slide.
  chooseStartingTurn(from, button, pause) {
    const tick = this.chooseTimeFor(from, pause);
    const taken = tick + (this.mouse ? 2 : 0);
    const shows = taken + pause;
    const second = this.clock + Math.floor((shows * UnitsPerTick) / UnitsPerSecond);
    this.steps.push({ kind: 'second', second });
    this.choose(tick, button);
    this.previous = expectedSlide(second, this.previous);
    return { shows, slide: this.previous };
  }
}

// ---- Driving the page -----------------------------------------------------------------------

export async function canvasPoint(page, x, y) {
  const box = await (await page.$('#screen')).boundingBox();
  return { x: box.x + ((x / 2 + 0.5) * box.width) / 320, y: box.y + ((y + 0.5) * box.height) / 200 };
}

// The on-screen ESC asks first and sends ESC on a second tap.
export async function onScreenKey(page, code) {
  const button = await page.$(`#keys button[data-code="${code}"]`);
  await button.tap();
  if (code === 'Escape' && await page.$eval('#stage', (stage) => stage.classList.contains('graphics'))) {
    await page.waitForFunction(() => document.getElementById('escape-ask').textContent === 'Tap ESC again to quit');
    await button.tap();
  }
}

// Waits until the page has put the picture on its canvas (and, for a picture
// that stays, that the canvas holds it now); fails with a screenshot otherwise.
export async function expectPicture(page, expected, label, from, { stable = true, timeout = 30000 } = {}) {
  const hash = frameHash(expected);
  try {
    await page.waitForFunction((h, start) => window.lumoraFrames.indexOf(h, start) >= 0,
                               { polling: 20, timeout }, hash, from);
  } catch (error) {
    const shot = path.join(scratchDir(), label.replace(/\W+/g, '-') + '.png'); // kept for a look
    await page.screenshot({ path: shot });
    const off = differingPixels(await canvasPixels(page), expected);
    throw new Error(`${label}: the canvas never showed the replay's picture (${off} pixels differ now; ${shot})`,
                    { cause: error });
  }
  if (stable) {
    const off = differingPixels(await canvasPixels(page), expected);
    if (off !== 0) throw new Error(`${label}: ${off} pixels differ from the replay's snap`);
  }
  return page.evaluate((h, start) => window.lumoraFrames.indexOf(h, start) + 1, hash, from);
}

// Taps the answer pad's button of that name once the pad shows it; unless
// the choice leaves the board waiting (Info in a turn), waits until the game
// has taken it and the pad has gone (if only for a moment), so that no tap
// lands twice.
export async function tapPad(page, name, { stays = false } = {}) {
  const handle = await page.waitForFunction((want) => {
    const pad = document.getElementById('pad');
    return !pad.hidden && [...pad.querySelectorAll('button')].find((button) => button.textContent === want);
  }, { polling: 20, timeout: 30000 }, name);
  const before = await page.evaluate(() => window.lumoraPadChanges);
  await handle.asElement().tap();
  if (!stays) {
    await page.waitForFunction((count) => window.lumoraPadChanges > count, { polling: 20, timeout: 30000 }, before);
  }
}

// Carries out a plan's steps in the page: keys typed (or tapped on the page's
// own keys), board buttons clicked (or tapped, on the canvas or the answer
// pad), each snap waited for.
export async function playSteps(page, plan, snaps, { touch = false, onSnap = async () => {} } = {}) {
  let from = 0;
  for (const step of plan.steps) {
    if (step.kind === 'second') {
      await page.evaluate((s) => window.lumoraSetSecond(s), step.second);
    } else if (step.kind === 'key') {
      if (touch) await onScreenKey(page, step.key);
      else await page.keyboard.press(step.key);
    } else if (step.kind === 'point') {
      const { x, y } = await canvasPoint(page, step.x, step.y);
      if (touch) await page.touchscreen.tap(x, y);
      else await page.mouse.click(x, y);
    } else if (step.kind === 'pad') {
      await tapPad(page, step.name, { stays: step.stays });
    } else if (step.kind === 'console') {
      await page.waitForFunction((text) => document.getElementById('console').textContent.endsWith(text),
                                 { polling: 50, timeout: 30000 }, step.text);
    } else if (step.kind === 'snap') {
      if (!snaps[step.name]) throw new Error('the replay made no snap ' + step.name);
      from = await expectPicture(page, snaps[step.name], step.name, from, { stable: step.stable });
      await onSnap(step.name);
    }
  }
}

// The text screen shows, whole: the stage in text mode, the console inside
// the viewport as 80 columns by 25 rows, no row cut at its right edge.
export async function textScreenShows(page) {
  return page.evaluate(() => {
    const box = document.getElementById('console');
    const rect = box.getBoundingClientRect();
    const style = getComputedStyle(box);
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = `${style.fontSize} ${style.fontFamily}`;
    const columns = measure.measureText('0'.repeat(80)).width;
    const rows = box.clientHeight / parseFloat(style.lineHeight);
    return !document.getElementById('stage').classList.contains('graphics') &&
      columns <= box.clientWidth && columns > 0.97 * box.clientWidth && Math.abs(rows - 25) < 0.01 &&
      getComputedStyle(box).visibility === 'visible' && rect.width > 0 && rect.height > 0 &&
      rect.left >= 0 && rect.top >= 0 && rect.right <= innerWidth + 0.5 && rect.bottom <= innerHeight + 0.5 &&
      box.scrollWidth <= box.clientWidth;
  });
}

// The answer list as the page shows it: per turn its text and its mark.
export async function answerList(page) {
  return page.$$eval('#answer-list li', (items) => items.map((item) => ({
    right: item.classList.contains('right'), text: item.textContent,
    picture: item.querySelector('canvas') !== null,
  })));
}

export async function consoleText(page) {
  return page.$eval('#console', (element) => element.textContent);
}

export async function waitForEnd(page) {
  await page.waitForSelector('#again:not([hidden])', { timeout: 30000 });
}
