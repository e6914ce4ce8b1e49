"""The album's level pictures: each level's model as the player meets it, drawn from its plates.

A level's template holds its plates (outline, pose, colour) with their nails; its item rows give each
nail's colour as an index into the level row's colours. The plates are drawn back to front, a little
turned and seen a little from above so the model reads as a solid, the nearer faces over the farther
ones, each facing plate with the heads of its nails. Only the model carries alpha: the album's locked
pictures are black silhouettes of it.
"""
import json
import math
import os

from PIL import Image, ImageDraw

YAW = math.radians(-12)
PITCH = math.radians(18)
NAIL_RADIUS = 0.17  # in model units; a plate is about 1.9 wide
FILL = 0.84  # of the picture the model spans at most


def _rotation(rot):
    """Local to parent for Euler angles in degrees, applied z, then x, then y."""
    ax, ay, az = (math.radians(a) for a in (rot or [0.0, 0.0, 0.0]))
    cx, sx, cy, sy, cz, sz = math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay), math.cos(az), math.sin(az)

    def apply(p):
        x, y, z = p
        x, y = x * cz - y * sz, x * sz + y * cz
        y, z = y * cx - z * sx, y * sx + z * cx
        x, z = x * cy + z * sy, -x * sy + z * cy
        return x, y, z
    return apply


def _view(p):
    """Model space to the picture's: x right, y up, depth away from the viewer."""
    x, y, z = p
    x, z = x * math.cos(YAW) + z * math.sin(YAW), -x * math.sin(YAW) + z * math.cos(YAW)
    y, z = y * math.cos(PITCH) - z * math.sin(PITCH), y * math.sin(PITCH) + z * math.cos(PITCH)
    return x, y, z


def _component(node, name):
    for c in node.get("components", []):
        if isinstance(c, dict) and name in c:
            return c[name]
        if c == name:
            return {}
    return None


class Levels:
    """The level rows, their item rows and templates, read once."""

    def __init__(self, assets):
        self.assets = assets
        with open(os.path.join(assets, "Config", "Game_LevelCfg.json"), encoding="utf-8") as f:
            self.rows = {r["icon_path"]: r for r in json.load(f)["game_level"]}
        with open(os.path.join(assets, "Config", "Game_Level_ItemCfg.json"), encoding="utf-8") as f:
            self.items = {r["id"]: r for r in json.load(f)["game_level_item"]}

    def row(self, icon):
        return self.rows.get(icon)

    def model(self, row):
        """Plates as (corners, colour, facing, nails), nails as (centre, colour), in the picture's space."""
        path = os.path.join(self.assets, "Template", row["template_path"] + ".template")
        with open(path, encoding="utf-8") as f:
            root = json.load(f)
        colours = {}
        for item_id in row.get("nail_ids", []):
            item = self.items.get(item_id)
            if item:
                colours[item["name"]] = [row["match_colors"][i - 1] if 0 < i <= len(row["match_colors"]) else 0
                                         for i in item.get("colorIndexs", [])]
        plates = []
        for node in root.get("children", []):
            mesh = _component(node, "MeshFilter")
            if not mesh or mesh.get("shape") != "plate":
                continue
            turn = _rotation(node.get("rot"))
            pos = node.get("pos", [0.0, 0.0, 0.0])

            def place(local, turn=turn, pos=pos):
                x, y, z = turn(local)
                return _view((x + pos[0], y + pos[1], z + pos[2]))
            corners = [place((x, y, 0.0)) for x, y in mesh.get("outline", [])]
            if len(corners) < 3:
                continue
            normal = _view(turn((0.0, 0.0, -1.0)))
            renderer = _component(node, "MeshRenderer") or {}
            colour = renderer.get("color", [0.8, 0.8, 0.8, 1.0])
            nails = []
            nail_colours = colours.get(node["name"], [])
            holders = [c for c in node.get("children", []) if c["name"].startswith("Dingzi")]
            for k, holder in enumerate(holders):
                p = holder.get("pos", [0.0, 0.0, 0.0])
                nails.append((place((p[0], p[1], p[2] - 0.05)), nail_colours[k] if k < len(nail_colours) else 0))
            plates.append((corners, colour, normal[2] < 0.0, nails))
        return plates


def picture(kit, levels, icon, size):
    """The picture of the level whose row names `icon`; None without one."""
    row = levels.row(icon)
    if row is None:
        return None
    plates = levels.model(row)
    if not plates:
        return None
    W = size * kit.SS
    xs = [c[0] for p in plates for c in p[0]]
    ys = [c[1] for p in plates for c in p[0]]
    span = max(max(xs) - min(xs), max(ys) - min(ys), 1e-3)
    scale = W * FILL / span
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2

    def px(p):
        return (W / 2 + (p[0] - cx) * scale, W / 2 - (p[1] - cy) * scale)

    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    # farthest first: the nearer plates cover them
    for corners, colour, facing, nails in sorted(plates, key=lambda p: -sum(c[2] for c in p[0]) / len(p[0])):
        rgb = tuple(int(round(v * 255)) for v in colour[:3])
        if not facing:
            rgb = kit.shade(rgb, 0.78)
        layer = Image.new("RGBA", (W, W), (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        outline = [px(c) for c in corners]
        d.polygon(outline, fill=rgb + (220,))
        d.line(outline + [outline[0]], fill=kit.shade(rgb, 0.62) + (255,), width=max(2, W // 90), joint="curve")
        if facing:
            r = NAIL_RADIUS * scale
            for centre, c in nails:
                x, y = px(centre)
                head = kit.NAILS[c - 1] if 0 < c <= len(kit.NAILS) else (200, 200, 206)
                d.ellipse((x - r, y - r, x + r, y + r), fill=head + (255,), outline=kit.shade(head, 0.55) + (255,),
                          width=max(2, int(r / 4)))
                d.ellipse((x - r * 0.55, y - r * 0.6, x - r * 0.05, y - r * 0.15), fill=(255, 255, 255, 150))
        img.alpha_composite(layer)
    out = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    out.alpha_composite(kit.soft_shadow(img.getchannel("A"), W // 40, W / 60, 0.3))
    out.alpha_composite(img)
    return kit.finish(out, size, size)
