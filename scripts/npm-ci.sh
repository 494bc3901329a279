#!/usr/bin/env bash
# The pages' JavaScript tools (bundler, linter, type checker, the browser
# tests' puppeteer-core) into node_modules/, at the versions in
# package-lock.json; puppeteer-core downloads no browser. npm ci runs only
# when the lock file (or node) changed since node_modules was made.
set -euo pipefail
cd "$(dirname "$0")/.."
stamp=node_modules/.installed-from
wanted=$(cat package.json package-lock.json <(node --version) | sha256sum | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null
  echo "$wanted" >"$stamp"
fi
