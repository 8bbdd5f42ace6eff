"""The PNG files the native program writes, read back as RGBA: 8-bit grey, grey with alpha, RGB
and RGBA, and 1-bit grey and palette, not interlaced."""
import struct
import zlib

SIGNATURE = b'\x89PNG\r\n\x1a\n'


def _Unfilter(raw, width_bytes, height, step):
    rows = []
    previous = bytearray(width_bytes)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + width_bytes])
        at += 1 + width_bytes
        for i in range(width_bytes):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else
                                      corner)) & 255
        rows.append(bytes(line))
        previous = line
    return rows


def ReadPng(data):
    """(width, height, RGBA bytes) of the PNG file's bytes."""
    if data[:8] != SIGNATURE:
        raise ValueError('not a PNG file')
    at = 8
    idat = b''
    palette = b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    if interlace or (depth != 8 and not (depth == 1 and colour in (0, 3))):
        raise ValueError('a PNG kind these tests do not read')
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    width_bytes = (width * channels * depth + 7) // 8
    rows = _Unfilter(zlib.decompress(idat), width_bytes, height, max(1, channels * depth // 8))
    out = bytearray()
    for row in rows:
        for x in range(width):
            if depth == 1:
                v = (row[x >> 3] >> (7 - (x & 7))) & 1
                out += (bytes(palette[3 * v:3 * v + 3]) + b'\xff' if colour == 3 else
                        bytes((255 * v,) * 3) + b'\xff')
            elif colour == 0:
                out += bytes((row[x],) * 3) + b'\xff'
            elif colour == 4:
                out += bytes((row[2 * x],) * 3) + bytes((row[2 * x + 1],))
            elif colour == 2:
                out += row[3 * x:3 * x + 3] + b'\xff'
            else:
                out += row[4 * x:4 * x + 4]
    return width, height, bytes(out)


def WritePng(width, height, rgba):
    """An 8-bit RGBA PNG file of the pixels, unfiltered."""
    def Chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
    raw = b''.join(b'\0' + rgba[4 * width * y:4 * width * (y + 1)] for y in range(height))
    return (SIGNATURE + Chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            Chunk(b'IDAT', zlib.compress(raw)) + Chunk(b'IEND', b''))
