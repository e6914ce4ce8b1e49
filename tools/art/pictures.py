"""Pictures a player reads at a glance, for the props, locks, cards, gifts and faces.

Each takes the finished size in pixels and the drawing helpers of make_atlases (passed in as `kit`), draws at
`kit.SS` times that size and shrinks, so edges stay smooth.
"""
from PIL import Image, ImageDraw

STEEL = (176, 184, 196)
WOOD = (196, 132, 74)


def _canvas(kit, size):
    W = size * kit.SS
    return W, Image.new("RGBA", (W, W), (0, 0, 0, 0))


def _done(kit, img, size):
    """Puts a soft shadow of the picture's own shape under it and shrinks it to its size."""
    W = img.size[0]
    out = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    out.alpha_composite(kit.soft_shadow(img.getchannel("A"), W // 24, W / 40, 0.35))
    out.alpha_composite(img)
    return kit.finish(out, size, size)


def _cream(kit, d, box, radius, W):
    """A cream sheet with its rim; box and radius are fractions of the picture."""
    d.rounded_rectangle(tuple(v * W for v in box), W * radius, fill=kit.CREAM + (255,), outline=kit.CREAM_EDGE + (255,),
                        width=int(W * 0.03))


def slot(kit, size=128):
    """An empty spare slot with a sparkle: one more place in the spare row. No plus of its own, as the
    prop button's buy badge beside it is one."""
    W, img = _canvas(kit, size)
    socket = kit.socket(int(size * 0.78), (150, 132, 118), (246, 238, 226))
    socket = socket.resize((int(W * 0.78), int(W * 0.78)), Image.LANCZOS)
    img.alpha_composite(socket, (int(W * 0.04), int(W * 0.12)))
    d = ImageDraw.Draw(img)
    for cx, cy, r in ((0.78, 0.2, 0.17), (0.93, 0.42, 0.08)):
        d.polygon(kit.star_points(W * cx, W * cy, W * r, W * r * 0.36, n=4, rot=0), fill=kit.YELLOW + (255,),
                  outline=kit.shade(kit.YELLOW, 0.75) + (255,))
    return kit.finish(img, size, size)


def hammer(kit, size=128):
    """A wooden handle and a steel head, tilted as it swings."""
    W, img = _canvas(kit, size)
    d = ImageDraw.Draw(img)
    # handle from the lower left up to the head
    d.line((W * 0.22, W * 0.86, W * 0.6, W * 0.38), fill=kit.shade(WOOD, 0.7) + (255,), width=int(W * 0.14))
    d.line((W * 0.22, W * 0.84, W * 0.6, W * 0.36), fill=WOOD + (255,), width=int(W * 0.09))
    head = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    hd = ImageDraw.Draw(head)
    # across the handle's top, so the head reads as a hammer's
    box = (W * 0.32, W * 0.24, W * 0.88, W * 0.46)
    hd.rounded_rectangle(box, W * 0.05, fill=kit.shade(STEEL, 0.7) + (255,))
    hd.rounded_rectangle((box[0], box[1], box[2], box[3] - W * 0.04), W * 0.05, fill=STEEL + (255,))
    hd.rectangle((W * 0.36, W * 0.27, W * 0.84, W * 0.31), fill=(236, 240, 246, 255))
    head = head.rotate(-38, resample=Image.BICUBIC, center=(W * 0.6, W * 0.35))
    img.alpha_composite(head)
    return _done(kit, img, size)


def magnet(kit, size=128):
    """A red horseshoe magnet with steel tips, opening downwards."""
    W, img = _canvas(kit, size)
    d = ImageDraw.Draw(img)
    box = (W * 0.14, W * 0.08, W * 0.86, W * 0.8)
    width = int(W * 0.22)
    d.arc(box, 180, 360, fill=kit.shade(kit.RED, 0.72) + (255,), width=width)
    d.arc((box[0] + W * 0.02, box[1] + W * 0.02, box[2] - W * 0.02, box[3] - W * 0.02), 185, 355,
          fill=kit.RED + (255,), width=width - int(W * 0.05))
    cy = (box[1] + box[3]) / 2
    for x0 in (box[0], box[2] - width):
        d.rectangle((x0, cy, x0 + width, W * 0.62), fill=kit.RED + (255,), outline=kit.shade(kit.RED, 0.72) + (255,),
                    width=int(W * 0.02))
        d.rectangle((x0, W * 0.62, x0 + width, W * 0.86), fill=STEEL + (255,), outline=kit.shade(STEEL, 0.7) + (255,),
                    width=int(W * 0.02))
    return _done(kit, img, size)


def padlock(kit, size=128):
    return kit.padlock(size)


def card(kit, size=128):
    """A purple playing card with a gold star: the universal card."""
    W, img = _canvas(kit, size)
    body = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    bd = ImageDraw.Draw(body)
    box = (W * 0.22, W * 0.08, W * 0.78, W * 0.9)
    bd.rounded_rectangle(box, W * 0.08, fill=kit.shade(kit.PURPLE, 0.7) + (255,))
    bd.rounded_rectangle((box[0], box[1], box[2], box[3] - W * 0.03), W * 0.08, fill=kit.PURPLE + (255,))
    bd.rounded_rectangle((box[0] + W * 0.05, box[1] + W * 0.05, box[2] - W * 0.05, box[3] - W * 0.08), W * 0.05,
                         outline=(255, 255, 255, 200), width=int(W * 0.02))
    bd.polygon(kit.star_points(W / 2, W * 0.48, W * 0.2, W * 0.09), fill=kit.YELLOW + (255,))
    body = body.rotate(-10, resample=Image.BICUBIC, center=(W / 2, W / 2))
    img.alpha_composite(body)
    return _done(kit, img, size)


def gift(kit, size=128):
    """A red present with a yellow ribbon and bow."""
    W, img = _canvas(kit, size)
    d = ImageDraw.Draw(img)
    red, ribbon = kit.RED, kit.YELLOW
    d.rounded_rectangle((W * 0.16, W * 0.44, W * 0.84, W * 0.9), W * 0.06, fill=kit.shade(red, 0.72) + (255,))
    d.rounded_rectangle((W * 0.16, W * 0.44, W * 0.84, W * 0.86), W * 0.06, fill=red + (255,))
    d.rounded_rectangle((W * 0.1, W * 0.32, W * 0.9, W * 0.48), W * 0.05, fill=kit.shade(red, 1.15) + (255,))
    d.rectangle((W * 0.44, W * 0.32, W * 0.56, W * 0.88), fill=ribbon + (255,))
    for sign in (-1, 1):  # two loops of the bow
        cx = W * 0.5 + sign * W * 0.14
        d.ellipse((cx - W * 0.13, W * 0.12, cx + W * 0.13, W * 0.34), outline=ribbon + (255,), width=int(W * 0.06))
    d.ellipse((W * 0.44, W * 0.26, W * 0.56, W * 0.36), fill=kit.shade(ribbon, 0.85) + (255,))
    return _done(kit, img, size)


def face(kit, color, size=128):
    """A round smiling face in the skin's colour."""
    W, img = _canvas(kit, size)
    base = kit.icon_shape("circle", color, size).resize((W, W), Image.LANCZOS)
    img.alpha_composite(base)
    d = ImageDraw.Draw(img)
    ink = kit.INK + (255,)
    for ex in (0.36, 0.64):
        d.ellipse((W * (ex - 0.05), W * 0.36, W * (ex + 0.05), W * 0.48), fill=ink)
    d.arc((W * 0.3, W * 0.36, W * 0.7, W * 0.7), 20, 160, fill=ink, width=int(W * 0.05))
    return kit.finish(img, size, size)


def wheel(kit, size=128):
    """A prize wheel of six coloured slices with a pointer on top."""
    W, img = _canvas(kit, size)
    d = ImageDraw.Draw(img)
    box = (W * 0.1, W * 0.14, W * 0.9, W * 0.94)
    colours = [kit.RED, kit.YELLOW, kit.GREEN, kit.BLUE, kit.PURPLE, kit.ORANGE]
    d.ellipse((box[0] - W * 0.03, box[1] - W * 0.03, box[2] + W * 0.03, box[3] + W * 0.03), fill=kit.CREAM_EDGE + (255,))
    for i, c in enumerate(colours):
        d.pieslice(box, i * 60, (i + 1) * 60, fill=c + (255,))
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    d.ellipse((cx - W * 0.07, cy - W * 0.07, cx + W * 0.07, cy + W * 0.07), fill=(255, 255, 255, 255))
    d.polygon([(cx - W * 0.08, W * 0.02), (cx + W * 0.08, W * 0.02), (cx, W * 0.2)], fill=kit.INK + (255,))
    return _done(kit, img, size)


def house(kit, size=128):
    """A small house with a red roof: home building."""
    W, img = _canvas(kit, size)
    d = ImageDraw.Draw(img)
    _cream(kit, d, (0.22, 0.46, 0.78, 0.9), 0.04, W)
    d.polygon([(W * 0.1, W * 0.5), (W * 0.5, W * 0.12), (W * 0.9, W * 0.5)], fill=kit.RED + (255,))
    d.rounded_rectangle((W * 0.42, W * 0.62, W * 0.58, W * 0.9), W * 0.03, fill=WOOD + (255,))
    d.rectangle((W * 0.27, W * 0.56, W * 0.37, W * 0.66), fill=kit.BLUE + (255,))
    d.rectangle((W * 0.63, W * 0.56, W * 0.73, W * 0.66), fill=kit.BLUE + (255,))
    return _done(kit, img, size)


def calendar(kit, size=128):
    """A day sheet with two rings and a tick: daily sign-in."""
    W, img = _canvas(kit, size)
    d = ImageDraw.Draw(img)
    _cream(kit, d, (0.14, 0.18, 0.86, 0.9), 0.08, W)
    d.rounded_rectangle((W * 0.14, W * 0.18, W * 0.86, W * 0.38), W * 0.08, fill=kit.GREEN + (255,))
    for x in (0.34, 0.66):
        d.rounded_rectangle((W * (x - 0.03), W * 0.1, W * (x + 0.03), W * 0.26), W * 0.03, fill=kit.INK + (255,))
    d.line([(W * 0.34, W * 0.62), (W * 0.46, W * 0.74), (W * 0.68, W * 0.5)], fill=kit.GREEN + (255,),
           width=int(W * 0.07), joint="curve")
    return _done(kit, img, size)


def piggy(kit, size=128):
    """A pink piggy bank with a coin slot."""
    W, img = _canvas(kit, size)
    pink = (245, 150, 190)
    d = ImageDraw.Draw(img)
    for lx in (0.3, 0.62):
        d.rounded_rectangle((W * lx, W * 0.7, W * (lx + 0.1), W * 0.88), W * 0.03, fill=kit.shade(pink, 0.8) + (255,))
    d.ellipse((W * 0.12, W * 0.28, W * 0.86, W * 0.8), fill=kit.shade(pink, 0.8) + (255,))
    d.ellipse((W * 0.12, W * 0.28, W * 0.86, W * 0.76), fill=pink + (255,))
    d.polygon([(W * 0.3, W * 0.34), (W * 0.36, W * 0.16), (W * 0.46, W * 0.3)], fill=kit.shade(pink, 0.85) + (255,))
    d.ellipse((W * 0.76, W * 0.44, W * 0.94, W * 0.62), fill=kit.shade(pink, 0.88) + (255,))
    d.ellipse((W * 0.56, W * 0.4, W * 0.62, W * 0.46), fill=kit.INK + (255,))
    d.rounded_rectangle((W * 0.4, W * 0.3, W * 0.56, W * 0.34), W * 0.02, fill=kit.shade(pink, 0.6) + (255,))
    return _done(kit, img, size)


def trophy(kit, size=128):
    """A gold cup: the ranking."""
    W, img = _canvas(kit, size)
    d = ImageDraw.Draw(img)
    gold = kit.YELLOW
    for sign in (-1, 1):
        cx = W * 0.5 + sign * W * 0.3
        d.ellipse((cx - W * 0.12, W * 0.2, cx + W * 0.12, W * 0.46), outline=kit.shade(gold, 0.75) + (255,),
                  width=int(W * 0.05))
    d.pieslice((W * 0.2, W * -0.1, W * 0.8, W * 0.64), 0, 180, fill=gold + (255,))
    d.rectangle((W * 0.2, W * 0.14, W * 0.8, W * 0.27), fill=gold + (255,))
    d.rectangle((W * 0.45, W * 0.6, W * 0.55, W * 0.76), fill=kit.shade(gold, 0.8) + (255,))
    d.rounded_rectangle((W * 0.3, W * 0.74, W * 0.7, W * 0.88), W * 0.03, fill=kit.shade(gold, 0.7) + (255,))
    d.polygon(kit.star_points(W / 2, W * 0.34, W * 0.1, W * 0.045), fill=(255, 255, 255, 230))
    return _done(kit, img, size)


# item names that have a picture of their own; first match wins
ITEMS = [(r"slot", slot), (r"hammer|knock", hammer), (r"magnet", magnet), (r"card", card), (r"gift", gift),
         (r"lock|key", padlock), (r"pig", piggy)]

