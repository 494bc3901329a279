// The teacher's screen: the join code and QR, the pupils as they join, each
// slide large, the answers, and the results at the end. The teacher's key
// comes in the address's fragment, which the browser never sends anywhere.
import { connectToGame } from './socket.js';
import { countDown, drawSlide, showSection } from './slide.js';

const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
const input = (/** @type {string} */ id) => /** @type {HTMLInputElement} */ ($(id));
const canvas = (/** @type {string} */ id) => /** @type {HTMLCanvasElement} */ ($(id));
const sections = /** @type {HTMLElement[]} */ ([...document.querySelectorAll('main > section')]);
const key = location.hash.slice(1);
/** @type {import('./socket.js').Send} */
let send = () => {};

/**
 * @typedef {{ name: string, score: number }} Standing
 * @typedef {{ phase: string, title?: string, answers: number, playing: number,
 *             qr: { size: number, modules: string }, joinUrl: string, code: string,
 *             pupils: { id: number, name: string }[], turn: number, turns: number, picture?: string,
 *             msLeft: number, rightName: string, count: number, top: Standing[],
 *             table: (Standing & { seconds: number })[] }} TeacherState
 */

/** @param {HTMLCanvasElement} canvas @param {TeacherState['qr']} qr */
function drawQr(canvas, qr) {
  const quiet = 2;
  const size = qr.size + 2 * quiet;
  canvas.width = size;
  canvas.height = size;
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  context.fillStyle = '#fff';
  context.fillRect(0, 0, size, size);
  context.fillStyle = '#000';
  for (let y = 0; y < qr.size; y++)
    for (let x = 0; x < qr.size; x++)
      if (qr.modules[y * qr.size + x] === '1') context.fillRect(x + quiet, y + quiet, 1, 1);
}

/**
 * @template T
 * @param {HTMLElement} list @param {T[]} entries @param {(entry: T) => string} text
 */
function listItems(list, entries, text) {
  list.replaceChildren();
  for (const entry of entries) {
    const item = document.createElement('li');
    item.textContent = text(entry);
    list.append(item);
  }
}

/** @param {TeacherState['pupils']} pupils */
function showPupils(pupils) {
  const list = $('pupils');
  list.replaceChildren();
  for (const pupil of pupils) {
    const item = document.createElement('li');
    const name = document.createElement('span');
    name.textContent = pupil.name;
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.className = 'remove';
    remove.textContent = '\u00d7';
    remove.setAttribute('aria-label', `Remove ${pupil.name}`);
    remove.addEventListener('click', () => send({ t: 'remove', id: pupil.id }));
    item.append(name, remove);
    list.append(item);
  }
  $('pupil-count').textContent = `${pupils.length} pupil${pupils.length === 1 ? '' : 's'}`;
  /** @type {HTMLButtonElement} */ ($('start')).disabled = pupils.length === 0;
}

/** @param {TeacherState} state */
function showState(state) {
  if (state.title) $('title').textContent = state.title;
  if (state.phase === 'choose') return showSection(sections, 'choose');
  $('answers').textContent = `${state.answers} of ${state.playing} answered`;
  if (state.phase === 'lobby') {
    showSection(sections, 'lobby');
    drawQr(canvas('qr'), state.qr);
    $('join-url').textContent = state.joinUrl.replace(/\?code=.*/, '');
    $('join-code').textContent = state.code;
    showPupils(state.pupils);
  } else if (state.phase === 'slide') {
    showSection(sections, 'slide');
    $('slide-line').textContent = `Slide ${state.turn + 1} of ${state.turns}`;
    if (state.picture) drawSlide(canvas('picture'), state.picture);
    countDown($('time-left'), state.msLeft);
  } else if (state.phase === 'reveal') {
    showSection(sections, 'reveal');
    $('right-name').textContent = state.rightName;
    $('right-count').textContent = `${state.count} of ${state.playing} chose it`;
    listItems($('top'), state.top, (entry) => `${entry.name}: ${entry.score}`);
    $('next').textContent = state.turn + 1 === state.turns ? 'Results' : 'Next';
  } else if (state.phase === 'ended') {
    showSection(sections, 'ended');
    listItems($('podium'), state.table.slice(0, 3), (entry) => `${entry.name}: ${entry.score}`);
    const body = $('table-body');
    body.replaceChildren();
    state.table.forEach((entry, place) => {
      const row = document.createElement('tr');
      for (const text of [place + 1, entry.name, entry.score, entry.seconds.toFixed(1)]) {
        const cell = document.createElement('td');
        cell.textContent = String(text);
        row.append(cell);
      }
      body.append(row);
    });
    send({ t: 'results' });
  }
}

$('start').addEventListener('click', () => send({ t: 'start' }));
$('skip').addEventListener('click', () => send({ t: 'next' }));
$('next').addEventListener('click', () => send({ t: 'next' }));
$('choose-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  const file = input('quiz-file').files?.[0];
  if (!file) return;
  const answer = await fetch('/quiz', { method: 'POST', headers: { 'X-Lumora-Key': key }, body: file });
  $('choose-message').textContent = answer.ok ? '' : await answer.text();
});

send = connectToGame({
  onOpen(opened) {
    opened({ t: 'teacher', key });
  },
  onMessage(message) {
    if (message.t === 'state') showState(/** @type {TeacherState} */ (/** @type {unknown} */ (message)));
    else if (message.t === 'count') $('answers').textContent = `${message.answers} of ${message.playing} answered`;
    else if (message.t === 'results') {
      const link = /** @type {HTMLAnchorElement} */ ($('download'));
      URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([message.csv], { type: 'text/csv' }));
      $('results-file').textContent = message.file ? `Also saved as ${message.file}` : '';
    } else if (message.t === 'refused') $('status').textContent = message.why;
  },
  onStatus(connected) {
    $('status').textContent = connected ? '' : 'Connecting to lumora-class\u2026';
  },
});
