#!/usr/bin/env python3
"""Build-time texts of KVL's information dialog.

  info_texts.py tips RES OUT
      Writes the keyboard shortcuts of the accelerator tables 101 (play
      window) and 102 (playlist window) found in the compiled resource file
      RES: a heading line per table, then one "key<TAB>action" line per
      entry. The action is the text of the menu item with the entry's
      command number, else the string with that number.
  info_texts.py docs OUT TITLE=FILE...
      Writes the documentation file: each text under its title.
"""
import struct
import sys

RT_MENU, RT_STRING, RT_ACCELERATOR = 4, 6, 9
TABLES = [(101, "Play window"), (102, "Playlist window")]

FVIRTKEY, FSHIFT, FCONTROL, FALT, LAST = 0x01, 0x04, 0x08, 0x10, 0x80
MF_POPUP, MF_END = 0x10, 0x80

KEY_NAMES = {
    0x08: "Backspace", 0x09: "Tab", 0x0C: "Clear", 0x0D: "Enter", 0x1B: "Esc",
    0x20: "Space", 0x21: "Page Up", 0x22: "Page Down", 0x23: "End", 0x24: "Home",
    0x25: "Left", 0x26: "Up", 0x27: "Right", 0x28: "Down", 0x2D: "Insert", 0x2E: "Delete",
    0x6A: "Keypad *", 0x6B: "Keypad +", 0x6D: "Keypad -", 0x6F: "Keypad /",
}


def read_id(data, pos):
    """A resource type or name: an ordinal or a UTF-16 string."""
    if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def resources(data):
    pos = 0
    while pos + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, pos)
        rtype, p = read_id(data, pos + 8)
        name, p = read_id(data, p)
        body = data[pos + header:pos + header + size]
        yield rtype, name, body
        pos = (pos + header + size + 3) & ~3


def read_text(body, pos):
    end = pos
    while struct.unpack_from("<H", body, end)[0] != 0:
        end += 2
    return body[pos:end].decode("utf-16-le"), end + 2


def menu_level(body, pos, names):
    """Reads the items of one menu level up to its last; returns the end."""
    while pos < len(body):
        flags = struct.unpack_from("<H", body, pos)[0]
        pos += 2
        if flags & MF_POPUP:
            _, pos = read_text(body, pos)
            pos = menu_level(body, pos, names)
        else:
            command = struct.unpack_from("<H", body, pos)[0]
            text, pos = read_text(body, pos + 2)
            if command != 0 and text:
                names.setdefault(command, text)  # the first item of a command wins
        if flags & MF_END:
            break
    return pos


def menu_items(body, names):
    """Command number -> item text, from a MENU resource."""
    menu_level(body, 4, names)  # after the version and header size


def strings(body, block, names):
    pos = 0
    for i in range(16):
        length = struct.unpack_from("<H", body, pos)[0]
        pos += 2
        if length:
            names.setdefault(("string", (block - 1) * 16 + i), body[pos:pos + 2 * length].decode("utf-16-le"))
        pos += 2 * length


def action_text(text):
    text = text.split("\t")[0].replace("&&", "\0").replace("&", "").replace("\0", "&")
    return text.removesuffix("...").strip()


def key_text(flags, key):
    parts = []
    if flags & FCONTROL:
        parts.append("Ctrl")
    if flags & FSHIFT:
        parts.append("Shift")
    if flags & FALT:
        parts.append("Alt")
    if not flags & FVIRTKEY:
        name = chr(key)
    elif 0x30 <= key <= 0x39 or 0x41 <= key <= 0x5A:
        name = chr(key)
    elif 0x70 <= key <= 0x87:
        name = "F%d" % (key - 0x6F)
    elif 0x60 <= key <= 0x69:
        name = "Keypad %d" % (key - 0x60)
    else:
        name = KEY_NAMES.get(key, "Key 0x%02X" % key)
    return "+".join(parts + [name])


def tips(res_path, out_path):
    data = open(res_path, "rb").read()
    tables, names, string_names = {}, {}, {}
    for rtype, name, body in resources(data):
        if rtype == RT_ACCELERATOR:
            entries = []
            for pos in range(0, len(body) - 7, 8):
                flags, key, command, _ = struct.unpack_from("<HHHH", body, pos)
                entries.append((flags, key, command))
                if flags & LAST:
                    break
            tables[name] = entries
        elif rtype == RT_MENU:
            menu_items(body, names)
        elif rtype == RT_STRING:
            strings(body, name, string_names)
    lines = ["Keyboard shortcuts of KVL's windows. They work while the window has the keyboard focus.", ""]
    for table, title in TABLES:
        if table not in tables:
            continue
        lines.append(title)
        for flags, key, command in tables[table]:
            text = names.get(command) or string_names.get(("string", command)) or "Command %d" % command
            lines.append("%s\t%s" % (key_text(flags, key), action_text(text)))
        lines.append("")
    with open(out_path, "w", newline="\n") as out:
        out.write("\n".join(lines))


def docs(out_path, parts):
    with open(out_path, "w", newline="\r\n") as out:
        for part in parts:
            title, path = part.split("=", 1)
            out.write(title + "\n" + "=" * len(title) + "\n\n")
            out.write(open(path, encoding="utf-8").read().rstrip("\n") + "\n\n")


def main(argv):
    if len(argv) == 4 and argv[1] == "tips":
        tips(argv[2], argv[3])
    elif len(argv) >= 3 and argv[1] == "docs":
        docs(argv[2], argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
