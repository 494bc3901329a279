// Where the quiz comes from: the sample, ?quiz=PATH, a file picked or
// dropped, or the one embedded in a one-file page.
import { element } from './elements.js';
import { embedded, fromBase64, offerAgain, openQuiz, refuse } from './program.js';
import { MaxFileBytes, mebibytes, quizAddress, quizFiles } from './quiz-address.js';
import { showMessage } from './messages.js';
import { say } from './text-screen.js';

const stage = element('stage', HTMLDivElement);
const opener = element('open', HTMLButtonElement);
const picker = element('open-file', HTMLInputElement);

/**
 * The bytes at a URL of this site, refused unread past MaxFileBytes.
 * @param {string} url
 * @param {string} shown the file's name as the player knows it
 * @param {boolean} required a failure is told, not passed over
 * @returns {Promise<Uint8Array<ArrayBuffer> | null>}
 */
async function fetchBytes(url, shown, required) {
  /** @param {string} why */
  const failed = (why) => {
    if (required) {
      const message = `lumora: cannot load ${shown}: ${why}`;
      say(message);
      showMessage(message);
    }
    return null;
  };
  let response;
  try {
    response = await fetch(url, { credentials: 'same-origin' });
  } catch (error) {
    return failed(error instanceof Error ? error.message : String(error));
  }
  if (!response.ok) return failed(response.status + ' ' + response.statusText);
  /** @param {string} size */
  const tooLarge = (size) => failed(`it is ${size} (a slide file is at most 1 MiB), so it was not read`);
  const announced = Number(response.headers.get('Content-Length'));
  if (announced > MaxFileBytes) {
    if (response.body) response.body.cancel().catch(() => {});
    return tooLarge(mebibytes(announced));
  }
  if (!response.body) return new Uint8Array(await response.arrayBuffer());
  const parts = [];
  let total = 0;
  const reader = response.body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > MaxFileBytes) {
      reader.cancel().catch(() => {});
      return tooLarge('over 1 MiB');
    }
    parts.push(value);
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// The quiz asked for last is the one that opens: a file picked while the
// first quiz is still on its way is not replaced by that quiz when it lands.
let latestAsked = 0;

/** @param {string} value the ?quiz= parameter, decoded */
async function openFromAddress(value) {
  const asked = ++latestAsked;
  const address = quizAddress(value, location.href);
  if ('error' in address) {
    await refuse(address.error);
    return;
  }
  const [slide, info] = await Promise.all([fetchBytes(address.url, address.name, true),
                                           fetchBytes(address.url + '.INF', address.name + '.INF', false)]);
  if (asked !== latestAsked) return;
  if (!slide) {
    offerAgain();
    return;
  }
  openQuiz({ name: address.name, slide, info });
}

/**
 * A slide file and optionally its info file (the one named .INF), each
 * refused unread when too large.
 * @param {Iterable<File>} files
 */
async function openFiles(files) {
  const asked = ++latestAsked;
  const list = Array.from(files);
  const { slide: slideFile, info: infoFile } = quizFiles(list);
  if (!slideFile) {
    if (list.length) await refuse('lumora: choose the slide file too, not only its info file');
    return;
  }
  for (const file of [slideFile, infoFile]) {
    if (file && file.size > MaxFileBytes) {
      await refuse(`lumora: ${file.name} is ${mebibytes(file.size)}: too large for a quiz ` +
                   '(a slide file is at most 1 MiB), so it was not read. Choose a slide file made by lumora-slides.');
      return;
    }
  }
  const slide = new Uint8Array(await slideFile.arrayBuffer());
  const info = infoFile ? new Uint8Array(await infoFile.arrayBuffer()) : null;
  if (asked !== latestAsked) return;
  openQuiz({ name: slideFile.name, slide, info });
}

/** Files picked with Open a quiz or dropped anywhere on the page open as the quiz. */
export function takeFiles() {
  opener.addEventListener('click', () => picker.click());
  picker.addEventListener('cancel', () => stage.focus());
  picker.addEventListener('change', () => {
    const files = Array.from(picker.files || []);
    picker.value = '';
    stage.focus();
    openFiles(files);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    if (event.dataTransfer && event.dataTransfer.files.length) openFiles(event.dataTransfer.files);
  });
}

/** The quiz the page opens with: its own where it carries one, else ?quiz= or the sample. */
export function openFirstQuiz() {
  if (embedded) {
    element('make-link', HTMLAnchorElement).remove(); // a shared page comes without the maker page beside it
    openQuiz({ name: embedded.name, slide: fromBase64(embedded.quiz), info: embedded.info ? fromBase64(embedded.info) : null });
  } else {
    const named = new URLSearchParams(location.search).get('quiz'); // decoded once, here
    openFromAddress(named === null ? 'SAMPLE.LUM' : named);
  }
}
