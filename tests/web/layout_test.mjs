// The page as players meet it: at desktop, tablet and phone sizes, served
// under a strict Content-Security-Policy; its layout, keys and text screen,
// its buttons by keyboard, an accessibility check, and the addresses and
// files it refuses, each with its reason on the text screen.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  Closing, Plan, answerList, axeViolations, consoleText, openPage, playSteps, replay, retitled, sampleFiles, scratchDir,
  serveWithBrowser, textScreenShows, waitForEnd, webBuild,
} from './support.mjs';

const MiB = 1 << 20;

// Each size with the picture it must show: whole device pixels per column
// where that keeps 85 % of the largest 4:3 box, else that box.
const sizes = [
  { name: 'desktop', width: 1280, height: 800, touch: false, picture: [960, 720] },
  { name: 'laptop', width: 1366, height: 768, touch: false, picture: [960, 720] },
  { name: 'full-hd', width: 1920, height: 1080, touch: false, picture: [1280, 960] },
  { name: 'tablet', width: 1024, height: 768, touch: true, picture: [816, 612] },
  { name: 'phone-portrait', width: 390, height: 844, touch: true, picture: [390, 292] },
  { name: 'phone-landscape', width: 844, height: 390, touch: true, picture: [520, 390] },
];

let served, browser, server, site, scratch, shots;

const withTitle = (title) => retitled(fs.readFileSync(sampleFiles['SAMPLE.LUM']), title);

before(async () => {
  scratch = scratchDir();
  shots = process.env.LUMORA_SCREENSHOTS || path.join(scratch, 'shots');
  fs.mkdirSync(shots, { recursive: true });
  site = path.join(scratch, 'site');
  fs.mkdirSync(path.join(site, 'quizzes'), { recursive: true });
  for (const file of fs.readdirSync(webBuild)) fs.copyFileSync(path.join(webBuild, file), path.join(site, file));
  fs.writeFileSync(path.join(site, '50%.LUM'), withTitle('Fifty Percent'));
  // A title filling its field, no zero byte, with a tab and bytes beyond plain ASCII
  // (letters of the code page: é, Ã and Ŕ).
  fs.writeFileSync(path.join(site, 'quizzes', 'LONG.LUM'),
                   withTitle(Buffer.concat([Buffer.from('Drapeaux du monde entier '), Buffer.from([0xE9, 9, 0xC3, 0xA9, 0x41])])));
  fs.writeFileSync(path.join(site, 'BIG.LUM'), Buffer.alloc(2 * MiB, 1));
  fs.writeFileSync(path.join(scratch, 'BIG.LUM'), Buffer.alloc(2 * MiB, 1));
  served = await serveWithBrowser(site);
  ({ server, browser } = served);
});

