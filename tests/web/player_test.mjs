// The page for thumbs and ears: whole games tapped on the answer pad at phone
// sizes beside the replay, what the live region says through a game, the
// review opened over the page, each picture once, the program's messages in
// the page's line, ESC's question through a result's pause, focus and the
// accessibility check with the pad showing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  Closing, Plan, answerList, axeViolations, consoleText, onScreenKey, openPage, playSteps, replay, sampleFiles, scratchDir,
  serveWithBrowser, slideNames, tapPad, waitForEnd, webBuild,
} from './support.mjs';


const phones = [
  { name: 'phone 375x667', width: 375, height: 667, touch: true },
  { name: 'phone 844x390', width: 844, height: 390, touch: true },
  { name: 'phone 667x375', width: 667, height: 375, touch: true },
];

let served, browser, server, scratch;

before(async () => {
  scratch = scratchDir();
  served = await serveWithBrowser(webBuild);
  ({ server, browser } = served);
});

after(async () => {
  if (served) await served.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
});

const quiz = fs.readFileSync(sampleFiles['SAMPLE.LUM']);
const names = slideNames(quiz);
const info = fs.readFileSync(sampleFiles['SAMPLE.LUM.INF']);
const infoLines = (slide) => Array.from({ length: 6 }, (_, k) => {
  const field = info.subarray(slide * 168 + k * 28, slide * 168 + (k + 1) * 28);
  const end = field.indexOf(0);
  return field.toString('latin1', 0, end < 0 ? 28 : end);
});

// The screen pixel the pad taps for a board button (22: Start): the middle of
// the span the mouse picker gives the button, in the driver's doubled columns.
function padMiddle(button) {
  const code = button === 22 ? 21 : button;
  const col = (code - 1) % 3, row = Math.floor((code - 1) / 3);
  let left = 10 + 206 * col, right = left + 205;
  if (button === 21) right = 525;
  if (button === 22) left = 526;
  right = Math.min(right, 606);
  return { x: Math.floor(Math.floor((left + right) / 2) / 2), y: 118 + 11 * row + 5 };
}

// A plan whose choices are taps on the answer pad: the replay clicks where
// the pad presses the mouse.
class PadPlan extends Plan {
  constructor(options) {
    super({ ...options, mouse: true });
  }
  choose(tick, button) {
    const { x, y } = padMiddle(button);
    this.line(tick, `mouse ${2 * x} ${y}`);
    this.line(tick + 1, 'click');
    this.steps.push({ kind: 'pad', name: button === 22 ? 'Start' : button === 21 ? 'Info' : names[button - 1],
                      stays: button === 21 });
    return tick + 2;
  }
  // The slide's info lines: Info on the pad.
  info(tick) {
    return this.choose(tick, 21);
  }
}

// The slide's info lines, by keyboard: F1.
Plan.prototype.info = function (tick) {
  this.key(tick, 'F1', 'F1');
  return tick;
};

// Turn n is answered right unless n is 2, 5, 9, 13 or 17: 15 of 20.
const answeredRight = (n) => ![2, 5, 9, 13, 17].includes(n);

function leave(plan, tick) {
  plan.key(tick, 'ESC', 'Escape');
  plan.waitForConsole(Closing);
  plan.key(tick + 40, 'SPACE', 'Space');
  plan.to(tick + 200);
}

// A whole game by keyboard (or on the pad), the info lines asked for in turn
// 0, the turns in `snaps` snapped; the slides each turn shows, in order.
function wholeGame(plan, { snaps = Array.from({ length: 20 }, (_, n) => n) } = {}) {
  plan.snap(60, 'control', { stable: false }); // its sparkles go on toggling
  plan.key(61, plan.mouse ? 'F2' : 'F1', plan.mouse ? 'F2' : 'F1');
  plan.snap(561, 'menu');
  let turn = plan.chooseStartingTurn(562, 22, 0);
  const slides = [];
  for (let n = 0; n < 20; ++n) {
    slides.push(turn.slide);
    if (snaps.includes(n)) plan.snap(turn.shows + 1, 'turn' + n);
    let from = turn.shows + 2;
    if (n === 0) from = plan.info(from) + 2;
    const right = answeredRight(n);
    turn = plan.chooseStartingTurn(from, right ? turn.slide + 1 : (turn.slide + 1) % 20 + 1, right ? 10 : 30);
  }
  plan.snap(turn.shows + 1, 'score');
  leave(plan, turn.shows + 5);
  return slides;
}

