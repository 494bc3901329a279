// The class game in headless Chromium: lumora-class from build/ on a free
// port of 127.0.0.1, the teacher's screen and five pupils' phones playing a
// whole game, the downloaded results checked against the answers given.
// With LUMORA_CLASS_PICTURES set, the teacher's screen and a phone are
// saved there as PNG pictures (scripts/class-pictures.sh).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { SlideFile, axeViolations, launchBrowser, nativeBuild, openPage, scratchDir, slideNames, slideRecord } from './support.mjs';

const pictures = process.env.LUMORA_CLASS_PICTURES;

// The quiz: its 20 answer names and each slide's first pixels, by which the
// test recognises a slide as a pupil would by its picture.
const quizBytes = fs.readFileSync(path.join(nativeBuild, 'SAMPLE.LUM'));
const names = slideNames(quizBytes);
function slideOfPicture(encoded) {
  const pixels = Buffer.from(encoded, 'base64').subarray(0, SlideFile.pixels);
  const at = (slide) => slideRecord(slide) + SlideFile.palette;
  const found = [...Array(20).keys()].filter((slide) => pixels.equals(quizBytes.subarray(at(slide), at(slide) + SlideFile.pixels)));
  assert.equal(found.length, 1, 'the picture is one slide of the quiz');
  return found[0];
}

function startClass(folder, args) {
  const server = spawn(path.join(nativeBuild, 'lumora-class'), ['--no-browser', '--port', '0', ...args],
                       { cwd: folder, env: { ...process.env, XDG_STATE_HOME: path.join(folder, 'state') },
                         stdio: ['ignore', 'pipe', 'inherit'] });
  let printed = '';
  // Resolves with what was printed once `text` appears (after `from`).
  const seen = (text, from = 0) => new Promise((resolve, reject) => {
    const look = () => { if (printed.indexOf(text, from) >= 0) { resolve(printed); return true; } return false; };
    if (look()) return;
    server.stdout.on('data', () => look());
    server.on('exit', () => reject(new Error('lumora-class ended: ' + printed)));
  });
  server.stdout.on('data', (chunk) => { printed += chunk; });
  // A test that stops early still ends its server.
  process.on('exit', () => server.kill('SIGKILL'));
  return { server, seen, printed: () => printed };
}

// The WebSocket frames a page receives, from the browser's own network log.
async function recordFrames(page) {
  const frames = [];
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  session.on('Network.webSocketFrameReceived', ({ response }) => frames.push(JSON.parse(response.payloadData)));
  return frames;
}

async function axeClean(page, label) {
  assert.deepEqual(await axeViolations(page), [], label);
}

// What every screen must do: fit without scrolling, every control 44 by 44
// CSS px and either wholly shown or wholly scrolled away inside its own list,
// none lying on another.
async function fitsAndReaches(page, label) {
  const layout = await page.evaluate(() => {
    const shown = [...document.querySelectorAll('button, input, a')].filter((e) => e.offsetParent !== null);
    // The part of a control its scrolling boxes and the window show.
    const inView = (e) => {
      const r = e.getBoundingClientRect();
      let [left, top, right, bottom] = [Math.max(r.left, 0), Math.max(r.top, 0), Math.min(r.right, innerWidth), Math.min(r.bottom, innerHeight)];
      for (let box = e.parentElement; box; box = box.parentElement) {
        if (getComputedStyle(box).overflow === 'visible') continue;
        const b = box.getBoundingClientRect();
        [left, top, right, bottom] = [Math.max(left, b.left), Math.max(top, b.top), Math.min(right, b.right), Math.min(bottom, b.bottom)];
      }
      return { r, left, top, right, bottom, none: right <= left || bottom <= top };
    };
    const views = shown.map(inView);
    const whole = (v) => v.left <= v.r.left + 0.5 && v.top <= v.r.top + 0.5 && v.right >= v.r.right - 0.5 && v.bottom >= v.r.bottom - 0.5;
    const seen = views.filter((v) => !v.none);
    let overlapping = 0;
    for (let i = 0; i < seen.length; i++) {
      for (let j = i + 1; j < seen.length; j++) {
        const [a, b] = [seen[i].r, seen[j].r];
        if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5) overlapping++;
      }
    }
    return {
      scroll: document.documentElement.scrollHeight - innerHeight,
      wide: document.documentElement.scrollWidth - innerWidth,
      small: views.filter((v) => v.r.width < 44 || v.r.height < 44).length,
      cut: seen.filter((v) => !whole(v)).length,
      overlapping,
    };
  });
  assert.deepEqual(layout, { scroll: 0, wide: 0, small: 0, cut: 0, overlapping: 0 }, label);
}

