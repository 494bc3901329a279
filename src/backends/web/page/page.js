// The page around the program: loads a quiz (the sample, ?quiz=PATH, a file
// picked or dropped, or the one embedded in a one-file page), runs the
// program on it in a fresh instance each time, shows its console as a text
// screen in the picture's place, offers the keys a touch screen lacks and
// lists the answers of the game being played.
'use strict';
(() => {
  const MaxFileBytes = 1 << 20; // a slide file is 336 035 bytes; anything much larger is not one
  const EscapeConfirmMs = 3000;
  const EvenPixelsShare = 0.85; // whole device pixels per screen pixel while the picture keeps this much

  const app = document.getElementById('app');
  const place = document.getElementById('place');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const consoleBox = document.getElementById('console');
  const again = document.getElementById('again');
  const opener = document.getElementById('open');
  const picker = document.getElementById('open-file');
  const fullscreen = document.getElementById('fullscreen');
  const keys = document.getElementById('keys');
  const cursorKeys = document.getElementById('cursor-keys');
  const escapeKey = document.getElementById('escape');
  const escapeAsk = document.getElementById('escape-ask');
  const answerList = document.getElementById('answer-list');
  const answersNone = document.getElementById('answers-none');
  const embedded = window.lumoraEmbedded || null;

  // The program's end unwinds its stack with an ExitStatus: that is no error.
  const isExit = (thrown) => thrown && thrown.name === 'ExitStatus';
  window.addEventListener('unhandledrejection', (event) => { if (isExit(event.reason)) event.preventDefault(); });
  window.addEventListener('error', (event) => { if (isExit(event.error)) event.preventDefault(); });

  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const mebibytes = (bytes) => (bytes / (1 << 20)).toFixed(1) + ' MiB';

  // The program's WebAssembly, compiled once; every run instantiates it afresh.
  let compiled = null;
  function compileProgram() {
    if (compiled) return compiled;
    if (embedded) {
      compiled = WebAssembly.compile(fromBase64(embedded.wasm));
    } else {
      compiled = fetch('lumora.wasm').then((response) => {
        if (!response.ok) throw new Error('lumora.wasm: ' + response.status + ' ' + response.statusText);
        // Compiled while it downloads where the server names its type.
        if (WebAssembly.compileStreaming && response.headers.get('Content-Type') === 'application/wasm')
          return WebAssembly.compileStreaming(response);
        return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
      });
    }
    compiled.catch(() => { compiled = null; });
    return compiled;
  }

  // ---- The text screen: the program's bytes as they come, the latest 25 rows in view ----
  let consoleText = consoleBox.textContent; // "Loading..." until the program starts
  let clearedUpTo = 0; // the text mode set after graphics clears the screen, not the console's text
  let loadingShown = true;
  let consoleDirty = false;
  function showConsole() {
    consoleDirty = false;
    if (clearedUpTo > 0) {
      const cleared = document.createElement('span');
      cleared.hidden = true;
      cleared.textContent = consoleText.slice(0, clearedUpTo);
      consoleBox.replaceChildren(cleared, consoleText.slice(clearedUpTo));
    } else {
      consoleBox.textContent = consoleText;
    }
    consoleBox.scrollTop = consoleBox.scrollHeight;
  }
  function changed() {
    if (consoleDirty) return;
    consoleDirty = true;
    queueMicrotask(showConsole);
  }
  function clearConsole(text = '') {
    consoleText = text;
    clearedUpTo = 0;
    loadingShown = text !== '';
    changed();
  }
  function write(byte) {
    if (byte === null || byte === undefined) return;
    consoleText += String.fromCharCode(byte & 0xFF);
    changed();
  }
  // The page's own lines, in the user's own characters.
  function say(line) {
    if (loadingShown) clearConsole();
    consoleText += line + '\n';
    changed();
  }
  function showGraphics(graphics) {
    if (!graphics && stage.classList.contains('graphics')) {
      clearedUpTo = consoleText.length;
      changed();
    }
    stage.classList.toggle('graphics', graphics);
  }

  // ---- The stage's size: the largest 4:3 box, or whole device pixels per column ----
  // In landscape the keys and buttons keep a column of at least SideRem
  // beside it; in portrait they take at least the lower 40 % below it.
  const SideRem = 13;
  let columnShare = 0; // a monospace character's width per pixel of font size
  function fitStage() {
    const area = app.getBoundingClientRect();
    const landscape = area.width > area.height;
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
    const room = landscape ? { width: area.width - SideRem * rem, height: area.height }
                           : { width: area.width, height: area.height * 0.6 };
    const ratio = window.devicePixelRatio || 1;
    let width = Math.min(room.width, (room.height * 4) / 3);
    const perColumn = Math.floor((width * ratio) / 320);
    if (perColumn >= 1 && (320 * perColumn) / ratio >= EvenPixelsShare * width) width = (320 * perColumn) / ratio;
    else width = Math.floor(width * ratio) / ratio;
    const height = Math.floor(((width * 3) / 4) * ratio) / ratio;
    if (width <= 0 || height <= 0) return;
    stage.style.width = width + 'px';
    stage.style.height = height + 'px';
    place.style.width = landscape ? width + 'px' : '';
    place.style.height = landscape ? '' : height + 'px';
    if (!columnShare) {
      const measure = document.createElement('canvas').getContext('2d');
      measure.font = '100px ' + getComputedStyle(consoleBox).fontFamily;
      columnShare = measure.measureText('0'.repeat(10)).width / 1000 || 0.6;
    }
    // 80 columns across, 25 rows down, as the PC's text mode.
    consoleBox.style.fontSize = ((width / 80 / columnShare) * 0.995).toFixed(3) + 'px';
    consoleBox.style.lineHeight = (height / 25).toFixed(3) + 'px';
    consoleBox.scrollTop = consoleBox.scrollHeight;
  }
  new ResizeObserver(fitStage).observe(app);
  window.addEventListener('resize', fitStage);

  // ---- The answers of the game being played ---------------------------------
  function clearAnswers() {
    answerList.replaceChildren();
    answersNone.hidden = false;
  }
  // One judged turn: its number, the slide small, the right name and the chosen one, the mark, the score.
  function addAnswer(turn) {
    if (turn.number === 1) clearAnswers();
    answersNone.hidden = true;
    const item = document.createElement('li');
    item.className = turn.right ? 'right' : 'wrong';
    const picture = document.createElement('canvas');
    picture.width = turn.width;
    picture.height = turn.height;
    picture.setAttribute('role', 'img');
    picture.setAttribute('aria-label', 'Slide of turn ' + turn.number);
    picture.getContext('2d').putImageData(new ImageData(turn.pixels, turn.width, turn.height), 0, 0);
    const text = document.createElement('div');
    const title = document.createElement('div');
    const mark = document.createElement('span');
    mark.className = 'mark';
    mark.textContent = turn.right ? '\u2713 Right' : '\u2717 Wrong';
    title.append(turn.number + '. ' + turn.rightName + ' ', mark);
    const chosen = document.createElement('div');
    chosen.textContent = 'You chose: ' + turn.chosenName;
    const score = document.createElement('div');
    score.textContent = 'Score: ' + turn.score + ' of ' + turn.number;
    text.append(title, chosen, score);
    item.append(picture, text);
    answerList.append(item);
  }

  // ---- Running the program ---------------------------------------------------
  let quiz = null;        // {name, slide: Uint8Array, info: Uint8Array or null}
  let kept = null;        // the last quiz that loaded: Play again plays it
  let running = null;     // {module, ended: Promise}
  let starting = false;
  let playAgain = false;  // a quiz came while the last one was starting
  let controlChosen = null;

  // A file name that stays inside the quiz folder.
  const safeName = (name) => (name.split(/[\\/]/).pop().replace(/[^\x21-\x7E]/g, '_') || 'QUIZ.LUM');

  async function stopProgram() {
    if (!running) return;
    const { module, ended } = running;
    module.lumoraStop = true;
    if (module.lumoraWake) module.lumoraWake();
    await ended;
  }

  async function play() {
    if (!quiz) return;
    if (starting) {
      playAgain = true;
      return;
    }
    starting = true;
    try {
      await stopProgram();
      again.hidden = true;
      clearConsole('Loading...');
      showGraphics(false);
      clearAnswers();
      chooseControl(null);
      document.title = 'Lumora';
      const program = await compileProgram();
      const name = safeName(quiz.name);
      const current = quiz;
      let endRun;
      const ended = new Promise((resolve) => { endRun = resolve; });
      const finish = () => {
        if (running && running.ended === ended) running = null;
        canvas.style.cursor = '';
        showGraphics(false);
        again.hidden = !kept;
        endRun();
      };
      const options = {
        canvas,
        arguments: ['quiz/' + name],
        instantiateWasm(imports, done) {
          WebAssembly.instantiate(program, imports).then((instance) => done(instance, program));
          return {};
        },
        preRun: [(module) => {
          clearConsole();
          module.FS.mkdir('/quiz');
          module.FS.writeFile('/quiz/' + name, current.slide);
          if (current.info) module.FS.writeFile('/quiz/' + name + '.INF', current.info);
        }],
        stdout: write,
        stderr: write,
        onExit: finish,
        onAbort: (what) => { say('lumora: ' + what); finish(); },
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        // The program's graphics began: the quiz loaded.
        lumoraVideoMode: (graphics) => {
          showGraphics(graphics);
          if (graphics) kept = current;
        },
        lumoraJudgedTurn: addAnswer,
      };
      const made = createLumora(options);
      running = { module: options, ended };
      made.then((module) => { if (running && running.ended === ended) running.module = module; })
        .catch((error) => { say('lumora: ' + error); finish(); });
    } catch (error) {
      say('lumora: ' + (error && error.message ? error.message : error));
      again.hidden = !kept;
    } finally {
      starting = false;
      if (playAgain) {
        playAgain = false;
        play();
      }
    }
  }

  function openQuiz(name, slide, info) {
    quiz = { name, slide, info };
    play();
  }

  // A quiz the page will not open: the program playing stops, the text screen tells why.
  async function refuse(message) {
    quiz = null;
    await stopProgram();
    clearConsole();
    say(message);
    showGraphics(false);
    again.hidden = !kept;
  }

  // ---- Where the quiz comes from ------------------------------------------------
  // ?quiz= names a file of this site relative to the page, at or below its folder.
  function quizAddress(value) {
    const fail = (why) => ({ error: `lumora: ?quiz=${value} cannot be opened: ${why}. ` +
      'Name a quiz file on this site by its path from this page, such as ?quiz=quizzes/FLAGS.LUM' });
    if (/^data:/i.test(value.trim())) return fail('a data: address is not a file of this site');
    if (/^[a-z][a-z0-9+.-]*:/i.test(value.trim())) return fail('it is an address of its own, not a path on this site');
    if (/^[\\/]{2}/.test(value)) return fail('it names another site');
    if (value.includes('\\')) return fail('a path here uses / between folders, not \\');
    if (value.startsWith('/')) return fail('the path must be relative to this page, without a leading /');
    const parts = [];
    for (const part of value.split('/')) {
      if (part === '' || part === '.') continue;
      if (part === '..') {
        if (!parts.length) return fail('it leads above the page\'s folder');
        parts.pop();
      } else {
        parts.push(part);
      }
    }
    if (!parts.length) return fail('it names no file');
    const url = new URL(parts.map(encodeURIComponent).join('/'), location.href);
    if (url.origin !== location.origin) return fail('it names another site');
    return { url: url.href, name: parts.join('/') };
  }

  // The bytes at a URL of this site, refused unread past MaxFileBytes.
  async function fetchBytes(url, shown, required) {
    const failed = (why) => {
      if (required) say(`lumora: cannot load ${shown}: ${why}`);
      return null;
    };
    let response;
    try {
      response = await fetch(url, { credentials: 'same-origin' });
    } catch (error) {
      return failed(error.message);
    }
    if (!response.ok) return failed(response.status + ' ' + response.statusText);
    const tooLarge = (size) => failed(`it is ${size} (a slide file is at most 1 MiB), so it was not read`);
    const announced = Number(response.headers.get('Content-Length'));
    if (announced > MaxFileBytes) {
      if (response.body) response.body.cancel().catch(() => {});
      return tooLarge(mebibytes(announced));
    }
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

  async function openFromAddress(value) {
    const address = quizAddress(value);
    if (address.error) {
      await refuse(address.error);
      return;
    }
    const [slide, info] = await Promise.all([fetchBytes(address.url, address.name, true),
                                             fetchBytes(address.url + '.INF', address.name + '.INF', false)]);
    if (!slide) {
      again.hidden = !kept;
      return;
    }
    openQuiz(address.name, slide, info);
  }

  // A slide file and optionally its info file (the one named .INF), each
  // refused unread when too large.
  async function openFiles(files) {
    const list = Array.from(files);
    const isInfo = (file) => /\.inf$/i.test(file.name);
    const slideFile = list.find((file) => !isInfo(file));
    const infoFile = list.find(isInfo);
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
    openQuiz(slideFile.name, slide, info);
  }

  opener.addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    const files = Array.from(picker.files);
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

  // ---- Focus: the game hears the keys while the stage has it ---------------------
  stage.addEventListener('pointerdown', () => stage.focus({ preventScroll: true }));
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // ---- Buttons -------------------------------------------------------------------
  again.addEventListener('click', () => {
    if (!kept) return;
    stage.focus();
    openQuiz(kept.name, kept.slide, kept.info);
  });
  if (document.fullscreenEnabled && app.requestFullscreen) {
    fullscreen.addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else app.requestFullscreen().then(() => stage.focus(), () => {});
    });
    document.addEventListener('fullscreenchange', () => {
      fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    });
  } else {
    fullscreen.hidden = true;
  }

  // ---- The keys a touch screen lacks, typed into the stage as the keyboard would ----
  const touchFirst = matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
  if (touchFirst || navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches) keys.hidden = false;
  if (touchFirst) {
    document.getElementById('key-f1').textContent = 'F1 Keys';
    document.getElementById('key-f2').textContent = 'F2 Touch';
  }
  // Keyboard control (F1 on the first screen) is played by touch with the cursor keys and RETURN.
  function chooseControl(key) {
    controlChosen = key;
    cursorKeys.hidden = key !== 'F1';
  }
  stage.addEventListener('keydown', (event) => {
    if (controlChosen === null && stage.classList.contains('graphics') && (event.code === 'F1' || event.code === 'F2'))
      chooseControl(event.code);
  });
  function typeKey(code, key) {
    const init = { code, key, bubbles: true, cancelable: true };
    stage.dispatchEvent(new KeyboardEvent('keydown', init));
    stage.dispatchEvent(new KeyboardEvent('keyup', init));
  }
  let escapeTimer = 0;
  function disarmEscape() {
    clearTimeout(escapeTimer);
    escapeTimer = 0;
    escapeAsk.textContent = '';
  }
  // ESC quits the game: a tap asks first, a second tap within 3 s sends it.
  function escapeTapped() {
    if (escapeTimer || !stage.classList.contains('graphics')) {
      disarmEscape();
      typeKey('Escape', 'Escape');
      return;
    }
    escapeAsk.textContent = 'Tap ESC again to quit';
    escapeTimer = setTimeout(disarmEscape, EscapeConfirmMs);
  }
  for (const button of keys.querySelectorAll('button')) {
    button.addEventListener('pointerdown', (event) => event.preventDefault()); // the stage keeps the focus
    button.addEventListener('click', () => {
      if (button === escapeKey) escapeTapped();
      else typeKey(button.dataset.code, button.dataset.key);
    });
  }

  // ---- Start ------------------------------------------------------------------------
  fitStage();
  stage.focus();
  compileProgram().catch(() => {}); // meanwhile the quiz loads; a failure is told when it plays
  if (embedded) {
    document.getElementById('make-link').remove(); // a shared page comes without the maker page beside it
    openQuiz(embedded.name, fromBase64(embedded.quiz), embedded.info ? fromBase64(embedded.info) : null);
  } else {
    const named = new URLSearchParams(location.search).get('quiz'); // decoded once, here
    openFromAddress(named === null ? 'SAMPLE.LUM' : named);
  }
})();
