// Bundles a page's ES modules into the one classic script the page loads,
// so that it runs from a file:// address and under a strict
// Content-Security-Policy, and can be inlined into a one-file page.
// Usage: node scripts/bundle-page.mjs OUT ENTRY [NAME=FILE ...]
// Each NAME=FILE lets the page's modules import FILE's text as NAME.
import fs from 'node:fs';
import path from 'node:path';

let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  console.error('bundle-page: esbuild is not installed: run scripts/npm-ci.sh (scripts/build-web.sh does)');
  process.exit(1);
}

const [out, entry, ...texts] = process.argv.slice(2);
if (!out || !entry) {
  console.error('usage: node scripts/bundle-page.mjs OUT ENTRY [NAME=FILE ...]');
  process.exit(2);
}
const named = new Map(texts.map((given) => {
  const at = given.indexOf('=');
  return [given.slice(0, at), path.resolve(given.slice(at + 1))];
}));

/** @type {import('esbuild').Plugin} */
const textsPlugin = {
  name: 'texts',
  setup(build) {
    build.onResolve({ filter: /.*/ }, (args) => (named.has(args.path) ? { path: named.get(args.path), namespace: 'text' } : undefined));
    build.onLoad({ filter: /.*/, namespace: 'text' }, (args) => ({ contents: fs.readFileSync(args.path, 'utf8'), loader: 'text' }));
  },
};

const result = await esbuild.build({
  entryPoints: [entry],
  outfile: out,
  bundle: true,
  format: 'iife',
  target: 'es2020',
  charset: 'utf8',
  legalComments: 'none',
  logLevel: 'warning',
  plugins: [textsPlugin],
}).catch(() => null);
if (!result) process.exit(1);
