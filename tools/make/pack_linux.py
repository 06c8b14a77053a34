#!/usr/bin/env python3
"""Packs the native deliverable into a release archive.

pack_linux.py DIST_DIR README OUT.tar.gz: every file of DIST_DIR under the
folder "Kavrel/" (kvlcli, the libraries, Plugins/, Demo/), the programs and
libraries without their debug information, and README as "Kavrel/README".
Settings a run left beside the program (KVL.ini) stay out. Entries are
sorted and carry no owner or time of the build machine, so the archive
depends only on its inputs.
"""
import gzip
import io
import os
import subprocess
import sys
import tarfile
import tempfile

LOCAL_FILES = {"kvl.ini"}


def stripped(path):
    """The file's bytes; ELF files without their debug information."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\x7fELF"):
        return data
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "file")
        subprocess.run(["strip", "--strip-debug", "-o", copy, path], check=True)
        with open(copy, "rb") as f:
            return f.read()


def add(archive, name, data, executable):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mode = 0o755 if executable else 0o644
    info.mtime = 0
    info.uname = info.gname = "root"
    archive.addfile(info, io.BytesIO(data))


def main():
    dist, readme, out = sys.argv[1:4]
    if not os.path.isfile(os.path.join(dist, "kvlcli")) or not os.path.isfile(os.path.join(dist, "Demo", "Demo.zpl")):
        print(f"{dist}: kvlcli or the demo folder is not built", file=sys.stderr)
        return 1
    temporary = out + ".part"
    with open(temporary, "wb") as raw, gzip.GzipFile(fileobj=raw, mode="wb", mtime=0) as packed:
        with tarfile.open(fileobj=packed, mode="w", format=tarfile.PAX_FORMAT) as archive:
            for folder, dirs, files in os.walk(dist):
                dirs.sort()
                for name in sorted(files):
                    path = os.path.join(folder, name)
                    inside = os.path.relpath(path, dist)
                    if inside.lower() in LOCAL_FILES:
                        continue
                    add(archive, "Kavrel/" + inside, stripped(path), os.access(path, os.X_OK))
            with open(readme, "rb") as f:
                add(archive, "Kavrel/README", f.read(), False)
    os.replace(temporary, out)
    print(f"{out}: {os.path.getsize(out)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
