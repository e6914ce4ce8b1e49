#!/usr/bin/python3
"""Draws the offer events' art and writes their pages' templates.

The "Offers" atlas under assets/Adr/Atlas (the supply's candy, cards and corner mark, the box's
glow, the sweet kitchen's theme icons and the rebate's round roles) and, under
assets/Adr/Template: the unlimited supply page (UI/GiftPack/UIGiftUnlimitSupplyPage: six cards
built from its first, the candies, the bar and the box with its "TurntableBox_Show" clip), the
recharge rebate page (UI/GiftPack/UIGiftRechargeRebatePage: two bars of boxes and the role
holder), the sweet kitchen's two theme pages (UI/GiftPack/UIGiftSweetKitchenPage1 and 2) and
the rebate's round roles (Role/RechargeRebate/Round1 and Round2, skeleton stand-ins), with
every child their code looks up. Also uses the Common, Items, Lobby and Reward atlases
(tools/art/make_atlases.py). Needs python3-pil; run from anywhere: it rewrites the files it owns.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_atlases as art  # noqa: E402
from make_lobby_templates import image, label, node, plain, rect, stretch, write  # noqa: E402
from make_lobby_pages_templates import INK, PLAIN, close_button, coloured_button, ribbon, text_node  # noqa: E402
from make_race_templates import bubble  # noqa: E402
from make_streak_art import countdown_node  # noqa: E402

# the language rows of these pages
TITLE_SUPPLY = 20319    # "Unlimited Supply"
TITLE_REBATE = 9800     # the rebate's description, formatted with the purchases still needed
TITLE_KITCHEN = 30006   # "Sweet Kitchen"
FREE = 30001            # "Free"
BEST = 30002            # "Best"
CLAIM = 30003           # "Claim"
GO = 4001               # "Play"
REBATE_NAME = 30004     # "Purchase Rebate"
REBATE_TIP = 30005      # every purchase counts

CANDY = (245, 128, 184)
ROUND_COLOURS = [(255, 168, 52), (120, 180, 240)]
THEME_COLOURS = [(245, 128, 184), (150, 110, 226)]


# ---- the atlas ----

def candy(size=72):
    """A wrapped sweet: a round middle with a twist each side."""
    W = size * art.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    rim = art.shade(CANDY, 0.75)
    d.polygon([(W * 0.02, W * 0.25), (W * 0.3, W * 0.5), (W * 0.02, W * 0.75)], fill=rim + (255,))
    d.polygon([(W * 0.98, W * 0.25), (W * 0.7, W * 0.5), (W * 0.98, W * 0.75)], fill=rim + (255,))
    d.ellipse((W * 0.22, W * 0.22, W * 0.78, W * 0.78), fill=CANDY + (255,), outline=rim + (255,), width=art.SS * 3)
    d.arc((W * 0.32, W * 0.3, W * 0.68, W * 0.66), 200, 320, fill=(255, 255, 255, 200), width=art.SS * 4)
    return art.finish(img, size, size)


def corner(size=120):
    """A red fold across the card's top left corner."""
    W = size * art.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    ImageDraw.Draw(img).polygon([(0, W * 0.45), (W * 0.45, 0), (W * 0.8, 0), (0, W * 0.8)], fill=art.RED + (255,))
    return art.finish(img, size, size)


def glow(size=260):
    W = size * art.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for i in range(12):
        m = W * 0.04 * i
        d.ellipse((m, m, W - m, W - m), fill=(255, 230, 120, 14 + i * 6))
    return art.finish(img, size, size)


def theme_icon(colour, letter, size=150):
    return art.icon_shape("circle", colour, size, letter)


