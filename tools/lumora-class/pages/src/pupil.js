// The pupil's phone: join with the code and a name, then answer each slide.
import { connectToGame } from './socket.js';
import { countDown, drawSlide, showSection } from './slide.js';

const TokenKey = 'lumora-class-token';
const $ = (id) => document.getElementById(id);
const sections = [...document.querySelectorAll('main > section')];
let send = () => {};
let turn = -1;

const code = new URLSearchParams(location.search).get('code');
if (code) $('code').value = code;

$('join').addEventListener('submit', (event) => {
  event.preventDefault();
  $('join-message').textContent = '';
  send({ t: 'join', code: $('code').value.trim(), name: $('name').value.trim() });
});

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
    if (state.picture) drawSlide($('picture'), state.picture);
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
      showState(message);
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
