#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, for ctest (the win32 tree's
# CMAKE_CROSSCOMPILING_EMULATOR) and for scripts. The caller provides the
# prefix (ORV_WINEPREFIX or WINEPREFIX) and an X display; scripts/test-all.sh
# and scripts/wine-session.sh set both up.
set -euo pipefail

prefix=${ORV_WINEPREFIX:-${WINEPREFIX:-}}
if [ -z "$prefix" ]; then
  echo "wine-exec: no Wine prefix (set ORV_WINEPREFIX; scripts/test-all.sh does)" >&2
  exit 125
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "wine-exec: no DISPLAY; start Xvfb first (scripts/test-all.sh does)" >&2
  exit 125
fi
export WINEPREFIX=$prefix
export WINEARCH=win32
export WINEDEBUG=${ORV_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# The program's output goes through files, not straight to the caller's
# pipes: a Wine helper process that the program happens to start (services,
# the desktop process) lives on after it and would inherit those pipes, and
# ctest would then wait for them to close until its timeout.
output_dir=$(mktemp -d)
trap 'rm -rf "$output_dir"' EXIT
run_program() {
  status=0
  wine "$@" >"$output_dir/out" 2>"$output_dir/err" || status=$?
  cat "$output_dir/out"
  cat "$output_dir/err" >&2
}

# Under heavy load the Wine loader itself (the Linux process) now and then
# dies of SIGSEGV, or is killed, while a program exits, after the program
# has done its work. A crash of the Windows program is reported as status 5
# and a killed one by the code it was ended with, never as 139 or 137, so
# those mean Wine failed, not the program: run it once more.
run_program "$@"
if [ "$status" -eq 139 ] || [ "$status" -eq 137 ]; then
  echo "wine-exec: Wine itself failed (status $status); running the program once more" >&2
  run_program "$@"
fi
exit "$status"
