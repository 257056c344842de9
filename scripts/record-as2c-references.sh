#!/usr/bin/env bash
# Records the reference traces of the compiler's differential programs: each
# tests/data/as2c/programs/NAME.as is compiled with as2c and run in the
# reference player (../shared/tools/ruffle-run, headless Chromium); its trace
# output becomes tests/data/as2c/expected/NAME.txt. Run it once, and again for
# a program that changed:
#
#   scripts/record-as2c-references.sh            # every program
#   scripts/record-as2c-references.sh control    # only control.as
#
# Needs Debian's chromium package (apt-get install -y chromium) and npm. Not
# part of the test command; the tests compare against the stored files.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
shared=${ORV_SHARED_DIR:-$root/../shared}
data=tests/data/as2c
work=build/as2c-references

command -v chromium >/dev/null || { echo "chromium is missing: apt-get install -y chromium" >&2; exit 1; }

cmake --preset native >/dev/null
cmake --build --preset native --target as2c >/dev/null
as2c=build/native/tools/as2c/as2c

# The player's folder is read-only where it is shared: work on a copy.
player=build/ruffle/ruffle-run
if [ ! -d "$player/node_modules" ]; then
  rm -rf "$player"
  mkdir -p "$(dirname "$player")"
  cp -r "$shared/tools/ruffle-run" "$player"
  (cd "$player" && npm ci --silent)
fi

mkdir -p "$work"
if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for f in "$data"/programs/*.as; do names+=("$(basename "$f" .as)"); done
fi

for name in "${names[@]}"; do
  "$as2c" "$data/programs/$name.as" -cp "$data/classes" -o "$work/$name.swf"
  # --step drives the clock frame by frame, so one frame is exactly one.
  node "$player/ruffle-run.mjs" "$root/$work/$name.swf" --frames 1 --step \
    >"$work/$name.txt" 2>"$work/$name.log"
  mv "$work/$name.txt" "$data/expected/$name.txt"
  echo "recorded $name ($(wc -l <"$data/expected/$name.txt") lines)"
done
