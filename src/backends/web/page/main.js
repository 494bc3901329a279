// The page around the program: loads a quiz, runs the program on it in a
// fresh instance each time, shows its console as a text screen in the
// picture's place, offers the keys a touch screen lacks and the board's
// buttons as a pad for thumbs, tells a screen reader what the screen says,
// shows the program's messages in readable type and lists the answers of the
// game being played.
import { offerEachPictureOnce } from './each-picture-once.js';
import { element } from './elements.js';
import { offerKeys } from './keys.js';
import { keepStageFitted } from './layout.js';
import { openFirstQuiz, takeFiles } from './loading.js';
import { compileProgram, playKept } from './program.js';
import { offerReview } from './review.js';

const app = element('app', HTMLElement);
const stage = element('stage', HTMLDivElement);
const canvas = element('screen', HTMLCanvasElement);
const again = element('again', HTMLButtonElement);
const fullscreen = element('fullscreen', HTMLButtonElement);

// The program's end unwinds its stack with an ExitStatus: that is no error.
/** @param {unknown} thrown */
const isExit = (thrown) => thrown instanceof Object && 'name' in thrown && thrown.name === 'ExitStatus';
window.addEventListener('unhandledrejection', (event) => { if (isExit(event.reason)) event.preventDefault(); });
window.addEventListener('error', (event) => { if (isExit(event.error)) event.preventDefault(); });

// The game hears the keys while the stage has the focus.
stage.addEventListener('pointerdown', () => stage.focus({ preventScroll: true }));
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

again.addEventListener('click', () => {
  stage.focus();
  playKept();
});
if (document.fullscreenEnabled && app.requestFullscreen) {
  let changing = false; // asked of the browser and not yet made or refused
  // The game takes the keys back once the browser has made the change (its
  // event comes after the request's promise) or refused it: any sooner, and
  // the change's arrival would take them from wherever the player went next.
  const changed = () => {
    changing = false;
    fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    stage.focus();
  };
  fullscreen.addEventListener('click', () => {
    // A second tap while the browser is still at it would undo the first.
    if (changing) return;
    changing = true;
    (document.fullscreenElement ? document.exitFullscreen() : app.requestFullscreen()).catch(changed);
  });
  document.addEventListener('fullscreenchange', changed);
} else {
  fullscreen.hidden = true;
}

offerKeys();
takeFiles();
offerReview();
offerEachPictureOnce(playKept);
keepStageFitted();
stage.focus();
compileProgram().catch(() => {}); // meanwhile the quiz loads; a failure is told when it plays
openFirstQuiz();
