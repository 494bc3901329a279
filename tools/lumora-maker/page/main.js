// The maker page: pictures in, a quiz out, all in this browser. Every rule,
// limit and message comes from the slide pipeline's WebAssembly module; the
// page holds the cards, shows them and keeps them in the browser after
// every change.
import { addFiles, render, restoreCards, setTitle, startMakingSlides, storeListener } from './cards.js';
import { startMaker } from './maker-module.js';
import { offerPrinting } from './printing.js';
import { keepForOffline } from './offline.js';
import { offerSaving } from './saving.js';
import { openStore } from './store.js';
import { fitToViewport } from './viewport.js';
import { startWorkers } from './workers.js';

const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));

/**
 * Every file of a drop, those in dropped folders too.
 * @param {DataTransfer} dataTransfer
 * @returns {Promise<File[]>}
 */
async function filesFromDrop(dataTransfer) {
  const entries = Array.from(dataTransfer.items || []).map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry())
                       .filter((entry) => !!entry);
  if (!entries.length) return Array.from(dataTransfer.files);
  /** @type {File[]} */
  const files = [];
  /** @param {FileSystemEntry} entry */
  const walk = async (entry) => {
    if (entry.isFile) {
      const fileEntry = /** @type {FileSystemFileEntry} */ (entry);
      files.push(await new Promise((resolve, reject) => fileEntry.file(resolve, reject)));
    } else if (entry.isDirectory) {
      const reader = /** @type {FileSystemDirectoryEntry} */ (entry).createReader();
      for (;;) {
        /** @type {FileSystemEntry[]} */
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (!batch.length) break;
        for (const child of batch) await walk(child);
      }
    }
  };
  for (const entry of entries) await walk(/** @type {FileSystemEntry} */ (entry));
  return files;
}

function takePictures() {
  const titleInput = /** @type {HTMLInputElement} */ ($('title'));
  titleInput.addEventListener('input', () => setTitle(titleInput.value));
  $('choose').addEventListener('click', () => $('choose-files').click());
  $('choose-folder').addEventListener('click', () => $('choose-dir').click());
  for (const id of ['choose-files', 'choose-dir']) {
    const input = /** @type {HTMLInputElement} */ ($(id));
    input.addEventListener('change', () => {
      const files = Array.from(input.files || []);
      input.value = '';
      addFiles(files);
    });
  }
  const drop = $('drop');
  document.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('dragging'); });
  document.addEventListener('dragleave', () => drop.classList.remove('dragging'));
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    drop.classList.remove('dragging');
    if (event.dataTransfer) addFiles(await filesFromDrop(event.dataTransfer));
  });
}

async function start() {
  startWorkers();
  await startMaker();
  startMakingSlides();
  offerSaving();
  offerPrinting();
  takePictures();
  fitToViewport();
  await openStore(storeListener);
  await restoreCards();
  render();
  keepForOffline();
  $('app').removeAttribute('aria-busy'); // started: the page takes pictures
}

start();
