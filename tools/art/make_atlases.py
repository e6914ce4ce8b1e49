#!/usr/bin/python3
"""Draws the game's placeholder art into sprite atlases under assets/Adr/Atlas.

One palette, soft drop shadows, rounded shapes; props, locks, cards and gifts are pictures (pictures.py), other
icons carry a glyph or letter.
Run from anywhere: tools/art/make_atlases.py (the Debian python3 with python3-pil). It rewrites every atlas it
owns (PNG page plus JSON frame list) and the level backgrounds; atlas names as arguments redraw only those. Icons named in the
config tables are drawn too, so every name the data uses resolves. New pages add
their sprites to SPRITES below (or to the config) and run the tool again.
"""
import colorsys
import hashlib
import json
import math
import os
import re
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

import backgrounds
import level_pictures
import pictures

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets", "Adr")
FONT_LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CJK = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"

# the palette: warm cream panels, sky blue headers, candy buttons, the ten nail colours
CREAM = (255, 248, 236)
CREAM_EDGE = (236, 214, 184)
ROW = (255, 238, 214)
INK = (90, 70, 50)
WHITE = (255, 255, 255)
BLUE = (74, 163, 236)
GREEN = (104, 196, 74)
ORANGE = (255, 168, 52)
RED = (236, 84, 84)
YELLOW = (255, 208, 64)
PURPLE = (164, 110, 226)
GREY = (168, 168, 176)
NAILS = [(230, 60, 70), (252, 153, 51), (250, 214, 60), (115, 204, 82), (40, 176, 160),
         (66, 166, 245), (64, 58, 180), (200, 76, 206), (255, 158, 208), (140, 100, 74)]
ACCENTS = [BLUE, GREEN, ORANGE, RED, PURPLE, YELLOW, (51, 179, 158), (245, 128, 184)]

SS = 3  # drawn at three times the size, then shrunk: smooth edges


def font(size, cjk=False):
    return ImageFont.truetype(FONT_CJK if cjk else FONT_LATIN, size)


def shade(c, f):
    h, l, s = colorsys.rgb_to_hls(*(x / 255 for x in c[:3]))
    l = max(0.0, min(1.0, l * f if f < 1 else l + (1 - l) * (f - 1)))
    return tuple(int(round(x * 255)) for x in colorsys.hls_to_rgb(h, l, s))


def finish(big, w, h):
    return big.resize((w, h), Image.LANCZOS)


def soft_shadow(mask, offset, blur, alpha):
    sh = Image.new("RGBA", mask.size, (60, 40, 20, 0))
    a = mask.point(lambda v: int(v * alpha))
    sh.putalpha(a)
    sh = sh.filter(ImageFilter.GaussianBlur(blur))
    out = Image.new("RGBA", mask.size, (0, 0, 0, 0))
    out.alpha_composite(sh, (0, offset))
    return out