// The slide keeps its shape (each pixel 1.2 times as tall as wide) and lies
// wholly on the screen.
async function slideKeepsItsShape(page, label) {
  const slide = await page.$eval('#picture', (c) => {
    const r = c.getBoundingClientRect();
    return { shape: (r.width / r.height) / (c.width / c.height / 1.2), inside: r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth };
  });
  assert.ok(Math.abs(slide.shape - 1) < 0.02 && slide.inside, `${label}: ${JSON.stringify(slide)}`);
}

// Phones upright and on their side, a tablet and a desktop; the teacher's
// screen is a window on the computer that runs the game, of any of these
// sizes. A page keeps its touch or its mouse (a change would reload it).
const screens = [[390, 844], [375, 667], [844, 390], [1024, 768], [1366, 768]];
async function atEveryScreen(page, label, check = async () => {}) {
  const before = page.viewport();
  for (const [width, height] of screens) {
    const size = `${label} at ${width}x${height}`;
    await page.setViewport({ ...before, width, height });
    await fitsAndReaches(page, size);
    await check(size);
  }
  await page.setViewport(before);
}

const visible = (page, id) => page.waitForFunction((which) => !document.getElementById(which).hidden, {}, id);

let folder, run, chromium;
before(async () => {
  folder = scratchDir();
  fs.copyFileSync(path.join(nativeBuild, 'SAMPLE.LUM'), path.join(folder, 'QUIZ.LUM'));
  run = startClass(folder, ['QUIZ.LUM']);
  await run.seen("Teacher's screen: ");
  await run.seen('\n\u2588'); // the QR code follows the addresses
  chromium = await launchBrowser();
});
after(async () => {
  if (chromium) await chromium.close();
  if (run) run.server.kill('SIGKILL');
});

// Each pupil's way of answering turn t of slide s: a board index, or none.
const plans = {
  Anna: (t, s) => s,
  Ben: (t, s) => (s + 1) % 20,
  Cara: (t, s) => (t % 2 === 0 ? s : -1),
  Dan: (t, s) => (t < 10 ? s : (s + 3) % 20),
  Emil: (t, s) => (t === 4 ? -1 : s), // answers turn 4 only when it is too late
};

