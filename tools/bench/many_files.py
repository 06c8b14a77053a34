#!/usr/bin/env python3
"""The folder of many small files the scanning benchmarks search: COUNT
files of random bytes (1 to 8 KB) in ten subfolders, every 50th with a small
PCM WAVE item inside.

  many_files.py ROOT COUNT
"""
import os, random, struct, sys
root, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(5)
pcm = bytes((i * 37) & 0xFF for i in range(800))
fmt = struct.pack('<HHIIHH', 1, 1, 8000, 8000, 1, 8)
body = b'WAVE' + b'fmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(pcm)) + pcm
item = b'RIFF' + struct.pack('<I', len(body)) + body
for i in range(count):
    sub = os.path.join(root, 'd%02d' % (i % 10))
    os.makedirs(sub, exist_ok=True)
    data = bytearray(rng.randbytes(rng.randint(1024, 8192)))
    if i % 50 == 0:
        at = rng.randint(0, len(data))
        data[at:at] = item
    open(os.path.join(sub, 'f%05d.bin' % i), 'wb').write(data)
