#!/usr/bin/env bash
# Builds the release flavours and writes what a user downloads:
# build/release/Kavrel-win32.zip and Kavrel-win64.zip, each a folder
# "Kavrel" holding dist/<flavour>/ and ReadMe.txt, and
# Kavrel-linux-x86_64.tar.gz, the folder "Kavrel" holding dist/linux/ and
# README.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/make/deps.sh
bash tools/make/build.sh win32 win64
mkdir -p build/release
for flavour in win32 win64; do
  python3 tools/make/pack_release.py "dist/$flavour" docs/ReadMe.txt "build/release/Kavrel-$flavour.zip"
done

bash tools/make/build.sh linux
python3 tools/make/pack_linux.py dist/linux docs/ReadMe-linux.txt build/release/Kavrel-linux-x86_64.tar.gz
