#!/usr/bin/python3
"""Draws the winning streak's and the streak challenge's art and writes their templates.

The Streak atlas (crowns of streak levels 0 to 3, the path's stepping stones, the ripple and
the shard of the break effect) and, under assets/Adr/Template/UI: the streak badge and the
hand-out overlay that dress the in-game pages' slots (WinningStreak/), the charge gift page
(GiftPack/UIGiftWinningStreakChargePage) and the challenge's run, join and rules pages
(StreakActivity/), with every child their code looks up. Also uses the Common, Items and Skin
atlases (tools/art/make_atlases.py). Run from anywhere (python3-pil); it rewrites the files it owns.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_atlases as art  # noqa: E402
from make_lobby_templates import image, label, node, plain, rect, stretch, text, write  # noqa: E402
from make_lobby_pages_templates import close_button, coloured_button, ink, ribbon, text_node  # noqa: E402

GOLD = (255, 196, 40)
GEMS = [(236, 84, 84), (74, 163, 236), (104, 196, 74)]
STEPS = 8
# the path's stones, bottom left to top right: start, then one per win
STEP_POS = [(-330, -520), (-110, -420), (120, -330), (330, -200), (140, -60), (-120, 40), (-320, 170), (0, 330)]


# ---- the atlas ----

def crown(level, size=160):
    """A crown with one gem per streak level; level 0 is the empty grey crown."""
    W = size * art.SS
    colour = GOLD if level > 0 else art.GREY

    def shape(d, w, v):
        d.polygon([(w * 0.1, w * 0.78), (w * 0.1, w * 0.3), (w * 0.3, w * 0.52), (w * 0.5, w * 0.18),
                   (w * 0.7, w * 0.52), (w * 0.9, w * 0.3), (w * 0.9, w * 0.78)], fill=v)

    img = art.shape_layer(size, shape, colour)
    d = ImageDraw.Draw(img)
    for i in range(3):
        cx, cy, r = W * (0.3 + 0.2 * i), W * 0.66, W * 0.065
        fill = GEMS[i] if i < level else art.shade(colour, 0.7)
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=fill + (255,), outline=(255, 255, 255, 200), width=art.SS * 2)
    return art.finish(img, size, size)


def stone(size=(150, 90)):
    return art.rounded(size[0], size[1], 40, (236, 214, 184), gloss=True)


def ripple(size=128):
    W = size * art.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for i, a in enumerate((220, 150, 80)):
        m = W * (0.1 + i * 0.12)
        d.ellipse((m, m * 1.6, W - m, W - m * 1.6 + W * 0.2), outline=(120, 200, 255, a), width=art.SS * 5)
    return art.finish(img, size, size)


def shard(size=48):
    W = size * art.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    ImageDraw.Draw(img).polygon([(W * 0.5, 0), (W, W * 0.6), (W * 0.3, W)], fill=GOLD + (255,))
    return art.finish(img, size, size)


def streak_sprites():
    s = {"crown_%d" % lv: (crown(lv), None) for lv in range(4)}
    s["stone"] = (stone(), None)
    s["stone_goal"] = (art.rounded(170, 100, 44, art.YELLOW), None)
    s["ripple"] = (ripple(), None)
    s["shard"] = (shard(), None)
    s["bar_frame"] = (art.rounded(240, 60, 28, (90, 60, 120), gloss=False), (30, 26, 30, 26))
    return s


# ---- the in-game widgets ----

def badge():
    """The streak badge: a crown per level on the left, the fill bar and "n/3"."""
    crowns = node("Crowns", rect((0, 0.5), pos=(60, 0), size=(100, 100)), None, [
        node("C%d" % lv, stretch(), [image("Streak/crown_%d" % lv, preserveAspect=True, raycastTarget=False)],
             active=(lv == 0)) for lv in range(4)])
    # the bar and its count run from the crown to the slot's right edge, whatever the slot's width
    bar = node("Bar", rect((0, 0.5), (1, 0.5), pos=(60, 0), size=(-160, 44)),
               [image("Common/bar_bg", type=1, raycastTarget=False)],
               [node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0,
                                               raycastTarget=False)])])
    count = label("Text", rect((0, 0.5), (1, 0.5), pos=(60, 0), size=(-160, 44)), "0/3", 30)
    effect = node("BreakEffect", rect((0, 0.5), pos=(70, 0), size=(10, 10)), [{"ParticleSystem": {
        "duration": 0.5, "looping": False, "playOnAwake": True, "startLifetime": 0.6, "startSpeed": 320,
        "startSize": 34, "startColor": [1.0, 0.8, 0.25, 1.0], "maxParticles": 24, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 16}], "coneAngle": 180, "gravityModifier": 60,
        "sizeOverLifetime": [1, 0.3], "sortingOrder": 5}}], active=False)
    fields = {"progressImg": "Bar/Fill:Image", "progressText": "Text:Text",
              "crownGos": ["Crowns/C%d" % lv for lv in range(4)], "breakEffect": "BreakEffect"}
    root = node("WinningStreakBadge", stretch(), [image("Common/pill", type=1, color=[0.22, 0.14, 0.34, 0.9],
                                                        raycastTarget=False), {"ItemWinningStreak": fields}],
                [crowns, bar, count, effect])
    write("UI/WinningStreak/ItemWinningStreak.template", root)


def hand_out():
    """The level start's overlay: the crown flies in along three anchors and sends the free props
    from itself to the prop buttons."""
    mask = node("Mask", rect(0.5, size=(1080, 1920)), [plain([0, 0, 0, 1]), "CanvasGroup"])
    points = node("Points", stretch(), None, [
        node("P0", rect(0.5, pos=(-620, -700), size=(10, 10))),
        node("P1", rect(0.5, pos=(-520, 420), size=(10, 10))),
        node("P2", rect(0.5, pos=(0, 120), size=(10, 10)))])
    crowns = [node("C%d" % lv, rect(0.5, size=(260, 260)), [image("Streak/crown_%d" % lv, preserveAspect=True,
                                                                    raycastTarget=False)], active=False)
              for lv in range(1, 4)]
    icons = ["Items/icon_item_slot", "Items/icon_item_hammer", "Items/icon_item_magnet"]
    props = [node("Prop%d" % (i + 1), rect(0.5, size=(130, 130)), [image(icon, preserveAspect=True, raycastTarget=False)],
                  active=False) for i, icon in enumerate(icons)]
    move = node("ItemMove", rect(0.5, pos=(-620, -700), size=(260, 260)), None, crowns + props)
    fields = {"maskCg": "Mask:CanvasGroup", "points": ["Points/P0", "Points/P1", "Points/P2"],
              "itemMove": "ItemMove", "props": ["ItemMove/Prop%d" % i for i in range(1, 4)],
              "crowns": ["ItemMove/C%d" % lv for lv in range(1, 4)]}
    root = node("GameWinningStreakOverlay", stretch(), [{"GameWinningStreak": fields}], [mask, points, move])
    write("UI/WinningStreak/GameWinningStreak.template", root)


# ---- the charge gift page ----

def charge_page():
    cell = node("Cell", rect(0.5, size=(180, 200)), [image("Common/row", type=1, raycastTarget=False)], [
        node("Icon", rect(0.5, pos=(0, 20), size=(130, 130)), [image("Items/icon_item_card", preserveAspect=True,
                                                                      raycastTarget=False)]),
        label("Count", rect(0.5, pos=(0, -70), size=(170, 50)), "x1", 38, color="#5A3A1A",
              fontMaterial={"outlineWidth": 0})])
    group = node("AwardGroup", rect(0.5, pos=(0, -30), size=(700, 220)),
                 [{"HorizontalLayoutGroup": {"spacing": 30, "childAlignment": 4, "childForceExpandWidth": False, "childForceExpandHeight": False, "childControlWidth": False,
                                             "childControlHeight": False}}], [cell])
    btn = coloured_button("Panel/Btn", "button_green", 0, (0, -300), size=(440, 140))
    btn["children"] = [
        label("Price", stretch(pos=(0, 6), size=(-40, -20)), "", 52),
        node("Image", rect((1, 1), pos=(-10, -6), size=(130, 64)), [image("Common/badge_red", type=1,
                                                                         raycastTarget=False)],
             [label("Discount", stretch(size=(-10, -6)), "", 30)])]
    children = [
        ribbon("Panel/Title", 20301, 420, width=700),
        close_button("Panel/CloseBtn3", (370, 420)),
        node("Crown", rect(0.5, pos=(0, 275), size=(150, 150)), [image("Streak/crown_3", preserveAspect=True,
                                                                      raycastTarget=False)]),
        ink("Panel/Desc", 26003, rect(0.5, pos=(0, 135), size=(680, 100)), 34),
        group,
        node("OriPrice", rect(0.5, pos=(0, -170), size=(300, 56)), [text("", 38, colour="#9A8A7A",
                                                                      fontMaterial={"outlineWidth": 0})],
             [node("Strike", rect(0.5, size=(200, 4)), [plain([0.6, 0.54, 0.48, 1])])]),
        btn,
        node("TimeCount", rect(0.5, pos=(0, -420), size=(300, 56)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
              {"CountdownLabel": {"label": "Panel/TimeCount/Text:Text"}}],
             [label("Text", stretch(), "", 32)]),
    ]
    panel = node("Panel", rect(0.5, size=(820, 1000)), [image("Common/panel", type=1)], children)
    root = node("UIGiftWinningStreakChargePage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write("UI/GiftPack/UIGiftWinningStreakChargePage.template", root)


# ---- the streak challenge ----

def countdown_node(path, pos, width=300):
    return node(path.split("/")[-1], rect(0.5, pos=pos, size=(width, 56)),
                [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
                 {"CountdownLabel": {"label": path + "/Text:Text"}}],
                [label("Text", stretch(), "", 32)])


def join_page():
    btn = coloured_button("Panel/JoinBtn", "button_green", 9302, (0, -260), size=(440, 140))
    btn["children"][0]["components"] = btn["children"][0]["components"][:1]  # the code writes its caption
    children = [
        ribbon("Panel/Title", 26001, 330, width=700),
        close_button("Panel/CloseBtn", (370, 330)),
        node("Crown", rect(0.5, pos=(0, 130), size=(200, 200)), [image("Streak/crown_3", preserveAspect=True,
                                                                      raycastTarget=False)]),
        label("Desc", rect(0.5, pos=(0, -50), size=(720, 140)), "", 38, color="#5A3A1A",
              fontMaterial={"outlineWidth": 0}),
        countdown_node("Panel/TimeCount", (0, -150)),
        btn,
    ]
    panel = node("Panel", rect(0.5, size=(820, 820)), [image("Common/panel", type=1)], children)
    root = node("UIStreakActivityJoinPage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write("UI/StreakActivity/UIStreakActivityJoinPage.template", root)


def run_page():
    steps = [node(str(i), rect(0.5, pos=STEP_POS[i], size=(150, 90) if i < STEPS - 1 else (170, 100)),
                  [image("Streak/stone" if i < STEPS - 1 else "Streak/stone_goal", raycastTarget=False)],
                  [label("Num", stretch(), str(i) if i else "", 34, color="#8A6A4A",
                         fontMaterial={"outlineWidth": 0})])
             for i in range(STEPS)]
    path = node("Path", stretch(), None, steps)
    self_marker = node("Self", rect(0.5, pos=(STEP_POS[0][0], STEP_POS[0][1] + 50), size=(120, 120)),
                       [image("Common/ring", color=[1, 0.85, 0.3, 1], raycastTarget=False)],
                       [node("Head", rect(0.5, size=(96, 96)), [image("Skin/skin_head_1", preserveAspect=True,
                                                                       raycastTarget=False)])])
    ripple_fx = node("Ripple", rect(0.5, size=(200, 200)), [image("Streak/ripple", preserveAspect=True,
                                                                   raycastTarget=False)], active=False)
    chest = node("Goal", rect(0.5, pos=(STEP_POS[-1][0], STEP_POS[-1][1] + 110), size=(150, 130)),
                 [image("Reward/box_close_1", preserveAspect=True, raycastTarget=False)])
    board = node("Board", stretch(), None, [path, chest, ripple_fx, self_marker])
    title = node("Title", rect((0.5, 1), pos=(0, -220), size=(760, 150)), [image("Common/ribbon", type=1,
                                                                                 raycastTarget=False)],
                 [text_node("Title/Text", 26001, stretch(pos=(0, 12), size=(-120, -40)), 58)])
    pro = node("Pro", rect((0.5, 1), pos=(0, -360), size=(800, 120)), None, [
        label("Desc", rect(0.5, pos=(0, 26), size=(800, 60)), "", 40),
        label("Val", rect(0.5, pos=(0, -30), size=(300, 56)), "0/7", 44, color="#FFE08A")])
    fail = node("FailDesc", rect((0.5, 1), pos=(0, -370), size=(820, 110)),
                [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False)],
                [text_node("FailDesc/Text", 26002, stretch(size=(-40, -10)), 36)], active=False)
    bubble = node("BubbleItemReward", rect(0.5, size=(360, 160)), [image("Lobby/bubble", type=1), "BubbleItemReward"],
                  active=False)
    root = node("UIStreakActivityPage", stretch(), [plain("#6FB7E8", raycast=True)], [
        node("Ground", rect((0.5, 0), pos=(0, 300), size=(1080, 600)), [plain("#7CC46A")]),
        board, title, pro, fail, countdown_node("Time", (0, -760)),
        node("TipBtn", rect((0, 1), pos=(90, -90), size=(100, 100)), [image("Common/pill", color="#3B7DD8"), "AButton"],
             [label("Text", stretch(), "?", 60)]),
        node("CloseBtn", rect((1, 1), pos=(-90, -90), size=(110, 110)), [image("Common/icon_close"), "AButton"]),
        node("AwardBtn", rect((1, 0), pos=(-120, 200), size=(150, 150)), [image("Common/icon_gift",
                                                                              preserveAspect=True), "AButton"]),
        bubble])
    root["layer"] = "UI"
    write("UI/StreakActivity/UIStreakActivityPage.template", root)


def tips_page():
    def item(name, key, y):
        return node(name, rect(0.5, pos=(0, y), size=(700, 150)), [image("Common/row", type=1,
                                                                          raycastTarget=False)],
                    [ink("Panel/%s/Text" % name, key, stretch(size=(-60, -20)), 34)])

    def arrow(name, y):
        return label(name, rect(0.5, pos=(0, y), size=(80, 60)), "▼", 44, color="#F5A623")

    children = [ribbon("Panel/Title", 26001, 430, width=700), item("Item1", 26004, 250), arrow("Arraw1", 135),
                item("Item2", 26005, 20), arrow("Arraw2", -95), item("Item3", 26006, -210)]
    cont = coloured_button("ContinueBtn", "button_green", 9315, (0, -420), size=(420, 130))
    panel = node("Panel", rect(0.5, size=(820, 1040)), [image("Common/panel", type=1)], children)
    root = node("UIStreakActivityTipPage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel, cont])
    root["layer"] = "UI"
    write("UI/StreakActivity/UIStreakActivityTipPage.template", root)


def main():
    if "--templates" not in sys.argv:
        art.write_atlas("Streak", streak_sprites())
    badge()
    hand_out()
    charge_page()
    join_page()
    run_page()
    tips_page()


if __name__ == "__main__":
    main()
