#!/usr/bin/python3
"""Adds PNG images to a Windows icon file as entries of their own (Windows Vista and
later, and Qt, read PNG entries), keeping the entries it has; a size it has already is
replaced. Used for kavrel.ico's 16 and 256 pixel images, taken from the hicolor PNGs:
    tools/add-ico-sizes.py resources/icons/kavrel.ico \\
        resources/icons/hicolor/16x16/apps/kavrel.png resources/icons/hicolor/256x256/apps/kavrel.png
"""
import struct
import sys


def entries(data):
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1, "not an icon file"
    for i in range(count):
        w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        yield (w or 256, h or 256, colours, planes, bits, data[offset:offset + size])


def png_size(png):
    assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", png[16:24])


def main(ico, pngs):
    with open(ico, "rb") as f:
        kept = list(entries(f.read()))
    for name in pngs:
        with open(name, "rb") as f:
            png = f.read()
        w, h = png_size(png)
        kept = [e for e in kept if (e[0], e[1]) != (w, h)]
        kept.append((w, h, 0, 1, 32, png))
    kept.sort(key=lambda e: (e[0], e[4]))
    header = struct.pack("<HHH", 0, 1, len(kept))
    offset = 6 + 16 * len(kept)
    directory = b""
    images = b""
    for w, h, colours, planes, bits, image in kept:
        directory += struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, planes, bits,
                                 len(image), offset + len(images))
        images += image
    with open(ico, "wb") as f:
        f.write(header + directory + images)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
