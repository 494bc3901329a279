#!/usr/bin/env bash
# The pages' JavaScript checked without a browser: ESLint (eslint.config.js),
# TypeScript's check of the JSDoc types (tsconfig.json, whose include lists
# the pages' folders) and the pure modules' unit tests (tests/web/unit/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/npm-ci.sh
node_modules/.bin/eslint --max-warnings=0 .
node_modules/.bin/tsc -p tsconfig.json
node --test tests/web/unit/
