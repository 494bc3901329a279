// The page's one connection to the game, opened again by itself after a
// drop (a phone asleep, a new network, the server restarted), waiting a
// little longer each time.
const FirstWait = 300;
const LongestWait = 5000;

export function connectToGame({ onOpen, onMessage, onStatus }) {
  let socket = null;
  let wait = FirstWait;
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
