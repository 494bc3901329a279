#!/usr/bin/env bash
# Makes the README's pictures of the class game from its browser test's own
# screenshots: the teacher's screen with five pupils in, and a phone on the
# first slide. Needs build/ (scripts/build.sh) and build-web/ (the browser
# tests' runner checks for it).
set -euo pipefail
cd "$(dirname "$0")/.."
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
LUMORA_CLASS_PICTURES="$shots" tests/web/run.sh class_game_test.mjs >/dev/null
cp "$shots/class-teacher.png" docs/class-teacher.png
cp "$shots/class-phone.png" docs/class-phone.png
echo "docs/class-teacher.png and docs/class-phone.png made"
