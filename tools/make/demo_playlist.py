#!/usr/bin/env python3
"""Makes the demo playlist KVL's last playlist where the user has none.

demo_playlist.py KVL.INI PLAYLIST_PATH

Sets [Playlist] LastPlaylist in KVL.INI to PLAYLIST_PATH (a Windows path)
only when the key is missing or empty, or when it names a Demo.zpl under
Wine's drive Z: that no longer exists (an earlier demo folder that moved).
Any other playlist of the user's stays, and nothing else in the file
changes: the key is added in place, in the file's own line ends and
encoding. A missing file is created with the one key.
"""
import os
import sys

SECTION = "Playlist"
KEY = "LastPlaylist"


def decode(raw):
    if raw.startswith(b"\xff\xfe"):
        return raw[2:].decode("utf-16-le"), "utf-16-le", b"\xff\xfe"
    return raw.decode("latin-1"), "latin-1", b""


def stale_demo(value):
    """A Demo.zpl on drive Z: (the Linux root) that is not there any more."""
    if not value.lower().startswith("z:\\") or not value.lower().endswith("\\demo.zpl"):
        return False
    return not os.path.exists(value[2:].replace("\\", "/"))


def section_name(line):
    text = line.strip()
    if text.startswith("[") and "]" in text:
        return text[1:text.index("]")].strip()
    return None


def with_demo(text, playlist):
    """The INI text with the demo playlist set, or None to leave it."""
    newline = "\r\n" if "\r\n" in text or not text else "\n"
    lines = text.splitlines(keepends=True)
    in_section = False
    section_end = None
    for i, line in enumerate(lines):
        name = section_name(line)
        if name is not None:
            if in_section:
                break
            in_section = name.lower() == SECTION.lower()
            section_end = i + 1 if in_section else section_end
            continue
        if not in_section:
            continue
        if line.strip():
            section_end = i + 1
        key, sep, value = line.partition("=")
        if sep and key.strip().lower() == KEY.lower():
            value = value.strip()
            if value and not stale_demo(value):
                return None
            ending = line[len(line.rstrip("\r\n")):] or newline
            lines[i] = f"{KEY}={playlist}{ending}"
            return "".join(lines)
    entry = f"{KEY}={playlist}{newline}"
    if section_end is None:
        if lines and not lines[-1].endswith(("\n", "\r")):
            lines[-1] += newline
        return "".join(lines) + f"[{SECTION}]{newline}" + entry
    if not lines[section_end - 1].endswith(("\n", "\r")):
        lines[section_end - 1] += newline
    lines.insert(section_end, entry)
    return "".join(lines)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    ini, playlist = sys.argv[1:3]
    raw = b""
    if os.path.exists(ini):
        with open(ini, "rb") as f:
            raw = f.read()
    text, encoding, bom = decode(raw)
    changed = with_demo(text, playlist)
    if changed is None:
        print(f"{ini}: keeps the last playlist of its own")
        return 0
    temporary = ini + ".part"
    with open(temporary, "wb") as f:
        f.write(bom + changed.encode(encoding))
    os.replace(temporary, ini)
    print(f"{ini}: last playlist {playlist}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
