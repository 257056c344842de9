#!/usr/bin/env python3
"""Writes movie.swf: the smallest useful movie, one frame that sets a white
background and traces one line. Run it again only to change the movie."""
import struct
import sys

WIDTH, HEIGHT, FRAME_RATE, SWF_VERSION = 320, 240, 12, 8
TWIPS = 20


def tag(code, body=b""):
    assert len(body) < 63
    return struct.pack("<H", code << 6 | len(body)) + body


def rect(width, height):
    """A RECT of 15-bit fields: 0, width, 0, height in twips."""
    bits = "{:05b}".format(15) + "".join("{:015b}".format(v) for v in (0, width * TWIPS, 0, height * TWIPS))
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def trace(text):
    push = b"\x00" + text.encode() + b"\x00"  # push one string
    return b"\x96" + struct.pack("<H", len(push)) + push + b"\x26" + b"\x00"  # trace, end


body = (rect(WIDTH, HEIGHT) + struct.pack("<HH", FRAME_RATE << 8, 1)
        + tag(9, b"\xff\xff\xff")                  # SetBackgroundColor white
        + tag(12, trace("orv minimal example"))     # DoAction
        + tag(1)                                    # ShowFrame
        + tag(0))                                   # End
movie = b"FWS" + bytes([SWF_VERSION]) + struct.pack("<I", 8 + len(body)) + body
with open(sys.argv[1] if len(sys.argv) > 1 else "movie.swf", "wb") as out:
    out.write(movie)
