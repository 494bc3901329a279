// Measures the maker page in headless Chromium beside lumora-slides make of
// the same photographs (bench/web/maker.sh makes them) and prints a table.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  launchBrowser, makerSettled, makerStarted, nativeBuild, openPage, scratchDir, slidePsnr, startServer, webBuild,
} from '../../tests/web/support.mjs';

const photos = path.resolve(process.argv[2]);
const files = fs.readdirSync(photos).filter((f) => f.endsWith('.jpg')).sort();
const scratch = scratchDir();
const gzipped = (names) => names.reduce((sum, name) =>
  sum + zlib.gzipSync(fs.readFileSync(path.join(webBuild, name)), { level: 9 }).length, 0);

// The tool: make of the manifest the page's cards amount to, best of three.
let manifest = 'title Photographs\n';
for (const file of files) manifest += `slide ${path.join(photos, file)}\nname ${file.replace(/\.jpg$/, '')}\n`;
fs.writeFileSync(path.join(scratch, 'manifest.txt'), manifest);
let native = Infinity;
for (let run = 0; run < 3; ++run) {
  const start = process.hrtime.bigint();
  const made = spawnSync(path.join(nativeBuild, 'lumora-slides'), ['make', path.join(scratch, 'manifest.txt'), '-o',
                                                                   path.join(scratch, 'TOOL.LUM'), '--force']);
  if (made.status !== 0) throw new Error(String(made.stderr));
  native = Math.min(native, Number(process.hrtime.bigint() - start) / 1e6);
}

const server = await startServer(webBuild);
const { browser, close } = await launchBrowser();
// From choosing the files to 20 finished cards, best of three, each on a
// fresh page of its own storage (the tool is timed alike); the longest
// main-thread task of all three.
let page, context, pageTime = Infinity, longest = 0;
for (let run = 0; run < 3; ++run) {
  if (context) await context.close();
  context = await browser.createBrowserContext();
  ({ page } = await openPage(context, server.url + 'make.html'));
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((e) => e.duration)))
      .observe({ type: 'longtask', buffered: true });
  });
  await page.reload();
  await makerStarted(page);
  const handle = await page.$('#choose-files');
  await page.evaluate(() => { window.longTasks.length = 0; });
  const start = Date.now();
  await handle.uploadFile(...files.map((f) => path.join(photos, f)));
  await makerSettled(page);
  pageTime = Math.min(pageTime, Date.now() - start);
  longest = Math.max(longest, await page.evaluate(() => Math.max(0, ...window.longTasks)));
}
const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
const session = await browser.target().createCDPSession();
await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true,
                                                    browserContextId: context.id });
const completed = new Promise((resolve) => session.on('Browser.downloadProgress', (e) => e.state === 'completed' && resolve()));

// A key in a name field: the card's checks brought up to date, 60 keys.
const typing = await page.evaluate(() => {
  const input = document.querySelector('#cards .name');
  const times = [];
  for (let i = 0; i < 60; ++i) {
    const t0 = performance.now();
    input.value = i % 2 ? input.value.slice(0, -1) : input.value + 'x';
    input.dispatchEvent(new Event('input', { bubbles: true }));
    void input.parentElement.querySelector('.problem').textContent;
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return { median: times[30], worst: times[59] };
});
await page.evaluate(() => { const t = document.getElementById('title'); t.value = 'Photographs'; t.dispatchEvent(new Event('input')); });
await page.click('#save');
await completed;
const pageQuiz = fs.readFileSync(path.join(downloads, 'Photographs.LUM'));
const toolQuiz = fs.readFileSync(path.join(scratch, 'TOOL.LUM'));

// The memory of the page's renderer (the largest renderer of this browser):
// still, right after 20 photographs, and once the workers have been replaced
// (5 s after the last slide).
function rendererMemory() {
  const parents = new Map(), rss = new Map(), renderer = new Set();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      rss.set(pid, Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] || 0));
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) renderer.add(pid);
    } catch (error) { /* gone meanwhile */ }
  }
  const ours = (pid) => { for (; pid && pid !== '0'; pid = parents.get(pid)) if (pid === String(browser.process().pid)) return true; return false; };
  return Math.max(...[...renderer].filter(ours).map((pid) => rss.get(pid))) / 1024;
}
await context.close();
context = await browser.createBrowserContext();
({ page } = await openPage(context, server.url + 'make.html'));
await makerStarted(page);
await new Promise((resolve) => setTimeout(resolve, 1500));
const memory = [rendererMemory()];
await (await page.$('#choose-files')).uploadFile(...files.map((f) => path.join(photos, f)));
await makerSettled(page);
memory.push(rendererMemory());
await new Promise((resolve) => setTimeout(resolve, 7000));
memory.push(rendererMemory());
await close();
server.stop();

const values = Array.from({ length: 20 }, (_, i) => slidePsnr(pageQuiz, toolQuiz, i));
const finite = values.filter(Number.isFinite);
const mean = finite.length ? finite.reduce((s, v) => s + v, 0) / finite.length : Infinity;

const player = gzipped(['index.html', 'page.css', 'page.js', 'lumora.js', 'lumora.wasm']);
// The page loads its own files first; the workers, their module and its
// WebAssembly come with the first picture.
const before = gzipped(['make.html', 'make.css', 'make.js', 'lumora-maker.js', 'lumora-maker.wasm', 'offline.js', 'make.webmanifest']);
const withPictures = gzipped(['make-worker.js', 'lumora-maker-slides.js', 'lumora-maker-slides.wasm']);
const kb = (bytes) => (bytes / 1000).toFixed(1) + ' KB';
console.log('| Measure | Result | Goal |\n|---|---|---|');
console.log(`| 20 photographs of 12 megapixels (JPEG): choosing them to 20 finished cards (best of 3) | ${(pageTime / 1000).toFixed(2)} s | at most 1.5 x the tool |`);
console.log(`| lumora-slides make of the same pictures (best of 3, all cores) | ${(native / 1000).toFixed(2)} s (page: ${(pageTime / native).toFixed(2)} x) | |`);
console.log(`| Longest main-thread task meanwhile | ${longest ? longest.toFixed(0) + ' ms' : 'none over 50 ms'} | at most 100 ms |`);
console.log(`| A key in a name field to its card's checks shown (median, worst of 60) | ${typing.median.toFixed(2)} ms, ${typing.worst.toFixed(2)} ms | within 16 ms |`);
console.log(`| Transfer of the maker page beyond the player (gzip -9) | ${kb(before)}, then ${kb(withPictures)} more for its workers (the player: ${kb(player)}) | at most 100 KB |`);
console.log(`| The page's slides against the tool's, same JPEGs (mean PSNR of 20) | ${Number.isFinite(mean) ? mean.toFixed(1) + ' dB' : 'identical'}` +
            ` (${values.filter((v) => v === Infinity).length} of 20 identical) | identical |`);
console.log(`| The page's renderer process: still, after 20 photographs, 7 s later | ${memory.map((m) => m.toFixed(0) + ' MB').join(', ')} | |`);
fs.rmSync(scratch, { recursive: true, force: true });
