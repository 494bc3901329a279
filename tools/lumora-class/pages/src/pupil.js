// The pupil's phone: join with the code and a name, then answer each slide.
import { connectToGame } from './socket.js';
import { countDown, drawSlide, showSection } from './slide.js';

const TokenKey = 'lumora-class-token';
const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
const input = (/** @type {string} */ id) => /** @type {HTMLInputElement} */ ($(id));
const canvas = (/** @type {string} */ id) => /** @type {HTMLCanvasElement} */ ($(id));
const sections = /** @type {HTMLElement[]} */ ([...document.querySelectorAll('main > section')]);
/** @type {import('./socket.js').Send} */
let send = () => {};
let turn = -1;

const code = new URLSearchParams(location.search).get('code');
if (code) input('code').value = code;

$('join').addEventListener('submit', (event) => {
  event.preventDefault();
  $('join-message').textContent = '';
  send({ t: 'join', code: input('code').value.trim(), name: input('name').value.trim() });
});

/**
 * What the phone shows of the game, as the server sends it.
 * @typedef {{ phase: string, name: string, score: number, turn: number, turns: number, chosen: number,
 *             picture?: string, msLeft: number, board: string[], choices: number[], right?: boolean,
 *             rightName?: string, rank: number, top: { name: string, score: number }[] }} PupilState
 */

// Every choice as a button; a choice made (`chosen` at 0 or more) leaves them all off.
/** @param {string[]} board @param {number[]} choices @param {number} chosen */
function answerPad(board, choices, chosen) {
  const pad = $('pad');
  pad.replaceChildren();
  pad.classList.toggle('tiles', choices.length <= 4);
  for (const choice of choices) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = board[choice];
    button.disabled = chosen >= 0;
    button.addEventListener('click', () => {
      for (const other of pad.querySelectorAll('button')) other.disabled = true;
      button.classList.add('chosen');
      send({ t: 'answer', turn, choice });
    });
    pad.append(button);
  }
}

/** @param {PupilState} state */
function showState(state) {
  $('who').textContent = state.name;
  $('score').textContent = `Score ${state.score}`;
  if (state.phase === 'lobby') {
    showSection(sections, 'wait');
    $('wait-line').textContent = 'You are in! Look at the teacher\u2019s screen: the game starts soon.';
  } else if (state.phase === 'slide') {
    turn = state.turn;
    showSection(sections, state.chosen >= 0 ? 'wait' : 'slide');
    $('wait-line').textContent = 'Answer in. Wait for the others\u2026';
    $('slide-line').textContent = `Slide ${state.turn + 1} of ${state.turns}`;
    $('picture').hidden = !state.picture;
    if (state.picture) drawSlide(canvas('picture'), state.picture);
    countDown($('time-left'), state.msLeft);
    answerPad(state.board, state.choices, state.chosen);
  } else if (state.phase === 'reveal' || state.phase === 'ended') {
    showSection(sections, 'reveal');
    const ended = state.phase === 'ended';
    $('verdict').textContent = ended ? 'The end!' : state.right ? 'Right!' : 'Wrong';
    $('verdict').className = ended ? '' : state.right ? 'right' : 'wrong';
    $('right-name').textContent = ended ? '' : `It was ${state.rightName}`;
    $('rank').textContent = `You are number ${state.rank}`;
    const top = $('top');
    top.replaceChildren();
    for (const entry of state.top) {
      const item = document.createElement('li');
      item.textContent = `${entry.name}: ${entry.score}`;
      top.append(item);
    }
  }
}

send = connectToGame({
  onOpen(opened) {
    const token = localStorage.getItem(TokenKey);
    if (token) opened({ t: 'back', token });
  },
  onMessage(message) {
    if (message.t === 'joined') {
      localStorage.setItem(TokenKey, message.token);
    } else if (message.t === 'state') {
      showState(/** @type {PupilState} */ (/** @type {unknown} */ (message)));
    } else if (message.t === 'answered') {
      showSection(sections, 'wait');
      $('wait-line').textContent = 'Answer in. Wait for the others\u2026';
    } else if (message.t === 'refused') {
      if (message.rejoin) localStorage.removeItem(TokenKey);
      if (!$('join-form').hidden) $('join-message').textContent = message.why;
      else $('status').textContent = message.why;
    } else if (message.t === 'removed') {
      localStorage.removeItem(TokenKey);
      showSection(sections, 'join-form');
      $('join-message').textContent = 'The teacher took you out of the game.';
    }
  },
  onStatus(connected) {
    $('status').textContent = connected ? '' : 'Connecting\u2026';
  },
});
