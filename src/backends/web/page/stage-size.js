// The stage's size: the largest 4:3 box, or whole device pixels per column
// of the screen where the picture keeps most of that size.

const EvenPixelsShare = 0.85; // whole device pixels per screen pixel while the picture keeps this much
// In landscape the keys and buttons keep a column of at least SideRem beside
// the stage; in portrait they take at least the lower 40 % below it.
const SideRem = 13;
const PadSideRem = 20; // three columns of names a thumb can read, beside the stage during a game
const PortraitShare = 0.6;

/**
 * The stage's CSS size in an area of the page, or null when there is no room.
 * @param {{ width: number, height: number }} area
 * @param {number} rem CSS pixels per rem
 * @param {number} ratio device pixels per CSS pixel
 * @param {number} columns the screen's width in its own pixels
 * @param {boolean} [padded] the answer pad stands beside the stage in landscape
 * @returns {{ width: number, height: number, landscape: boolean } | null}
 */
export function stageSize(area, rem, ratio, columns, padded = false) {
  const landscape = area.width > area.height;
  const room = landscape ? { width: area.width - (padded ? PadSideRem : SideRem) * rem, height: area.height }
                         : { width: area.width, height: area.height * PortraitShare };
  let width = Math.min(room.width, (room.height * 4) / 3);
  const perColumn = Math.floor((width * ratio) / columns);
  if (perColumn >= 1 && (columns * perColumn) / ratio >= EvenPixelsShare * width) width = (columns * perColumn) / ratio;
  else width = Math.floor(width * ratio) / ratio;
  const height = Math.floor(((width * 3) / 4) * ratio) / ratio;
  if (width <= 0 || height <= 0) return null;
  return { width, height, landscape };
}
