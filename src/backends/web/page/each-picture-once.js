// The "Each picture once" toggle, remembered by the browser: every game then
// shows each of the quiz's slides once.
import { element } from './elements.js';

const OnceKey = 'lumora.eachPictureOnce';
const onceToggle = element('once', HTMLInputElement);

/** The program's arguments for the toggle. @returns {string[]} */
export function onceArguments() {
  return onceToggle.checked ? ['--each-picture-once'] : [];
}

/** Sets the toggle as last left; a change plays the quiz afresh. @param {() => void} replay */
export function offerEachPictureOnce(replay) {
  try {
    onceToggle.checked = localStorage.getItem(OnceKey) === '1';
  } catch {
    // storage refused: the toggle starts off
  }
  onceToggle.addEventListener('change', () => {
    try {
      localStorage.setItem(OnceKey, onceToggle.checked ? '1' : '0');
    } catch {
      // storage refused: the choice holds for this visit
    }
    replay();
  });
}