// The pad as a thumb meets it: its buttons' smallest height and width and
// type, the names cut or broken inside a word, the buttons outside the
// viewport, and whether the page scrolls.
async function padFigures(page) {
  await page.waitForFunction(() => !document.getElementById('pad').hidden);
  return page.evaluate(() => {
    const buttons = [...document.querySelectorAll('#pad button')];
    const rects = buttons.map((button) => button.getBoundingClientRect());
    const measure = document.createElement('canvas').getContext('2d');
    const brokenWord = (button) => {
      const style = getComputedStyle(button);
      measure.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      const room = button.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      return button.textContent.split(/\s+/).some((word) => measure.measureText(word).width > room);
    };
    return {
      count: buttons.length,
      height: Math.min(...rects.map((r) => r.height)),
      width: Math.min(...rects.map((r) => r.width)),
      type: Math.min(...buttons.map((button) => parseFloat(getComputedStyle(button).fontSize))),
      cut: buttons.filter((button) => button.scrollWidth > button.clientWidth || button.scrollHeight > button.clientHeight ||
                                      brokenWord(button)).map((button) => button.textContent),
      outside: rects.filter((r) => r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5).length,
      names: buttons.map((button) => button.textContent),
      scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
    };
  });
}

function expectPadFits(figures, label) {
  assert.ok(figures.height >= 44, `${label}: a pad button ${figures.height} px tall`);
  assert.ok(figures.width >= 44, `${label}: a pad button ${figures.width} px wide`);
  assert.ok(figures.type >= 16, `${label}: pad type of ${figures.type} px`);
  assert.deepEqual(figures.cut, [], `${label}: names cut`);
  assert.equal(figures.outside, 0, `${label}: pad buttons outside the viewport`);
  assert.equal(figures.scrolls, false, `${label}: the page scrolls`);
}

// The review items wholly in view, once the review is open over the page.
async function reviewItemsInView(page) {
  return page.evaluate(() => {
    const box = document.getElementById('answers').getBoundingClientRect();
    const bottom = Math.min(box.bottom, innerHeight), top = Math.max(box.top, 0);
    return [...document.querySelectorAll('#answer-list li')].filter((item) => {
      const r = item.getBoundingClientRect();
      return r.height > 0 && r.top >= top - 0.5 && r.bottom <= bottom + 0.5;
    }).length;
  });
}

const accessibilityViolations = (page) =>
  axeViolations(page, ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice']);

// Every text the live region takes, in order, from the page's first moment.
function listenToLiveRegion() {
  window.lumoraSaid = [];
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver((records) => {
      for (const record of records)
        for (const node of record.addedNodes) if (node.textContent) window.lumoraSaid.push(node.textContent);
    }).observe(document.getElementById('said'), { childList: true });
  });
}

const figures = [];

test('a whole touch game through the answer pad alone, at 375x667, 844x390 and 667x375', async (t) => {
  for (const size of phones) await t.test(size.name, async () => {
    const plan = new PadPlan();
    wholeGame(plan);
    const expected = replay(plan.script, sampleFiles, { clock: plan.clock });
    assert.equal(expected.status, 0, expected.console);

    const { page, problems } = await openPage(browser, server.url + 'index.html', size);
    const seen = {};
    await playSteps(page, plan, expected.snaps, { touch: true, onSnap: async (name) => {
      if (name === 'menu') {
        seen.menu = await padFigures(page);
        assert.deepEqual(seen.menu.names, ['Controls', 'Instructions', 'Info', 'Start']);
        expectPadFits(seen.menu, 'menu');
      }
      if (name === 'turn0') {
        seen.turn = await padFigures(page);
        assert.deepEqual(seen.turn.names, [...names, 'Info']);
        expectPadFits(seen.turn, 'turn');
        assert.deepEqual(await accessibilityViolations(page), []);
      }
      if (name === 'score') {
        seen.score = await padFigures(page);
        assert.deepEqual(seen.score.names, ['Start']);
        const list = await answerList(page);
        assert.equal(list.length, 20);
        assert.deepEqual(list.map((turn) => turn.right), Array.from({ length: 20 }, (_, n) => answeredRight(n)));
        assert.match(list[19].text, /^20\. .*Score: 15 of 20$/);
        assert.equal(await page.$eval('#best', (best) => best.textContent), 'Your best for this quiz: 15 of 20');
        await page.tap('#review');
        seen.review = await reviewItemsInView(page);
        assert.ok(seen.review >= 3, `${seen.review} review items in view`);
        assert.deepEqual(await accessibilityViolations(page), []);
        await page.tap('#review-back');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'stage');
      }
    } });
    await waitForEnd(page);
    assert.equal(await consoleText(page), expected.console);
    assert.equal(await page.$eval('#pad', (pad) => pad.hidden), true);
    const smallest = Math.min(seen.menu.height, seen.turn.height, seen.score.height);
    figures.push(`${size.name}: smallest pad button ${smallest.toFixed(1)} px tall ` +
                 `(${Math.min(seen.menu.width, seen.turn.width, seen.score.width).toFixed(1)} px wide), ` +
                 `type ${seen.turn.type} px, ${seen.review} review items in view`);
    assert.deepEqual(problems, []);
    await page.close();
  });
  t.diagnostic(figures.join('; '));
});

