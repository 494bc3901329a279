// Running the program: its WebAssembly compiled once, a fresh instance for
// every quiz played, the text screen, the answers, the board's choices, what
// the screen says and the program's messages told as it runs.
/* global createLumora -- lumora.js, loaded before the page's script */
import { announce } from './announcer.js';
import { keepBest, showBestFor } from './best-score.js';
import { onceArguments } from './each-picture-once.js';
import { element } from './elements.js';
import { chooseControl } from './keys.js';
import { clearMessages, showLastText, showMessage, showWarnings, writeWarning } from './messages.js';
import { hideChoices, showChoices } from './pad.js';
import { safeName } from './quiz-address.js';
import { addAnswer, clearAnswers } from './review.js';
import { clearConsole, inGraphics, say, showGraphics, write } from './text-screen.js';

/**
 * @typedef {object} Quiz
 * @property {string} name the slide file's name
 * @property {Uint8Array<ArrayBuffer>} slide the slide file
 * @property {Uint8Array<ArrayBuffer> | null} info its info file, if it has one
 */

const canvas = element('screen', HTMLCanvasElement);
const again = element('again', HTMLButtonElement);

/** @type {{ wasm: string, quiz: string, info?: string, name: string } | null} a one-file page's own quiz and program */
export const embedded = window.lumoraEmbedded || null;

/** @param {string} text */
export const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

/** @type {Promise<WebAssembly.Module> | null} */
let compiled = null;
/** @type {Quiz | null} */
let quiz = null;
/** @type {Quiz | null} the last quiz that loaded: Play again plays it */
let kept = null;
/** @type {{ module: LumoraModule, ended: Promise<void> } | null} */
let running = null;
let starting = false;
let playAgain = false; // a quiz came while the last one was starting

/** The program's WebAssembly, compiled once; every run instantiates it afresh. */
export function compileProgram() {
  if (compiled) return compiled;
  if (embedded) {
    compiled = WebAssembly.compile(fromBase64(embedded.wasm));
  } else {
    compiled = fetch('lumora.wasm').then((response) => {
      if (!response.ok) throw new Error('lumora.wasm: ' + response.status + ' ' + response.statusText);
      // Compiled while it downloads where the server names its type.
      if (WebAssembly.compileStreaming && response.headers.get('Content-Type') === 'application/wasm')
        return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
  }
  compiled.catch(() => { compiled = null; });
  return compiled;
}

/** The Play again button shows once a quiz has loaded and nothing plays. */
export function offerAgain() {
  again.hidden = !kept;
}

// Entering its graphics the program's warnings stand in the message line;
// leaving them, the board's choices go.
/** @param {boolean} graphics */
function showMode(graphics) {
  if (graphics && !inGraphics()) showWarnings();
  showGraphics(graphics);
  if (!graphics) hideChoices();
}

async function stopProgram() {
  if (!running) return;
  const { module, ended } = running;
  module.lumoraStop = true;
  if (module.lumoraWake) module.lumoraWake();
  await ended;
}

async function play() {
  if (!quiz) return;
  if (starting) {
    playAgain = true;
    return;
  }
  starting = true;
  try {
    await stopProgram();
    again.hidden = true;
    clearConsole('Loading...');
    clearMessages();
    showMode(false);
    clearAnswers();
    chooseControl(null);
    showBestFor(quiz.slide);
    document.title = 'Lumora';
    const program = await compileProgram();
    const name = safeName(quiz.name);
    const current = quiz;
    /** @type {() => void} */
    let endRun = () => {};
    /** @type {Promise<void>} */
    const ended = new Promise((resolve) => { endRun = resolve; });
    const finish = () => {
      if (running && running.ended === ended) running = null;
      canvas.style.cursor = '';
      showMode(false);
      showLastText();
      offerAgain();
      endRun();
    };
    /** @type {LumoraModule} */
    const options = {
      canvas,
      arguments: [...onceArguments(), 'quiz/' + name],
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(program, imports).then((instance) => done(instance, program));
        return {};
      },
      preRun: [(module) => {
        clearConsole();
        module.FS.mkdir('/quiz');
        module.FS.writeFile('/quiz/' + name, current.slide);
        if (current.info) module.FS.writeFile('/quiz/' + name + '.INF', current.info);
      }],
      stdout: write,
      stderr: writeWarning,
      onExit: finish,
      onAbort: (what) => { say('lumora: ' + what); finish(); },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      // The program's graphics began: the quiz loaded.
      lumoraVideoMode: (graphics) => {
        showMode(graphics);
        if (graphics) kept = current;
      },
      lumoraJudgedTurn: (turn) => {
        addAnswer(turn);
        if (turn.number === 20) keepBest(current.slide, turn.score);
      },
      lumoraAnnounce: announce,
      lumoraChoices: showChoices,
    };
    const made = createLumora(options);
    const run = { module: options, ended };
    running = run;
    made.then((module) => { if (running === run) run.module = module; })
      .catch((error) => { say('lumora: ' + error); finish(); });
  } catch (error) {
    say('lumora: ' + (error instanceof Error ? error.message : error));
    offerAgain();
  } finally {
    starting = false;
    if (playAgain) {
      playAgain = false;
      play();
    }
  }
}

/** Plays the quiz, in place of any that plays. @param {Quiz} opened */
export function openQuiz(opened) {
  quiz = opened;
  play();
}

/** Plays the last quiz that loaded again, from its start. */
export function playKept() {
  if (kept) openQuiz(kept);
}

/** A quiz the page will not open: the program playing stops, the text screen tells why. @param {string} message */
export async function refuse(message) {
  quiz = null;
  await stopProgram();
  clearConsole();
  say(message);
  showMessage(message);
  showMode(false);
  offerAgain();
}
