// The player page's stage sized to the window, without a browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { stageSize } from '../../../src/backends/web/page/stage-size.js';

test('the stage is the largest 4:3 box the keys leave, in whole device pixels per screen pixel where that costs little', () => {
  const cases = [
    // Landscape: 13 rem for the keys beside it; 960 = 3 device pixels a column, within 85 % of 1066.7.
    { label: 'desktop', area: { width: 1280, height: 800 }, ratio: 1, size: { width: 960, height: 720, landscape: true } },
    // 2 device pixels per CSS pixel: 5 a column (800 CSS pixels) is within 85 % of 853.3.
    { label: 'high density laptop', area: { width: 1100, height: 640 }, ratio: 2, size: { width: 800, height: 600, landscape: true } },
    // Portrait: the upper 60 %; 3 a column would shrink 390 to 320, so it keeps the width, rounded to device pixels.
    { label: 'phone', area: { width: 390, height: 844 }, ratio: 3, size: { width: 390, height: 292 + 1 / 3, landscape: false } },
    // Narrower than one device pixel a column: whole device pixels of the width.
    { label: 'tiny', area: { width: 200.7, height: 400 }, ratio: 1, size: { width: 200, height: 150, landscape: false } },
  ];
  for (const { label, area, ratio, size } of cases) {
    const got = stageSize(area, 16, ratio, 320);
    assert.ok(got, label);
    assert.equal(got.landscape, size.landscape, label);
    assert.ok(Math.abs(got.width - size.width) < 1e-9, `${label}: width ${got.width}, not ${size.width}`);
    assert.ok(Math.abs(got.height - size.height) < 1e-9, `${label}: height ${got.height}, not ${size.height}`);
  }
});

test('beside the answer pad the stage leaves 20 rem, so that three columns of names fit', () => {
  // 844x390 phone: 13 rem beside leaves 636 (a 477 tall box fits only 520); 20 rem leaves 524, still 520 wide.
  // 667x375: 13 rem leaves 459; 20 rem leaves 347, and one device pixel a column (320) is within 85 % of it.
  const cases = [
    { label: 'phone on its side', area: { width: 844, height: 390 }, plain: 520, padded: 520 },
    { label: 'small phone on its side', area: { width: 667, height: 375 }, plain: 459, padded: 320 },
  ];
  for (const { label, area, plain, padded } of cases) {
    assert.equal(stageSize(area, 16, 1, 320)?.width, plain, label);
    assert.equal(stageSize(area, 16, 1, 320, true)?.width, padded, `${label}, padded`);
  }
});

test('no stage where the keys leave no room', () => {
  assert.equal(stageSize({ width: 200, height: 100 }, 16, 1, 320), null); // landscape, narrower than the keys' column
  assert.equal(stageSize({ width: 0, height: 0 }, 16, 1, 320), null);
});
