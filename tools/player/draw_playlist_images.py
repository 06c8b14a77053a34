#!/usr/bin/env python3
"""Draws the playlist window's toolbar strip (bitmap 1066: 23 pictures of
16x16) and its icon "PlaylistIcon" as small 24-bit BMP and ICO files, in the
play window's picture style.

Usage: draw_playlist_images.py OUT_DIR
"""
import struct
import sys

from draw_player_images import PICTURES, bmp_rows, icon_bytes, info_header

COLOURS = {"#": (32, 32, 32), "+": (40, 150, 60), "x": (190, 40, 40), "w": (250, 250, 250),
           "y": (220, 180, 60), "b": (50, 90, 180), ".": (192, 192, 192)}


class Canvas:
    def __init__(self):
        self.rows = [["."] * 16 for _ in range(16)]

    def put(self, x, y, c):
        if 0 <= x < 16 and 0 <= y < 16:
            self.rows[y][x] = c

    def box(self, x0, y0, x1, y1, edge="#", fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                border = x in (x0, x1) or y in (y0, y1)
                if border:
                    self.put(x, y, edge)
                elif fill:
                    self.put(x, y, fill)
        return self

    def line(self, x0, y0, x1, y1, c="#"):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)
        return self

    def text(self):
        return ["".join(r) for r in self.rows]


def page(c=None, x0=3, y0=1, x1=12, y1=14, lines=True):
    c = c or Canvas()
    c.box(x0, y0, x1, y1, "#", "w")
    if lines:
        for y in range(y0 + 3, y1 - 1, 2):
            c.line(x0 + 2, y, x1 - 2, y, "b")
    return c


def folder(c=None):
    c = c or Canvas()
    c.box(1, 4, 14, 13, "#", "y")
    c.line(1, 3, 6, 3)
    c.line(6, 3, 7, 4)
    return c


def plus(c, x, y, colour="+"):
    c.box(x - 1, y - 3, x + 1, y + 3, colour, colour)
    c.box(x - 3, y - 1, x + 3, y + 1, colour, colour)
    return c


def cross(c, x, y, colour="x"):
    for d in range(-3, 4):
        c.put(x + d, y + d, colour)
        c.put(x + d + 1, y + d, colour)
        c.put(x + d, y - d, colour)
        c.put(x + d + 1, y - d, colour)
    return c


def magnifier(c, x, y):
    c.box(x - 3, y - 3, x + 1, y + 1, "#", "w")
    c.line(x + 2, y + 2, x + 4, y + 4)
    c.line(x + 2, y + 3, x + 3, y + 4)
    return c


def disk(c=None):
    c = c or Canvas()
    c.box(1, 1, 14, 14, "#", "b")
    c.box(4, 1, 11, 6, "#", "w")
    c.box(4, 9, 11, 14, "#", "w")
    return c


def arrow(c, up, colour="+"):
    tip, base = (2, 8) if up else (13, 7)
    step = 1 if up else -1
    for i in range(6):
        c.line(7 - i, tip + i * step, 8 + i, tip + i * step, colour)
    c.box(6, min(base, base + 6 * step), 9, max(base, base + 6 * step), colour, colour)
    return c


def rows_list(c=None, selected=(), marks=False):
    c = c or Canvas()
    c.box(1, 1, 14, 14, "#", "w")
    for i, y in enumerate(range(3, 13, 3)):
        colour = "b" if i in selected else "."
        c.box(3, y, 12, y + 1, colour, colour)
        if marks and i in selected:
            c.put(2, y, "+")
    return c


def wave(c):
    for x in range(1, 15):
        y = 8 + round(3 * __import__("math").sin(x * 0.9))
        c.put(x, y, "b")
        c.put(x, y + 1, "b")
    return c


def pictures():
    p = {}
    p["play"] = PICTURES["play"]
    p["load list"] = plus(folder(), 11, 9, "b").text()
    p["save list"] = disk().text()
    p["remove"] = cross(Canvas(), 7, 7).text()
    p["file info"] = PICTURES["info"]
    p["clear list"] = cross(rows_list(), 8, 8).text()
    p["move up"] = arrow(Canvas(), True).text()
    p["move down"] = arrow(Canvas(), False).text()
    title = page(lines=False)
    title.box(5, 4, 10, 5, "#", "#").box(7, 4, 8, 12, "#", "#")
    p["file title"] = title.text()
    dup = page(x0=1, y0=1, x1=9, y1=11, lines=False)
    p["duplicate"] = page(dup, x0=6, y0=4, x1=14, y1=14).text()
    sort = rows_list()
    sort.line(13, 3, 13, 12, "x").line(11, 10, 13, 12, "x").line(15, 10, 13, 12, "x")
    p["sort"] = sort.text()
    p["select all"] = rows_list(selected=(0, 1, 2, 3), marks=True).text()
    p["invert selection"] = rows_list(selected=(1, 3), marks=True).text()
    p["add files"] = plus(page(), 11, 11).text()
    p["scan files"] = magnifier(page(), 9, 9).text()
    p["save files"] = plus(disk(), 12, 12, "y").text()
    p["convert files"] = wave(page(lines=False)).text()
    p["add directory"] = plus(folder(), 11, 9).text()
    p["scan directory"] = magnifier(folder(), 9, 8).text()
    p["pause"] = PICTURES["pause"]
    p["stop"] = PICTURES["stop"]
    p["previous"] = PICTURES["previous"]
    p["next"] = PICTURES["next"]
    return p


ORDER = ["play", "load list", "save list", "remove", "file info", "clear list", "move up",
         "move down", "file title", "duplicate", "sort", "select all", "invert selection",
         "add files", "scan files", "save files", "convert files", "add directory",
         "scan directory", "pause", "stop", "previous", "next"]


def toolbar_bmp(p):
    width = 16 * len(ORDER)
    pixels = bmp_rows(width, 16, lambda x, y: COLOURS[p[ORDER[x // 16]][y][x % 16]])
    header = info_header(width, 16, len(pixels))
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 54) + header + pixels


def playlist_ico():
    picture = rows_list(selected=(0, 2)).text()

    def pixel(x, y):
        c = picture[y][x]
        if c == ".":
            return (30, 40, 70)
        return COLOURS[c]

    return icon_bytes(pixel)


def main():
    out = sys.argv[1]
    p = pictures()
    assert len(ORDER) == 23 and all(len(p[name]) == 16 and all(len(r) == 16 for r in p[name]) for name in ORDER)
    with open(f"{out}/playlist_toolbar.bmp", "wb") as f:
        f.write(toolbar_bmp(p))
    with open(f"{out}/playlist.ico", "wb") as f:
        f.write(playlist_ico())


if __name__ == "__main__":
    main()
