#!/usr/bin/env python3
"""Writes the seed corpus of the datagram fuzz target: a sender byte, then
datagrams of short and long frames as processors send them."""
import os
import sys

def short(opcode, params):
    params = bytes(params) + b"\x55" * (32 - len(params))
    frame = bytes([0xED, 0xCB, 0x28, 0x38, opcode & 0xFF, opcode >> 8]) + params
    return frame + bytes([sum(frame) & 0xFF])

def long(frames):
    data = b"".join(frames)
    data += b"\x55" * (1344 - len(data))
    frame = bytes([0xD1, 0xE2, 0xF3, 0x04, 0x15, 0x26, 0x37, 0x48, 0x02, 0x04, len(frames), 0x55, 0x55, 0x55]) + data
    return frame + bytes([sum(frame) & 0xFF])

mac = [2, 0, 0, 0, 0, 0x35]
seeds = {
    "all_config": b"\x00" + short(0x0602, [0xFF, 0, 17, 8, 0, 0, 0x55, 0, 0]),
    "layers": b"\x00" + short(0x0661, [0, 0, 1, 0, 1, 0, 0, 2, 0, 0, 64, 0] + [0x55] * 4 + [0, 0, 0, 0] * 2 + [0x80, 7, 0, 0, 0x38, 4, 0, 0])
              + short(0x0661, [2, 1, 2, 1, 50, 50, 50, 0x32, 0x32, 1, 128, 128, 128]),
    "ports": b"\x00" + short(0x0612, [0, 8, 3, 0x55] + [1, 0, 0, 2, 0x55, 0x55, 0x55, 0x55] * 3)
             + short(0x0612, [3, 8, 3, 0x55] + [1, 0, 0, 1, 0x55, 0x55, 0x55, 0x55] * 3),
    "versions": b"\x01" + short(0x0710, [0, 0x55, 1, 0, 2, 0] + list(b"V1.2\x00") + [0] * 15 + [0x55] * 5 + [1]),
    "tasks": b"\x00" + short(0x0608, [0, 12, 2, 0x55] + [0, 26, 12, 13, 8, 0, 0, 1, 0, 0, 1, 3] + [1, 26, 12, 14, 9, 30, 0, 2, 60, 0, 1, 4]),
    "batch": b"\x00" + long([short(0x0633, [i, 1, 0, 0, 0, 0, 0x80, 7, 0x38, 4]) for i in range(3)]),
    "discovery": b"\x02" + short(0x8080, [2, 0x0E, 0] + mac + [10, 0, 0, 5]) + short(0x8080, [0xFF, 192, 168, 1, 7]),
    "announce_board": b"\x02" + short(0x8081, [2, 0x0E, 2] + mac + [192, 168, 1, 7] + [255, 255, 255, 0] + [192, 168, 1, 50]),
    "confirm": b"\x02" + short(0x8100, [2, 0x0E, 1] + mac + [192, 168, 1, 20]),
    "ack_and_garbage": b"\x00" + b"\xED\x00\x12" + short(0x0400, [0x70, 0x01, 0x06]) + b"\xED\xCB\x28",
    "end_of_inquiry": b"\x00" + short(0x0500, [0x55] * 6 + [1, 0]) + short(0x0600, [0x55, 0x55, 0xAA]),
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "datagram")
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
