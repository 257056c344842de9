#!/usr/bin/env bash
# Builds every benchmark movie and runs it once in orvplay: each must print
# exactly one line, "name ms", under its own name.
#   check-movies.sh AS2C ORVPLAY MOVIES_DIR
set -uo pipefail
as2c=$1 orvplay=$2 movies=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for src in "$movies"/*.as; do
  name=$(basename "$src" .as)
  [ "$name" = clock ] && continue
  version=$(sed -n 's|^// swf-version: *\([0-9]*\).*|\1|p' "$src" | head -1)
  if ! "$as2c" "$src" -o "$work/$name.swf" --swf-version "${version:-8}"; then
    echo "FAIL $name: does not compile"; failed=1; continue
  fi
  out=$("$orvplay" "$work/$name.swf" --frames 1 2>&1)
  if [[ "$out" =~ ^$name\ [0-9]+$ ]]; then
    echo "ok   $out"
  else
    echo "FAIL $name printed: $out"; failed=1
  fi
done
exit $failed
