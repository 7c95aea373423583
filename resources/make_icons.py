#!/usr/bin/env python3
"""Redraws the Wrax icons. Standard library only; run from anywhere:
    python3 resources/make_icons.py
Output is committed, the build never runs this."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling per axis, enough for smooth edges at 16px


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def blend(self, x, y, rgb, a):
        if a <= 0 or not (0 <= x < self.size and 0 <= y < self.size):
            return
        r0, g0, b0, a0 = self.px[y][x]
        out = a + a0 * (1 - a)
        mix = lambda s, d: (s * a + d * a0 * (1 - a)) / out
        self.px[y][x] = (mix(rgb[0], r0), mix(rgb[1], g0), mix(rgb[2], b0), out)

    def fill(self, inside, color):
        """inside(x, y) -> bool in pixel units; color is rgb or f(x, y)->rgb."""
        step = 1.0 / SS
        for y in range(self.size):
            for x in range(self.size):
                hits = 0
                for j in range(SS):
                    for i in range(SS):
                        if inside(x + (i + 0.5) * step, y + (j + 0.5) * step):
                            hits += 1
                if hits:
                    rgb = color(x + 0.5, y + 0.5) if callable(color) else color
                    self.blend(x, y, rgb, hits / (SS * SS))

    def glyph(self, rows, ox, oy, scale, color):
        # Hard pixels on purpose: text stays crisp at 16px.
        for j, row in enumerate(rows):
            for i, c in enumerate(row):
                if c == 'X':
                    for dy in range(scale):
                        for dx in range(scale):
                            self.blend(ox + i * scale + dx, oy + j * scale + dy, color, 1.0)

    def glyph_centered(self, rows, cx, cy, scale, color):
        w, h = len(rows[0]) * scale, len(rows) * scale
        self.glyph(rows, int(round(cx - w / 2)), int(round(cy - h / 2)), scale, color)


# Signed distance helpers: negative inside.
def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_rrect(x0, y0, x1, y1, rad):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def d(x, y):
        qx, qy = abs(x - cx) - hw + rad, abs(y - cy) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return d


def sd_diamond(cx, cy, r):
    return lambda x, y: (abs(x - cx) + abs(y - cy) - r) / math.sqrt(2)


def sd_shield(x0, y0, x1, y1):
    # Heater shield: two large arcs meeting in a point at the bottom.
    w = x1 - x0
    yc = y0 + (y1 - y0) * 0.1
    big = ((w / 2) ** 2 + (y1 - yc) ** 2) / w
    left = sd_circle(x0 + big, yc, big)
    right = sd_circle(x1 - big, yc, big)
    cap = sd_rrect(x0, y0, x1, y1 + w, w * 0.12)
    return lambda x, y: max(left(x, y), right(x, y), cap(x, y))


def sd_polyline(pts, half_width):
    def seg(px, py, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy)
    segs = list(zip(pts, pts[1:]))
    return lambda x, y: min(seg(x, y, *a, *b) for a, b in segs) - half_width


def inside(sd, grow=0.0):
    return lambda x, y: sd(x, y) <= grow


def ring(sd, width):
    return lambda x, y: -width < sd(x, y) <= 0


def vgrad(top, bottom, y0, y1):
    def c(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return c


def hexrgb(s):
    return tuple(int(s[i:i + 2], 16) / 255 for i in (0, 2, 4))


# Chunky glyphs, drawn with whole pixels at an integer scale so they stay crisp.
GLYPH_W16 = [  # below 32 px: two-pixel strokes so the letter reads on any taskbar
    "XX.....XX",
    "XX.....XX",
    "XX..X..XX",
    "XX.XXX.XX",
    "XXXX.XXXX",
    "XXX...XXX",
    "XX.....XX",
]
GLYPH_QMARK = [
    ".XXXX.",
    "XX..XX",
    "....XX",
    "...XX.",
    "..XX..",
    "..XX..",
    "......",
    "..XX..",
    "..XX..",
]
GLYPH_Q = [  # the tail hangs below the line, as in a Q of a headline
    ".XXXX.",
    "XX..XX",
    "XX..XX",
    "XX..XX",
    "XX.XXX",
    "XX..XX",
    ".XXXXX",
    "....XX",
]
GLYPH_2 = [
    ".XXXX.",
    "XX..XX",
    "....XX",
    "...XX.",
    "..XX..",
    ".XX...",
    "XXXXXX",
]
GLYPH_3 = [
    "XXXXX.",
    "....XX",
    "....XX",
    "..XXX.",
    "....XX",
    "....XX",
    "XXXXX.",
]
GLYPH_BANG = ["X", "X", "X", ".", "X"]


def draw_text(c, glyphs, cx, cy, scale, color, gap=1):
    """Glyphs side by side, centred on cx, cy."""
    w = sum(len(g[0]) for g in glyphs) * scale + gap * scale * (len(glyphs) - 1)
    h = min(len(g) for g in glyphs) * scale  # a tail below the line does not count
    x = int(round(cx - w / 2))
    y = int(round(cy - h / 2))
    for g in glyphs:
        c.glyph(g, x, y, scale, color)
        x += (len(g[0]) + gap) * scale


def draw_wrax(s):
    c = Canvas(s)
    m = s // 32  # whole-pixel margin keeps the outer edge crisp
    body = sd_rrect(m, m, s - m, s - m, s * 0.2)
    c.fill(inside(body), vgrad(hexrgb("3a4150"), hexrgb("1b1e25"), 0, s))
    if s >= 32:
        # Film-strip holes: the "demo recording" hint, only where there is room.
        n = 5 if s < 48 else 6
        hole = s / 16
        gap = (s - 2 * s * 0.22) / (n - 1)
        for k in range(n):
            hx = s * 0.22 + k * gap
            for hy in (s * 0.1, s * 0.9):
                c.fill(inside(sd_rrect(hx - hole / 2, hy - hole / 2, hx + hole / 2, hy + hole / 2,
                                       hole * 0.25)), hexrgb("8a93a6"))
    r = s * (0.44 if s < 32 else 0.33)
    dot = sd_circle(s / 2, s / 2, r)
    c.fill(inside(dot), vgrad(hexrgb("ff5a4f"), hexrgb("b3120c"), s / 2 - r, s / 2 + r))
    c.fill(ring(dot, max(1.0, s / 32)), hexrgb("7a0905"))
    white = hexrgb("ffffff")
    if s < 32:
        c.glyph_centered(GLYPH_W16, s / 2, s / 2, 1, white)
    else:
        hw, hh = r * 0.62, r * 0.38
        cx, cy = s / 2, s / 2
        pts = [(cx - hw, cy - hh), (cx - hw / 2, cy + hh), (cx, cy - hh * 0.2),
               (cx + hw / 2, cy + hh), (cx + hw, cy - hh)]
        c.fill(inside(sd_polyline(pts, s * 0.045)), white)
    return c


def draw_warning_sign(c, x0, y0, size):
    """A yellow warning triangle with "!" in the square x0, y0, size."""
    tri = sd_polyline([(x0 + size / 2, y0 + size * 0.12), (x0 + size * 0.08, y0 + size * 0.9),
                       (x0 + size * 0.92, y0 + size * 0.9), (x0 + size / 2, y0 + size * 0.12)],
                      size * 0.09)

    def solid(x, y):
        # Inside the triangle or on its rounded outline.
        u = (y - (y0 + size * 0.12)) / (size * 0.78)
        half = u * size * 0.42
        return (0 <= u <= 1 and abs(x - (x0 + size / 2)) <= half) or tri(x, y) <= 0
    c.fill(solid, hexrgb("ffcc00"))
    c.fill(lambda x, y: -size * 0.07 < tri(x, y) <= 0, hexrgb("6b4e00"))
    scale = max(1, int(size // 10))
    c.glyph_centered(GLYPH_BANG, x0 + size / 2, y0 + size * 0.6, scale, hexrgb("000000"))


def draw_help(s):
    c = Canvas(s)
    r = s / 2 - 0.5
    disc = sd_circle(s / 2, s / 2, r)
    c.fill(inside(disc), vgrad(hexrgb("fff9c9"), hexrgb("f5dc6a"), 0, s))
    c.fill(ring(disc, max(1.3, s / 24)), hexrgb("a07a10"))
    scale = max(1, s // 16)
    c.glyph_centered(GLYPH_QMARK, s / 2, s / 2 + 0.5, scale, hexrgb("4a3600"))
    return c


def emblem_scale(s):
    return {32: 2, 40: 2, 48: 3, 64: 4}[s]


def draw_quake2(s):
    # Quake 2: rusted olive armour plate, bolted, with an amber "Q2".
    c = Canvas(s)
    m = s / 32
    plate = sd_rrect(m, m * 3, s - m, s - m * 3, s * 0.12)
    c.fill(inside(plate), vgrad(hexrgb("7b7f4a"), hexrgb("3b3d1f"), 0, s))
    c.fill(ring(plate, max(1.2, s / 24)), hexrgb("1f200f"))
    for bx in (s * 0.14, s * 0.86):
        for by in (s * 0.22, s * 0.78):
            c.fill(inside(sd_circle(bx, by, s / 22)), hexrgb("c9c7a0"))
    draw_text(c, [GLYPH_Q, GLYPH_2], s / 2, s / 2, emblem_scale(s), hexrgb("ffb030"))
    return c


def draw_quake3(s):
    # Quake 3: a blood-red disc on black steel with a bone-white "Q3".
    c = Canvas(s)
    disc = sd_circle(s / 2, s / 2, s / 2 - 0.5)
    c.fill(inside(disc), vgrad(hexrgb("d0261c"), hexrgb("4e0505"), 0, s))
    c.fill(ring(disc, max(1.3, s / 20)), hexrgb("1a0202"))
    draw_text(c, [GLYPH_Q, GLYPH_3], s / 2, s / 2, emblem_scale(s), hexrgb("fff0e0"))
    return c


def draw_sign(side):
    """The warning sign alone. The program lays it over the corner of the notification-area icon
    when a pass fails, its side 62% of the icon's, and of a game's emblem when a write fails, 46%
    of it, leaving most of the game's number in sight. It greys the emblem of a game that is not
    there itself too."""
    c = Canvas(side)
    draw_warning_sign(c, 0, 0, side)
    return c


def ico_entry(canvas):
    s = canvas.size
    xor = bytearray()
    andmask = bytearray()
    stride = ((s + 31) // 32) * 4
    for y in reversed(range(s)):  # DIBs are bottom-up
        bits = bytearray(stride)
        for x in range(s):
            r, g, b, a = canvas.px[y][x]
            a8 = int(round(a * 255))
            xor += bytes((int(round(b * 255)), int(round(g * 255)), int(round(r * 255)), a8))
            if a8 == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        andmask += bits
    hdr = struct.pack("<IiiHHIIiiII", 40, s, s * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    return hdr + bytes(xor) + bytes(andmask)


def png(canvas):
    s = canvas.size
    raw = bytearray()
    for y in range(s):
        raw.append(0)
        for r, g, b, a in canvas.px[y]:
            raw += bytes(int(round(v * 255)) for v in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", s, s, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# From this size up images are stored PNG-compressed (Windows Vista and later read them); the
# small ones stay plain bitmaps.
PNG_FROM = 20


def write_ico(name, canvases, png_from=PNG_FROM):
    blobs = [png(c) if c.size >= png_from else ico_entry(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for c, blob in zip(canvases, blobs):
        dim = c.size if c.size < 256 else 0
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out + b"".join(blobs))


PROGRAM_SIZES = (16, 20, 24, 32, 40, 48, 64)
HELP_SIZES = (16, 20, 24, 32, 40, 48)
EMBLEM_SIZES = (32, 40, 48, 64)
# The sign's side on the notification-area icon (16 to 32) and on an emblem (32 to 64).
SIGN_SIZES = (10, 12, 15, 18, 20, 22, 29)

if __name__ == "__main__":
    write_ico("wrax.ico", [draw_wrax(s) for s in PROGRAM_SIZES])
    # Only the program loads the sign, through the icon loader that reads PNG in any size.
    write_ico("warning.ico", [draw_sign(s) for s in SIGN_SIZES], png_from=0)
    write_ico("help.ico", [draw_help(s) for s in HELP_SIZES])
    for game, draw in (("quake2", draw_quake2), ("quake3", draw_quake3)):
        write_ico(game + ".ico", [draw(s) for s in EMBLEM_SIZES])
