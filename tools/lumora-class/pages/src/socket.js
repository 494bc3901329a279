// The page's one connection to the game, opened again by itself after a
// drop (a phone asleep, a new network, the server restarted), waiting a
// little longer each time.
const FirstWait = 300;
const LongestWait = 5000;

/**
 * A message either way: its kind in `t`, the rest as that kind has it.
 * @typedef {{ t: string, [field: string]: any }} Message
 */
/** @typedef {(message: Message) => void} Send */

/**
 * @param {{ onOpen: (send: Send) => void, onMessage: (message: Message, send: Send) => void,
 *           onStatus: (connected: boolean) => void }} handlers
 * @returns {Send}
 */
export function connectToGame({ onOpen, onMessage, onStatus }) {
  /** @type {WebSocket | null} */
  let socket = null;
  let wait = FirstWait;
  /** @type {Send} */
  const send = (message) => {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
  };
  const open = () => {
    socket = new WebSocket(`ws://${location.host}/game`);
    socket.addEventListener('open', () => {
      wait = FirstWait;
      onStatus(true);
      onOpen(send);
    });
    socket.addEventListener('message', (event) => {
      /** @type {Message} */
      let message;
      try {
        message = JSON.parse(event.data);
      } catch {
        return;
      }
      onMessage(message, send);
    });
    socket.addEventListener('close', () => {
      onStatus(false);
      setTimeout(open, wait * (0.75 + Math.random() / 2));
      wait = Math.min(wait * 2, LongestWait);
    });
  };
  open();
  return send;
}
