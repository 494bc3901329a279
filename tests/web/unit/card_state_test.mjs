// The maker page's rules for what a card shows and how many workers make
// slides, without a browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { offeredFits, stateText, workerCount } from '../../../tools/lumora-maker/page/card-state.js';

const slide = { width: 160, height: 100 };
const raw = 3;

test('a card offers raw only for a picture of the slide\'s size, and nothing but raw without a picture', () => {
  const cases = [
    { label: 'a photograph', card: { pictured: true, width: 4000, height: 3000 }, offered: [true, true, true, false] },
    { label: 'a picture of the slide\'s size', card: { pictured: true, width: 160, height: 100 }, offered: [true, true, true, true] },
    { label: 'as wide, not as tall', card: { pictured: true, width: 160, height: 120 }, offered: [true, true, true, false] },
    { label: 'not decoded yet', card: { pictured: true, width: 0, height: 0 }, offered: [true, true, true, false] },
    { label: 'a slide of an opened quiz', card: { pictured: false, width: 160, height: 100 }, offered: [false, false, false, true] },
  ];
  for (const { label, card, offered } of cases) assert.deepEqual(offeredFits(4, raw, card, slide), offered, label);
});

test('the line under a card: its problem first, then whether it is left out, made (with why it has no photo), being made or waiting', () => {
  const made = { problem: '', slide: true, working: false, fileName: 'BIRDS.LUM' };
  const cases = [
    [{ ...made, problem: 'too small' }, 20, true, 'too small'],
    [made, 20, true, 'Slide 21: left out'],
    [made, 0, false, 'Slide 1'],
    [{ ...made, without: '' }, 0, false, 'Slide 1'],
    [{ ...made, without: 'slide only' }, 2, false, 'Slide 3 as saved: Replace to fit or crop anew (BIRDS.LUM holds the slide, not its photo)'],
    [{ ...made, without: 'no room', fileName: 'owl.jpg' }, 2, false,
     'Slide 3 as made: Replace to fit or crop anew (this browser had no room to keep its photo)'],
    [{ ...made, without: 'refused', fileName: 'owl.jpg' }, 2, false,
     'Slide 3 as made: Replace to fit or crop anew (this browser would not keep its photo)'],
    [{ ...made, without: 'kept' }, 2, false, 'Slide 3'],
    [{ ...made, without: 'slide only' }, 20, true, 'Slide 21: left out'],
    [{ ...made, slide: null, working: true }, 4, false, 'Making the slide...'],
    [{ ...made, slide: null }, 4, false, 'Waiting...'],
  ];
  for (const [card, index, leftOut, line] of cases) assert.equal(stateText(card, index, leftOut), line);
});

test('a worker for every core but the page\'s, one and a half a gigabyte each, at least one', () => {
  const cases = [
    [16, 8, 12],        // memory bounds
    [16, undefined, 6], // memory unknown: 6
    [4, 8, 3],          // cores bound
    [undefined, 8, 1],  // cores unknown: 2, less the page's
    [1, 8, 1],
    [16, 0.5, 1],
  ];
  for (const [cores, gigabytes, count] of cases) assert.equal(workerCount(cores, gigabytes), count, `${cores} cores, ${gigabytes} GB`);
});
