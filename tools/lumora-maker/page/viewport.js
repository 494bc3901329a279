// The page on a phone: while a name or the title is typed and the on-screen
// keyboard takes part of the screen (the visual viewport shrinks, often
// without the layout viewport), the page fits what is left, its bar folds
// away and the card being named is scrolled so that its picture shows.

const app = /** @type {HTMLElement} */ (document.getElementById('app'));
const drop = /** @type {HTMLElement} */ (document.getElementById('drop'));

// A keyboard takes at least a quarter of the screen's height; a smaller
// change is the browser's own bar sliding in or out.
const KeyboardShare = 0.25;

/** @type {Map<number, number>} the tallest view seen at each width */
const tallest = new Map();

function typing() {
  const focused = document.activeElement;
  return focused instanceof HTMLInputElement && focused.type === 'text';
}

/** The card's picture, and its name field below or beside it, into the box's view. */
function keepInView() {
  const focused = document.activeElement;
  const card = focused instanceof HTMLElement ? focused.closest('.card') : null;
  if (!card) return;
  const box = drop.getBoundingClientRect(), seen = card.getBoundingClientRect();
  // The box scrolls, never the page: scrollIntoView would move the page too.
  if (seen.top < box.top || seen.bottom > box.bottom) drop.scrollTop += seen.top - box.top - 4;
}

function fit() {
  const view = window.visualViewport;
  const height = view ? view.height : window.innerHeight;
  const width = Math.round(view ? view.width : window.innerWidth);
  const most = Math.max(tallest.get(width) || 0, window.innerHeight, height);
  tallest.set(width, most);
  const keyboard = typing() && height < most * (1 - KeyboardShare);
  app.classList.toggle('keyboard', keyboard);
  app.style.setProperty('--view-height', keyboard ? `${Math.floor(height)}px` : '');
  if (keyboard) {
    // The browser may have scrolled the page to show the field: the page stays put.
    window.scrollTo(0, 0);
    keepInView();
  }
}

export function fitToViewport() {
  window.visualViewport?.addEventListener('resize', fit);
  window.addEventListener('resize', fit);
  document.addEventListener('focusin', fit);
  document.addEventListener('focusout', () => setTimeout(fit));
  fit();
}
