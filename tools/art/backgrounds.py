#!/usr/bin/python3
"""The level backgrounds: soft daylight rooms the model floats in, calm where the model stands.

Each is a full-screen portrait picture: a gradient, a few large soft shapes near the top and bottom
edges, a faint pattern, and a light glow behind the middle of the screen, so the plates and nails
stay the brightest things on it. `bg_guanqia_sd` is the Christmas night with snow.
Run from anywhere: tools/art/backgrounds.py (make_atlases.py calls it too).
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "..", "..", "assets", "Adr", "Texture", "Bg")
W, H = 1080, 1920


def _gradient(top, bottom):
    img = Image.new("RGB", (W, H))
    d = ImageDraw.Draw(img)
    for y in range(H):
        t = y / (H - 1)
        t = t * t * (3 - 2 * t)  # eased: the middle stays even
        d.line([(0, y), (W, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    return img.convert("RGBA")


def _layer(draw_on, blur, base=(255, 255, 255)):
    # the clear pixels carry the shapes' colour, so a blur does not darken their rims
    layer = Image.new("RGBA", (W, H), base + (0,))
    draw_on(ImageDraw.Draw(layer))
    return layer.filter(ImageFilter.GaussianBlur(blur)) if blur else layer


def _glow(img, colour, strength):
    """A light oval behind the play area, so the model stands out from the edges."""
    def draw(d):
        d.ellipse((-W * 0.15, H * 0.22, W * 1.15, H * 0.78), fill=colour + (strength,))
    img.alpha_composite(_layer(draw, 160, colour))


def _blobs(img, colour, seed):
    """Large soft rounded shapes hugging the top and bottom edges, out of the model's way."""
    rnd = random.Random(seed)

    def draw(d):
        for k in range(5):
            top = k % 2 == 0
            cx = rnd.uniform(-0.1, 1.1) * W
            cy = rnd.uniform(-0.05, 0.12) * H if top else rnd.uniform(0.86, 1.05) * H
            r = rnd.uniform(0.18, 0.32) * W
            d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour + (rnd.randint(40, 70),))
    img.alpha_composite(_layer(draw, 24, colour))


def _pattern(img, colour, seed, shape):
    """A faint scatter of small shapes that fades out towards the middle of the screen."""
    rnd = random.Random(seed)
    layer = Image.new("RGBA", (W, H), colour + (0,))
    d = ImageDraw.Draw(layer)
    step = 120
    for row, y in enumerate(range(step // 2, H, step)):
        for x in range(step // 2 + (row % 2) * step // 2, W, step):
            # strongest at the edges, gone in the middle band
            edge = abs(y / H - 0.5) * 2
            alpha = int(70 * max(0.0, edge - 0.25) / 0.75)
            if alpha <= 0:
                continue
            s = rnd.uniform(9, 15)
            jx, jy = rnd.uniform(-10, 10), rnd.uniform(-10, 10)
            fill = colour + (alpha,)
            if shape == "dot":
                d.ellipse((x + jx - s, y + jy - s, x + jx + s, y + jy + s), fill=fill)
            elif shape == "plus":
                w = s * 0.36
                d.rounded_rectangle((x + jx - s, y + jy - w, x + jx + s, y + jy + w), w, fill=fill)
                d.rounded_rectangle((x + jx - w, y + jy - s, x + jx + w, y + jy + s), w, fill=fill)
            else:  # a little four-point sparkle
                pts = []
                for i in range(8):
                    a = math.pi / 4 * i
                    r = s * (1.0 if i % 2 == 0 else 0.35)
                    pts.append((x + jx + r * math.cos(a), y + jy + r * math.sin(a)))
                d.polygon(pts, fill=fill)
    img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(1.2)))


def _vignette(img, strength):
    def draw(d):
        for i in range(12):
            inset = i * 18
            d.rounded_rectangle((inset, inset, W - inset, H - inset), 120, outline=(0, 0, 0, strength - i * strength // 12),
                                width=18)
    img.alpha_composite(_layer(draw, 40, (0, 0, 0)))


def daylight(top, bottom, blob, pattern, shape, seed):
    img = _gradient(top, bottom)
    _blobs(img, blob, seed)
    _pattern(img, pattern, seed + 1, shape)
    _glow(img, (255, 255, 255), 70)
    _vignette(img, 12)
    return img


def christmas():
    img = _gradient((30, 58, 110), (72, 136, 170))
    rnd = random.Random(25)
    _glow(img, (190, 225, 255), 55)

    def stars(d):
        for _ in range(70):
            x, y, r = rnd.uniform(0, W), rnd.uniform(0, H * 0.3), rnd.uniform(1.5, 4)
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 250, 225, rnd.randint(90, 200)))
    img.alpha_composite(_layer(stars, 0.8))

    def flakes(d):
        for _ in range(90):
            x, y = rnd.uniform(0, W), rnd.uniform(0, H)
            if 0.3 * H < y < 0.7 * H and rnd.random() < 0.8:
                continue  # keep the middle clear
            r = rnd.uniform(6, 16)
            a = rnd.randint(70, 150)
            for k in range(3):
                ang = math.pi / 3 * k
                dx, dy = r * math.cos(ang), r * math.sin(ang)
                d.line((x - dx, y - dy, x + dx, y + dy), fill=(255, 255, 255, a), width=max(2, int(r / 5)))
    img.alpha_composite(_layer(flakes, 0.6))

    def drifts(d):
        d.ellipse((-W * 0.4, H * 0.90, W * 0.7, H * 1.25), fill=(236, 246, 255, 235))
        d.ellipse((W * 0.3, H * 0.925, W * 1.5, H * 1.3), fill=(222, 238, 252, 235))
    img.alpha_composite(_layer(drifts, 6, (236, 246, 255)))
    _vignette(img, 40)
    return img


def main():
    os.makedirs(FOLDER, exist_ok=True)
    pictures = {
        "bg_guanqia_01": daylight((128, 196, 246), (236, 246, 255), (255, 255, 255), (255, 255, 255), "sparkle", 1),
        "bg_guanqia_02": daylight((150, 216, 180), (244, 252, 236), (255, 255, 240), (255, 255, 255), "dot", 2),
        "bg_guanqia_03": daylight((196, 174, 238), (252, 238, 246), (255, 236, 250), (255, 255, 255), "plus", 3),
        "bg_guanqia_sd": christmas(),
    }
    for name, img in pictures.items():
        img.convert("RGB").save(os.path.join(FOLDER, name + ".jpg"), quality=86, optimize=True)
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
