// A slide as the server sends it: its palette indices, then its 256 colours
// (red, green, blue), in base64. The canvas holds the slide's own pixels, at
// the size the server gave it in the page; the page's styles stretch it to
// the slide's shape (each pixel 1.2 times as tall as wide) without smoothing.

/** @param {HTMLCanvasElement} canvas @param {string} encoded */
export function drawSlide(canvas, encoded) {
  const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
  const pixels = canvas.width * canvas.height;
  const image = new ImageData(canvas.width, canvas.height);
  for (let i = 0; i < pixels; i++) {
    const colour = pixels + bytes[i] * 3;
    image.data.set([bytes[colour], bytes[colour + 1], bytes[colour + 2], 255], i * 4);
  }
  /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).putImageData(image, 0, 0);
}

// Shows one of the page's sections and hides the others.
/** @param {HTMLElement[]} sections @param {string} shown the section's id */
export function showSection(sections, shown) {
  for (const section of sections) section.hidden = section.id !== shown;
}

/** @type {ReturnType<typeof setTimeout> | undefined} */
let countDownTimer;

// A countdown in whole seconds on `element` until `msLeft` has passed; a
// new one replaces the one running.
/** @param {HTMLElement} element @param {number} msLeft */
export function countDown(element, msLeft) {
  const end = performance.now() + msLeft;
  const tick = () => {
    const left = Math.max(0, Math.ceil((end - performance.now()) / 1000));
    element.textContent = String(left);
    if (left > 0) countDownTimer = setTimeout(tick, 250);
  };
  clearTimeout(countDownTimer);
  tick();
}
