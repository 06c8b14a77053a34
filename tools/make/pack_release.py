#!/usr/bin/env python3
"""Packs a dist folder into a release archive.

pack_release.py DIST_DIR README OUT.zip: every file of DIST_DIR under the
folder "Kavrel/" (the demo folder Demo/ included), and README as
"Kavrel/ReadMe.txt" with Windows line ends. The settings a run of the
programs left beside them (KVL.ini) stay out: a user starts with the
defaults. Files are stored in sorted order so the archive depends only on
its inputs.
"""
import os
import sys
import zipfile

# Files a run of the programs writes into the dist folder.
LOCAL_FILES = {"kvl.ini"}


def main():
    dist, readme, out = sys.argv[1:4]
    if not os.path.isfile(os.path.join(dist, "KVL.exe")) and not os.path.isfile(os.path.join(dist, "kvlcli.exe")):
        print(f"{dist}: no program built", file=sys.stderr)
        return 1
    if not os.path.isfile(os.path.join(dist, "Demo", "Demo.zpl")):
        print(f"{dist}: no demo folder (Demo/Demo.zpl) built", file=sys.stderr)
        return 1
    temporary = out + ".part"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED) as archive:
        for folder, _, files in sorted(os.walk(dist)):
            for name in sorted(files):
                path = os.path.join(folder, name)
                inside = os.path.relpath(path, dist).replace(os.sep, "/")
                if inside.lower() in LOCAL_FILES:
                    continue
                archive.write(path, "Kavrel/" + inside)
        with open(readme, encoding="utf-8") as f:
            text = f.read().replace("\r\n", "\n").replace("\n", "\r\n")
        archive.writestr("Kavrel/ReadMe.txt", text)
    os.replace(temporary, out)
    print(f"{out}: {os.path.getsize(out)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
