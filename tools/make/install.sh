#!/usr/bin/env bash
# Builds the native deliverable and installs it under PREFIX (default
# /usr/local) as a Unix user expects it:
#   PREFIX/lib/kavrel/       kvlcli, Rivulet.so, dclpack.so, Plugins/
#   PREFIX/bin/kvlcli        a link to it (kvlcli finds its plug-ins beside
#                            the file the link names)
#   PREFIX/share/kavrel/Demo the demonstration folder
#   PREFIX/share/doc/kavrel/README
# DESTDIR is put in front of every path, as packagers expect.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=${PREFIX:-/usr/local}
root=${DESTDIR:-}$prefix
bash tools/make/build.sh linux
lib=$root/lib/kavrel
install -d "$lib/Plugins" "$root/bin" "$root/share/kavrel" "$root/share/doc/kavrel"
install -m 755 -s dist/linux/kvlcli "$lib/kvlcli"
install -m 644 -s dist/linux/Rivulet.so dist/linux/dclpack.so "$lib/"
install -m 644 -s dist/linux/Plugins/*.so "$lib/Plugins/"
ln -sfn ../lib/kavrel/kvlcli "$root/bin/kvlcli"
rm -rf "$root/share/kavrel/Demo"
cp -r dist/linux/Demo "$root/share/kavrel/Demo"
install -m 644 docs/ReadMe-linux.txt "$root/share/doc/kavrel/README"
echo "Installed kvlcli in $root/bin (plug-ins in $lib/Plugins)"
