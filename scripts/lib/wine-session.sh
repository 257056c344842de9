# Sourced by the test and demo scripts: one Xvfb display, one Wine prefix
# prepared with the two settings headless Wine needs, and one keep-alive Wine
# process for the whole run. wine_session_stop ends everything it started.

wine_session_start() {
  local prefix=$1 keepalive_exe=$2 log_dir=$3
  mkdir -p "$log_dir"
  export ORV_WINEPREFIX=$prefix WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="

  if [ -z "${ORV_USE_OWN_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    local display_file=$log_dir/xvfb.display
    rm -f "$display_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" \
      >"$log_dir/xvfb.log" 2>&1 &
    ORV_XVFB_PID=$!
    local waited=0
    while [ ! -s "$display_file" ] && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
    if [ ! -s "$display_file" ]; then
      echo "wine-session: Xvfb did not start (see $log_dir/xvfb.log)" >&2
      return 1
    fi
    export DISPLAY=":$(head -n1 "$display_file")"
  fi

  if [ ! -f "$prefix/.orv-ready" ]; then
    rm -rf "$prefix"
    wineboot -i >"$log_dir/wineboot.log" 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log_dir/wineboot.log" 2>&1
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
      >>"$log_dir/wineboot.log" 2>&1
    wineserver -w
    touch "$prefix/.orv-ready"
  fi

  wine "$keepalive_exe" >"$log_dir/keepalive.log" 2>&1 </dev/null &
  ORV_KEEPALIVE_PID=$!
  # One short program with its output on a file, not a pipe, so that Wine's
  # helper processes start now and are not left holding a test's pipe open.
  wine cmd /c exit >"$log_dir/warmup.log" 2>&1 </dev/null || true
}

wine_session_stop() {
  if [ -n "${ORV_KEEPALIVE_PID:-}" ]; then
    kill "$ORV_KEEPALIVE_PID" 2>/dev/null || true
    wait "$ORV_KEEPALIVE_PID" 2>/dev/null || true
    ORV_KEEPALIVE_PID=
  fi
  if [ -n "${ORV_WINEPREFIX:-}" ]; then
    WINEPREFIX=$ORV_WINEPREFIX wineserver -k 2>/dev/null || true
  fi
  if [ -n "${ORV_XVFB_PID:-}" ]; then
    kill "$ORV_XVFB_PID" 2>/dev/null || true
    wait "$ORV_XVFB_PID" 2>/dev/null || true
    ORV_XVFB_PID=
  fi
}
