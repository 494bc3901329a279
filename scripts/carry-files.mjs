// Writes a classic script that carries files as base64 text under their
// names, for a page opened from a file: such a page can fetch nothing
// beside it, but it can load a script.
// Usage: node scripts/carry-files.mjs OUT GLOBAL FILE...
import fs from 'node:fs';
import path from 'node:path';

const [out, global, ...files] = process.argv.slice(2);
if (!out || !global || !files.length) {
  console.error('usage: node scripts/carry-files.mjs OUT GLOBAL FILE...');
  process.exit(2);
}
const carried = Object.fromEntries(files.map((file) => [path.basename(file), fs.readFileSync(file).toString('base64')]));
const temporary = out + '.part';
fs.writeFileSync(temporary, `self.${global} = ${JSON.stringify(carried)};\n`);
fs.renameSync(temporary, out);
