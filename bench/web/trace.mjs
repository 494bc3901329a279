// Traces the maker page in headless Chromium while the photographs in the
// given folder are chosen and made into cards, and lists every main-thread
// task over 50 ms with what ran longest inside it: where the page stops
// answering. Run from anywhere: node bench/web/trace.mjs FOLDER [TRACE.json]
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, makerSettled, makerStarted, openPage, startServer, webBuild } from '../../tests/web/support.mjs';

const photos = path.resolve(process.argv[2]);
const files = fs.readdirSync(photos).filter((f) => /\.(jpe?g|png|webp)$/i.test(f)).sort();
const server = await startServer(webBuild);
const { browser, close } = await launchBrowser();
const context = await browser.createBrowserContext();
const { page } = await openPage(context, server.url + 'make.html');
await makerStarted(page);
const traceFile = process.argv[3] || path.join(fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'maker-trace-')), 'trace.json');
await page.tracing.start({ path: traceFile, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline',
                                                        'v8.execute', 'blink.user_timing'] });
const handle = await page.$('#choose-files');
const start = Date.now();
await handle.uploadFile(...files.map((f) => path.join(photos, f)));
await makerSettled(page);
const made = Date.now() - start;
await page.tracing.stop();
await close();
server.stop();

const events = JSON.parse(fs.readFileSync(traceFile, 'utf8')).traceEvents;
const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
                               events.some((t) => t.pid === e.pid && t.name === 'FunctionCall'));
const ours = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X');
const tasks = ours.filter((e) => e.name === 'RunTask' && e.dur > 50e3);
const first = Math.min(...ours.map((e) => e.ts));
// From the page's taking the files: the first picture a worker is given, the last slide back.
const chosen = ours.find((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'change');
const inWorkers = new Set(events.filter((e) => e.name === 'thread_name' && e.args.name.startsWith('DedicatedWorker'))
                                .map((e) => `${e.pid}:${e.tid}`));
const given = events.filter((e) => e.name === 'HandlePostMessage' && inWorkers.has(`${e.pid}:${e.tid}`)).map((e) => e.ts);
const back = ours.filter((e) => e.name === 'HandlePostMessage').map((e) => e.ts);
const after = (ts) => `${((ts - chosen.ts) / 1e3).toFixed(0)} ms`;
console.log(`${files.length} cards in ${made} ms; main-thread tasks over 50 ms: ${tasks.length}`);
console.log(`after the page takes the files: the first picture reaches a worker at ${after(Math.min(...given))}, ` +
            `the last slide comes back at ${after(Math.max(...back))}`);
for (const task of tasks) {
  const inside = ours.filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur);
  const byName = new Map();
  for (const e of inside) {
    const name = e.name === 'FunctionCall' && e.args?.data?.functionName ? 'FunctionCall ' + e.args.data.functionName : e.name;
    byName.set(name, Math.max(byName.get(name) || 0, e.dur));
  }
  const top = [...byName].sort((a, b) => b[1] - a[1]).slice(0, 8).map(([n, d]) => `${n} ${(d / 1e3).toFixed(1)}`);
  console.log(`at ${((task.ts - first) / 1e3).toFixed(0)} ms: ${(task.dur / 1e3).toFixed(1)} ms: ${top.join('; ')}`);
}