after(async () => {
  if (served) await served.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// What a player sees of the layout: the picture's box, the page's scroll, the
// smallest button, how far ESC stands from the answer board, the portrait hint.
async function layout(page) {
  return page.evaluate(() => {
    const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
    const stage = document.getElementById('stage').getBoundingClientRect();
    const buttons = [...document.querySelectorAll('button')].filter(shown).map((b) => b.getBoundingClientRect());
    const board = { left: stage.left + (stage.width * 5) / 320, right: stage.left + (stage.width * 311) / 320,
                    top: stage.top + (stage.height * 118) / 200, bottom: stage.bottom };
    const escape = document.getElementById('escape').getBoundingClientRect();
    return {
      picture: [stage.width, stage.height],
      scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight ||
               document.body.scrollHeight > innerHeight,
      inView: stage.left >= 0 && stage.top >= 0 && stage.right <= innerWidth && stage.bottom <= innerHeight,
      smallest: Math.min(...buttons.map((b) => Math.min(b.width, b.height))),
      keys: shown(document.getElementById('keys')),
      escapeClear: Math.max(escape.left - board.right, board.left - escape.right, escape.top - board.bottom,
                            board.top - escape.bottom),
      hint: shown(document.getElementById('turn-hint')),
    };
  });
}

const accessibilityViolations = (page) => axeViolations(page, ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']);

const figures = [];

test('at every size: the largest picture, keys of 44 px, no scroll, a game, the text screen after ESC', async (t) => {
  const runs = sizes.map((size) => t.test(size.name, async () => {
    const mouse = size.touch;
    const plan = new Plan({ mouse });
    plan.snap(60, 'control', { stable: false }); // its sparkles go on toggling
    plan.key(61, mouse ? 'F2' : 'F1', mouse ? 'F2' : 'F1');
    plan.snap(561, 'menu');
    let turn = plan.chooseStartingTurn(562, 22, 0);
    for (let n = 0; n < 3; ++n) {
      plan.snap(turn.shows + 1, 'turn' + n);
      turn = plan.chooseStartingTurn(turn.shows + 2, n === 1 ? (turn.slide + 1) % 20 + 1 : turn.slide + 1, n === 1 ? 30 : 10);
    }
    plan.snap(turn.shows + 1, 'turn3');
    const expected = replay(plan.script, sampleFiles, { clock: plan.clock });

    const { page, problems } = await openPage(browser, server.url, size);
    await page.waitForFunction(() => window.lumoraFrames.length > 0, { timeout: 30000 });
    const seen = await layout(page);
    assert.deepEqual(seen.picture, size.picture);
    assert.equal(seen.scrolls, false);
    assert.equal(seen.inView, true);
    assert.ok(seen.smallest >= 44, `a button of ${seen.smallest} px`);
    assert.equal(seen.keys, size.touch);
    if (size.touch) assert.ok(seen.escapeClear >= 24, `ESC ${seen.escapeClear} px from the board`);
    assert.equal(seen.hint, size.name === 'phone-portrait');

    await playSteps(page, plan, expected.snaps, { touch: size.touch });
    await page.waitForFunction(() => document.querySelectorAll('#answer-list li').length === 3);
    assert.deepEqual((await answerList(page)).map((answer) => answer.right), [true, false, true]);
    assert.equal((await layout(page)).scrolls, false);
    assert.deepEqual(await accessibilityViolations(page), []);
    await page.screenshot({ path: path.join(shots, size.name + '.png') });

    if (size.touch) {
      await page.tap('#escape');
      assert.equal(await page.$eval('#escape-ask', (ask) => ask.textContent), 'Tap ESC again to quit');
      await page.tap('#escape');
    } else {
      await page.keyboard.press('Escape');
    }
    await page.waitForFunction((text) => document.getElementById('console').textContent.endsWith(text),
                               { timeout: 30000 }, Closing);
    const closing = await textScreenShows(page);
    assert.equal(closing, true, 'the closing text on the text screen');
    assert.deepEqual(await accessibilityViolations(page), []);
    await page.screenshot({ path: path.join(shots, size.name + '-closing.png') });
    figures.push(`${size.name} ${size.width}x${size.height}: picture ${seen.picture.join('x')}, ` +
                 `smallest button ${seen.smallest.toFixed(0)} px, text screen after ESC ${closing ? 'shown' : 'not shown'}`);
    assert.deepEqual(problems, []);
    await page.close();
  }));
  await Promise.all(runs);
  t.diagnostic(figures.join('\n'));
});

test('on a touch screen ESC asks first: one tap and 3 s later the game plays on', async () => {
  const { page, problems } = await openPage(browser, server.url, sizes[4]);
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('graphics'));
  const frames = await page.evaluate(() => window.lumoraFrames.length);
  await page.tap('#escape');
  assert.equal(await page.$eval('#escape-ask', (ask) => ask.textContent), 'Tap ESC again to quit');
  await page.waitForFunction(() => document.getElementById('escape-ask').textContent === '', { timeout: 5000 });
  // The second tap now asks again: nothing was sent, the control screen still plays.
  await page.tap('#escape');
  assert.equal(await page.$eval('#escape-ask', (ask) => ask.textContent), 'Tap ESC again to quit');
  assert.equal(await page.$eval('#stage', (stage) => stage.classList.contains('graphics')), true);
  assert.ok(await page.evaluate(() => window.lumoraFrames.length) > frames);

  // The on-screen keys are buttons too: Tab reaches them and Enter presses them.
  await page.focus('#stage');
  const reached = new Set();
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press('Tab');
    reached.add(await page.evaluate(() => document.activeElement.textContent));
  }
  for (const label of ['ESC', 'F1 Keys', 'F2 Touch', 'Any key', 'Open a quiz', 'Full screen'])
    assert.ok(reached.has(label), `Tab never reaches "${label}"`);
  await page.focus('#key-f1');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('cursor-keys').hidden);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the keyboard: Tab reaches every button, Enter and Space work on each, the game hears only the stage', async () => {
  const { page, problems } = await openPage(browser, server.url, { ...sizes[3], touch: false });
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('graphics'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'stage');
  assert.equal(await page.$eval('#stage', (stage) => stage.getAttribute('aria-label')), 'Lumora, the quiz screen');

  const reached = new Set();
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press('Tab');
    reached.add(await page.evaluate(() => document.activeElement.id));
  }
  const buttons = await page.$$eval('button', (all) => all.filter((b) => b.getClientRects().length).map((b) => b.id));
  for (const id of buttons) assert.ok(reached.has(id), `Tab never reaches #${id}`);
  assert.ok(reached.has('answers'), 'Tab never reaches the answer list');

  // A key typed on a button is the page's; on the stage it is the game's.
  await page.focus('#fullscreen');
  await page.keyboard.press('F1');
  assert.equal(await page.$eval('#cursor-keys', (keys) => keys.hidden), true);
  await page.focus('#stage');
  await page.keyboard.press('F1');
  assert.equal(await page.$eval('#cursor-keys', (keys) => keys.hidden), false);

  await page.focus('#open');
  const choosing = page.waitForFileChooser({ timeout: 10000 });
  await page.evaluate(() => 0); // the browser now hands the chooser to the test
  await page.keyboard.press('Enter');
  const chooser = await choosing;
  assert.equal(chooser.isMultiple(), true);
  await chooser.cancel();

  for (const [key, inFull] of [['Enter', true], ['Space', false]]) {
    await page.focus('#fullscreen');
    await page.keyboard.press(key);
    // The label follows the browser's change event, a moment after the element.
    const label = inFull ? 'Leave full screen' : 'Full screen';
    await page.waitForFunction((want, text) => (document.fullscreenElement !== null) === want &&
                               document.getElementById('fullscreen').textContent === text, { timeout: 10000 }, inFull, label);
    assert.equal(await page.$eval('#answers', (list) => list.getClientRects().length === 0), inFull);
  }

  // Play again, once a run has ended: a broken file ends it, the sample that loaded plays again.
  const broken = path.join(scratch, 'BROKEN.LUM');
  fs.writeFileSync(broken, 'not a quiz');
  await (await page.$('#open-file')).uploadFile(broken);
  await waitForEnd(page);
  assert.equal(await textScreenShows(page), true, 'the program\'s message on the text screen');
  await page.focus('#again');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.title === 'Lumora - Flags of the World', { timeout: 30000 });
  assert.deepEqual(problems, []);
  await page.close();
});

