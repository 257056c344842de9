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
# Under heavy load the Wine loader itself (the Linux process) now and then
# dies of SIGSEGV while a program exits, after the program has done its work.
# A crash of the Windows program is reported as status 5, never as 139, so
# 139 means Wine failed, not the program: run it once more.
status=0
wine "$@" || status=$?
if [ "$status" -eq 139 ]; then
  echo "wine-exec: Wine itself crashed (status 139); running the program once more" >&2
  status=0
  wine "$@" || status=$?
fi
exit "$status"
