// ESLint over all of the project's JavaScript: the pages' modules (.js, run
// in a browser, a worker beside them) and the scripts, tests and benchmarks
// that build and drive them (.mjs, run on node). TypeScript's check covers
// the pages' folders that tsconfig.json's include lists: a new page joins
// it by being named there.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['**/*.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: { ...globals.browser, ...globals.worker } },
  },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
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
  { ignores: ['build*/**'] },
];