test('the live region says what each screen of a whole game says, in the game\'s words', async () => {
  const plan = new Plan();
  const slides = wholeGame(plan);
  const expected = replay(plan.script, sampleFiles, { clock: plan.clock });
  assert.equal(expected.status, 0, expected.console);

  const { page, problems } = await openPage(browser, server.url + 'index.html', { go: false });
  await page.evaluateOnNewDocument(listenToLiveRegion);
  await page.goto(server.url + 'index.html');
  await playSteps(page, plan, expected.snaps);
  await waitForEnd(page);
  const want = [
    'The picture identification quiz. Good luck ! Please select control mode: ' +
      'F1 ... KEYBOARD control, F2 ... MOUSE control.',
    'Slides loaded contain :- Flags of the World. Controls, Instructions, Start',
  ];
  slides.forEach((slide, n) => {
    want.push('Slide No. ' + (n + 1));
    if (n === 0) want.push(infoLines(slide).join('\n'));
    want.push(answeredRight(n) ? 'CORRECT Well done' : 'WRONG! The correct answer was - ' + names[slide]);
  });
  want.push('VERY GOOD You scored 15 / 20', 'Well ! how did you score ?');
  assert.deepEqual(await page.evaluate(() => window.lumoraSaid), want);
  // The review's pictures are named by their slides.
  assert.deepEqual(await page.$$eval('#answer-list canvas', (all) => all.map((c) => c.getAttribute('aria-label'))),
                   slides.map((slide) => names[slide]));
  assert.deepEqual(problems, []);
  await page.close();
});

test('each picture once: the toggle, remembered, plays each slide exactly once', async () => {
  const { page, problems } = await openPage(browser, server.url + 'index.html', phones[0]);
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('graphics'));
  await page.tap('#once');
  await page.reload();
  assert.equal(await page.$eval('#once', (box) => box.checked), true, 'the toggle is remembered');
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('graphics'));
  await onScreenKey(page, 'F2');
  await tapPad(page, 'Start');
  for (let n = 0; n < 20; ++n) await tapPad(page, names[0]);
  await page.waitForFunction(() => document.querySelectorAll('#answer-list li').length === 20, { timeout: 60000 });
  const shown = await page.$$eval('#answer-list canvas', (all) => all.map((c) => c.getAttribute('aria-label')));
  assert.deepEqual([...shown].sort(), [...names].sort());
  await page.tap('#once'); // off again, for the tests after this one
  assert.deepEqual(problems, []);
  await page.close();
});

test('a cut slide file and a wrong-sized info file are said in the page\'s message line', async (t) => {
  const cases = [
    { name: 'slide file cut at 100 000 bytes', slide: quiz.subarray(0, 100000), info: null,
      says: /lumora: warning: the slide file is truncated: it holds 5 complete slides of 20/ },
    { name: 'info file of 100 bytes', slide: quiz, info: info.subarray(0, 100),
      says: /lumora: warning: the info file is not 3360 bytes long/ },
  ];
  for (const cut of cases) await t.test(cut.name, () => expectMessageLine(cut));
});

async function expectMessageLine(cut) {
  const file = path.join(scratch, 'CUT.LUM');
  fs.writeFileSync(file, cut.slide);
  const files = [file];
  if (cut.info) {
    fs.writeFileSync(file + '.INF', cut.info);
    files.push(file + '.INF');
  }
  const { page, problems } = await openPage(browser, server.url + 'index.html', phones[0]);
  await page.waitForFunction(() => window.lumoraFrames.length > 0);
  await (await page.$('#open-file')).uploadFile(...files);
  await page.waitForFunction(() => document.title === 'Lumora - Flags of the World' &&
                             document.getElementById('stage').classList.contains('graphics'), { timeout: 30000 });
  await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
  const line = await page.evaluate(() => {
    const message = document.getElementById('message');
    const r = message.getBoundingClientRect();
    return { text: message.textContent, type: parseFloat(getComputedStyle(message).fontSize),
             inView: r.top >= 0 && r.bottom <= innerHeight && r.width > 0 };
  });
  assert.match(line.text, cut.says);
  assert.match(line.text, /some slides may show black/);
  assert.ok(line.type >= 16, `message type ${line.type} px`);
  assert.equal(line.inView, true);
  assert.deepEqual(problems, []);
  await page.close();
}

// Resolves once the board next waits for a choice (the page hears of every one).
async function nextChoice(page, since) {
  await page.waitForFunction((count) => window.lumoraPadChanges > count, { polling: 10, timeout: 30000 }, since);
  return page.evaluate(() => window.lumoraPadChanges);
}