test('a class plays a whole game and the teacher downloads its results', { timeout: 240000 }, async () => {
  const printed = run.printed();
  const teacherUrl = /Teacher's screen: (\S+)/.exec(printed)[1];
  const code = /Pupils join at \S+ with the code (\d{6})/.exec(printed)[1];
  const port = new URL(teacherUrl).port;
  const browser = chromium.browser;

  const teacher = await openPage(browser, teacherUrl, { width: 1280, height: 800 });
  const downloads = path.join(folder, 'downloads');
  const teacherSession = await teacher.page.createCDPSession();
  await teacherSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await visible(teacher.page, 'lobby');

  const pupils = {};
  for (const name of Object.keys(plans)) {
    // Each phone its own browser context: its own stored token.
    const context = await browser.createBrowserContext();
    const opened = await openPage(context, `http://127.0.0.1:${port}/?code=${code}`,
                                  { touch: true, width: 375, height: 667, go: false });
    const frames = await recordFrames(opened.page);
    await opened.page.evaluateOnNewDocument(() => {
      const Real = window.WebSocket;
      window.WebSocket = class extends Real {
        constructor(...args) { super(...args); window.lumoraSocket = this; }
      };
    });
    await opened.page.goto(`http://127.0.0.1:${port}/?code=${code}`);
    pupils[name] = { ...opened, frames, chosen: Array(20).fill(-1), score: 0 };
    const page = opened.page;
    assert.equal(await page.$eval('#code', (e) => e.value), code, 'the code comes from the QR address');
    if (name === 'Anna') {
      await axeClean(page, 'the join form');
      await atEveryScreen(page, 'the join form');
      if (pictures) await page.screenshot({ path: path.join(pictures, 'class-phone-join.png') });
    }
    // Keyboard: the name field, then Enter joins.
    await page.focus('#name');
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
    await visible(page, 'wait');
  }
  // A name taken twice, ignoring case.
  {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, `http://127.0.0.1:${port}/?code=${code}`, { touch: true, width: 375, height: 667 });
    await page.type('#name', 'anna');
    await page.click('#join button');
    await page.waitForFunction(() => document.getElementById('join-message').textContent !== '');
    assert.equal(await page.$eval('#join-message', (e) => e.textContent), 'that name is taken; add a letter');
    await context.close();
  }
  await teacher.page.waitForFunction(() => document.querySelectorAll('#pupils li').length === 5);
  assert.deepEqual(await teacher.page.$$eval('#pupils li span', (l) => l.map((e) => e.textContent)), Object.keys(plans));
  assert.equal(await teacher.page.$eval('#join-code', (e) => e.textContent), code);
  await axeClean(teacher.page, "the teacher's lobby");
  await atEveryScreen(teacher.page, "the teacher's lobby");
  if (pictures) await teacher.page.screenshot({ path: path.join(pictures, 'class-teacher.png') });
  await teacher.page.click('#start');

  for (let turn = 0; turn < 20; turn++) {
    let everyone = true;
    let slide = -1;
    for (const [name, pupil] of Object.entries(pupils)) {
      const { page } = pupil;
      if (name === 'Dan' && turn === 6) {
        // Dan's phone drops (a reload): it comes back by its stored token.
        await page.reload();
      }
      await page.waitForFunction((t) => !document.getElementById('slide').hidden &&
                                  document.getElementById('slide-line').textContent.startsWith(`Slide ${t + 1} `), {}, turn);
      const shown = pupil.frames.filter((f) => f.t === 'state' && f.phase === 'slide' && f.turn === turn).at(-1);
      slide = slideOfPicture(shown.picture);
      if (turn === 0 && name === 'Anna') {
        await axeClean(page, 'the answer pad');
        if (pictures) await page.screenshot({ path: path.join(pictures, 'class-phone.png') });
        await atEveryScreen(page, 'the answer pad', (size) => slideKeepsItsShape(page, size));
        await visible(teacher.page, 'slide');
        await axeClean(teacher.page, "the teacher's slide");
        await atEveryScreen(teacher.page, "the teacher's slide", (size) => slideKeepsItsShape(teacher.page, size));
        if (pictures) await teacher.page.screenshot({ path: path.join(pictures, 'class-teacher-slide.png') });
      }
      const choice = plans[name](turn, slide);
      if (choice < 0) { everyone = false; continue; }
      const buttons = await page.$$('#pad button');
      const texts = await page.$$eval('#pad button', (l) => l.map((b) => b.textContent));
      assert.equal(texts.length, 20);
      await buttons[texts.indexOf(names[choice])].tap();
      // "Answer in", or the reveal at once when this was the last answer.
      await page.waitForFunction(() => !document.getElementById('wait').hidden || !document.getElementById('reveal').hidden);
      pupil.chosen[turn] = choice;
      if (names[choice].toLowerCase() === names[slide].toLowerCase()) pupil.score++;
    }
    if (!everyone) {
      await visible(teacher.page, 'slide');
      await teacher.page.click('#skip');
    }
    await visible(teacher.page, 'reveal');
    assert.equal(await teacher.page.$eval('#right-name', (e) => e.textContent), names[slide]);
    if (turn === 0) await atEveryScreen(teacher.page, "the teacher's reveal");
    for (const [name, pupil] of Object.entries(pupils)) {
      const { page } = pupil;
      await visible(page, 'reveal');
      const verdict = await page.$eval('#verdict', (e) => e.textContent);
      assert.equal(verdict, pupil.chosen[turn] === slide ? 'Right!' : 'Wrong', `${name}, turn ${turn + 1}`);
      assert.equal(await page.$eval('#right-name', (e) => e.textContent), `It was ${names[slide]}`);
      if (name === 'Emil' && turn === 4) {
        // A phone slow to hear of the reveal still sends its answer: refused.
        const choice = slide;
        await page.evaluate((t, c) => window.lumoraSocket.send(JSON.stringify({ t: 'answer', turn: t, choice: c })), turn, choice);
        await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 3000 }).catch(() => {});
        assert.equal(await page.$eval('#status', (e) => e.textContent), 'time is up for that slide');
      }
      // Nothing before the reveal tells the phone which name is right.
      const before = pupil.frames.slice(0, pupil.frames.findIndex((f) => f.phase === 'reveal' && f.turn === turn));
      for (const frame of before.filter((f) => f.turn === turn)) {
        // The board holds every name, the right one among them: it says nothing.
        const rest = { ...frame };
        delete rest.board;
        assert.ok(!('rightName' in rest) && !('right' in rest), JSON.stringify(rest).slice(0, 200));
        assert.ok(!JSON.stringify(rest).includes(names[slide]), `${name}, turn ${turn + 1}: ${JSON.stringify(rest).slice(0, 200)}`);
      }
    }
    await teacher.page.click('#next');
  }

  await visible(teacher.page, 'ended');
  await teacher.page.waitForFunction(() => document.getElementById('download').href.startsWith('blob:'));
  await axeClean(teacher.page, 'the results');
  await atEveryScreen(teacher.page, 'the results');
  if (pictures) await teacher.page.screenshot({ path: path.join(pictures, 'class-teacher-results.png') });
  await teacher.page.click('#download');
  const file = path.join(downloads, 'results.csv');
  for (let i = 0; !fs.existsSync(file) && i < 200; i++) await new Promise((r) => setTimeout(r, 50));
  const csv = fs.readFileSync(file, 'utf8');
  await run.seen('The results are in ');
  assert.equal(fs.readFileSync(path.join(folder, 'QUIZ-results.csv'), 'utf8'), csv, 'the file beside the quiz');

  const rows = csv.trim().split('\r\n').slice(1).map((line) => line.split(',').map((f) => f.replace(/^"|"$/g, '')));
  const got = Object.fromEntries(rows.map(([name, score, , ...chosen]) => [name, { score: Number(score), chosen }]));
  const wanted = Object.fromEntries(Object.entries(pupils).map(([name, p]) =>
    [name, { score: p.score, chosen: p.chosen.map((c) => (c < 0 ? '' : names[c])) }]));
  assert.deepEqual(got, wanted);
  assert.equal(rows[0][0], 'Anna', 'the best first');
  for (const pupil of Object.values(pupils)) assert.deepEqual(pupil.problems, []);
  assert.deepEqual(teacher.problems, []);
});

