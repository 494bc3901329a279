#!/usr/bin/env bash
# Installs build/lumora_*.deb with apt-get on a fresh minimal Debian 12 root
# (debootstrap), plays the sample quiz from /tmp there on a virtual display
# shared into the root, ends it with ESC, makes the sample quiz's page with
# the installed lumora-slides and opens it in the host's headless Chromium
# from its file:// URL, then removes the package and checks that nothing of
# it is left. The host's own /usr is never touched.
#
# The downloaded base system is kept in build-debian/ so that reruns skip the
# download; each run still starts from a fresh root.
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$PWD
if [ "$(id -u)" -ne 0 ]; then exec sudo --preserve-env=PATH "$0" "$@"; fi

package=$(ls build/lumora_*_amd64.deb 2>/dev/null | head -1)
[ -n "$package" ] || { echo "in_fresh_debian: no build/lumora_*_amd64.deb (scripts/package.sh makes it)" >&2; exit 1; }
fail() { echo "in_fresh_debian: $*" >&2; exit 1; }
say() { echo "in_fresh_debian: $*"; }

# The Debian mirror the host's apt uses.
mirror=$(grep -hoE '^(URIs:|deb) *https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
  /etc/apt/sources.list.d/*.list 2>/dev/null | grep -oE 'https?://[^ ]+' | head -1 || true)
mirror=${mirror:-http://deb.debian.org/debian}

cache=$source/build-debian
mkdir -p "$cache"
tarball=$cache/bookworm-minbase.tgz
if [ ! -s "$tarball" ]; then
  say "downloading a minimal Debian 12 from $mirror"
  rm -rf "$cache/download"
  debootstrap --variant=minbase --make-tarball="$tarball.part" bookworm "$cache/download" "$mirror" >"$cache/download.log" 2>&1 \
    || { tail -20 "$cache/download.log" >&2; fail "debootstrap could not download the base system"; }
  mv "$tarball.part" "$tarball"
  rm -rf "$cache/download"
fi

scratch=$(mktemp -d "$cache/run.XXXXXX")
root=$scratch/root
display_pid=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null || true
  for mount_point in "$root/tmp/.X11-unix" "$root/proc"; do
    mountpoint -q "$mount_point" 2>/dev/null && umount -l "$mount_point"
  done
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT

say "making a fresh Debian 12 root"
debootstrap --variant=minbase --unpack-tarball="$tarball" bookworm "$root" "$mirror" >"$scratch/debootstrap.log" 2>&1 \
  || { tail -20 "$scratch/debootstrap.log" >&2; fail "debootstrap failed"; }
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/debian.sources"
  rm -f "$root/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mkdir -p "$root/tmp/.X11-unix" "$root/work/build"
cp "$package" "$root/work/build/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }

say "installing the package with apt-get"
in_root apt-get update -qq >"$scratch/apt.log" 2>&1 || { tail -20 "$scratch/apt.log" >&2; fail "apt-get update failed"; }
in_root sh -c 'cd /work && apt-get install -y -qq ./build/lumora_*.deb' >>"$scratch/apt.log" 2>&1 \
  || { tail -20 "$scratch/apt.log" >&2; fail "apt-get install failed"; }
in_root sh -c 'dpkg -L lumora' >"$scratch/package-files"
[ -x "$root/usr/bin/lumora" ] || fail "no /usr/bin/lumora after the install"
maker_entry=$root/usr/share/applications/lumora-maker.desktop
[ -f "$maker_entry" ] || fail "no menu entry for the quiz maker"
desktop-file-validate "$maker_entry" || fail "the quiz maker's menu entry is not valid"
grep -qx 'Name=Lumora quiz maker' "$maker_entry" || fail "the quiz maker's menu entry is not named Lumora quiz maker"
maker_page=$(sed -n 's/^Exec=xdg-open //p' "$maker_entry")
[ -f "$root$maker_page" ] || fail "the quiz maker's menu entry opens '$maker_page', which is not installed"
in_root sh -c 'command -v xdg-open' >/dev/null || fail "xdg-open, which the quiz maker's entry runs, is not installed"

say "playing the sample quiz from /tmp on a virtual display"
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset >"$scratch/display" 2>"$scratch/xvfb.log" &
display_pid=$!
for _ in $(seq 100); do grep -q '[0-9]' "$scratch/display" 2>/dev/null && break; sleep 0.1; done
display=:$(head -1 "$scratch/display")
[ "$display" != ":" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$display" \
  sh -c 'cd /tmp && exec lumora SAMPLE.LUM' </dev/null >"$scratch/lumora.out" 2>"$scratch/lumora.err" &
game=$!
window=
for _ in $(seq 600); do
  kill -0 "$game" 2>/dev/null || fail "lumora ended before its window appeared: $(cat "$scratch/lumora.out" "$scratch/lumora.err")"
  window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Lumora - ' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no Lumora window appeared within a minute"
say "window $window: $(DISPLAY=$display xdotool getwindowname "$window")"
DISPLAY=$display xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no icon"

# F1 picks the keyboard; ESC at the next choice (the main menu) quits, and
# without a terminal the closing text does not wait for a key. Keys
# that arrive while the opening screens run are dropped, so ESC is sent again
# until the program has ended.
DISPLAY=$display xdotool windowfocus --sync "$window" key F1
for _ in $(seq 600); do
  kill -0 "$game" 2>/dev/null || break
  DISPLAY=$display xdotool key Escape 2>/dev/null || true
  for _ in 1 2 3 4 5; do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
done
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || fail "lumora ended with status $status: $(cat "$scratch/lumora.err")"
grep -q 'Well ! how did you score ?' "$scratch/lumora.out" || fail "no closing text on standard output"
grep -q 'Now loading slides \.\.\.\.\.\.\.\.\.\.\.\.\.\.\.\.\.\.\.\.' "$scratch/lumora.out" \
  || fail "the sample quiz did not load: $(cat "$scratch/lumora.out")"

say "making the sample quiz's page with the installed lumora-slides"
in_root sh -c 'cd /tmp && lumora-slides page /usr/share/lumora/quizzes/SAMPLE.LUM -o SAMPLE.html' >"$scratch/page.log" 2>&1 \
  || fail "lumora-slides page failed: $(cat "$scratch/page.log")"
[ -s "$root/tmp/SAMPLE.html" ] || fail "lumora-slides page wrote no /tmp/SAMPLE.html"
# The control-mode screen as the installed replay draws it, to wait for in the page.
printf 'wait 60\nsnap control.png\n' >"$root/tmp/control.script"
in_root sh -c 'cd /tmp && lumora-replay control.script SAMPLE.LUM' >"$scratch/replay.log" 2>&1 || true
[ -s "$root/tmp/control.png" ] || fail "the installed lumora-replay made no snap: $(cat "$scratch/replay.log")"
"$source/scripts/npm-ci.sh"
node "$source/tests/install/page_in_browser.mjs" "$root/tmp/SAMPLE.html" "$root/tmp/control.png" \
  || fail "the page made by the installed lumora-slides does not show the control-mode screen in Chromium"

say "removing the package"
umount "$root/tmp/.X11-unix"
in_root apt-get purge --autoremove -y -qq lumora >>"$scratch/apt.log" 2>&1 || { tail -20 "$scratch/apt.log" >&2; fail "apt-get purge failed"; }
in_root dpkg-query -W lumora >/dev/null 2>&1 && fail "dpkg still knows the package"
left=$(cd "$root" && find . -xdev \( -path ./proc -o -path ./work \) -prune -o -iname '*lumora*' -print)
[ -z "$left" ] || fail "left behind after the removal: $left"
while read -r path; do
  [ -e "$root$path" ] || continue
  [ -d "$root$path" ] && in_root dpkg -S "$path" >/dev/null 2>&1 && continue
  fail "left behind after the removal: $path"
done <"$scratch/package-files"
say "installed, played and removed cleanly"