def rounded(w, h, radius, fill, edge=None, shadow=True, gloss=True, pad=None):
    """A rounded box with a darker rim, a light top and a soft shadow under it."""
    pad = pad if pad is not None else max(4, h // 12)
    W, H, P, R = w * SS, h * SS, pad * SS, radius * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    box = (P, P // 2, W - P, H - P - P // 2)
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, R, fill=255)
    if shadow:
        img.alpha_composite(soft_shadow(mask, P // 2, P * 0.6, 0.35))
    d = ImageDraw.Draw(img)
    edge = edge or shade(fill, 0.78)
    d.rounded_rectangle(box, R, fill=edge)
    inner = (box[0], box[1], box[2], box[3] - max(SS * 3, (box[3] - box[1]) // 14))
    d.rounded_rectangle(inner, R, fill=fill)
    if gloss:
        g = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        gd = ImageDraw.Draw(g)
        top = (inner[0] + R // 3, inner[1] + SS * 3, inner[2] - R // 3, inner[1] + (inner[3] - inner[1]) * 0.45)
        gd.rounded_rectangle(top, max(1, R * 2 // 3), fill=(255, 255, 255, 70))
        img.alpha_composite(g)
    return finish(img, w, h)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, s):
    pts = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * s / 17, cy + y * s / 17))
    return pts


def shape_layer(size, draw_fn, color, shadow=True):
    """A filled shape with a darker rim, a highlight and a soft shadow."""
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    mask = Image.new("L", (W, W), 0)
    draw_fn(ImageDraw.Draw(mask), W, 255)
    if shadow:
        img.alpha_composite(soft_shadow(mask, W // 24, W / 40, 0.35))
    rim = Image.new("RGBA", (W, W), shade(color, 0.72) + (255,))
    img.paste(rim, (0, 0), mask)
    inner = mask.filter(ImageFilter.MinFilter(max(3, (W // 22) | 1)))
    body = Image.new("RGBA", (W, W), color + (255,))
    img.paste(body, (0, 0), inner)
    hl = inner.point(lambda v: v * 0.35).filter(ImageFilter.GaussianBlur(W / 30))
    hi = Image.new("RGBA", (W, W), (255, 255, 255, 0))
    top = Image.new("L", (W, W), 0)
    ImageDraw.Draw(top).ellipse((W * 0.18, W * 0.08, W * 0.82, W * 0.5), fill=255)
    hi.putalpha(Image.composite(hl, Image.new("L", (W, W), 0), top))
    img.alpha_composite(hi)
    return img


def glyph(img, text, color=WHITE, scale=0.5, cjk=False, dy=0.0, outline=None):
    W = img.size[0]
    d = ImageDraw.Draw(img)
    f = font(int(W * scale / max(1, len(text)) ** 0.35), cjk)
    box = d.textbbox((0, 0), text, font=f)
    x = (W - (box[2] - box[0])) / 2 - box[0]
    y = (img.size[1] - (box[3] - box[1])) / 2 - box[1] + dy * img.size[1]
    stroke = max(2, W // 40)
    d.text((x, y), text, font=f, fill=color, stroke_width=stroke, stroke_fill=outline or (0, 0, 0, 90))


def icon_shape(kind, color, size=128, letter=None):
    def circle(d, W, v):
        d.ellipse((W * 0.1, W * 0.08, W * 0.9, W * 0.88), fill=v)

    def square(d, W, v):
        d.rounded_rectangle((W * 0.1, W * 0.1, W * 0.9, W * 0.88), W * 0.2, fill=v)

    def star(d, W, v):
        d.polygon(star_points(W / 2, W * 0.52, W * 0.45, W * 0.2), fill=v)

    def heart(d, W, v):
        d.polygon(heart_points(W / 2, W * 0.5, W * 0.4), fill=v)

    def gem(d, W, v):
        d.polygon([(W * 0.28, W * 0.18), (W * 0.72, W * 0.18), (W * 0.92, W * 0.4), (W * 0.5, W * 0.88), (W * 0.08, W * 0.4)], fill=v)

    def bolt(d, W, v):
        d.polygon([(W * 0.58, W * 0.06), (W * 0.2, W * 0.55), (W * 0.46, W * 0.55), (W * 0.38, W * 0.94), (W * 0.8, W * 0.42), (W * 0.52, W * 0.42)], fill=v)

    def shield(d, W, v):
        d.polygon([(W * 0.5, W * 0.06), (W * 0.88, W * 0.2), (W * 0.82, W * 0.6), (W * 0.5, W * 0.92), (W * 0.18, W * 0.6), (W * 0.12, W * 0.2)], fill=v)

    shapes = {"circle": circle, "square": square, "star": star, "heart": heart, "gem": gem, "bolt": bolt, "shield": shield}
    img = shape_layer(size, shapes[kind], color)
    if letter:
        glyph(img, letter, scale=0.42 if kind != "star" else 0.3, dy=0.02)
    return finish(img, size, size)


def coin(size=128):
    img = icon_shape("circle", YELLOW, size * 1)
    big = img.resize((size * SS, size * SS), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    W = size * SS
    d.ellipse((W * 0.24, W * 0.22, W * 0.76, W * 0.74), outline=shade(YELLOW, 0.75) + (255,), width=W // 28)
    glyph(big, "$", color=shade(YELLOW, 0.7), scale=0.42, outline=(255, 255, 255, 120))
    return finish(big, size, size)


def nail_head(color, size=96):
    def disc(d, W, v):
        d.ellipse((W * 0.1, W * 0.1, W * 0.9, W * 0.9), fill=v)
    img = shape_layer(size, disc, color)
    d = ImageDraw.Draw(img)
    W = size * SS
    d.ellipse((W * 0.4, W * 0.4, W * 0.6, W * 0.6), fill=shade(color, 0.8) + (255,))
    return finish(img, size, size)


def box_sprite(color, size=(160, 110)):
    w, h = size
    img = rounded(w, h, 18, color, gloss=True)
    big = img.resize((w * SS, h * SS), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    for i in range(3):  # three slots, one per nail
        cx = big.size[0] * (0.27 + 0.23 * i)
        cy = big.size[1] * 0.45
        r = big.size[1] * 0.14
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=shade(color, 0.6) + (255,))
    return finish(big, w, h)


def ring(size=128, width=0.16):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((W * 0.05, W * 0.05, W * 0.95, W * 0.95), fill=WHITE + (255,))
    d.ellipse((W * (0.05 + width), W * (0.05 + width), W * (0.95 - width), W * (0.95 - width)), fill=(0, 0, 0, 0))
    return finish(img, size, size)


def text_logo(text, cjk, w=512, h=200):
    W, H = w * SS, h * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    size = int(H * 0.55)
    f = font(size, cjk)
    while d.textbbox((0, 0), text, font=f)[2] > W * 0.9 and size > 20:
        size -= 6
        f = font(size, cjk)
    box = d.textbbox((0, 0), text, font=f, stroke_width=SS * 8)
    x = (W - (box[2] - box[0])) / 2 - box[0]
    y = (H - (box[3] - box[1])) / 2 - box[1]
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).text((x, y), text, font=f, fill=255, stroke_width=SS * 8, stroke_fill=255)
    img.alpha_composite(soft_shadow(mask, SS * 6, SS * 5, 0.4))
    d.text((x, y), text, font=f, fill=YELLOW, stroke_width=SS * 8, stroke_fill=shade(ORANGE, 0.6))
    return finish(img, w, h)


def soft_dot(size=64):
    """A white dot fading to its edge, for particles."""
    W = size * SS
    img = Image.new("RGBA", (W, W), (255, 255, 255, 0))
    mask = Image.new("L", (W, W), 0)
    ImageDraw.Draw(mask).ellipse((W * 0.2, W * 0.2, W * 0.8, W * 0.8), fill=255)
    img.putalpha(mask.filter(ImageFilter.GaussianBlur(W / 10)))
    return finish(img, size, size)


def solid(w, h, color=WHITE):
    return Image.new("RGBA", (w, h), color + (255,))


def bar(w, h, color):
    return rounded(w, h, h // 2 - 2, color, shadow=False, pad=2)


ICON_RULES = [  # first match wins: (pattern, shape, colour, letter)
    (r"coin|gold", "coin", YELLOW, None), (r"star", "star", YELLOW, None), (r"diamond|gem", "gem", BLUE, None),
    (r"heart|life", "heart", RED, None), (r"energy|bolt", "bolt", ORANGE, None), (r"shield|noads", "shield", GREEN, None),
]


def colour_for(name):
    return ACCENTS[int(hashlib.md5(name.encode()).hexdigest(), 16) % len(ACCENTS)]


def letter_for(name):
    words = [w for w in re.split(r"[_\d]+", name) if w and w not in ("icon", "item", "big", "shop", "task", "build")]
    digits = re.findall(r"\d+", name)
    base = (words[-1][0].upper() if words else name[:1].upper())
    return base + (digits[-1][-2:] if digits else "")


_LEVELS = []


def level_rows():
    if not _LEVELS:
        _LEVELS.append(level_pictures.Levels(ASSETS))
    return _LEVELS[0]


def config_icon(name, size, atlas=None):
    kit = sys.modules[__name__]
    if atlas == "Collect" and name.startswith("level_pic_"):
        drawn = level_pictures.picture(kit, level_rows(), name, size)
        if drawn is not None:
            return drawn
    if atlas == "Items":
        for pattern, draw in pictures.ITEMS:
            if re.search(pattern, name):
                return draw(kit, size)
    if atlas == "Skin" and name.startswith("skin_head"):
        return pictures.face(kit, colour_for(name), size)
    for pattern, kind, colour, letter in ICON_RULES:
        if re.search(pattern, name):
            if kind == "coin":
                return coin(size)
            return icon_shape(kind, colour, size, letter)
    if atlas == "Collection" and name.endswith("_big"):
        return config_icon(name[:-len("_big")], size, atlas)  # the large look of the same collectible
    kind = "circle" if int(hashlib.md5(name.encode()).hexdigest()[:2], 16) % 2 == 0 else "square"
    return icon_shape(kind, colour_for(name), size, letter_for(name))


# Sprites the code and templates name, by atlas: name -> (picture, 9-slice border l, b, r, t)
def common_sprites():
    s = {
        "panel": (rounded(192, 192, 40, CREAM, CREAM_EDGE), (56, 60, 56, 56)),
        "header": (rounded(192, 110, 34, BLUE), (50, 40, 50, 40)),
        "row": (rounded(128, 80, 22, ROW, shade(ROW, 0.9), shadow=False, gloss=False, pad=3), (30, 28, 30, 28)),
        "pill": (rounded(160, 96, 44, (80, 62, 120), (54, 40, 86), gloss=False), (52, 40, 52, 40)),
        "ribbon": (rounded(192, 100, 30, RED), (50, 38, 50, 38)),
        "tab": (rounded(160, 120, 30, shade(BLUE, 1.2)), (44, 40, 44, 40)),
        "tab_selected": (rounded(160, 120, 30, YELLOW), (44, 40, 44, 40)),
        "bar_bg": (bar(128, 44, (96, 78, 66)), (22, 20, 22, 20)),
        "bar_fill": (bar(128, 44, GREEN), (22, 20, 22, 20)),
        "ring": (ring(), None),
        "white": (solid(16, 16), None),
        "particle": (soft_dot(), None),
        "dot": (icon_shape("circle", RED, 48), None),
        "badge_red": (icon_shape("circle", RED, 64, "!"), None),
        "toggle_on": (rounded(128, 72, 34, GREEN), (36, 30, 36, 30)),
        "toggle_off": (rounded(128, 72, 34, GREY), (36, 30, 36, 30)),
        "icon_coin": (coin(), None),
        "icon_star": (icon_shape("star", YELLOW, 128), None),
        "star_full": (icon_shape("star", YELLOW, 128), None),
        "star_empty": (icon_shape("star", (205, 196, 186), 128), None),
        "icon_heart": (icon_shape("heart", RED, 128), None),
        "icon_gem": (icon_shape("gem", BLUE, 128), None),
        "icon_close": (icon_shape("circle", RED, 112, "×"), None),
        "icon_back": (icon_shape("circle", BLUE, 112, "‹"), None),
        "icon_plus": (icon_shape("circle", GREEN, 80, "+"), None),
        "icon_check": (icon_shape("circle", GREEN, 112, "✓"), None),
        "icon_lock": (padlock(112), None),
        "icon_settings": (icon_shape("circle", BLUE, 128, "⚙"), None),
        "icon_sound": (icon_shape("circle", ORANGE, 112, "♪"), None),
        "icon_music": (icon_shape("circle", PURPLE, 112, "♫"), None),
        "icon_home": (pictures.house(sys.modules[__name__], 128), None),
        "icon_shop": (icon_shape("square", GREEN, 128, "$"), None),
        "icon_rank": (pictures.trophy(sys.modules[__name__], 128), None),
        "icon_gift": (pictures.gift(sys.modules[__name__], 128), None),
        "icon_ad": (icon_shape("square", PURPLE, 112, "AD"), None),
    }
    for colour, name in ((GREEN, "green"), (BLUE, "blue"), (ORANGE, "orange"), (RED, "red"), (YELLOW, "yellow"),
                         (PURPLE, "purple"), (GREY, "grey")):
        s["button_" + name] = (rounded(192, 130, 44, colour), (56, 48, 56, 44))
    for lang, text, cjk in (("chs", "钉子大作战", True), ("chs_t", "釘子大作戰", True), ("eng", "Nail Puzzle", False),
                            ("jpn", "ネイルパズル", True)):
        s["logo_" + lang] = (text_logo(text, cjk), None)
    return s


def level_box(color, size=(264, 132)):
    """The body of a box in the level's box row; its slots are sprites of their own."""
    w, h = size
    img = rounded(w, h, 30, color, gloss=True)
    big = img.resize((w * SS, h * SS), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    W, H = big.size
    # a paler tray where the three nails stand
    d.rounded_rectangle((W * 0.08, H * 0.26, W * 0.92, H * 0.7), H * 0.2, fill=shade(color, 1.25) + (255,))
    return finish(big, w, h)


def box_lid(color, size=(272, 140)):
    w, h = size
    img = rounded(w, h, 30, shade(color, 0.9), gloss=True)
    big = img.resize((w * SS, h * SS), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    W, H = big.size
    d.rectangle((W * 0.44, H * 0.06, W * 0.56, H * 0.86), fill=shade(color, 1.35) + (255,))  # a ribbon
    d.rounded_rectangle((W * 0.36, H * 0.28, W * 0.64, H * 0.5), H * 0.1, fill=shade(color, 0.7) + (255,))
    return finish(big, w, h)


def socket(size, fill, rim):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((W * 0.06, W * 0.08, W * 0.94, W * 0.96), fill=shade(rim, 1.25) + (255,))
    d.ellipse((W * 0.06, W * 0.04, W * 0.94, W * 0.92), fill=rim + (255,))
    d.ellipse((W * 0.18, W * 0.16, W * 0.82, W * 0.8), fill=fill + (255,))
    d.ellipse((W * 0.26, W * 0.2, W * 0.74, W * 0.5), fill=shade(fill, 1.2) + (255,))
    d.ellipse((W * 0.26, W * 0.3, W * 0.74, W * 0.78), fill=fill + (255,))
    return finish(img, size, size)


def padlock(size=80):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    mask = Image.new("L", (W, W), 0)
    md = ImageDraw.Draw(mask)
    md.rounded_rectangle((W * 0.16, W * 0.42, W * 0.84, W * 0.92), W * 0.12, fill=255)
    img.alpha_composite(soft_shadow(mask, W // 24, W / 40, 0.35))
    d = ImageDraw.Draw(img)
    d.arc((W * 0.28, W * 0.1, W * 0.72, W * 0.62), 180, 360, fill=(150, 150, 160, 255), width=int(W * 0.09))
    d.line((W * 0.32, W * 0.36, W * 0.32, W * 0.46), fill=(150, 150, 160, 255), width=int(W * 0.09))
    d.line((W * 0.68, W * 0.36, W * 0.68, W * 0.46), fill=(150, 150, 160, 255), width=int(W * 0.09))
    d.rounded_rectangle((W * 0.16, W * 0.42, W * 0.84, W * 0.9), W * 0.12, fill=shade(YELLOW, 0.8) + (255,))
    d.rounded_rectangle((W * 0.16, W * 0.42, W * 0.84, W * 0.84), W * 0.12, fill=YELLOW + (255,))
    d.ellipse((W * 0.44, W * 0.55, W * 0.56, W * 0.67), fill=INK + (255,))
    d.rectangle((W * 0.475, W * 0.62, W * 0.525, W * 0.76), fill=INK + (255,))
    return finish(img, size, size)


def star_marker(color, size=44):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon(star_points(W / 2, W * 0.53, W * 0.48, W * 0.22), fill=WHITE + (255,))
    d.polygon(star_points(W / 2, W * 0.53, W * 0.38, W * 0.17), fill=shade(color, 0.62) + (255,))
    return finish(img, size, size)


def hide_tray(size=(120, 84)):
    w, h = size
    img = rounded(w, h, 22, (196, 160, 120), gloss=True)
    big = img.resize((w * SS, h * SS), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    W, H = big.size
    d.rounded_rectangle((W * 0.16, H * 0.24, W * 0.84, H * 0.7), H * 0.18, fill=(120, 88, 60, 255))
    for i in range(3):  # a woven rim
        x = W * (0.25 + 0.25 * i)
        d.ellipse((x - W * 0.04, H * 0.76, x + W * 0.04, H * 0.86), fill=(236, 206, 160, 255))
    return finish(big, w, h)


def burst(size=96):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon(star_points(W / 2, W / 2, W * 0.49, W * 0.22, n=8), fill=(255, 214, 80, 255))
    d.polygon(star_points(W / 2, W / 2, W * 0.32, W * 0.16, n=8, rot=-67), fill=(255, 250, 220, 255))
    return finish(img.filter(ImageFilter.GaussianBlur(SS * 0.6)), size, size)


def glow_ring(size=96):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((W * 0.1, W * 0.1, W * 0.9, W * 0.9), outline=(255, 236, 150, 255), width=int(W * 0.1))
    img = img.filter(ImageFilter.GaussianBlur(W * 0.04))
    ImageDraw.Draw(img).ellipse((W * 0.16, W * 0.16, W * 0.84, W * 0.84), outline=(255, 255, 235, 230), width=int(W * 0.04))
    return finish(img, size, size)


def ice_frost(size=84):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((W * 0.04, W * 0.04, W * 0.96, W * 0.96), fill=(225, 245, 255, 70), outline=(255, 255, 255, 200), width=SS * 3)
    d.ellipse((W * 0.22, W * 0.14, W * 0.52, W * 0.36), fill=(255, 255, 255, 170))
    return finish(img, size, size)


def ice_crack(stage, size=84):
    """White crack lines over the ice; each stage draws the lines of the ones before too."""
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    lines = [[(0.5, 0.5), (0.3, 0.28), (0.22, 0.12)], [(0.5, 0.5), (0.72, 0.42), (0.9, 0.46)],
             [(0.5, 0.5), (0.46, 0.74), (0.6, 0.9)], [(0.3, 0.28), (0.12, 0.36)], [(0.72, 0.42), (0.78, 0.22)],
             [(0.46, 0.74), (0.24, 0.8)]]
    for line in lines[:stage * 2]:
        pts = [(x * W, y * W) for x, y in line]
        d.line(pts, fill=(255, 255, 255, 235), width=SS * 3, joint="curve")
        d.line([(x + SS, y + SS) for x, y in pts], fill=(90, 150, 190, 150), width=SS)
    return finish(img, size, size)


def box_sprites():
    s = {}
    for i, c in enumerate(NAILS, start=1):
        s["nail_%d" % i] = (nail_head(c), None)
        s["box_%d" % i] = (box_sprite(c), None)
        # the level's box row: "box_" + the colour in two digits, its star marker and its lid
        s["box_%02d" % i] = (level_box(c), None)
        s["box_star_%02d" % i] = (star_marker(c), None)
        s["BoxLid_%02d" % i] = (box_lid(c), None)
    s["box_empty"] = (box_sprite((200, 192, 184)), None)
    s["hole_01"] = (socket(50, (92, 74, 62), (238, 226, 212)), None)
    s["spare_slot"] = (socket(72, (150, 132, 118), (246, 238, 226)), None)
    s["lock"] = (padlock(), None)
    s["hide_tray"] = (hide_tray(), None)
    s["hammer_hit"] = (burst(), None)
    s["slot_light"] = (glow_ring(), None)
    s["ice_frost"] = (ice_frost(), None)
    for k in range(1, 4):
        s["ice_crack_%d" % k] = (ice_crack(k), None)
    return s


# config fields that name sprites, and the atlas their loader reads
CONFIG_ICONS = [
    ("Game_BuildCfg", "icon", "Build"), ("Game_LevelCfg", "icon_path", "Collect"),
    ("Game_BuildLevelCfg", "icon_path", "Collect"), ("Game_EasterLevelCfg", "icon_path", "Collect"),
    ("Game_EasterLevelCfg", "levelIconName", "EasterIcon"), ("Game_CollectionPersonalCfg", "IconPath", "Collection"),
    ("Game_CollectionRaceCfg", "IconPath", "Collection"), ("Game_ItemPropCfg", "icon_path", "Items"),
    ("Game_ItemPropCfg", "icon_reward_path", "Items"), ("Game_ShopCfg", "Pic", "ShopItem"),
    ("Game_SkinCfg", "icon_path", "Skin"), ("Game_SweetKitchenRoundCfg", "IconPath", "FestivalItems"),
    ("Game_WeeklyTaskCfg", "Icon", "Reward"), ("Game_WeeklyTaskNewCfg", "Icon", "Reward"),
    ("Game_TurntableCfg", "IconPath", "Reward"), ("Game_TurntableBoxCfg", "IconPath", "Reward"),
    ("Game_GiftPackCfg", "Pic", "ShopItem"), ("Game_PassCfg", "NIconPath", "Reward"), ("Game_PassCfg", "GIconPath", "Reward"),
]


def config_sprites():
    atlases = {}
    for table, field, atlas in CONFIG_ICONS:
        path = os.path.join(ASSETS, "Config", table + ".json")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        for rows in doc.values():
            for row in rows:
                name = row.get(field)
                if isinstance(name, str) and name:
                    size = 192 if name.endswith("_big") else LEVEL_PICTURE if name.startswith("level_pic_") else 128
                    atlases.setdefault(atlas, {})[name] = None, size
                    # an event's collectible also shows large on its pages
                    if atlas == "Collection":
                        atlases[atlas][name + "_big"] = None, 192
    out = {}
    for atlas, names in atlases.items():
        out[atlas] = {n: (config_icon(n, size, atlas), None) for n, (_, size) in sorted(names.items())}
    return out


SKIN = (255, 226, 196)


def hand(size=(160, 200), angle=8):
    """A pointing hand, index finger up; its tip sits at (0.3, 0.04) of the picture."""
    w, h = size
    W, H = w * SS, h * SS
    mask = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(mask)
    fw = W * 0.2
    fx = W * 0.3
    d.rounded_rectangle((fx - fw / 2, H * 0.04, fx + fw / 2, H * 0.62), fw / 2, fill=255)  # index finger
    d.rounded_rectangle((W * 0.18, H * 0.42, W * 0.7, H * 0.94), W * 0.16, fill=255)  # palm and curled fingers
    d.ellipse((W * 0.02, H * 0.5, W * 0.3, H * 0.74), fill=255)  # thumb
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    img.alpha_composite(soft_shadow(mask, SS * 4, SS * 3, 0.35))
    rim = Image.new("RGBA", (W, H), shade(SKIN, 0.55) + (255,))
    img.paste(rim, (0, 0), mask)
    inner = mask.filter(ImageFilter.MinFilter((SS * 5) | 1))
    img.paste(Image.new("RGBA", (W, H), SKIN + (255,)), (0, 0), inner)
    d = ImageDraw.Draw(img)
    for i in range(3):  # knuckle lines of the curled fingers
        y = H * (0.56 + 0.11 * i)
        d.line((W * 0.42, y, W * 0.64, y), fill=shade(SKIN, 0.7) + (255,), width=SS * 3)
    d.ellipse((fx - fw * 0.28, H * 0.07, fx + fw * 0.28, H * 0.16), fill=(255, 246, 236, 255))  # nail
    img = img.rotate(angle, resample=Image.BICUBIC, center=(fx, H * 0.04))
    return finish(img, w, h)


def arrow_head(d, tip, direction, size, fill):
    dx, dy = direction
    n = math.hypot(dx, dy) or 1
    dx, dy = dx / n, dy / n
    left = (tip[0] - dx * size - dy * size * 0.6, tip[1] - dy * size + dx * size * 0.6)
    right = (tip[0] - dx * size + dy * size * 0.6, tip[1] - dy * size - dx * size * 0.6)
    d.polygon([tip, left, right], fill=fill)


def gesture_turn(w=420, h=260):
    """A curved two-headed arrow over a hand: drag sideways to turn."""
    W, H = w * SS, h * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    box = (W * 0.08, H * 0.04, W * 0.92, H * 0.7)
    for colour, width in ((shade(BLUE, 0.6), SS * 16), (WHITE, SS * 9)):
        d.arc(box, 200, 340, fill=colour + (255,), width=width)
    for ang, sign in ((200, 1), (340, -1)):
        a = math.radians(ang)
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        rx, ry = (box[2] - box[0]) / 2, (box[3] - box[1]) / 2
        tip = (cx + rx * math.cos(a), cy + ry * math.sin(a))
        direction = (-rx * math.sin(a) * sign, ry * math.cos(a) * sign)
        arrow_head(d, tip, direction, SS * 28, shade(BLUE, 0.6) + (255,))
    big_hand = hand((150, 190)).resize((150 * SS, 190 * SS), Image.LANCZOS)
    img.alpha_composite(big_hand, (int(W / 2 - 150 * SS * 0.3), int(H - 190 * SS * 0.98)))
    return finish(img, w, h)


def gesture_pinch(w=320, h=320):
    """Two finger tips moving apart along a diagonal: pinch to zoom."""
    W, H = w * SS, h * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    ink = shade(BLUE, 0.6) + (255,)
    for (x0, y0, x1, y1) in ((0.42, 0.42, 0.1, 0.1), (0.58, 0.58, 0.9, 0.9)):
        d.line((W * x0, H * y0, W * x1, H * y1), fill=ink, width=SS * 14)
        d.line((W * x0, H * y0, W * x1, H * y1), fill=WHITE + (255,), width=SS * 7)
        arrow_head(d, (W * x1, H * y1), (x1 - x0, y1 - y0), SS * 30, ink)
    for cx, cy in ((0.36, 0.36), (0.64, 0.64)):
        r = W * 0.09
        d.ellipse((W * cx - r, H * cy - r, W * cx + r, H * cy + r), fill=SKIN + (255,), outline=shade(SKIN, 0.55) + (255,),
                  width=SS * 4)
    return finish(img, w, h)


def guide_sprites():
    return {
        "finger": (hand(), None),
        "gesture_turn": (gesture_turn(), None),
        "gesture_pinch": (gesture_pinch(), None),
        "tip_ring": (ring(128, 0.1), None),
    }


def pack(sprites, page_width=1024):
    """Shelves, tallest first; answers the page and rects from the bottom left."""
    items = sorted(sprites.items(), key=lambda kv: (-kv[1][0].size[1], kv[0]))
    pad = 2
    x = y = shelf = 0
    places = {}
    for name, (img, _) in items:
        w, h = img.size
        if x + w + pad > page_width:
            x, y, shelf = 0, y + shelf + pad, 0
        places[name] = (x, y)
        x += w + pad
        shelf = max(shelf, h)
    height = 1
    while height < y + shelf:
        height *= 2
    page = Image.new("RGBA", (page_width, height), (0, 0, 0, 0))
    frames = []
    for name, (img, border) in sorted(sprites.items()):
        px, py = places[name]
        page.alpha_composite(img, (px, py))
        w, h = img.size
        frame = {"name": name, "rect": [px, height - py - h, w, h], "pivot": [0.5, 0.5]}
        if border:
            frame["border"] = list(border)
        frames.append(frame)
    return page, frames


# the album holds a picture of every level: a wide page keeps it one page, and a palette of 256
# colours (which the pictures' few plate and nail colours barely need) keeps it small to ship
PAGE_WIDTHS = {"Collect": 4096}
PALETTE_PAGES = {"Collect"}
LEVEL_PICTURE = 108


def write_atlas(name, sprites):
    folder = os.path.join(ASSETS, "Atlas")
    os.makedirs(folder, exist_ok=True)
    page, frames = pack(sprites, PAGE_WIDTHS.get(name, 1024))
    if name in PALETTE_PAGES:
        page = page.quantize(colors=256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    page.save(os.path.join(folder, name + ".png"), optimize=True)
    with open(os.path.join(folder, name + ".atlas"), "w", encoding="utf-8") as f:
        json.dump({"picture": name + ".png", "sprites": frames}, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("%s: %d sprites, %dx%d" % (name, len(frames), page.size[0], page.size[1]))


def lobby_sprites():
    """The lobby's corner buttons, its tab bar and its decorations."""
    icons = {
        "btn_pig": ("heart", (245, 128, 184), "P"), "btn_starter": ("square", ORANGE, "S"),
        "btn_upgrade": ("square", PURPLE, "U"), "btn_noads": ("shield", RED, "AD"),
        "btn_supply": ("gem", (51, 179, 158), "∞"), "btn_rebate": ("square", YELLOW, "R"),
        "btn_passpack": ("shield", BLUE, "P+"), "btn_streakgift": ("bolt", ORANGE, None),
        "btn_turntable": ("circle", GREEN, "W"), "btn_race": ("circle", BLUE, "R"),
        "btn_pass": ("shield", PURPLE, "P"), "btn_collect": ("circle", (245, 128, 184), "C"),
        "btn_collrace": ("circle", ORANGE, "CR"), "btn_collgift": ("square", (245, 128, 184), "G"),
        "btn_collracegift": ("square", ORANGE, "G"), "btn_kitchen": ("circle", YELLOW, "K"),
        "btn_christmas": ("star", GREEN, None), "btn_streak": ("bolt", RED, None),
        "btn_easter": ("gem", (250, 209, 56), "E"), "btn_weekly": ("square", BLUE, "W"),
        "btn_build": ("square", ORANGE, "H"), "btn_local": ("circle", (51, 179, 158), "L"),
        "btn_sign": ("square", GREEN, "7"), "avatar": ("circle", (250, 209, 56), "☺"),
        "bulb": ("circle", YELLOW, None),
    }
    s = {name: (icon_shape(kind, colour, 128, letter), None) for name, (kind, colour, letter) in icons.items()}
    kit = sys.modules[__name__]
    for name, draw in (("btn_pig", pictures.piggy), ("btn_collgift", pictures.gift), ("btn_collracegift", pictures.gift),
                       ("btn_turntable", pictures.wheel), ("btn_build", pictures.house), ("btn_sign", pictures.calendar),
                       ("btn_local", pictures.trophy)):
        s[name] = (draw(kit, 128), None)
    s["tab_bar"] = (rounded(192, 150, 30, shade(BLUE, 0.8), gloss=False), (50, 44, 50, 44))
    s["tab_highlight"] = (rounded(160, 130, 36, YELLOW), (48, 44, 48, 44))
    s["button_start"] = (rounded(256, 150, 60, GREEN), (70, 60, 70, 60))
    s["bubble"] = (rounded(160, 90, 40, CREAM, CREAM_EDGE, gloss=False), (44, 40, 44, 40))
    s["mark_hard"] = (icon_shape("star", RED, 64), None)
    s["mark_streak"] = (icon_shape("bolt", ORANGE, 64), None)
    return s


def chest(body, opened, size=(250, 208)):
    """A treasure chest: a wooden body with metal bands and a lock; open, its lid stands up
    over a glowing inside."""
    w, h = size
    W, H = w * SS, h * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    band = (250, 214, 96)
    dark = shade(body, 0.62)
    base_top, base_bottom = int(H * 0.48), int(H * 0.96)
    left, right = int(W * 0.08), int(W * 0.92)
    if opened:
        glow = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse((W * 0.12, H * 0.02, W * 0.88, H * 0.7), fill=(255, 236, 150, 200))
        img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(SS * 10)))
        d = ImageDraw.Draw(img)
        lid = (left + SS * 6, int(H * 0.06), right - SS * 6, int(H * 0.36))
        d.rounded_rectangle(lid, SS * 14, fill=dark)
        d.rounded_rectangle((lid[0] + SS * 5, lid[1] + SS * 5, lid[2] - SS * 5, lid[3] - SS * 3), SS * 10, fill=body)
        d.rectangle((lid[0], lid[3] - SS * 6, lid[2], lid[3] + SS * 10), fill=(120, 70, 40))
        d.ellipse((W * 0.2, base_top - H * 0.1, W * 0.8, base_top + H * 0.08), fill=(255, 246, 200))
    else:
        lid = (left, int(H * 0.14), right, base_top + SS * 4)
        d.rounded_rectangle(lid, SS * 26, fill=dark)
        d.rounded_rectangle((lid[0] + SS * 5, lid[1] + SS * 5, lid[2] - SS * 5, lid[3] - SS * 2), SS * 22, fill=body)
    d.rounded_rectangle((left, base_top, right, base_bottom), SS * 12, fill=dark)
    d.rounded_rectangle((left + SS * 5, base_top + SS * 5, right - SS * 5, base_bottom - SS * 7), SS * 9, fill=body)
    for x in (0.22, 0.78):  # the metal bands
        cx = W * x
        d.rectangle((cx - SS * 9, base_top, cx + SS * 9, base_bottom - SS * 4), fill=band)
        if not opened:
            d.rectangle((cx - SS * 9, lid[1] + SS * 8, cx + SS * 9, base_top), fill=band)
    lock = (W * 0.42, base_top - H * (0.02 if opened else 0.08), W * 0.58, base_top + H * 0.16)
    d.rounded_rectangle(lock, SS * 6, fill=band)
    d.ellipse((W * 0.48, lock[1] + H * 0.06, W * 0.52, lock[1] + H * 0.1), fill=(120, 70, 40))
    return finish(img, w, h)


# the chests of the reward page, one colour per chest row
CHEST_COLOURS = [(196, 120, 64), (104, 196, 74), (74, 163, 236), (236, 84, 84), (245, 128, 184), (164, 110, 226)]


def chest_sprites():
    path = os.path.join(ASSETS, "Config", "Game_RewardBoxCfg.json")
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)["game_rewardbox"]
    s = {}
    for row in rows:
        colour = CHEST_COLOURS[(row["id"] - 1) % len(CHEST_COLOURS)]
        s[row["BoxClose"]] = (chest(colour, False), None)
        s[row["BoxOpen"]] = (chest(colour, True), None)
    return s


def shop_sprites():
    """The shop's section title bars and card grounds, beside the pack pictures the table names."""
    s = {}
    # white titles: the last bar is a deep gold, as plain yellow leaves them too faint to read
    for i, colour in enumerate((RED, ORANGE, PURPLE, BLUE, GREEN, (214, 160, 0)), start=1):
        s["shop_title_bg_%d" % i] = (rounded(256, 96, 36, colour), (60, 36, 60, 36))
    for i, colour in enumerate(((255, 226, 190), (226, 210, 255)), start=1):
        s["shop_card_bg_%d" % i] = (rounded(192, 192, 36, colour, shade(colour, 0.86)), (52, 52, 52, 52))
    for i, colour in enumerate(((255, 196, 120), (150, 205, 255)), start=1):
        s["shop_top_bg_%d" % i] = (rounded(192, 192, 40, colour, shade(colour, 0.84)), (56, 56, 56, 56))
    for i, colour in enumerate(((255, 176, 176), (255, 214, 120), (165, 222, 165), (175, 198, 255)), start=1):
        s["shop_hor_bg_%d" % i] = (rounded(192, 192, 40, colour, shade(colour, 0.84)), (56, 56, 56, 56))
    return s


def all_atlases():
    atlases = {"Common": common_sprites, "Box": box_sprites, "Guide": guide_sprites, "Lobby": lobby_sprites}
    for atlas, sprites in config_sprites().items():
        atlases[atlas] = (lambda s=sprites: s)
    # the reward atlas holds the chests beside the icons the tables name
    icons = atlases.get("Reward", dict)
    atlases["Reward"] = lambda: {**icons(), **chest_sprites()}
    shop = atlases.get("ShopItem", dict)
    atlases["ShopItem"] = lambda: {**shop(), **shop_sprites()}
    # the shop's reward cells show the universal card as a store ticket
    items = atlases.get("Items", dict)
    atlases["Items"] = lambda: {**items(), "icon_store_ticket_01": (pictures.card(sys.modules[__name__], 128), None)}
    # the Easter levels' eggs are the Easter tool's
    atlases["EasterIcon"] = lambda: __import__("make_easter_templates").icon_sprites()
    return atlases


def main():
    # names on the command line redraw those atlases only
    wanted = sys.argv[1:]
    for atlas, make in sorted(all_atlases().items()):
        if not wanted or atlas in wanted:
            write_atlas(atlas, make())
    if not wanted:
        backgrounds.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
