#!/usr/bin/env python3
# Writes a file zlib-compressed, after its length as four little-endian bytes, in the form
# the control reads its font resources in: compress-file.py IN OUT
import struct
import sys
import zlib

with open(sys.argv[1], "rb") as source:
    data = source.read()
with open(sys.argv[2], "wb") as target:
    target.write(struct.pack("<I", len(data)))
    target.write(zlib.compress(data, 9))