def role(colour, frame, size=(220, 260)):
    """A round's mascot: a plump figure whose arms go up on the second frame."""
    w, h = size
    W, H = w * art.SS, h * art.SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    rim = art.shade(colour, 0.7)
    d.ellipse((W * 0.18, H * 0.3, W * 0.82, H * 0.95), fill=colour + (255,), outline=rim + (255,), width=art.SS * 4)
    d.ellipse((W * 0.28, H * 0.05, W * 0.72, H * 0.45), fill=colour + (255,), outline=rim + (255,), width=art.SS * 4)
    for x in (0.42, 0.58):
        d.ellipse((W * (x - 0.03), H * 0.2, W * (x + 0.03), H * 0.26), fill=(60, 40, 30, 255))
    d.arc((W * 0.42, H * 0.24, W * 0.58, H * 0.34), 20, 160, fill=(60, 40, 30, 255), width=art.SS * 3)
    up = frame == 1
    for side in (-1, 1):
        x0 = W * (0.5 + side * 0.3)
        x1 = W * (0.5 + side * 0.46)
        y1 = H * (0.28 if up else 0.72)
        d.line((x0, H * 0.55, x1, y1), fill=rim + (255,), width=art.SS * 14)
    return art.finish(img, w, h)


def offer_sprites():
    s = {"candy": (candy(), None),
         "card": (art.rounded(340, 300, 36, (255, 246, 232)), (40, 40, 40, 40)),
         "card_locked": (art.rounded(340, 300, 36, (90, 80, 100), gloss=False), (40, 40, 40, 40)),
         "corner": (corner(), None),
         "glow": (glow(), None)}
    for i, colour in enumerate(THEME_COLOURS):
        s["kitchen_round_%d" % (i + 1)] = (theme_icon(colour, "K%d" % (i + 1)), None)
    for i, colour in enumerate(ROUND_COLOURS):
        for f in range(2):
            s["role_%d_%d" % (i + 1, f)] = (role(colour, f), None)
    return s


# ---- shared parts ----

def bar_node(name, pos, width, height=44):
    return node(name, rect(0.5, pos=pos, size=(width, height)), [image("Common/bar_bg", type=1, raycastTarget=False)],
                [node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0,
                                                raycastTarget=False)])])


def award_box(name, size=(120, 110), count=True):
    """A reward box on a bar: its glow, closed and open faces, and the purchases that open it."""
    children = [
        node("Light", rect(0.5, size=(200, 200)), [image("Offers/glow", raycastTarget=False)], active=False),
        node("Close", stretch(), [image("Reward/box_close_1", preserveAspect=True, raycastTarget=False)]),
        node("Open", stretch(), [image("Reward/box_open_1", preserveAspect=True, raycastTarget=False)],
             active=False)]
    if count:
        children.append(node("Count", rect(0.5, pos=(0, -80), size=(80, 44)),
                             [image("Common/pill", type=1, color=[0, 0, 0, 0.5], raycastTarget=False)],
                             [label("Text", stretch(), "0", 28)]))
    return node(name, rect(0.5, size=size), [plain([1, 1, 1, 0], raycast=True), "AButton"], children)


# ---- the unlimited supply ----

def supply_card():
    cell = node("Cell", rect(0.5, size=(110, 130)), [{"LayoutElement": {"preferredWidth": 110, "preferredHeight": 130}}], [
        node("Icon", rect(0.5, pos=(0, 16), size=(96, 96)), [image("Items/icon_item_coin", preserveAspect=True,
                                                                   raycastTarget=False)]),
        label("Count", rect(0.5, pos=(0, -48), size=(110, 40)), "x1", 32, color=INK, fontMaterial=PLAIN)])
    layout = node("RewardLayout", rect(0.5, pos=(0, 40), size=(320, 140)),
                  [{"HorizontalLayoutGroup": {"spacing": 6, "childAlignment": 4, "childForceExpandWidth": False,
                                              "childForceExpandHeight": False, "childControlWidth": False,
                                              "childControlHeight": False}}], [cell])
    # the code moves the caption and the video mark apart on advertisement steps
    free = node("FreeBtn", rect(0.5, pos=(0, -90), size=(240, 84)), [image("Common/button_green", type=1), "AButton"], [
        text_node("Panel/AwardGroup/Card/FreeBtn/Text", FREE, rect(0.5, size=(100, 60)), 32),
        node("Video", rect(0.5, pos=(-40, 0), size=(40, 40)), [image("Common/icon_ad", preserveAspect=True,
                                                                      raycastTarget=False)], active=False)])
    pay = node("PayBtn", rect(0.5, pos=(0, -90), size=(240, 84)), [image("Common/button_yellow", type=1), "AButton"],
               [label("Price", stretch(pos=(0, 4), size=(-20, -16)), "", 38)], active=False)
    mark = node("Corner", rect((0, 1), pos=(64, -26), size=(120, 44)), [image("Common/badge_red", type=1,
                                                                               raycastTarget=False)],
                [text_node("Panel/AwardGroup/Card/Corner/Text", BEST, stretch(size=(-12, -6)), 26)], active=False)
    discount = node("Discount", rect((1, 1), pos=(-54, -30), size=(110, 50)),
                    [image("Common/badge_red", type=1, raycastTarget=False)],
                    [label("Text", stretch(size=(-10, -6)), "+50%", 28)], active=False)
    locked = node("Bg1", stretch(), [image("Offers/card_locked", type=1, color=[1, 1, 1, 0.55], raycastTarget=False)],
                  active=False)
    lock = node("Lock", rect(0.5, pos=(0, 40), size=(80, 80)), [image("Common/icon_lock", preserveAspect=True,
                                                                             raycastTarget=False)], active=False)
    return node("Card", rect(0.5, size=(340, 300)), [image("Offers/card", type=1, raycastTarget=False)],
                [layout, free, pay, mark, discount, locked, lock])