test('?quiz= takes a path on this site alone, decoded once; anything else is refused with the reason', async (t) => {
  const other = server.url.replace('127.0.0.1', 'localhost');
  const cases = [
    { query: '50%25.LUM', title: 'Lumora - Fifty Percent' },
    { query: 'quizzes/../50%25.LUM', title: 'Lumora - Fifty Percent' },
    { query: 'quizzes/LONG.LUM', title: 'Lumora - Drapeaux du monde entier é?ÃŔA' },
    { query: '%D0%A4%D0%BB%D0%B0%D0%B3%D0%B8.lum', says: 'lumora: cannot load Флаги.lum: 404 File not found' },
    { query: encodeURIComponent(other + 'SAMPLE.LUM'), says: 'it is an address of its own, not a path on this site' },
    { query: encodeURIComponent(other.replace('http:', '') + 'SAMPLE.LUM'), says: 'it names another site' },
    { query: 'data:application/octet-stream;base64,TE9BUgA=', says: 'a data: address is not a file of this site' },
    { query: '../SAMPLE.LUM', says: 'it leads above the page\'s folder' },
    { query: 'quizzes/../../SAMPLE.LUM', says: 'it leads above the page\'s folder' },
    { query: '/SAMPLE.LUM', says: 'the path must be relative to this page' },
    { query: 'BIG.LUM', says: 'lumora: cannot load BIG.LUM: it is 2.0 MiB (a slide file is at most 1 MiB), so it was not read' },
  ];
  for (const { query, title, says } of cases) {
    await t.test(query, async () => {
      const { page, problems, requests } = await openPage(browser, server.url + '?quiz=' + query, sizes[0]);
      if (title) {
        await page.waitForFunction((want) => document.title === want, { timeout: 30000 }, title);
        // The one console error allowed: the answer for an info file the quiz does not have.
        assert.deepEqual(problems.filter((problem) => !/404/.test(problem)), []);
      } else {
        await page.waitForFunction((text) => document.getElementById('console').textContent.includes(text),
                                   { timeout: 30000 }, says);
        assert.equal(await textScreenShows(page), true);
        assert.deepEqual(requests.filter((url) => !url.startsWith(server.url)), []);
        assert.deepEqual(problems.filter((problem) => !/404/.test(problem)), []);
      }
      await page.close();
    });
  }
});

