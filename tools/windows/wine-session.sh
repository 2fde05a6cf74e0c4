# SPDX-License-Identifier: MIT
# Sourced by the Windows check scripts: a private X display (Xvfb) and a
# private Wine prefix, both ended when the calling script exits.
#   wine_session_start <prefix folder>   sets DISPLAY, WINEPREFIX, WINE
# Every wait is bounded.

WINE=/usr/lib/wine/wine64
wine_session_xvfb_pid=

wine_session_end() {
  if [ -n "${WINEPREFIX:-}" ] && command -v wineserver >/dev/null; then
    timeout 20 wineserver -k 2>/dev/null || true
  elif [ -n "${WINEPREFIX:-}" ] && [ -x /usr/lib/wine/wineserver64 ]; then
    timeout 20 /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  fi
  if [ -n "$wine_session_xvfb_pid" ]; then
    kill "$wine_session_xvfb_pid" 2>/dev/null || true
    wait "$wine_session_xvfb_pid" 2>/dev/null || true
    wine_session_xvfb_pid=
  fi
}

wine_session_start() {
  local prefix=$1 display n
  [ -x "$WINE" ] || { echo "Wine is not installed (wine64, libwine)" >&2; return 1; }
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=:$n; break; }
  done
  [ -n "${display:-}" ] || { echo "no free X display" >&2; return 1; }
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  wine_session_xvfb_pid=$!
  trap wine_session_end EXIT
  export DISPLAY=$display
  for n in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.2
  done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; return 1; }

  export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
  # No Mono or Gecko installers: the program needs neither.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    timeout 300 "$WINE" wineboot --init >/dev/null 2>&1 || { echo "wineboot failed" >&2; return 1; }
    # Without a window manager Wine draws the windows' frames itself: the
    # caption and the close button can then be seen and clicked.
    timeout 60 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
    timeout 60 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    # Wine's own face for captions has no Han characters: link it to a
    # Debian CJK face, as Windows links its UI faces to SimSun.
    local face
    for face in Tahoma 'Microsoft Sans Serif'; do
      timeout 60 "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d 'uming.ttc,AR PL UMing CN' /f >/dev/null 2>&1 || true
    done
  fi
  timeout 60 "$WINE" wineboot >/dev/null 2>&1 || true
}
