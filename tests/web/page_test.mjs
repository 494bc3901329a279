// Lumora's page in headless Chromium, step by step beside lumora-replay: each
// picture the page shows must be the replay's snap of the same steps, pixel
// for pixel, and its console text the replay's, byte for byte.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  Closing, Plan, answerList, consoleText, expectPicture, openPage, playSteps, replay, retitled,
  nativeBuild, sampleFiles, scratchDir, serveWithBrowser, slideNames, slideRecord, waitForEnd, webBuild,
} from './support.mjs';


let served, browser, server, site, scratch;

// A served folder: the page from the web build (its files alone), and a copy of the sample quiz
// under another name and title.
function makeSite() {
  const dir = path.join(scratch, 'site');
  fs.mkdirSync(path.join(dir, 'quizzes'), { recursive: true });
  for (const file of fs.readdirSync(webBuild)) fs.copyFileSync(path.join(webBuild, file), path.join(dir, file));
  fs.writeFileSync(path.join(dir, 'quizzes', 'Once More.LUM'), retitled(fs.readFileSync(sampleFiles['SAMPLE.LUM']), 'Flags Once More'));
  fs.copyFileSync(sampleFiles['SAMPLE.LUM.INF'], path.join(dir, 'quizzes', 'Once More.LUM.INF'));
  return dir;
}

// The copy's slide file and info file, as the replay is given them.
const onceMoreFiles = () => ({
  'Once More.LUM': path.join(site, 'quizzes', 'Once More.LUM'),
  'Once More.LUM.INF': path.join(site, 'quizzes', 'Once More.LUM.INF'),
});

const answerNames = (file) => slideNames(fs.readFileSync(file));

// The replay's console without its own last word about the script.
const programText = (text) => text.replace(/lumora-replay: script used up at tick \d+\n$/, '');

before(async () => {
  scratch = scratchDir();
  site = makeSite();
  served = await serveWithBrowser(site);
  ({ server, browser } = served);
});

