// ESLint over the pages' modules (the folders tsconfig.json type-checks:
// a new page joins both by being named there), their unit tests and the
// scripts that build and test them.
import fs from 'node:fs';
import js from '@eslint/js';
import globals from 'globals';

const pages = JSON.parse(fs.readFileSync(new URL('./tsconfig.json', import.meta.url), 'utf8')).include;
const pageFiles = pages.map((folder) => `${folder}/**/*.js`);

export default [
  js.configs.recommended,
  {
    files: pageFiles,
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: { ...globals.browser, ...globals.worker } },
  },
  {
    files: ['scripts/**/*.mjs', 'tests/**/*.mjs', 'bench/**/*.mjs', 'eslint.config.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
  {
    rules: {
      'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
      eqeqeq: ['error', 'always'],
      'prefer-const': 'error',
      'no-var': 'error',
    },
  },
  { ignores: ['build*/**', 'node_modules/**'] },
];