test("started without a quiz, the teacher's screen chooses one", { timeout: 60000 }, async () => {
  const empty = scratchDir();
  const waiting = startClass(empty, []);
  try {
    const printed = await waiting.seen("Teacher's screen: ");
    assert.match(printed, /Choose a quiz on the teacher's screen/);
    const line = printed.indexOf("Teacher's screen: ");
    const teacherUrl = /Teacher's screen: (\S+)\n/.exec(await waiting.seen('\n', line))[1];
    const { page, problems } = await openPage(chromium.browser, teacherUrl, { width: 1280, height: 800 });
    await visible(page, 'choose');
    await axeClean(page, 'Choose a quiz');
    await atEveryScreen(page, 'Choose a quiz');
    // Without the key the server takes no quiz.
    const refused = await page.evaluate(async () => (await fetch('/quiz', { method: 'POST', body: 'LOAR' })).status);
    assert.equal(refused, 403);
    const input = await page.$('#quiz-file');
    await input.uploadFile(path.join(nativeBuild, 'SAMPLE.LUM'));
    await page.click('#choose-form button');
    await visible(page, 'lobby');
    const code = await page.$eval('#join-code', (e) => e.textContent);
    assert.match(await waiting.seen(`with the code ${code}`), /Lumora class game: Flags of the World/);
    // The one refusal the console saw is the keyless one above.
    assert.deepEqual(problems, ['Failed to load resource: the server responded with a status of 403 (Forbidden)']);
  } finally {
    waiting.server.kill('SIGKILL');
  }
});

test('with four tiles, the pad and the slide fit every screen', { timeout: 60000 }, async () => {
  const tiles = scratchDir();
  fs.copyFileSync(path.join(nativeBuild, 'SAMPLE.LUM'), path.join(tiles, 'QUIZ.LUM'));
  const game = startClass(tiles, ['--choices', '4', 'QUIZ.LUM']);
  try {
    const printed = await game.seen("Teacher's screen: ");
    const code = /with the code (\d{6})/.exec(printed)[1];
    const teacherUrl = /Teacher's screen: (\S+)\n/.exec(await game.seen('\n', printed.indexOf("Teacher's screen: ")))[1];
    const teacher = await openPage(chromium.browser, teacherUrl, { width: 1280, height: 800 });
    const context = await chromium.browser.createBrowserContext();
    const phone = await openPage(context, `http://127.0.0.1:${new URL(teacherUrl).port}/?code=${code}`,
                                 { touch: true, width: 390, height: 844 });
    await phone.page.type('#name', 'Anna');
    await phone.page.keyboard.press('Enter');
    await visible(phone.page, 'wait');
    await teacher.page.waitForFunction(() => !document.getElementById('start').disabled);
    await teacher.page.click('#start');
    await visible(phone.page, 'slide');
    assert.equal(await phone.page.$$eval('#pad button', (l) => l.length), 4);
    await atEveryScreen(phone.page, 'the four tiles', (size) => slideKeepsItsShape(phone.page, size));
    await context.close();
  } finally {
    game.server.kill('SIGKILL');
  }
});
