// The quiz's files: saved, shared as one page, tried in the real player,
// and opened to edit.
import { clearCards, hasCards, openedCards } from './cards.js';
import { bytesAt, number, quizShape, text, withBytes } from './maker-module.js';
import { note } from './notes.js';
import { fromFile, playerFiles } from './player-files.js';
import { openQuiz, title } from './quiz.js';

const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));

/**
 * The quiz's files as they would be saved; null, with the list of what is
 * wrong, while it cannot be.
 * @returns {{ name: string, infoName: string, slides: Uint8Array<ArrayBuffer>, info: Uint8Array<ArrayBuffer> | null } | null}
 */
export function quizFiles() {
  const problems = text('lumora_save');
  if (problems) {
    note(['Not saved yet:', ...problems.trim().split('\n')]);
    return null;
  }
  note([]);
  const slides = bytesAt(number('lumora_saved_quiz'), number('lumora_saved_quiz_size'));
  const infoSize = number('lumora_saved_info_size');
  const info = infoSize ? bytesAt(number('lumora_saved_info'), infoSize) : null;
  return { name: text('lumora_quiz_file_name'), infoName: text('lumora_info_file_name'), slides, info };
}

/** @param {Uint8Array<ArrayBuffer>} bytes @param {string} name */
function download(bytes, name, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = Object.assign(document.createElement('a'), { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function save() {
  const files = quizFiles();
  if (!files) return;
  download(files.slides, files.name);
  if (files.info) download(files.info, files.infoName);
  note([`Saved ${files.name}` + (files.info ? ` and ${files.infoName}` : ' (no info lines, so no info file)')]);
}

/**
 * The one-file page that plays the quiz, made as lumora-slides page makes
 * it of the player's own files; null, with the reason noted, when it cannot be.
 * @param {string} purpose the button's words, for the note
 * @returns {Promise<{ name: string, bytes: Uint8Array<ArrayBuffer> } | null>}
 */
async function onePage(purpose) {
  const names = Array.from({ length: number('lumora_player_file_count') }, (_, i) => text('lumora_player_file_name', i));
  const parts = await playerFiles(names);
  if (parts instanceof Error) {
    note([`${purpose} needs the player's files: ${parts.message}`]);
    return null;
  }
  parts.forEach((bytes, i) => withBytes(bytes, (at) => number('lumora_set_player_file', i, at, bytes.length)));
  const problem = text('lumora_make_page');
  if (problem) { note([problem]); return null; }
  return { name: text('lumora_page_file_name'), bytes: bytesAt(number('lumora_page_data'), number('lumora_page_size')) };
}

// "Share as one page": the quiz and the player in one file.
async function share() {
  if (!quizFiles()) return;
  const page = await onePage('Share as one page');
  if (!page) return;
  download(page.bytes, page.name, 'text/html');
  note([`Saved ${page.name}: one page that plays the quiz anywhere, even from a mail`]);
}

// "Try it": the real player in an overlay, handed the quiz as if opened there.
const overlay = $('overlay'), player = /** @type {HTMLIFrameElement} */ ($('player'));
function tryIt() {
  const files = quizFiles();
  if (!files) return;
  if (fromFile()) { tryOnePage(); return; }
  showPlayer('index.html', () => {
    const doc = player.contentDocument;
    const input = doc && /** @type {HTMLInputElement | null} */ (doc.getElementById('open-file'));
    if (!doc || !input) {
      closeOverlay();
      note(['To Try it, put the player page (index.html) beside this one on the web server, or Save the quiz and play it in the game']);
      return;
    }
    const makeLink = doc.getElementById('make-link'); // the maker is this page, behind the player
    if (makeLink) makeLink.hidden = true;
    const chosen = new DataTransfer();
    chosen.items.add(new File([files.slides], files.name));
    if (files.info) chosen.items.add(new File([files.info], files.infoName));
    input.files = chosen.files;
    input.dispatchEvent(new Event('change'));
    doc.getElementById('stage')?.focus();
  });
}
// Opened from a file the browser keeps the player's page apart from this
// one, so the quiz is tried as its one-file page, which carries it.
async function tryOnePage() {
  const page = await onePage('Try it');
  if (!page) return;
  showPlayer(URL.createObjectURL(new Blob([page.bytes], { type: 'text/html' })), null);
}
/**
 * The player over the page, at `src`.
 * @param {string} src @param {(() => void) | null} loaded
 */
function showPlayer(src, loaded) {
  overlay.hidden = false;
  $('app').inert = true; // the page behind takes no focus or clicks while the quiz is tried
  player.onload = loaded;
  player.src = src;
}
function closeOverlay() {
  overlay.hidden = true;
  $('app').inert = false;
  player.onload = null;
  if (player.src.startsWith('blob:')) URL.revokeObjectURL(player.src);
  player.src = 'about:blank';
  $('try').focus();
}

/** A slide file and its info file, opened to edit in place of the cards. @param {File[]} files */
async function openQuizFiles(files) {
  const isInfo = (/** @type {File} */ file) => number('lumora_is_info_file', file.name) === 1;
  const quiz = files.find((file) => !isInfo(file)), info = files.find(isInfo);
  if (!quiz) { note(['Choose the slide file (.LUM) too, not only its info file']); return; }
  const limit = quizShape().openLimit;
  if (quiz.size > limit || (info && info.size > limit)) { note([`${quiz.name}: choose the quiz's slide file (.LUM): this file is too large to be one`]); return; }
  const slides = new Uint8Array(await quiz.arrayBuffer());
  const lines = info ? new Uint8Array(await info.arrayBuffer()) : new Uint8Array(0);
  const problem = openQuiz(slides, lines);
  if (problem) { note([`${quiz.name}: ${problem}`]); return; }
  if (hasCards() && !confirm('Open this quiz in place of the slides here? To keep them, Save the quiz first.')) return;
  note([`Opened ${quiz.name}` + (info ? ` and ${info.name}` : '')]);
  await openedCards(quiz.name, { slides, lines });
}

export function offerSaving() {
  $('save').addEventListener('click', save);
  $('share').addEventListener('click', share);
  $('try').addEventListener('click', tryIt);
  $('overlay-close').addEventListener('click', closeOverlay);
  overlay.addEventListener('keydown', (event) => { if (event.key === 'Escape' && event.target === overlay) closeOverlay(); });
  const openInput = /** @type {HTMLInputElement} */ ($('open-files'));
  $('open').addEventListener('click', () => openInput.click());
  openInput.addEventListener('change', () => {
    const files = Array.from(openInput.files || []);
    openInput.value = '';
    openQuizFiles(files);
  });
  $('new').addEventListener('click', () => {
    if ((hasCards() || title()) && !confirm('Start a new quiz? The slides here are cleared: to keep them, Save the quiz first.'))
      return;
    clearCards();
  });
}