test('a file over 1 MiB is refused unread, and Play again keeps the quiz that loaded', async () => {
  const { page, problems } = await openPage(browser, server.url, { ...sizes[4], go: false });
  await page.evaluateOnNewDocument(() => {
    window.lumoraReads = 0;
    for (const name of ['arrayBuffer', 'text', 'stream', 'slice']) {
      const real = Blob.prototype[name];
      Blob.prototype[name] = function (...rest) { ++window.lumoraReads; return real.apply(this, rest); };
    }
    const read = FileReader.prototype.readAsArrayBuffer;
    FileReader.prototype.readAsArrayBuffer = function (...rest) { ++window.lumoraReads; return read.apply(this, rest); };
  });
  await page.goto(server.url);
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('graphics'));
  await (await page.$('#open-file')).uploadFile(path.join(scratch, 'BIG.LUM'));
  await page.waitForFunction(() => document.getElementById('console').textContent.includes('BIG.LUM'));
  assert.equal(await consoleText(page), 'lumora: BIG.LUM is 2.0 MiB: too large for a quiz (a slide file is at most ' +
               '1 MiB), so it was not read. Choose a slide file made by lumora-slides.\n');
  assert.equal(await page.evaluate(() => window.lumoraReads), 0);
  assert.equal(await textScreenShows(page), true);
  await page.tap('#again');
  await page.waitForFunction(() => document.title === 'Lumora - Flags of the World', { timeout: 30000 });
  assert.deepEqual(problems, []);
  await page.close();
});

test('"Loading..." shows on the text screen until the program starts', async () => {
  const { page, problems } = await openPage(browser, server.url, { ...sizes[5], go: false });
  await page.setRequestInterception(true);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  page.on('request', async (request) => {
    if (request.url().endsWith('lumora.wasm')) await held;
    request.continue();
  });
  await page.goto(server.url);
  await page.waitForFunction(() => document.getElementById('console').textContent === 'Loading...');
  assert.equal(await textScreenShows(page), true);
  release();
  await page.waitForFunction(() => document.getElementById('console').textContent.startsWith('Now loading slides'),
                             { timeout: 30000 });
  assert.deepEqual(problems, []);
  await page.close();
});
