// The player page's rules for what it opens as a quiz, without a browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { quizAddress, quizFiles, safeName } from '../../../src/backends/web/page/quiz-address.js';

const page = 'https://example.org/games/lumora/index.html?quiz=x';

test('?quiz= opens a file at or below the page\'s folder, and nothing else', () => {
  const cases = [
    { value: 'SAMPLE.LUM', url: 'https://example.org/games/lumora/SAMPLE.LUM', name: 'SAMPLE.LUM' },
    { value: 'quizzes/./FLAGS.LUM', url: 'https://example.org/games/lumora/quizzes/FLAGS.LUM', name: 'quizzes/FLAGS.LUM' },
    { value: 'a/../b//C D.LUM', url: 'https://example.org/games/lumora/b/C%20D.LUM', name: 'b/C D.LUM' },
    { value: 'odd?#.LUM', url: 'https://example.org/games/lumora/odd%3F%23.LUM', name: 'odd?#.LUM' },
    { value: '../SECRET.LUM', error: 'it leads above the page\'s folder' },
    { value: 'a/../../SECRET.LUM', error: 'it leads above the page\'s folder' },
    { value: '/SAMPLE.LUM', error: 'without a leading /' },
    { value: '//elsewhere.example/Q.LUM', error: 'it names another site' },
    { value: '\\\\elsewhere\\Q.LUM', error: 'it names another site' },
    { value: 'quizzes\\Q.LUM', error: 'uses / between folders' },
    { value: 'https://elsewhere.example/Q.LUM', error: 'an address of its own' },
    { value: ' javascript:alert(1)', error: 'an address of its own' },
    { value: 'DATA:application/octet-stream,x', error: 'a data: address' },
    { value: './', error: 'it names no file' },
    { value: '', error: 'it names no file' },
  ];
  for (const { value, url, name, error } of cases) {
    const address = quizAddress(value, page);
    if (error) {
      assert.ok('error' in address, `${JSON.stringify(value)} was taken`);
      assert.ok(address.error.startsWith(`lumora: ?quiz=${value} cannot be opened: `), address.error);
      assert.ok(address.error.includes(error), `${JSON.stringify(value)}: ${address.error}`);
      assert.ok(address.error.endsWith('such as ?quiz=quizzes/FLAGS.LUM'), 'the message says what to do');
    } else {
      assert.deepEqual(address, { url, name }, JSON.stringify(value));
    }
  }
});

test('a quiz\'s file name stays inside the quiz folder, in printable ASCII', () => {
  const cases = [
    ['FLAGS.LUM', 'FLAGS.LUM'],
    ['some/folder/FLAGS.LUM', 'FLAGS.LUM'],
    ['C:\\quizzes\\FLAGS.LUM', 'FLAGS.LUM'],
    ['Drapeaux du monde.LUM', 'Drapeaux_du_monde.LUM'],
    ['Flaggen-\u00fc.LUM', 'Flaggen-_.LUM'],
    ['quizzes/', 'QUIZ.LUM'],
    ['', 'QUIZ.LUM'],
  ];
  for (const [given, name] of cases) assert.equal(safeName(given), name, JSON.stringify(given));
});

test('among files picked together, the one named .INF is the info file, whatever the order', () => {
  const slide = { name: 'FLAGS.LUM' }, info = { name: 'FLAGS.LUM.inf' }, other = { name: 'OTHER.LUM' };
  assert.deepEqual(quizFiles([info, slide]), { slide, info });
  assert.deepEqual(quizFiles([slide]), { slide, info: undefined });
  assert.deepEqual(quizFiles([info]), { slide: undefined, info });
  assert.deepEqual(quizFiles([other, slide, info]).slide, other, 'the first slide file picked is played');
});
