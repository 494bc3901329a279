// On paper: the answer key, the quiz sheet as lumora-slides sheet draws it,
// and a pupil's worksheet, the 20 slides numbered with a line under each to
// write the name. Both are laid out for the printer by the print
// stylesheet, one page each, on A4 as on Letter.
import { bytesAt, memory, number, quizShape, withBytes } from './maker-module.js';
import * as quiz from './quiz.js';
import { quizFiles } from './saving.js';

const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));

/** The sheet of the quiz last saved, as the screen shows it: each pixel 1.2 times as tall as wide. */
function drawAnswerKey() {
  const canvas = /** @type {HTMLCanvasElement} */ ($('answer-key'));
  const [width, height, across, down] = withBytes(new Uint8Array(16), (size) => {
    const at = number('lumora_sheet', size);
    const measures = Array.from(new Int32Array(memory().slice(size, size + 16).buffer));
    canvas.width = measures[0], canvas.height = measures[1];
    const pixels = bytesAt(at, measures[0] * measures[1] * 4);
    /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'))
      .putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), measures[0], measures[1]), 0, 0);
    return measures;
  });
  canvas.style.setProperty('--shape', String((width * across) / (height * down)));
}

/** @param {number} i */
function slideCanvas(i) {
  const shape = quizShape();
  const canvas = document.createElement('canvas');
  canvas.width = shape.slideWidth, canvas.height = shape.slideHeight;
  const slide = /** @type {Uint8Array<ArrayBuffer>} */ (quiz.slideOf(i));
  /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).putImageData(quiz.slideImage(slide), 0, 0);
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', `Slide ${i + 1}`);
  return canvas;
}

function drawWorksheet() {
  const list = $('worksheet');
  list.replaceChildren();
  for (let i = 0; i < quizShape().slideCount; ++i) {
    const item = document.createElement('li');
    const line = document.createElement('span');
    line.className = 'write';
    line.textContent = `${i + 1}.`;
    item.append(slideCanvas(i), line);
    list.append(item);
  }
}

/** Both sheets made of the quiz as it would be saved, then the browser's print dialog; nothing while it cannot be saved. */
function printQuiz() {
  if (!quizFiles()) return;
  for (const heading of document.querySelectorAll('.print-title')) heading.textContent = quiz.title();
  drawAnswerKey();
  drawWorksheet();
  window.print();
}

export function offerPrinting() {
  $('print').addEventListener('click', printQuiz);
}
