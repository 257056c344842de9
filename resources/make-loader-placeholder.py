#!/usr/bin/env python3
"""Writes loader-placeholder.swf: the smallest valid movie (version 8, one
frame) whose action block carries the form-id placeholder "!}id}!". It stands
in resource 137 until the loader movie is compiled from its own source."""
import struct
import sys


def stage_rectangle(twips):
    bits = '{:05b}'.format(12) + ''.join('{:012b}'.format(v) for v in (0, twips, 0, twips))
    bits += '0' * ((8 - len(bits) % 8) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def tag(code, body):
    return struct.pack('<H', (code << 6) | len(body)) + body


placeholder = b'!}id}!'
push = b'\x96' + struct.pack('<H', len(placeholder) + 2) + b'\x00' + placeholder + b'\x00'
actions = push + b'\x17\x00'  # push the text, pop it, end
body = stage_rectangle(2000) + struct.pack('<HH', 12 << 8, 1)
body += tag(9, b'\xff\xff\xff') + tag(12, actions) + tag(1, b'') + tag(0, b'')
movie = b'FWS' + bytes([8]) + struct.pack('<I', 8 + len(body)) + body
with open(sys.argv[1] if len(sys.argv) > 1 else 'loader-placeholder.swf', 'wb') as out:
    out.write(movie)
