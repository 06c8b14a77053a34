#!/usr/bin/env bash
# The Wine environment of the Windows tests: a private WINEPREFIX and HOME
# inside the build tree, one persistent wineserver, a private Xvfb display,
# an ALSA configuration that sends the default PCM device into a file, and
# the flavour's Wine loader as `wine` on PATH.
#   wine-env.sh start BUILD_DIR   create what is missing, start the servers
#   wine-env.sh stop BUILD_DIR    stop them
#   wine-env.sh check BUILD_DIR   exit 0 when this machine runs the flavour's
#                                 programs, else say why and exit 1
# The flavour is the build folder's name: win32 runs under Wine's 32-bit
# loader, anything else under wine64. (Debian's `wine` command picks the
# 32-bit loader whenever it is installed, even for 64-bit programs.)
set -euo pipefail
action=${1:?start, stop or check}
build=$(cd "${2:?build directory}" && pwd)
root=$build/wine
envfile=$root/env.sh
wine32_loader=/usr/lib/wine/wine
wine64_loader=/usr/lib/wine/wine64
if [ "${KVL_WINE_FLAVOUR:-$(basename "$build")}" = win32 ]; then
  loader=$wine32_loader
else
  loader=$wine64_loader
fi

check() {
  if [ ! -x "$loader" ]; then
    echo "Wine's loader $loader is not installed" >&2
    return 1
  fi
  if ! "$loader" --version >/dev/null 2>&1; then
    local why="it does not start"
    [ "$loader" = "$wine32_loader" ] && why="this machine's kernel does not run 32-bit programs"
    echo "$loader cannot run here: $why" >&2
    return 1
  fi
}

# wine, wineboot and winepath on the environment's PATH run the flavour's loader.
write_commands() {
  mkdir -p "$root/bin"
  printf '#!/bin/sh\nexec %s "$@"\n' "$loader" > "$root/bin/wine"
  printf '#!/bin/sh\nexec %s wineboot.exe "$@"\n' "$loader" > "$root/bin/wineboot"
  printf '#!/bin/sh\nexec %s winepath.exe "$@"\n' "$loader" > "$root/bin/winepath"
  chmod +x "$root/bin/wine" "$root/bin/wineboot" "$root/bin/winepath"
}

start() {
  check || exit 1
  mkdir -p "$root/home" "$root/capture"
  write_commands
  cat > "$root/home/.asoundrc" <<'ALSA'
# Playback lands in the file named by KVL_ALSA_CAPTURE (raw samples).
pcm.!default {
  type file
  slave.pcm "null"
  file {
    @func getenv
    vars [ KVL_ALSA_CAPTURE ]
    default "/dev/null"
  }
  format "raw"
}
ALSA
  # Xvfb picks a free display itself and writes its number to the file:
  # trees that start their environments at the same moment cannot choose
  # the same display (a choice by lock files races).
  rm -f "$root/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$root/display" >/dev/null 2>&1 &
  echo $! > "$root/xvfb.pid"
  local display=""
  for _ in $(seq 300); do
    display=$(tr -dc 0-9 < "$root/display" 2>/dev/null)
    [ -n "$display" ] && break
    kill -0 "$(cat "$root/xvfb.pid")" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  cat > "$envfile" <<ENV
export WINEPREFIX="$root/prefix"
export HOME="$root/home"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=":$display"
export KVL_WINE_ROOT="$root"
export WINELOADER="$loader"
export PATH="$root/bin:\$PATH"
ENV
  # shellcheck disable=SC1090
  . "$envfile"
  # A new prefix is made first and its server left to finish; then one
  # persistent server runs with Wine's own service processes started under
  # it. Neither may hold the caller's output open (CTest waits for its
  # pipes to close).
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
  fi
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wineboot </dev/null >/dev/null 2>&1 || true
  [ -f "$WINEPREFIX/system.reg" ] || { echo "could not create the Wine prefix" >&2; exit 1; }
  echo "wine environment: prefix $WINEPREFIX, display :$display"
}

stop() {
  if [ -f "$envfile" ]; then
    # shellcheck disable=SC1090
    . "$envfile"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -f "$root/xvfb.pid" ]; then
    kill "$(cat "$root/xvfb.pid")" 2>/dev/null || true
    rm -f "$root/xvfb.pid"
  fi
  rm -f "$envfile"
}

case $action in
  start) stop; start ;;
  stop) stop ;;
  check) check ;;
  *) echo "usage: $0 start|stop|check BUILD_DIR" >&2; exit 2 ;;
esac
