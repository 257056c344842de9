#!/usr/bin/env python3
"""Writes the showcase's pictures and files: the shape of the shaped form, the
splash picture, the tray icon and a file of every byte value for the
Library. Run it again only to change them; the results are committed."""
import struct


def bmp8(path, width, height, palette, pixel):
    """An 8-bit BMP with the given palette (a list of (r, g, b)) and a
    function (x, y) -> palette index, y counted from the top."""
    row = (width + 3) & ~3
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    table += b"\0" * (4 * 256 - len(table))
    pixels = b""
    for y in reversed(range(height)):  # bottom-up rows
        line = bytes(pixel(x, y) for x in range(width))
        pixels += line + b"\0" * (row - width)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    with open(path, "wb") as out:
        out.write(header + info + table + pixels)


def inside_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# The shaped form: black is cut away, every other colour stays. A disc with
# a square tab at its lower right corner.
SHAPE = 200
bmp8("shape.bmp", SHAPE, SHAPE, [(0, 0, 0), (255, 255, 255)],
     lambda x, y: 1 if inside_circle(x, y, 90, 90, 88) or (x >= 150 and y >= 150) else 0)

# The splash picture: a blue band with a lighter frame.
bmp8("splash.bmp", 320, 160, [(24, 64, 160), (120, 170, 240)],
     lambda x, y: 1 if x < 6 or y < 6 or x >= 314 or y >= 154 else 0)


def icon(path, size, colour):
    """A 32-bit icon of one colour with a transparent border pixel."""
    xor = b""
    for y in range(size):
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            r, g, b = colour
            xor += struct.pack("<BBBB", b, g, r, 0 if edge else 255)
    mask_row = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + xor + and_mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as out:
        out.write(directory + entry + image)


icon("tray.ico", 16, (40, 110, 220))

# Every byte value once, then the line ends of both systems: whatever the
# Library writes must come out byte for byte.
with open("bytes.bin", "wb") as out:
    out.write(bytes(range(256)) + b"\r\n\n\r\x00\x1a")
