// The crop frame stays of the slide window's shape and within the picture,
// however it is moved, sized or the picture turned.
import assert from 'node:assert/strict';
import test from 'node:test';
import { movedFrame, sizedFrame, turnedSize, wholeFrame } from '../../../tools/lumora-maker/page/part-geometry.js';

test('the whole frame is the largest of the window\'s shape, centred, in the turned picture', () => {
  const cases = [
    [[400, 300, 0], [0, 0, 400, 300]],     // the window's own shape: all of it
    [[1200, 200, 0], [467, 0, 267, 200]],  // a panorama: its middle
    [[1200, 200, 90], [0, 525, 200, 150]], // the same turned upright
    [[300, 300, 270], [0, 38, 300, 225]],
    [[3, 2, 0], [0, 0, 3, 2]],             // too small for the shape: all of it, not nothing
  ];
  for (const [[w, h, turn], frame] of cases) assert.deepEqual(wholeFrame(w, h, turn), frame, `${w}x${h} turned ${turn}`);
  assert.deepEqual(turnedSize(640, 480, 90), [480, 640]);
  assert.deepEqual(turnedSize(640, 480, 180), [640, 480]);
});

test('moved or sized, the frame stays within the picture and keeps its shape', () => {
  const start = [100, 100, 200, 150];
  assert.deepEqual(movedFrame(start, 50, -30, 800, 600, 0), [150, 70, 200, 150]);
  assert.deepEqual(movedFrame(start, 5000, 5000, 800, 600, 0), [600, 450, 200, 150], 'stopped at the far corner');
  assert.deepEqual(movedFrame(start, -500, 0, 800, 600, 0), [0, 100, 200, 150]);
  assert.deepEqual(sizedFrame(start, 2, 800, 600, 0), [0, 25, 400, 300], 'about its centre');
  assert.deepEqual(sizedFrame([600, 450, 200, 150], 2, 800, 600, 0), [400, 300, 400, 300], 'moved in to stay within');
  assert.deepEqual(sizedFrame(start, 100, 800, 600, 0), [0, 0, 800, 600], 'no larger than the picture');
  assert.deepEqual(sizedFrame(start, 0.001, 800, 600, 0), [192, 169, 16, 12], 'no smaller than 12 pixels high');
});
