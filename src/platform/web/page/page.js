// The page around the program: loads a quiz (the sample, ?quiz=PATH, a file
// picked or dropped, or the one embedded in a one-file page), runs the
// program on it in a fresh instance each time, shows its console text, and
// offers the keys a touch screen lacks.
'use strict';
(() => {
  const canvas = document.getElementById('screen');
  const consoleBox = document.getElementById('console');
  const again = document.getElementById('again');
  const picker = document.getElementById('open');
  const stage = document.getElementById('stage');
  const embedded = window.lumoraEmbedded || null;

  // The program's end unwinds its stack with an ExitStatus: that is no error.
  const isExit = (thrown) => thrown && thrown.name === 'ExitStatus';
  window.addEventListener('unhandledrejection', (event) => { if (isExit(event.reason)) event.preventDefault(); });
  window.addEventListener('error', (event) => { if (isExit(event.error)) event.preventDefault(); });

  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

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

  // ---- The console: the program's bytes as they come ----------------------
  let consoleText = '';
  let consoleDirty = false;
  function write(byte) {
    if (byte === null || byte === undefined) return;
    consoleText += String.fromCharCode(byte & 0xFF);
    if (!consoleDirty) {
      consoleDirty = true;
      queueMicrotask(() => { consoleDirty = false; consoleBox.textContent = consoleText; });
    }
  }
  function say(line) {
    for (const c of line + '\n') write(c.charCodeAt(0));
  }

  // ---- Running the program ---------------------------------------------------
  let quiz = null;        // {name, slide: Uint8Array, info: Uint8Array or null}
  let running = null;     // {module, ended: Promise}
  let starting = false;
  let playAgain = false;  // a quiz came while the last one was starting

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
      consoleText = '';
      consoleBox.textContent = '';
      document.title = 'Lumora';
      const program = await compileProgram();
      const name = safeName(quiz.name);
      const current = quiz;
      let endRun;
      const ended = new Promise((resolve) => { endRun = resolve; });
      const finish = () => {
        if (running && running.ended === ended) running = null;
        canvas.style.cursor = '';
        again.hidden = false;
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
      };
      const made = createLumora(options);
      running = { module: options, ended };
      made.then((module) => { if (running && running.ended === ended) running.module = module; })
        .catch((error) => { say('lumora: ' + error); finish(); });
    } catch (error) {
      say('lumora: ' + (error && error.message ? error.message : error));
      again.hidden = false;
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

  // ---- Where the quiz comes from ------------------------------------------------
  async function fetchBytes(path, required) {
    let response;
    try {
      response = await fetch(path);
    } catch (error) {
      if (required) say('lumora: cannot load ' + path + ': ' + error.message);
      return null;
    }
    if (!response.ok) {
      if (required) say('lumora: cannot load ' + path + ': ' + response.status + ' ' + response.statusText);
      return null;
    }
    return new Uint8Array(await response.arrayBuffer());
  }

  async function openFromAddress(path) {
    const [slide, info] = await Promise.all([fetchBytes(path, true), fetchBytes(path + '.INF', false)]);
    if (!slide) {
      again.hidden = true;
      return;
    }
    openQuiz(decodeURIComponent(path), slide, info);
  }

  // A slide file and optionally its info file (the one named .INF).
  async function openFiles(files) {
    const list = Array.from(files);
    const isInfo = (file) => /\.inf$/i.test(file.name);
    const slideFile = list.find((file) => !isInfo(file));
    const infoFile = list.find(isInfo);
    if (!slideFile) {
      if (list.length) say('lumora: choose the slide file too, not only its info file');
      return;
    }
    const slide = new Uint8Array(await slideFile.arrayBuffer());
    const info = infoFile ? new Uint8Array(await infoFile.arrayBuffer()) : null;
    openQuiz(slideFile.name, slide, info);
  }

  picker.addEventListener('change', () => {
    openFiles(picker.files);
    picker.value = '';
    picker.blur();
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

  // ---- Buttons -------------------------------------------------------------------
  again.addEventListener('click', () => { again.blur(); play(); });
  document.getElementById('fullscreen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen();
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The keys a touch screen lacks, typed as the keyboard would type them.
  const keys = document.getElementById('keys');
  if (navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches) keys.hidden = false;
  for (const button of keys.querySelectorAll('button')) {
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      const init = { code: button.dataset.code, key: button.dataset.key, bubbles: true, cancelable: true };
      document.dispatchEvent(new KeyboardEvent('keydown', init));
      document.dispatchEvent(new KeyboardEvent('keyup', init));
    });
  }

  // ---- Start ------------------------------------------------------------------------
  compileProgram().catch(() => {}); // meanwhile the quiz loads; a failure is told when it plays
  if (embedded) {
    openQuiz(embedded.name, fromBase64(embedded.quiz), embedded.info ? fromBase64(embedded.info) : null);
  } else {
    openFromAddress(new URLSearchParams(location.search).get('quiz') || 'SAMPLE.LUM');
  }
})();
