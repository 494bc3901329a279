#!/usr/bin/env bash
# The package's programs carry the hardening that hardening-check looks for:
# position-independent, stack protector, fortified calls, read-only
# relocations, immediate binding, stack-clash probes; and control-flow
# protection in their own code.
# Usage: check_hardening.sh BUILD_DIR (the package's build, build-package/)
set -euo pipefail
build=$1
fail() { echo "check_hardening: $*" >&2; exit 1; }
programs=("$build/lumora" "$build/lumora-replay" "$build/lumora-slides")

# Debian 12's C start files (crt1.o, crti.o) carry no control-flow marks, so
# the linker can mark no program of it as protected, whatever its own code
# is built with: hardening-check's whole-program note is not asked for, the
# protection of the program's own code is checked below instead.
hardening-check --nocfprotection "${programs[@]}" || fail "a program lacks a hardening option (above)"
for program in "${programs[@]}"; do
  objdump -d --disassemble=main "$program" | grep -A1 '<main>:' | grep -q endbr64 \
    || fail "${program##*/} was built without -fcf-protection"
done
echo "check_hardening: every program is hardened"
