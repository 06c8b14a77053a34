#!/usr/bin/env bash
# Configures and builds the flavours named as arguments (default: all).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=$(nproc)
flavours=("$@")
# A compiler cache, where installed, makes rebuilds in several work trees cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
[ ${#flavours[@]} -gt 0 ] || flavours=(native win32 win64 fuzz)

for f in "${flavours[@]}"; do
  dir=build/$f
  args=(-S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}")
  target=()
  case $f in
    native) ;;
    # The native deliverable: optimised, no sanitizers, only kvlcli, its
    # plug-ins and the demo folder (dist/linux).
    linux) args+=(-DKVL_LINUX_DIST=ON); target=(--target kvl_native_dist) ;;
    win32|win64|fuzz) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$f.cmake") ;;
    *) echo "unknown flavour: $f" >&2; exit 2 ;;
  esac
  echo "== build $f"
  [ -f "$dir/build.ninja" ] || cmake "${args[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs" "${target[@]}"
done
