// Reordering the cards by dragging a card's Move handle, by pointer or by
// keyboard: Space or Enter picks the card up, the arrow keys (Home, End)
// move it, Space or Enter drops it and Escape puts it back. Each step is
// said in a live region for a screen reader.

/**
 * What the cards tell the reordering.
 * @typedef {object} Order
 * @property {(id: number) => number} indexOf from 0
 * @property {() => number} count
 * @property {(id: number, index: number) => void} moveTo the card to that place, the others closing up
 * @property {(id: number) => string} label the card's name as the slide's words give it
 * @property {(id: number) => HTMLElement | undefined} view its list item
 */

const news = /** @type {HTMLElement} */ (document.getElementById('order-news'));
/** @type {{ id: number, from: number, handle: HTMLElement, pointer: number | null } | null} */
let held = null;

/** @param {string} words */
const say = (words) => { news.textContent = words; };

/** @param {Order} order @param {number} id @param {HTMLElement} handle @param {number | null} pointer */
function pickUp(order, id, handle, pointer) {
  held = { id, from: order.indexOf(id), handle, pointer };
  handle.setAttribute('aria-pressed', 'true');
  /** @type {HTMLElement} */ (order.view(id)).classList.add('held');
  if (pointer === null)
    say(`Picked up ${order.label(id)}, slide ${held.from + 1} of ${order.count()}. ` +
        'The arrow keys move it, Space drops it, Escape puts it back.');
}

/** @param {Order} order @param {number} index */
function moveHeld(order, index) {
  if (!held) return;
  const to = Math.max(0, Math.min(order.count() - 1, index));
  if (to === order.indexOf(held.id)) return;
  order.moveTo(held.id, to);
  held.handle.focus();
  if (held.pointer === null) say(`${order.label(held.id)}: slide ${to + 1} of ${order.count()}.`);
}

/** @param {Order} order @param {boolean} keep false: back where it was */
function drop(order, keep) {
  if (!held) return;
  const { id, from, handle } = held;
  if (!keep) moveHeld(order, from);
  held = null;
  handle.setAttribute('aria-pressed', 'false');
  order.view(id)?.classList.remove('held');
  say(keep ? `Dropped: ${order.label(id)} is slide ${order.indexOf(id) + 1} of ${order.count()}.` :
    `Put back: ${order.label(id)} is slide ${from + 1} again.`);
  handle.focus();
}

/** The index of the card under the point, or -1. @param {Order} order @param {number} x @param {number} y */
function indexAt(order, x, y) {
  const under = document.elementsFromPoint(x, y).find((element) => element.matches('#cards > .card'));
  const id = under instanceof HTMLElement ? Number(under.dataset.id) : NaN;
  return Number.isNaN(id) ? -1 : order.indexOf(id);
}

/**
 * Makes a card's handle drag it.
 * @param {Order} order @param {HTMLElement} handle @param {number} id
 */
export function draggable(order, handle, id) {
  handle.setAttribute('aria-pressed', 'false');
  handle.addEventListener('keydown', (event) => {
    const heldHere = held && held.id === id;
    if (event.key === ' ' || event.key === 'Enter') {
      event.preventDefault();
      if (heldHere) return drop(order, true);
      if (held) drop(order, true); // another card left held when the focus moved on
      pickUp(order, id, handle, null);
      return;
    }
    if (!heldHere) return;
    const at = order.indexOf(id);
    /** @type {Record<string, number>} */
    const steps = { ArrowUp: at - 1, ArrowLeft: at - 1, ArrowDown: at + 1, ArrowRight: at + 1, Home: 0, End: order.count() - 1 };
    if (event.key === 'Escape') { event.preventDefault(); drop(order, false); return; }
    if (!(event.key in steps)) return;
    event.preventDefault();
    moveHeld(order, steps[event.key]);
  });
  handle.addEventListener('click', (event) => event.preventDefault()); // the keys and the pointer do the work
  handle.addEventListener('pointerdown', (event) => {
    if (held || event.button !== 0) return;
    event.preventDefault();
    pickUp(order, id, handle, event.pointerId);
    dragging = order;
  });
}

// The pointer is followed on the whole window: the card held moves in the
// list as it goes, which would end a capture on its handle.
/** @type {Order | null} */
let dragging = null;
window.addEventListener('pointermove', (event) => {
  if (!dragging || !held || held.pointer !== event.pointerId) return;
  const index = indexAt(dragging, event.clientX, event.clientY);
  if (index >= 0) moveHeld(dragging, index);
  scrollNear(event.clientY);
});
/** @param {PointerEvent} event @param {boolean} keep */
function ended(event, keep) {
  if (!dragging || !held || held.pointer !== event.pointerId) return;
  drop(dragging, keep);
  dragging = null;
}
window.addEventListener('pointerup', (event) => ended(event, true));
window.addEventListener('pointercancel', (event) => ended(event, false));

/** Near the top or bottom of the list, the list scrolls under the card held. @param {number} y */
function scrollNear(y) {
  const list = /** @type {HTMLElement} */ (document.getElementById('drop'));
  const box = list.getBoundingClientRect(), edge = 48;
  if (y < box.top + edge) list.scrollBy(0, -24);
  else if (y > box.bottom - edge) list.scrollBy(0, 24);
}