test('ESC\'s question holds through the pause after an answer: the second tap quits at the next choice', async () => {
  const { page, problems } = await openPage(browser, server.url + 'index.html', { ...phones[0], go: false });
  await page.evaluateOnNewDocument(listenToLiveRegion);
  await page.goto(server.url + 'index.html');
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('graphics'));
  const changes = await page.evaluate(() => window.lumoraPadChanges);
  await onScreenKey(page, 'F1'); // keyboard control, played with the page's keys
  await nextChoice(page, changes); // the menu waits
  await onScreenKey(page, 'ArrowRight');
  await onScreenKey(page, 'Enter');
  await page.waitForFunction(() => window.lumoraSaid.at(-1) === 'Slide No. 1', { timeout: 30000 });
  await onScreenKey(page, 'ArrowLeft');
  await onScreenKey(page, 'Enter'); // an answer: its result's pause begins
  await page.waitForFunction(() => /^(CORRECT|WRONG)/.test(window.lumoraSaid.at(-1)), { polling: 10 });
  await page.tap('#escape');
  await page.tap('#escape');
  assert.equal(await page.$eval('#escape-ask', (ask) => ask.textContent), 'Tap ESC again to quit');
  await page.waitForFunction((text) => document.getElementById('console').textContent.includes(text),
                             { timeout: 30000 }, Closing);
  assert.equal(await page.$eval('#escape-ask', (ask) => ask.textContent), '');
  assert.deepEqual(problems, []);
  await page.close();
});

// Contrast of two sRGB colours, by the relative luminance of each.
function contrast(a, b) {
  const luminance = ([r, g, bl]) => {
    const c = [r, g, bl].map((v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  };
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

test('focus: the stage\'s ring stands out, comes back after the page\'s buttons, ESC is not first, one h1', async () => {
  const { page, problems } = await openPage(browser, server.url + 'index.html', { width: 1024, height: 768, touch: true });
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('graphics'));
  assert.equal(await page.$$eval('h1', (all) => all.length), 1);
  await page.focus('#stage');
  await page.keyboard.press('Tab');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'escape');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const ring = await page.$eval('#stage', (stage) => getComputedStyle(stage).outlineColor);
  const rgb = ring.match(/\d+/g).slice(0, 3).map(Number);
  const background = (await page.$eval('body', (body) => getComputedStyle(body).backgroundColor)).match(/\d+/g).slice(0, 3).map(Number);
  assert.ok(contrast(rgb, [0, 0, 0]) >= 3, `ring ${ring} on black: ${contrast(rgb, [0, 0, 0]).toFixed(1)}:1`);
  assert.ok(contrast(rgb, background) >= 3, `ring ${ring} on the page`);

  // Open a quiz, cancelled: the stage has the focus again and the game hears F1.
  await page.focus('#open');
  const choosing = page.waitForFileChooser({ timeout: 10000 });
  await page.evaluate(() => 0);
  await page.keyboard.press('Enter');
  await (await choosing).cancel();
  await page.waitForFunction(() => document.activeElement.id === 'stage', { timeout: 10000 });
  await page.keyboard.press('F1');
  await page.waitForFunction(() => !document.getElementById('cursor-keys').hidden);

  // Full screen and back, by a tap and by two quick ones (the second while the
  // browser is still at the first), and refused: each time the stage takes the
  // focus back once, with the button already telling the outcome, so nothing
  // comes later to take it from where the player goes next.
  await page.evaluate(() => {
    window.stageFocused = [];
    document.getElementById('stage').addEventListener('focus', () =>
      window.stageFocused.push(document.getElementById('fullscreen').textContent));
  });
  const changes = [
    { taps: 1, full: true, label: 'Leave full screen' },
    { taps: 1, full: false, label: 'Full screen' },
    { taps: 2, full: true, label: 'Leave full screen' },
    { taps: 2, full: false, label: 'Full screen' },
    { taps: 1, full: false, label: 'Full screen', refused: true },
  ];
  for (const { taps, full, label, refused } of changes) {
    const asked = `${taps} tap(s), ${refused ? 'refused' : full ? 'into full screen' : 'out of it'}`;
    if (refused) {
      await page.evaluate(() => {
        Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('Permissions check failed'));
      });
    }
    await page.focus('#fullscreen');
    for (let tap = 0; tap < taps; ++tap) await page.keyboard.press('Enter');
    await page.waitForFunction((want, text) => (document.fullscreenElement !== null) === want &&
                               document.getElementById('fullscreen').textContent === text &&
                               document.activeElement.id === 'stage', { timeout: 10000 }, full, label);
    assert.deepEqual(await page.evaluate(() => window.stageFocused.splice(0)), [label], asked);
  }
  assert.deepEqual(problems, []);
  await page.close();
});
