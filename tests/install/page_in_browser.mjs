// Opens a page written by lumora-slides in headless Chromium from its file://
// URL and waits until its canvas shows the picture of a replay's snap (the
// control-mode screen); the page must fetch nothing beyond itself.
//   node tests/install/page_in_browser.mjs PAGE.html SNAP.png
import path from 'node:path';
import { expectPicture, launchBrowser, openPage, readSnap } from '../web/support.mjs';

const [pagePath, snapPath] = process.argv.slice(2);
const address = 'file://' + encodeURI(path.resolve(pagePath));
const chromium = await launchBrowser();
try {
  const { page, problems, requests } = await openPage(chromium.browser, address);
  await expectPicture(page, readSnap(snapPath), 'the control-mode screen', 0);
  const elsewhere = requests.filter((url) => url !== address);
  if (elsewhere.length) throw new Error('the page fetched ' + elsewhere.join(', '));
  if (problems.length) throw new Error('the page reported ' + problems.join('; '));
  console.log('page_in_browser: ' + path.basename(pagePath) + ' shows the control-mode screen');
} finally {
  await chromium.close();
}
