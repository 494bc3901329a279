// The page's figures in headless Chromium: what it transfers, how soon its
// first picture is on the canvas (and, on a slow phone's profile, its first
// frame and its first full screen), what the browser's processes spend while
// the main menu waits (beside a still page with a canvas of the same size),
// and the size of a one-file quiz page. Prints the table of bench/web/README.md.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  Plan, expectPicture, launchBrowser, nativeBuild, openPage, replay, scratchDir, startServer, webBuild,
} from '../../tests/web/support.mjs';

const Seconds = 10;
const gzipped = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';

// CPU time of the browser and all its children, in nanoseconds, thread by
// thread: all of it, and the pages' main threads (each renderer's first).
function browserCpu(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* gone meanwhile */ }
  }
  let total = 0, main = 0;
  const visit = (pid) => {
    try {
      // A renderer (a process with a compositor thread) runs its page on its first thread.
      const tasks = fs.readdirSync(`/proc/${pid}/task`);
      const renderer = tasks.some((task) => fs.readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').trim() === 'Compositor');
      for (const task of tasks) {
        const ns = Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
        total += ns;
        if (renderer && Number(task) === pid) main += ns;
      }
    } catch { /* gone meanwhile */ }
    for (const child of children.get(pid) || []) visit(child);
  };
  visit(rootPid);
  return { total, main };
}

async function cpuPercentOver(browser, seconds) {
  const pid = browser.process().pid;
  const before = browserCpu(pid);
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - start);
  const now = browserCpu(pid);
  return { all: (100 * (now.total - before.total)) / elapsed, main: (100 * (now.main - before.main)) / elapsed };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const scratch = scratchDir();