after(async () => {
  if (served) await served.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The first screens and the way out, the same in every run.
function opening(plan, { mouse = false } = {}) {
  plan.snap(60, 'control', { stable: false }); // its sparkles go on toggling
  plan.key(61, mouse ? 'F2' : 'F1', mouse ? 'F2' : 'F1');
  plan.snap(561, 'menu');
  return 562;
}

function leaving(plan, tick) {
  plan.key(tick, 'ESC', 'Escape');
  plan.waitForConsole(Closing);
  plan.key(tick + 40, 'SPACE', 'Space');
  plan.to(tick + 200);
}

// The plan played by the replay and then on the page, each snap and the
// console text compared; the page stays open for more.
async function playedBesideReplay(plan) {
  const expected = replay(plan.script, sampleFiles, { clock: plan.clock });
  assert.equal(expected.status, 0, expected.console);
  const { page, problems } = await openPage(browser, server.url + 'index.html');
  await playSteps(page, plan, expected.snaps);
  await waitForEnd(page);
  assert.equal(await consoleText(page), expected.console);
  return { page, problems, expected };
}

test('keyboard: the control-mode screen, the menu after F1, a turn, ESC and the closing text', async () => {
  const plan = new Plan();
  const turn = plan.chooseStartingTurn(opening(plan), 22, 0);
  plan.snap(turn.shows + 1, 'turn');
  leaving(plan, turn.shows + 5);
  const { page, problems, expected } = await playedBesideReplay(plan);
  assert.equal(await page.title(), 'Lumora - Flags of the World');

  // Play again: the program afresh, from its first screen and loading line.
  const from = await page.evaluate(() => window.lumoraFrames.length);
  await page.click('#again');
  await expectPicture(page, expected.snaps.control, 'control again', from, { stable: false });
  assert.equal(await consoleText(page), expected.console.slice(0, expected.console.indexOf('.'.repeat(20)) + 20));
  assert.deepEqual(problems, []);
  await page.close();
});

test('mouse: a click on the answer with the slide\'s name', async () => {
  const plan = new Plan({ mouse: true });
  const turn = plan.chooseStartingTurn(opening(plan, { mouse: true }), 22, 0);
  plan.snap(turn.shows + 1, 'turn');
  const name = answerNames(sampleFiles['SAMPLE.LUM'])[turn.slide];
  const button = answerNames(sampleFiles['SAMPLE.LUM']).indexOf(name) + 1;
  const next = plan.chooseStartingTurn(turn.shows + 2, button, 10);
  plan.snap(next.shows - 6, 'correct', { stable: false }); // in the pause after the answer
  plan.snap(next.shows + 1, 'next');
  leaving(plan, next.shows + 5);
  const { page, problems } = await playedBesideReplay(plan);
  assert.deepEqual(problems, []);
  await page.close();
});

// Turn n of a whole game is answered right unless n is 2, 5, 9, 13 or 17.
const answeredRight = (n) => ![2, 5, 9, 13, 17].includes(n);

// A whole game of 20 turns, answered as answeredRight says, each turn and
// the score snapped, then left; and what the replay shows of it.
function wholeGame({ mouse = false } = {}) {
  const plan = new Plan({ mouse });
  let turn = plan.chooseStartingTurn(opening(plan, { mouse }), 22, 0);
  for (let n = 0; n < 20; ++n) {
    plan.snap(turn.shows + 1, 'turn' + n);
    const right = answeredRight(n);
    turn = plan.chooseStartingTurn(turn.shows + 2, right ? turn.slide + 1 : (turn.slide + 1) % 20 + 1,
                                   right ? 10 : 30);
  }
  plan.snap(turn.shows + 1, 'score');
  leaving(plan, turn.shows + 5);
  const expected = replay(plan.script, sampleFiles, { clock: plan.clock });
  assert.equal(expected.status, 0, expected.console);
  return { plan, expected };
}

// After a whole game the page lists its 20 turns, marked as the score counts them.
async function expectAnswerList(page) {
  const list = await answerList(page);
  assert.equal(list.length, 20);
  assert.deepEqual(list.map((turn) => turn.right), Array.from({ length: 20 }, (_, n) => answeredRight(n)));
  assert.ok(list.every((turn) => turn.picture));
  assert.match(list[19].text, /^20\. .*Score: 15 of 20$/);
}

test('touch: a whole game tapped, with the page\'s own keys for F2, ESC and the closing text', async () => {
  const { plan, expected } = wholeGame({ mouse: true });

  const { page, problems } = await openPage(browser, server.url + 'index.html', { touch: true });
  assert.equal(await page.$eval('#keys', (keys) => keys.hidden), false);
  await playSteps(page, plan, expected.snaps, { touch: true, onSnap: async (name) => {
    if (name === 'score') await expectAnswerList(page);
  } });
  await waitForEnd(page);
  assert.equal(await consoleText(page), expected.console);
  assert.deepEqual(problems, []);
  await page.close();
});

test('touch under F1: a whole game on a phone with the page\'s cursor keys and RETURN', async () => {
  const { plan, expected } = wholeGame();

  const { page, problems } = await openPage(browser, server.url + 'index.html', { touch: true, width: 390, height: 844 });
  assert.equal(await page.$eval('#key-f1', (key) => key.textContent), 'F1 Keys');
  assert.equal(await page.$eval('#key-f2', (key) => key.textContent), 'F2 Touch');
  assert.equal(await page.$eval('#cursor-keys', (keys) => keys.hidden), true);
  await playSteps(page, plan, expected.snaps, { touch: true, onSnap: async (name) => {
    if (name === 'menu') assert.equal(await page.$eval('#cursor-keys', (keys) => keys.hidden), false);
    if (name === 'score') await expectAnswerList(page);
  } });
  await waitForEnd(page);
  assert.equal(await consoleText(page), expected.console);
  assert.deepEqual(problems, []);
  await page.close();
});

test('?quiz= names the quiz and its info file beside it', async () => {
  const quizFiles = onceMoreFiles();
  const plan = new Plan();
  const turn = plan.chooseStartingTurn(opening(plan), 22, 0);
  plan.key(turn.shows + 2, 'F1', 'F1');
  plan.snap(turn.shows + 10, 'info');
  const expected = replay(plan.script, quizFiles, { clock: plan.clock });

  const { page, problems } = await openPage(browser, server.url + 'index.html?quiz=quizzes/Once%20More.LUM');
  await playSteps(page, plan, expected.snaps);
  assert.equal(await page.title(), 'Lumora - Flags Once More');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a quiz opened with the file picker replaces the one playing', async () => {
  const quizFiles = onceMoreFiles();
  const plan = new Plan();
  plan.snap(60, 'control', { stable: false }); // its sparkles go on toggling
  const expected = replay(plan.script, quizFiles);

  const { page, problems } = await openPage(browser, server.url + 'index.html');
  await page.waitForFunction(() => document.title === 'Lumora - Flags of the World');
  const picker = await page.$('#open-file');
  await picker.uploadFile(quizFiles['Once More.LUM'], quizFiles['Once More.LUM.INF']);
  await page.waitForFunction(() => document.title === 'Lumora - Flags Once More', { timeout: 30000 });
  await playSteps(page, plan, expected.snaps);
  assert.equal(await consoleText(page), programText(expected.console));
  assert.deepEqual(problems, []);
  await page.close();
});

test('a quiz picked while the sample is still on its way stays: the sample landing later does not replace it', async () => {
  const quizFiles = onceMoreFiles();
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  // The sample's answer is held until the picked quiz has opened.
  const held = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (/\/SAMPLE\.LUM(\.INF)?$/.test(request.url())) held.push(request);
    else request.continue();
  });
  await page.goto(server.url + 'index.html');
  await page.waitForFunction(() => document.getElementById('open-file') !== null);
  while (held.length < 2) await new Promise((wake) => setTimeout(wake, 20));
  await (await page.$('#open-file')).uploadFile(quizFiles['Once More.LUM'], quizFiles['Once More.LUM.INF']);
  await page.waitForFunction(() => document.title === 'Lumora - Flags Once More', { timeout: 30000 });
  await Promise.all(held.map((request) => request.continue()));
  await page.waitForNetworkIdle({ idleTime: 200 });
  assert.equal(await page.evaluate(() => document.title), 'Lumora - Flags Once More');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a broken slide file gives the program\'s own message and the page stays usable', async (t) => {
  const sample = fs.readFileSync(sampleFiles['SAMPLE.LUM']);
  const cases = [
    { name: 'not a slide file', bytes: Buffer.from('Dear class, the quiz is attached.\n'), ends: true },
    { name: 'empty', bytes: Buffer.alloc(0), ends: true },
    { name: 'cut short', bytes: sample.subarray(0, slideRecord(7) + 5000), ends: false },
  ];
  for (const broken of cases) {
    await t.test(broken.name, async () => {
      const file = path.join(scratch, 'BROKEN.LUM');
      fs.writeFileSync(file, broken.bytes);
      const plan = new Plan();
      plan.snap(60, 'control', { stable: false }); // its sparkles go on toggling
      const expected = replay(plan.script, { 'BROKEN.LUM': file });

      const { page, problems } = await openPage(browser, server.url + 'index.html');
      await page.waitForFunction(() => window.lumoraFrames.length > 0); // the sample has loaded
      await (await page.$('#open-file')).uploadFile(file);
      if (broken.ends) {
        await page.waitForFunction((text) => document.getElementById('console').textContent === text,
                                   { timeout: 30000 }, programText(expected.console));
        await waitForEnd(page);
        // Play again plays the quiz that loaded, not the broken one.
        await page.click('#again');
        await page.waitForFunction(() => document.title === 'Lumora - Flags of the World', { timeout: 30000 });
        assert.equal(await page.$eval('#again', (button) => button.hidden), true);
      } else {
        await playSteps(page, plan, expected.snaps);
        assert.equal(await consoleText(page), programText(expected.console));
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

// The sample's pictures under names and a title in the letters of Europe's
// languages, made by lumora-slides from its exported manifest.
const LetterNames = [
  'Château', 'Müller', 'Año Señor', 'São Tomé', 'Città', 'Ruïne', 'Ærøskøbing', 'Þórsmörk', 'Åland', 'Plaça',
  'Łódź', 'Říčany', 'Ľubochňa', 'Győr Tűz', 'Brașov Țară', 'Đakovo', 'Čatež', 'İzmir Ağrı', 'Şişli', 'Œuvre Ÿ',
];
const LetterTitle = 'Flaggen Łódź ¿Sí?';
function lettersQuiz() {
  const tool = (args) => spawnSync(path.join(nativeBuild, 'lumora-slides'), args, { encoding: 'utf8' });
  const out = path.join(scratch, 'letters');
  const exported = tool(['export', sampleFiles['SAMPLE.LUM'], out]);
  assert.equal(exported.status, 0, exported.stderr);
  let slide = 0;
  const manifest = fs.readFileSync(path.join(out, 'manifest.txt'), 'utf8')
    .replace(/^title .*$/m, 'title ' + LetterTitle).replace(/^name .*$/gm, () => 'name ' + LetterNames[slide++]);
  fs.writeFileSync(path.join(out, 'manifest.txt'), manifest);
  const quiz = path.join(site, 'quizzes', 'Letters.LUM');
  const made = tool(['make', path.join(out, 'manifest.txt'), '-o', quiz]);
  assert.equal(made.status, 0, made.stderr);
  return { 'Letters.LUM': quiz, 'Letters.LUM.INF': quiz + '.INF' };
}

test('accented names and title: the board as the replay draws it, the answer list and the tab in UTF-8', async () => {
  const quizFiles = lettersQuiz();
  const plan = new Plan({ mouse: true });
  const turn = plan.chooseStartingTurn(opening(plan, { mouse: true }), 22, 0);
  plan.snap(turn.shows + 1, 'turn');
  const next = plan.chooseStartingTurn(turn.shows + 2, turn.slide + 1, 10);
  plan.snap(next.shows - 6, 'correct', { stable: false });
  leaving(plan, next.shows + 5);
  const expected = replay(plan.script, quizFiles, { clock: plan.clock });
  assert.equal(expected.status, 0, expected.console);

  const { page, problems } = await openPage(browser, server.url + 'index.html?quiz=quizzes/Letters.LUM');
  await playSteps(page, plan, expected.snaps);
  assert.equal(await page.title(), 'Lumora - ' + LetterTitle);
  const list = await answerList(page);
  assert.equal(list.length, 1);
  assert.ok(list[0].right);
  assert.ok(list[0].text.includes(LetterNames[turn.slide]), list[0].text);
  await waitForEnd(page);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a one-file page made by lumora-slides plays from a file:// URL and fetches nothing', async () => {
  const quizFiles = onceMoreFiles();
  const out = path.join(scratch, 'Once More.html');
  const made = spawnSync(path.join(nativeBuild, 'lumora-slides'),
                         ['page', quizFiles['Once More.LUM'], '-o', out, '--player', webBuild], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  const plan = new Plan();
  const turn = plan.chooseStartingTurn(opening(plan), 22, 0);
  plan.key(turn.shows + 2, 'F1', 'F1');
  plan.snap(turn.shows + 10, 'info');
  const expected = replay(plan.script, quizFiles, { clock: plan.clock });

  const address = 'file://' + encodeURI(out);
  const { page, problems, requests } = await openPage(browser, address);
  await playSteps(page, plan, expected.snaps);
  assert.equal(await page.title(), 'Lumora - Flags Once More');
  assert.equal(await page.$('#make-link'), null, 'a link to a maker page the one file lacks');
  assert.deepEqual(requests.filter((url) => url !== address), []);
  assert.deepEqual(problems, []);
  await page.close();
});
