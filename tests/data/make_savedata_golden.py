#!/usr/bin/env python3
"""Builds savedata_golden.bin byte by byte from the file format alone, without the game's code,
so that the game's writer is checked against an independent rendering of the format.

The record: 511 stars (its low byte is 0xFF, stored as 0x00), best mileage 6789, music 0.1,
effects 0.75, vibration on, levels 1,0,2,0,...,0,1,1 (20 entries), language 0.
Run it from this folder: python3 make_savedata_golden.py
"""
import struct

LIBRARY = "Partyline, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
CLASS = "GlobalController+GameData"
MEMBERS = ["GD_totalstarcnt", "GD_highmileage", "GD_bgmvolume", "GD_sevolume",
           "GD_viberation", "GD_characterlevel", "GD_langsetting"]
LEVELS = [1, 0, 2, 0] + [0] * 14 + [1, 1]


def lps(text):
    """Length-prefixed string: 7-bit groups, low first, then UTF-8."""
    data = text.encode("utf-8")
    n, prefix = len(data), bytearray()
    while True:
        group, n = n & 0x7F, n >> 7
        prefix.append(group | 0x80 if n else group)
        if not n:
            return bytes(prefix) + data


p = bytearray()
p += bytes([0]) + struct.pack("<iiii", 1, -1, 1, 0)           # header: root 1, header -1, v1.0
p += bytes([12]) + struct.pack("<i", 2) + lps(LIBRARY)          # library 2
p += bytes([5]) + struct.pack("<i", 1) + lps(CLASS)             # class with members and types
p += struct.pack("<i", len(MEMBERS)) + b"".join(lps(m) for m in MEMBERS)
p += bytes([0, 0, 0, 0, 0, 7, 0])                               # primitive x5, primitive array, primitive
p += bytes([8, 8, 11, 11, 1, 8, 8])                             # Int32 Int32 Single Single Boolean Int32 Int32
p += struct.pack("<i", 2)                                       # library id
p += struct.pack("<ii", 511, 6789) + struct.pack("<ff", 0.1, 0.75) + bytes([1])
p += bytes([9]) + struct.pack("<i", 3)                          # member reference to the array
p += struct.pack("<i", 0)                                       # language
p += bytes([15]) + struct.pack("<ii", 3, len(LEVELS)) + bytes([8])  # single primitive array, Int32
p += struct.pack("<%di" % len(LEVELS), *LEVELS)
p += bytes([11])                                                # message end

s = 0
for b in p:
    s = ((s ^ b) << 1) & 0xFFFFFFFF
stored = bytes((b + 1) & 0xFF for b in struct.pack(">I", s) + p)
with open("savedata_golden.bin", "wb") as f:
    f.write(stored)
print(len(stored), "bytes, checksum %08x" % s)