def box_clip():
    """The box jumps, swells and settles: the full bar's opening."""
    return {"name": "TurntableBox_Show", "length": 1.0, "curves": [
        {"path": "", "property": "localScale.x", "keys": [[0, 1], [0.2, 1.35], [0.45, 0.9], [0.7, 1.15], [1, 1]]},
        {"path": "", "property": "localScale.y", "keys": [[0, 1], [0.2, 1.35], [0.45, 0.9], [0.7, 1.15], [1, 1]]},
        {"path": "", "property": "localEulerAngles.z", "keys": [[0, 0], [0.3, 8], [0.5, -8], [0.7, 4], [1, 0]]}]}


def supply_page():
    # the cards stand at fixed places around the first card's, which is the group's centre
    group = node("AwardGroup", rect(0.5, pos=(-181, 190), size=(10, 10)), None, [supply_card()])
    candies = node("CandyGroup", rect(0.5, pos=(0, 300), size=(10, 10)), None, [
        node("Candy%d" % i, rect(0.5, pos=(-86, 200), size=(64, 64)), [image("Offers/candy", preserveAspect=True,
                                                                             raycastTarget=False)])
        for i in range(6)], active=False)
    progress = node("Progress", rect(0.5, pos=(40, 480), size=(520, 60)), None, [
        bar_node("Bar", (0, 0), 520),
        label("Text", rect(0.5, size=(300, 50)), "0/30", 34)])
    candy_icon = node("CandyIcon", rect(0.5, pos=(-260, 480), size=(90, 90)), [image("Offers/candy", preserveAspect=True,
                                                                                  raycastTarget=False)])
    box = node("Box", rect(0.5, pos=(340, 480), size=(130, 120)),
               [{"Animation": {"playAutomatically": False, "clips": [box_clip()]}}], [
                   node("Light", rect(0.5, size=(260, 260)), [image("Offers/glow", raycastTarget=False)], active=False),
                   node("Icon", stretch(), [image("Reward/box_close_6", preserveAspect=True, raycastTarget=False)])])
    children = [
        ribbon("Panel/Title", TITLE_SUPPLY, 670, width=720),
        close_button("Panel/CloseBtn", (390, 670)),
        countdown_node("Panel/TimeCount", (0, 570)),
        progress, candy_icon, box, group, candies,
    ]
    panel = node("Panel", rect(0.5, size=(860, 1500)), [image("Common/panel", type=1)], children)
    mask = node("Mask", stretch(), [plain([0, 0, 0, 0.55], raycast=True)], active=False)
    root = node("UIGiftUnlimitSupplyPage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel, mask])
    root["layer"] = "UI"
    write("UI/GiftPack/UIGiftUnlimitSupplyPage.template", root)


# ---- the recharge rebate ----

def rebate_page():
    def bar_with_boxes(name, y):
        return node(name, rect(0.5, pos=(0, y), size=(700, 44)), [image("Common/bar_bg", type=1, raycastTarget=False)], [
            node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0, raycastTarget=False)]),
            # the boxes stand on the bar from its left end
            node("Boxes", rect((0, 0.5), pos=(0, 0), size=(10, 10)), None, [award_box("Box")])])

    children = [
        ribbon("Panel/Title", REBATE_NAME, 640, width=720),
        close_button("Panel/CloseBtn", (390, 640)),
        node("Role", rect(0.5, pos=(0, 380), size=(260, 280)), None),
        text_node("Panel/Tip", REBATE_TIP, rect(0.5, pos=(0, 200), size=(720, 70)), 32, color=INK, fontMaterial=PLAIN),
        bar_with_boxes("Bar1", 60),
        bar_with_boxes("Bar2", -200),
        label("Desc", rect(0.5, pos=(0, -420), size=(720, 100)), "", 36, color=INK, fontMaterial=PLAIN),
        coloured_button("Panel/ClaimBtn", "button_green", CLAIM, (0, -420), size=(400, 130)),
        bubble("Panel/", "BubbleItemReward"),
    ]
    panel = node("Panel", rect(0.5, size=(860, 1440)), [image("Common/panel", type=1)], children)
    root = node("UIGiftRechargeRebatePage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write("UI/GiftPack/UIGiftRechargeRebatePage.template", root)


def round_roles():
    for i in range(len(ROUND_COLOURS)):
        n = i + 1
        frames = ["Offers/role_%d_%d" % (n, f) for f in range(2)]
        root = node("Round%d" % n, rect(0.5, size=(220, 260)), [
            image(frames[0], preserveAspect=True, raycastTarget=False),
            {"SkeletonGraphic": {"startingAnimation": "idle", "startingLoop": True, "animations": [
                {"name": "idle", "duration": 0.8, "loop": True, "frames": frames}]}}])
        write("Role/RechargeRebate/Round%d.template" % n, root)


# ---- the sweet kitchen ----

def kitchen_page(theme):
    boxes = node("Boxes", rect((0, 0.5), pos=(0, 30), size=(10, 10)), None, [award_box("Box", count=False)])
    progress = node("Progress", rect(0.5, pos=(0, -40), size=(700, 44)), [image("Common/bar_bg", type=1,
                                                                               raycastTarget=False)], [
        node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0, raycastTarget=False)]),
        boxes])
    tint = [c / 255 for c in art.shade(THEME_COLOURS[theme - 1], 1.0)] + [1]
    children = [
        ribbon("Panel/Title", TITLE_KITCHEN, 560, width=720),
        close_button("Panel/CloseBtn", (390, 560)),
        node("Icon", rect(0.5, pos=(0, 340), size=(220, 220)), [image("Offers/kitchen_round_%d" % theme,
                                                                       preserveAspect=True, raycastTarget=False)]),
        countdown_node("Panel/TimeCount", (0, 190)),
        label("Desc", rect(0.5, pos=(0, 100), size=(720, 100)), "", 36, color=INK, fontMaterial=PLAIN),
        progress,
        coloured_button("Panel/GoBtn", "button_blue", GO, (0, -330), size=(400, 130)),
        coloured_button("Panel/ClaimBtn", "button_green", CLAIM, (0, -330), size=(400, 130)),
        bubble("Panel/", "BubbleItemReward"),
    ]
    panel = node("Panel", rect(0.5, size=(860, 1280)), [image("Common/panel", type=1, color=[
        0.5 + tint[0] * 0.5, 0.5 + tint[1] * 0.5, 0.5 + tint[2] * 0.5, 1])], children)
    root = node("UIGiftSweetKitchenPage%d" % theme, stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write("UI/GiftPack/UIGiftSweetKitchenPage%d.template" % theme, root)


def main():
    if "--templates" not in sys.argv:
        art.write_atlas("Offers", offer_sprites())
    supply_page()
    rebate_page()
    round_roles()
    kitchen_page(1)
    kitchen_page(2)


if __name__ == "__main__":
    main()
