// The stage and its text screen sized to the window, kept so as it changes.
import { element } from './elements.js';
import { stageSize } from './stage-size.js';

const app = element('app', HTMLElement);
const place = element('place', HTMLDivElement);
const stage = element('stage', HTMLDivElement);
const consoleBox = element('console', HTMLPreElement);
const canvas = element('screen', HTMLCanvasElement);

let columnShare = 0; // a monospace character's width per pixel of font size

/** Sizes the stage to the page as it now stands. */
export function fitStage() {
  const rem = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
  const size = stageSize(app.getBoundingClientRect(), rem, window.devicePixelRatio || 1, canvas.width,
                         app.classList.contains('padded'));
  if (!size) return;
  const { width, height, landscape } = size;
  stage.style.width = width + 'px';
  stage.style.height = height + 'px';
  place.style.width = landscape ? width + 'px' : '';
  place.style.height = landscape ? '' : height + 'px';
  if (!columnShare) {
    const measure = document.createElement('canvas').getContext('2d');
    if (measure) {
      measure.font = '100px ' + getComputedStyle(consoleBox).fontFamily;
      columnShare = measure.measureText('0'.repeat(10)).width / 1000;
    }
    columnShare ||= 0.6;
  }
  // 80 columns across, 25 rows down, as the PC's text mode.
  consoleBox.style.fontSize = ((width / 80 / columnShare) * 0.995).toFixed(3) + 'px';
  consoleBox.style.lineHeight = (height / 25).toFixed(3) + 'px';
  consoleBox.scrollTop = consoleBox.scrollHeight;
}

export function keepStageFitted() {
  new ResizeObserver(fitStage).observe(app);
  window.addEventListener('resize', fitStage);
  fitStage();
}