const server = await startServer(webBuild);
const chromium = await launchBrowser();
const { browser } = chromium;
try {
  // Transfer: the files a visit loads, the quiz aside.
  const transferred = fs.readdirSync(webBuild).filter((file) => !/\.LUM(\.INF)?$/.test(file))
    .map((file) => gzipped(fs.readFileSync(path.join(webBuild, file))))
    .reduce((a, b) => a + b, 0);

  // Navigation to the first picture on the canvas, five fresh loads.
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport({ width: 960, height: 800 });
    await page.evaluateOnNewDocument(() => {
      window.lumoraFrameTimes = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        window.lumoraFrameTimes.push(performance.now());
        return put.apply(this, args);
      };
    });
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.lumoraFrameTimes.length > 0, { polling: 5 });
    firsts.push(await page.evaluate(() => window.lumoraFrameTimes[0]));
    await page.close();
  }

  // A slow phone: 4 times slower CPU, 1.6 Mbps down, 150 ms latency; the
  // first frame is the first paint with content (the text screen's
  // "Loading..."), the first full screen the first picture that is not all
  // black (the control-mode screen). Three fresh loads, the median.
  const slowFirstFrame = [], slowFullScreen = [];
  for (let i = 0; i < 3; ++i) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    await page.emulateCPUThrottling(4);
    await page.emulateNetworkConditions({ download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 });
    await page.evaluateOnNewDocument(() => {
      window.lumoraFullScreenAt = null;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
        if (window.lumoraFullScreenAt === null && this.canvas.id === 'screen') {
          const words = new Uint32Array(image.data.buffer);
          if (words.some((word) => word !== 0xFF000000)) window.lumoraFullScreenAt = performance.now();
        }
        return put.call(this, image, ...rest);
      };
    });
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.lumoraFullScreenAt !== null, { polling: 10, timeout: 120000 });
    const [frame, full] = await page.evaluate(() => [
      performance.getEntriesByName('first-contentful-paint')[0].startTime, window.lumoraFullScreenAt]);
    slowFirstFrame.push(frame);
    slowFullScreen.push(full);
    await page.close();
  }
  const spread = (values) =>
    `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)})`;

  // A still page holding a canvas of the same size, for the browser's own
  // floor, and the main menu waiting for a pick: each measured twice, in
  // turn, a few seconds after it is shown, the lower figure kept.
  const stillPage = async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 960, height: 800 });
    await page.setContent('<body style="margin:0;background:#000"><canvas width="320" height="200" ' +
      'style="width:960px;height:720px;image-rendering:pixelated"></canvas><script>' +
      'document.querySelector("canvas").getContext("2d").fillRect(0, 0, 320, 200);</script></body>');
    return page;
  };
  const plan = new Plan();
  plan.key(0, 'F1', 'F1');
  plan.snap(500, 'menu');
  const expected = replay(plan.script, {
    'SAMPLE.LUM': path.join(webBuild, 'SAMPLE.LUM'), 'SAMPLE.LUM.INF': path.join(webBuild, 'SAMPLE.LUM.INF'),
  });
  const menuPage = async () => {
    const { page } = await openPage(browser, server.url + 'index.html');
    await page.waitForFunction(() => window.lumoraFrames.length > 0);
    await page.keyboard.press('F1');
    await expectPicture(page, expected.snaps.menu, 'menu', 0);
    return page;
  };
  const settled = async (open) => {
    const page = await open();
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const percent = await cpuPercentOver(browser, Seconds);
    await page.close();
    return percent;
  };
  const stillRuns = [], menuRuns = [];
  for (let round = 0; round < 2; ++round) {
    stillRuns.push(await settled(stillPage));
    menuRuns.push(await settled(menuPage));
  }
  const lowest = (runs, kind) => Math.min(...runs.map((run) => run[kind]));
  const stillCpu = lowest(stillRuns, 'all'), menuCpu = lowest(menuRuns, 'all');
  const stillMain = lowest(stillRuns, 'main'), menuMain = lowest(menuRuns, 'main');

  // One file holding the player and the sample quiz.
  const onePage = path.join(scratch, 'SAMPLE.html');
  const made = spawnSync(path.join(nativeBuild, 'lumora-slides'),
                         ['page', path.join(webBuild, 'SAMPLE.LUM'), '-o', onePage, '--player', webBuild]);
  if (made.status !== 0) throw new Error('lumora-slides page failed: ' + made.stderr);
  const oneFile = fs.readFileSync(onePage);

  const rows = [
    ['Transfer of the page, its script and WebAssembly (gzip -9, without the quiz)', kb(transferred),
     'at most 150 KB'],
    ['Navigation to the first picture on the canvas (median of 5, no cache)',
     `${median(firsts).toFixed(0)} ms (${Math.min(...firsts).toFixed(0)} to ${Math.max(...firsts).toFixed(0)})`,
     'at most 150 ms'],
    ['Slow phone (4x CPU, 1.6 Mbps, 150 ms): first frame, "Loading..." (median of 3)', spread(slowFirstFrame), ''],
    ['Slow phone (4x CPU, 1.6 Mbps, 150 ms): first full screen (median of 3)', spread(slowFullScreen), ''],
    [`CPU of all the browser's processes, ${Seconds} s, the main menu waiting`, menuCpu.toFixed(2) + ' %',
     `at most ${(stillCpu + 0.5).toFixed(2)} % (the still page + 0.5)`],
    [`CPU of all the browser's processes, ${Seconds} s, a still page with a same-size canvas`,
     stillCpu.toFixed(2) + ' %', ''],
    [`CPU of the page's main thread, ${Seconds} s, the main menu waiting`, menuMain.toFixed(3) + ' %',
     `at most ${(stillMain + 0.05).toFixed(3)} % (the still page + 0.05)`],
    [`CPU of the page's main thread, ${Seconds} s, a still page with a same-size canvas`,
     stillMain.toFixed(3) + ' %', ''],
    ['One-file page of the sample quiz (lumora-slides page)', `${kb(oneFile.length)} (${kb(gzipped(oneFile))} gzipped)`,
     ''],
  ];
  console.log('| Measure | Result | Goal |\n|---|---|---|');
  for (const row of rows) console.log('| ' + row.join(' | ') + ' |');
} finally {
  await chromium.close();
  server.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
}
