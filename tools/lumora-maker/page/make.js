// The maker page: pictures in, a quiz out, all in this browser. Every rule,
// limit and message comes from the slide pipeline's WebAssembly module
// (lumora-maker.js); this script only holds the cards, shows them and keeps
// them in IndexedDB after every change.
'use strict';
(async () => {
  const InfoLines = 6;
  const Fits = ['pad', 'crop', 'stretch', 'raw'];
  const $ = (id) => document.getElementById(id);
  const titleInput = $('title'), titleProblem = $('title-problem'), countLine = $('count'), infoWarning = $('info-warning');
  const notes = $('notes'), cardList = $('cards'), dropHint = $('drop-hint'), template = $('card-template');

  const maker = await startMaker();
  const text = (name, ...args) => maker.ccall(name, 'string', args.map((a) => (typeof a === 'string' ? 'string' : 'number')), args);
  const number = (name, ...args) => maker.ccall(name, 'number', args.map((a) => (typeof a === 'string' ? 'string' : 'number')), args);
  const slideBytes = number('lumora_slide_bytes');

  // ---- The cards ------------------------------------------------------------------
  // { id, fileName, name, info[6], fit, width, height, slide (Uint8Array|null), problem, token }
  let cards = [];
  let title = '';
  let nextId = 1;
  const views = new Map(); // card id: its list item

  function withBytes(bytes, use) {
    const at = maker._malloc(bytes.length);
    try {
      maker.HEAPU8.set(bytes, at);
      return use(at);
    } finally {
      maker._free(at);
    }
  }

  // The module holds the texts and slides too, and answers for them.
  function tellModule() {
    text('lumora_set_title', title);
    number('lumora_set_card_count', cards.length);
    cards.forEach((card, i) => {
      text('lumora_set_name', i, card.name);
      card.info.forEach((line, l) => text('lumora_set_info', i, l, line));
      if (card.slide) withBytes(card.slide, (at) => number('lumora_set_slide', i, at));
      else number('lumora_set_slide', i, 0);
    });
  }

  function drawSlide(canvas, slide) {
    const context = canvas.getContext('2d');
    if (!slide) {
      context.clearRect(0, 0, 160, 100);
      return;
    }
    const out = maker._malloc(160 * 100 * 4);
    try {
      withBytes(slide, (at) => number('lumora_slide_pixels', at, out));
      const image = new ImageData(new Uint8ClampedArray(maker.HEAPU8.slice(out, out + 160 * 100 * 4).buffer), 160, 100);
      context.putImageData(image, 0, 0);
    } finally {
      maker._free(out);
    }
  }

  function makeView(card) {
    const item = template.content.firstElementChild.cloneNode(true);
    item.dataset.id = card.id;
    const name = item.querySelector('.name');
    const nameId = 'name-' + card.id;
    name.id = nameId;
    item.querySelector('.field label').htmlFor = nameId;
    name.setAttribute('aria-describedby', 'problem-' + card.id);
    item.querySelector('.field .problem').id = 'problem-' + card.id;
    name.addEventListener('input', () => { card.name = name.value; changed(card); });
    const info = item.querySelector('.info');
    for (let l = 0; l < InfoLines; ++l) {
      const field = document.createElement('div');
      field.className = 'field';
      const label = document.createElement('label');
      const input = document.createElement('input');
      const problem = document.createElement('span');
      input.type = 'text';
      input.className = 'info-line';
      input.autocomplete = 'off';
      input.id = `info-${card.id}-${l}`;
      label.htmlFor = input.id;
      label.textContent = 'Line ' + (l + 1);
      problem.className = 'problem';
      problem.id = input.id + '-problem';
      input.setAttribute('aria-describedby', problem.id);
      input.addEventListener('input', () => { card.info[l] = input.value; changed(card); });
      field.append(label, input, problem);
      info.append(field);
    }
    const fit = item.querySelector('.fit');
    fit.id = 'fit-' + card.id;
    fit.addEventListener('change', () => {
      card.fit = Number(fit.value);
      card.fitChosen = true;
      if (card.source) queue(card);
      changed(card);
    });
    item.querySelector('.replace').addEventListener('click', () => replace(card));
    item.querySelector('.up').addEventListener('click', () => move(card, -1));
    item.querySelector('.down').addEventListener('click', () => move(card, 1));
    item.querySelector('.remove').addEventListener('click', () => removeCard(card));
    views.set(card.id, item);
    return item;
  }

  // Brings every card's view and every check up to date.
  function render() {
    tellModule();
    const wanted = cards.map((card) => views.get(card.id) || makeView(card));
    for (const [id, item] of views)
      if (!cards.some((card) => card.id === id)) { item.remove(); views.delete(id); }
    wanted.forEach((item, i) => { if (cardList.children[i] !== item) cardList.insertBefore(item, cardList.children[i] || null); });
    cards.forEach((card, i) => renderCard(card, views.get(card.id), i));
    if (document.activeElement !== titleInput) titleInput.value = title;
    showProblem(titleInput, titleProblem, title ? text('lumora_title_problem') : '');
    countLine.textContent = text('lumora_count_text');
    infoWarning.textContent = text('lumora_info_warning');
    infoWarning.hidden = !infoWarning.textContent;
    dropHint.hidden = cards.length > 0;
  }

  function showProblem(input, box, problem) {
    box.textContent = problem;
    input.classList.toggle('wrong', !!problem);
    input.setAttribute('aria-invalid', problem ? 'true' : 'false');
  }

  function renderCard(card, item, i) {
    const name = item.querySelector('.name');
    if (name.value !== card.name) name.value = card.name;
    showProblem(name, item.querySelector('.field .problem'), text('lumora_name_problem', i));
    item.querySelectorAll('.info-line').forEach((input, l) => {
      if (input.value !== card.info[l]) input.value = card.info[l];
      showProblem(input, input.nextElementSibling, text('lumora_info_problem', i, l));
    });
    const fit = item.querySelector('.fit');
    fit.value = String(card.fit);
    const rawOnly = !card.source;
    for (const option of fit.options)
      option.disabled = rawOnly ? option.value !== '3' : option.value === '3' && !(card.width === 160 && card.height === 100);
    fit.disabled = rawOnly;
    const leftOut = number('lumora_card_left_out', i) === 1;
    item.classList.toggle('left-out', leftOut);
    const canvas = item.querySelector('canvas');
    canvas.setAttribute('aria-label', `Slide ${i + 1}: ${card.name || 'no name yet'}`);
    if (item.drawn !== card.slide) { drawSlide(canvas, card.slide); item.drawn = card.slide; }
    const progress = item.querySelector('progress'), state = item.querySelector('.state');
    progress.hidden = !!card.slide || !!card.problem;
    if (card.working) progress.removeAttribute('value'); else progress.value = 0;
    state.textContent = card.problem ? card.problem : leftOut ? `Slide ${i + 1}: left out` :
                        card.slide ? `Slide ${i + 1}` : card.working ? 'Making the slide...' : 'Waiting...';
    state.classList.toggle('wrong', !!card.problem || leftOut);
    item.querySelector('.up').disabled = i === 0;
    item.querySelector('.down').disabled = i === cards.length - 1;
  }

  function changed(card) {
    render();
    store(card);
  }

  // ---- The slides: made in workers, each one slide at a time --------------------------
  // A worker for every core but the page's own, as long as the memory lasts:
  // each holds a whole photograph while it works (about 100 MB at 12
  // megapixels), so one and a half a gigabyte the browser reports, and 6
  // where it does not say. Where none can start the page makes the slides
  // itself, one at a time.
  const memoryBound = navigator.deviceMemory ? Math.floor(navigator.deviceMemory * 1.5) : 6;
  const WorkerCount = Math.max(1, Math.min((navigator.hardwareConcurrency || 2) - 1, memoryBound));
  // A worker keeps the memory of its last photograph, so a few seconds after
  // the last slide is made each is replaced by a fresh one.
  const RestAfter = 5000;
  const slots = [];
  let restTimer = 0;
  let fromSource = null; // where the worker's file cannot be loaded (a page opened from a file)
  function startWorker(slot) {
    try {
      slot.worker = fromSource ? new Worker(fromSource) : new Worker('make-worker.js');
    } catch (error) {
      if (fromSource) return false;
      try {
        fromSource = URL.createObjectURL(new Blob([workerSource()], { type: 'text/javascript' }));
      } catch (sourceError) {
        return false;
      }
      return startWorker(slot);
    }
    slot.worker.onmessage = (event) => finished(slot, event.data);
    slot.worker.onerror = (event) => { // this worker cannot run: its card goes to another, or to the page
      event.preventDefault();
      slots.splice(slots.indexOf(slot), 1);
      if (!slots.length) slots.push({ worker: null, card: null });
      if (slot.card) waiting.unshift(slot.card);
      pump();
    };
    return true;
  }
  function rest() {
    for (const slot of slots) {
      if (!slot.worker || slot.card || !slot.used) continue; // a fresh worker holds nothing yet
      slot.worker.terminate();
      slot.used = false;
      if (!startWorker(slot)) slot.worker = null; // the page makes this slot's slides itself
    }
  }
  for (let i = 0; i < WorkerCount; ++i) {
    const slot = { worker: null, card: null };
    if (!startWorker(slot)) break;
    slots.push(slot);
  }
  if (!slots.length) slots.push({ worker: null, card: null });
  const waiting = [];
  const doneListeners = [];
  let tokens = 0;

  // Cards queued together are handed out and shown once, not once a card:
  // twenty photographs chosen at once would otherwise redraw every card
  // twenty times in one go.
  function queue(...queued) {
    for (const card of queued) {
      card.slide = null;
      card.problem = '';
      card.token = ++tokens;
      if (!waiting.includes(card)) waiting.push(card);
    }
    pump();
  }

  function finished(slot, result) {
    const card = cards.find((c) => c.id === result.id);
    slot.card = null;
    if (card && card.token === result.token && result.refused) { // not a picture to make a slide of: no card
      addNote(`${card.fileName}: ${result.problem}`);
      if (card.previous) { // a replacement refused: the card keeps its picture
        Object.assign(card, card.previous, { previous: null, working: false });
        render();
        storeSource(card);
        store(card);
      } else {
        cards = cards.filter((c) => c !== card);
        render();
        forget(card);
        storeTexts();
      }
    } else if (card && card.token === result.token) {
      card.working = false;
      card.width = result.width;
      card.height = result.height;
      if (result.fit !== undefined) card.fit = result.fit;
      card.previous = null;
      if (result.slide) card.slide = new Uint8Array(result.slide);
      else card.problem = result.problem;
      render();
      store(card);
    }
    pump();
  }

  function pump() {
    for (const slot of slots) {
      if (slot.card) continue;
      let card;
      while ((card = waiting.shift()) && (!cards.includes(card) || !card.source));
      if (!card) break;
      slot.card = card;
      slot.used = true;
      card.working = true;
      const job = { id: card.id, token: card.token, blob: card.source, fit: card.fit, fitChosen: !!card.fitChosen };
      if (slot.worker) slot.worker.postMessage(job);
      else makeSlideJob(maker, job).then((result) => finished(slot, Object.assign({ id: job.id, token: job.token }, result)));
    }
    render();
    clearTimeout(restTimer);
    if (!waiting.length && slots.every((slot) => !slot.card)) {
      restTimer = setTimeout(rest, RestAfter);
      doneListeners.splice(0).forEach((resolve) => resolve());
    }
  }

  // ---- Adding pictures ---------------------------------------------------------------
  function note(lines) {
    notes.replaceChildren(...lines.map((line) => Object.assign(document.createElement('p'), { textContent: line })));
  }

  function addNote(line) {
    notes.append(Object.assign(document.createElement('p'), { textContent: line }));
  }

  function newCard(file) {
    return { id: nextId++, fileName: file.name, name: text('lumora_name_from_file', file.name),
             info: Array(InfoLines).fill(''), fit: 0, fitChosen: false, width: 0, height: 0, slide: null, problem: '', source: file };
  }

  // Pictures in file-name order; anything the browser would not show as a
  // picture is named with the reason, without a card.
  function addFiles(files) {
    const refused = [];
    const pictures = [];
    for (const file of files) {
      const tooLarge = text('lumora_picture_problem', file.size, 0, 0);
      if (tooLarge) refused.push(`${file.name}: ${tooLarge}`);
      else if (file.type && !file.type.startsWith('image/')) refused.push(`${file.name}: it is not a picture (${file.type})`);
      else pictures.push(file);
    }
    pictures.sort((a, b) => (number('lumora_in_name_order', a.name, b.name) ? -1 :
                             number('lumora_in_name_order', b.name, a.name) ? 1 : 0));
    const added = pictures.map(newCard);
    cards.push(...added);
    note(refused);
    render();
    added.forEach(storeSource);
    queue(...added);
    storeTexts();
  }

  async function filesFromDrop(dataTransfer) {
    const entries = Array.from(dataTransfer.items || []).map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry())
                         .filter(Boolean);
    if (!entries.length) return Array.from(dataTransfer.files);
    const files = [];
    const walk = async (entry) => {
      if (entry.isFile) files.push(await new Promise((resolve, reject) => entry.file(resolve, reject)));
      else if (entry.isDirectory) {
        const reader = entry.createReader();
        for (;;) {
          const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
          if (!batch.length) break;
          for (const child of batch) await walk(child);
        }
      }
    };
    for (const entry of entries) await walk(entry);
    return files;
  }

  let replacing = null;
  function replace(card) {
    replacing = card;
    $('replace-file').click();
  }
  $('replace-file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file || !replacing) return;
    const card = replacing;
    replacing = null;
    const tooLarge = text('lumora_picture_problem', file.size, 0, 0);
    if (tooLarge) { note([`${file.name}: ${tooLarge}`]); return; }
    card.previous = { source: card.source, slide: card.slide, fileName: card.fileName, fit: card.fit, fitChosen: card.fitChosen,
                      width: card.width, height: card.height, problem: card.problem };
    card.source = file;
    card.fileName = file.name;
    if (card.fit === 3) {
      card.fit = 0;
      card.fitChosen = false;
    }
    storeSource(card);
    queue(card);
    changed(card);
  });

  function move(card, by) {
    const i = cards.indexOf(card), j = i + by;
    if (j < 0 || j >= cards.length) return;
    [cards[i], cards[j]] = [cards[j], cards[i]];
    render();
    storeTexts();
    views.get(card.id).querySelector(by < 0 ? '.up' : '.down').focus();
  }

  function removeCard(card) {
    cards = cards.filter((c) => c !== card);
    render();
    forget(card);
    storeTexts();
  }

  // ---- Saving, trying, opening ----------------------------------------------------------
  function quizFiles() {
    tellModule();
    const problems = text('lumora_save');
    if (problems) {
      note(['Not saved yet:', ...problems.trim().split('\n')]);
      return null;
    }
    note([]);
    const slides = maker.HEAPU8.slice(number('lumora_saved_quiz'), number('lumora_saved_quiz') + number('lumora_saved_quiz_size'));
    const infoSize = number('lumora_saved_info_size');
    const info = infoSize ? maker.HEAPU8.slice(number('lumora_saved_info'), number('lumora_saved_info') + infoSize) : null;
    return { name: text('lumora_quiz_file_name'), infoName: text('lumora_info_file_name'), slides, info };
  }

  function download(bytes, name, type = 'application/octet-stream') {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = Object.assign(document.createElement('a'), { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  $('save').addEventListener('click', () => {
    const files = quizFiles();
    if (!files) return;
    download(files.slides, files.name);
    if (files.info) download(files.info, files.infoName);
    note([`Saved ${files.name}` + (files.info ? ` and ${files.infoName}` : ' (no info lines, so no info file)')]);
  });

  // "Share as one page": the player's own files fetched from beside this
  // page and written into one file with the quiz, as lumora-slides page does.
  const PlayerParts = ['index.html', 'lumora.js', 'page.js', 'lumora.wasm', 'page.css', 'favicon.svg'];
  $('share').addEventListener('click', async () => {
    const files = quizFiles();
    if (!files) return;
    let parts;
    try {
      parts = await Promise.all(PlayerParts.map(async (part) => {
        const response = await fetch(part);
        if (!response.ok) throw new Error(`${part}: ${response.status} ${response.statusText}`);
        return new Uint8Array(await response.arrayBuffer());
      }));
    } catch (error) {
      note([`The one-file page needs the player's files beside this page, from a web server (${error.message}); ` +
            'save the quiz and use lumora-slides page instead']);
      return;
    }
    parts.forEach((bytes, i) => withBytes(bytes.length ? bytes : new Uint8Array(1),
                                          (at) => number('lumora_set_player_file', i, at, bytes.length)));
    const problem = text('lumora_make_page');
    if (problem) { note([problem]); return; }
    const at = number('lumora_page_data');
    const name = text('lumora_page_file_name');
    download(maker.HEAPU8.slice(at, at + number('lumora_page_size')), name, 'text/html');
    note([`Saved ${name}: one page that plays the quiz anywhere, even from a mail`]);
  });

  // "Try it": the real player in an overlay, handed the quiz as if opened there.
  const overlay = $('overlay'), player = $('player');
  $('try').addEventListener('click', () => {
    const files = quizFiles();
    if (!files) return;
    overlay.hidden = false;
    $('app').inert = true; // the page behind takes no focus or clicks while the quiz is tried
    player.onload = () => {
      const doc = player.contentDocument;
      const input = doc && doc.getElementById('open-file');
      if (!input) {
        closeOverlay();
        note([doc ? 'Try it needs the player page (index.html) beside this one' :
          'Try it needs this page served by a web server: opened from a file, the browser keeps the player ' +
          'apart from it (save the quiz and play it in the game, or open the page from a web server)']);
        return;
      }
      const makeLink = doc.getElementById('make-link'); // the maker is this page, behind the player
      if (makeLink) makeLink.hidden = true;
      const chosen = new DataTransfer();
      chosen.items.add(new File([files.slides], files.name));
      if (files.info) chosen.items.add(new File([files.info], files.infoName));
      input.files = chosen.files;
      input.dispatchEvent(new Event('change'));
      doc.getElementById('stage').focus();
    };
    player.src = 'index.html';
  });
  function closeOverlay() {
    overlay.hidden = true;
    $('app').inert = false;
    player.onload = null;
    player.src = 'about:blank';
    $('try').focus();
  }
  $('overlay-close').addEventListener('click', closeOverlay);
  overlay.addEventListener('keydown', (event) => { if (event.key === 'Escape' && event.target === overlay) closeOverlay(); });

  $('open').addEventListener('click', () => $('open-files').click());
  $('open-files').addEventListener('change', async (event) => {
    const files = Array.from(event.target.files);
    event.target.value = '';
    const isInfo = (file) => /\.inf$/i.test(file.name);
    const quiz = files.find((file) => !isInfo(file)), info = files.find(isInfo);
    if (!quiz) { note(['Choose the slide file (.LUM) too, not only its info file']); return; }
    const limit = 1 << 20;
    if (quiz.size > limit || (info && info.size > limit)) { note([`${quiz.name}: it is not a slide file (too large)`]); return; }
    const slides = new Uint8Array(await quiz.arrayBuffer());
    const lines = info ? new Uint8Array(await info.arrayBuffer()) : new Uint8Array(0);
    const quizAt = maker._malloc(slides.length || 1), infoAt = maker._malloc(lines.length || 1);
    let problem;
    try {
      maker.HEAPU8.set(slides, quizAt);
      maker.HEAPU8.set(lines, infoAt);
      problem = text('lumora_open', quizAt, slides.length, infoAt, lines.length);
    } finally {
      maker._free(quizAt);
      maker._free(infoAt);
    }
    if (problem) { note([`${quiz.name}: ${problem}`]); return; }
    if (cards.length && !confirm('Open this quiz in place of the slides here? They are lost unless saved.')) return;
    await clearStore();
    cards.forEach(forgetView);
    title = text('lumora_opened_title');
    cards = [];
    for (let i = 0; i < 20; ++i) {
      const slide = new Uint8Array(slideBytes);
      const out = maker._malloc(slideBytes);
      number('lumora_opened_slide', i, out);
      slide.set(maker.HEAPU8.subarray(out, out + slideBytes));
      maker._free(out);
      cards.push({ id: nextId++, fileName: quiz.name, name: text('lumora_opened_name', i),
                   info: Array.from({ length: InfoLines }, (_, l) => text('lumora_opened_info', i, l)),
                   fit: 3, width: 160, height: 100, slide, problem: '', source: null });
    }
    note([`Opened ${quiz.name}` + (info ? ` and ${info.name}` : '')]);
    render();
    await storeAll(true, slides, lines);
  });

  function forgetView(card) {
    const item = views.get(card.id);
    if (item) item.remove();
    views.delete(card.id);
  }

  $('new').addEventListener('click', async () => {
    if ((cards.length || title) && !confirm('Start a new quiz? The slides here are cleared (save them first to keep them).'))
      return;
    cards.forEach(forgetView);
    cards = [];
    title = '';
    waiting.length = 0;
    number('lumora_forget_opened');
    note([]);
    await clearStore();
    render();
  });

  titleInput.addEventListener('input', () => { title = titleInput.value; render(); storeTexts(); });
  $('choose').addEventListener('click', () => $('choose-files').click());
  $('choose-folder').addEventListener('click', () => $('choose-dir').click());
  for (const id of ['choose-files', 'choose-dir'])
    $(id).addEventListener('change', (event) => {
      const files = Array.from(event.target.files);
      event.target.value = '';
      addFiles(files);
    });
  const drop = $('drop');
  document.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('dragging'); });
  document.addEventListener('dragleave', () => drop.classList.remove('dragging'));
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    drop.classList.remove('dragging');
    if (event.dataTransfer) addFiles(await filesFromDrop(event.dataTransfer));
  });

  // ---- Kept in the browser: the texts, each slide and each picture ----------------------------
  const database = await new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open('lumora-maker', 1);
    } catch (error) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore('work');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null); // nothing kept, the page still works
  });
  const pending = new Set();
  function write(change) {
    if (!database) return Promise.resolve();
    const done = new Promise((resolve) => {
      const transaction = database.transaction('work', 'readwrite');
      change(transaction.objectStore('work'));
      transaction.oncomplete = transaction.onerror = transaction.onabort = () => resolve();
    });
    pending.add(done);
    done.then(() => pending.delete(done));
    return done;
  }
  const textsOf = () => ({ title, nextId, cards: cards.map(({ id, fileName, name, info, fit, fitChosen, width, height, problem }) =>
                                                              ({ id, fileName, name, info, fit, fitChosen, width, height, problem })) });
  function storeTexts() { return write((store) => store.put(textsOf(), 'texts')); }
  function storeSource(card) { return write((store) => store.put(card.source, 'source-' + card.id)); }
  function store(card) {
    return write((store) => {
      store.put(textsOf(), 'texts');
      if (card) store.put(card.slide, 'slide-' + card.id);
    });
  }
  function forget(card) {
    return write((store) => { store.delete('slide-' + card.id); store.delete('source-' + card.id); });
  }
  function clearStore() { return write((store) => store.clear()); }
  async function storeAll(opened, slides, lines) {
    return write((store) => {
      store.put(textsOf(), 'texts');
      for (const card of cards) store.put(card.slide, 'slide-' + card.id);
      if (opened) store.put({ slides, lines }, 'opened');
      else store.delete('opened');
    });
  }
  async function restore() {
    if (!database) return;
    const read = (key) => new Promise((resolve) => {
      const request = database.transaction('work').objectStore('work').get(key);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(undefined);
    });
    const kept = await read('texts');
    if (!kept) return;
    const opened = await read('opened');
    if (opened) withBytes(opened.slides, (q) => withBytes(opened.lines.length ? opened.lines : new Uint8Array(1),
                                                           (l) => text('lumora_open', q, opened.slides.length, l, opened.lines.length)));
    title = kept.title;
    nextId = kept.nextId;
    cards = [];
    for (const saved of kept.cards) {
      const card = Object.assign({}, saved, { slide: (await read('slide-' + saved.id)) || null,
                                              source: (await read('source-' + saved.id)) || null });
      cards.push(card);
    }
    render();
    queue(...cards.filter((card) => !card.slide && !card.problem && card.source));
  }

  await restore();
  render();
  // For the tests: resolves once every slide is made and everything is kept.
  window.lumoraMaker = {
    settled: () => new Promise((resolve) => { doneListeners.push(resolve); pump(); })
      .then(() => Promise.all([...pending])),
    kept: () => Promise.all([...pending]),
    rest, // idle workers replaced now, not after a pause
    workers: () => slots.filter((slot) => slot.worker).length,
  };
  document.body.dataset.ready = 'true';
})();
