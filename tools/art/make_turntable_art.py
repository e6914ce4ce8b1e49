#!/usr/bin/python3
"""Draws the win turntable's art and writes its page template.

The Turntable atlas (the two wheels of eight sectors, the pointer, the won slot's glow and the
arrows) and Assets/Adr/Template/UI/Game/UIGameWinTurnTablePage.template: the two wheels side by
side with their button groups, the tabs, one spin bar and one chest per wheel (the chest's clip
"TurntableBox_Show"), the arrows, the close button, the skip layer "MaskBtn" and the block layer
"MaskBlock", with every child the page's code looks up. Also uses the Common, Items and Reward
atlases (tools/art/make_atlases.py). Run from anywhere (python3-pil); it rewrites the files it owns.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_atlases as art  # noqa: E402
from make_lobby_templates import image, label, node, plain, rect, stretch, write  # noqa: E402
from make_lobby_pages_templates import INK, PLAIN, close_button, ribbon, text_node  # noqa: E402

SLOTS = 8
WHEEL = 660          # the wheel's size on the page
SLOT_RADIUS = 204    # from the hub to a slot's middle
# the prize icons come at their native size: the slot shrinks them to fit, and keeps the count
# far enough from the icon that the two stay apart at any angle the wheel turns them to
SLOT_SCALE = 0.6
SIDE = 900           # how far the other wheel waits to the side
TITLE, TAB_NORMAL, TAB_SUPER, CHEST_TIP = 29201, 29202, 29203, 29204
SPIN = 23
# sector colours of the normal and the paid wheel, two alternating each
COLOURS = [[(255, 214, 102), (255, 166, 77)], [(186, 130, 255), (120, 86, 220)]]
RIM = [(232, 92, 64), (255, 206, 64)]


# ---- the atlas ----

def wheel(n, size=WHEEL):
    """Eight sectors; the first is centred on the top, the rest follow clockwise."""
    W = size * art.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    m = W * 0.02
    d.ellipse((m, m, W - m, W - m), fill=art.shade(RIM[n], 0.7) + (255,))
    m = W * 0.05
    box = (m, m, W - m, W - m)
    step = 360 / SLOTS
    for i in range(SLOTS):
        # PIL measures from three o'clock clockwise; slot 1 is centred on twelve
        start = -90 - step / 2 + i * step
        d.pieslice(box, start, start + step, fill=COLOURS[n][i % 2] + (255,))
    for i in range(SLOTS):
        a = math.radians(-90 - step / 2 + i * step)
        c = W / 2
        d.line((c, c, c + math.cos(a) * (W / 2 - m), c + math.sin(a) * (W / 2 - m)),
               fill=(255, 255, 255, 230), width=art.SS * 4)
    for i in range(SLOTS * 2):
        a = math.radians(i * 360 / (SLOTS * 2))
        c, r, b = W / 2, W / 2 - W * 0.035, W * 0.012
        d.ellipse((c + math.cos(a) * r - b, c + math.sin(a) * r - b, c + math.cos(a) * r + b, c + math.sin(a) * r + b),
                  fill=(255, 250, 220, 255))
    h = W * 0.09
    d.ellipse((W / 2 - h, W / 2 - h, W / 2 + h, W / 2 + h), fill=RIM[n] + (255,), outline=(255, 255, 255, 255),
              width=art.SS * 5)
    return art.finish(img, size, size)


def pointer(w=96, h=120):
    W, H = w * art.SS, h * art.SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(W * 0.1, H * 0.05), (W * 0.9, H * 0.05), (W * 0.5, H * 0.95)], fill=(232, 64, 64, 255),
              outline=(255, 255, 255, 255))
    d.ellipse((W * 0.32, H * 0.12, W * 0.68, H * 0.42), fill=(255, 255, 255, 255))
    return art.finish(img, w, h)


def slot_glow(size=150):
    W = size * art.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for i, a in enumerate((70, 120, 200)):
        m = W * (0.04 + i * 0.08)
        d.ellipse((m, m, W - m, W - m), outline=(255, 255, 160, a), width=art.SS * 6)
    return art.finish(img, size, size)


def arrow(size=110):
    W = size * art.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((W * 0.04, W * 0.04, W * 0.96, W * 0.96), fill=(59, 125, 216, 255), outline=(255, 255, 255, 255),
              width=art.SS * 5)
    d.polygon([(W * 0.62, W * 0.26), (W * 0.62, W * 0.74), (W * 0.3, W * 0.5)], fill=(255, 255, 255, 255))
    return art.finish(img, size, size)


def turntable_sprites():
    return {
        "wheel_0": (wheel(0), None),
        "wheel_1": (wheel(1), None),
        "pointer": (pointer(), None),
        "slot_glow": (slot_glow(), None),
        "arrow_left": (arrow(), None),
    }


# ---- the page ----

def chest_clip():
    """The chest jumps, swells and settles."""
    return {"Animation": {"clip": "TurntableBox_Show", "playAutomatically": False, "clips": [{
        "name": "TurntableBox_Show", "loop": False, "length": 1.0, "curves": [
            {"path": "", "property": "localScale.x", "keys": [[0, 1], [0.2, 1.5], [0.5, 1.3], [0.7, 1.6], [1.0, 1.4]]},
            {"path": "", "property": "localScale.y", "keys": [[0, 1], [0.2, 1.5], [0.5, 1.3], [0.7, 1.6], [1.0, 1.4]]},
            {"path": "", "property": "localEulerAngles.z",
             "keys": [[0, 0], [0.3, 0], [0.4, 12], [0.5, -12], [0.6, 8], [0.7, 0], [1.0, 0]]}]}]}}


def slot(k, ink):
    """Slot k sits k-1 eighths clockwise from the top, so turning the wheel by that much brings it
    under the pointer."""
    a = math.radians((k - 1) * 360 / SLOTS)
    pos = (round(SLOT_RADIUS * math.sin(a)), round(SLOT_RADIUS * math.cos(a)))
    num = {"color": INK, "fontMaterial": PLAIN} if ink else {}
    # the count on the outer ring, the icon towards the hub
    content = node("Content", stretch(), ["GreyEffect"], [
        node("Selected", rect(0.5, pos=(0, -113), size=(220, 220)), None, [
            node("effect_glow", stretch(), [image("Turntable/slot_glow", raycastTarget=False)])], active=False),
        node("Icon", rect(0.5, pos=(0, -113), size=(128, 128)), [image("Items/icon_item_star", preserveAspect=True,
                                                                       raycastTarget=False)]),
        label("Num", rect(0.5, pos=(0, 97), size=(120, 44)), "", 40, **num)])
    n = node("Item%d" % k, rect(0.5, pos=pos, size=(220, 480)), ["ItemTurnChild"], [content])
    n["rot"] = [0, 0, -(k - 1) * 360 / SLOTS]
    n["scale"] = SLOT_SCALE
    return n


def wheel_node(n, x):
    name = "Wheel%d" % (n + 1)
    base = "Panel/TurnTable/" + name
    rotate = node("Rotate", rect(0.5, size=(WHEEL, WHEEL)), [image("Turntable/wheel_%d" % n, raycastTarget=False)],
                  [slot(k, n == 0) for k in range(1, SLOTS + 1)])
    # the tip stops at the rim, clear of the counts turning under it
    point = node("Pointer", rect(0.5, pos=(0, WHEEL / 2 + 35), size=(96, 120)),
                 [image("Turntable/pointer", raycastTarget=False)])
    if n == 0:
        g = "Panel/TurnTable/BtnGroup1/"
        fields = {"type": 0, "rotateTran": base + "/Rotate", "descText": g + "Desc:Text",
                  "cardBtn": g + "ClickBtn/CardBtn:AButton", "cardText": g + "ClickBtn/CardBtn/Text:Text",
                  "adBtn": g + "ClickBtn/AdBtn:AButton", "adText": g + "ClickBtn/AdBtn/Text:Text",
                  "freeBtn": g + "ClickBtn/FreeBtn:AButton", "freeText": g + "ClickBtn/FreeBtn/Text:Text",
                  "group": g + "ClickBtn", "middleClickBtn": g + "MiddleClickBtn", "clickBtn": g + "SpinBtn"}
        comp = {"ItemTurnNormal": fields}
    else:
        g = "Panel/TurnTable/BtnGroup2/"
        comp = {"ItemTurnSpecial": {"type": 1, "rotateTran": base + "/Rotate", "buyGroup": g + "BuyGroup",
                                    "buyBtn": g + "BuyGroup/BuyBtn:PurchaseProp"}}
    return node(name, rect(0.5, pos=(x, 60), size=(WHEEL, WHEEL)), [comp], [rotate, point])


def spin_button(name, sprite, icon, pos, text_value=""):
    children = [label("Text", rect(0.5, pos=(28, 6), size=(190, 80)), text_value, 44)]
    if icon:
        children.insert(0, node("Icon", rect((0, 0.5), pos=(60, 6), size=(70, 70)),
                                [image(icon, preserveAspect=True, raycastTarget=False)]))
    return node(name, rect(0.5, pos=pos, size=(300, 120)), [image("Common/" + sprite, type=1), "AButton"], children)


def button_groups():
    normal = node("BtnGroup1", stretch(), None, [
        label("Desc", rect(0.5, pos=(0, -330), size=(800, 60)), "", 38, color=INK, fontMaterial=PLAIN),
        node("ClickBtn", rect(0.5, pos=(0, -440), size=(800, 130)), None, [
            spin_button("CardBtn", "button_blue", "Items/icon_item_card", (-170, 0)),
            spin_button("AdBtn", "button_green", "Common/icon_ad", (170, 0)),
            spin_button("FreeBtn", "button_orange", None, (0, 0))]),
        # spins the rules keep hidden
        node("MiddleClickBtn", rect(0.5, pos=(0, -440), size=(300, 120)), [image("Common/button_orange", type=1),
                                                                            "AButton"], active=False),
        node("SpinBtn", rect(0.5, pos=(0, -440), size=(300, 120)), [image("Common/button_orange", type=1),
                                                                     "AButton"], active=False)])
    buy = node("BuyBtn", rect(0.5, size=(360, 130)),
               [image("Common/button_purple", type=1), "AButton",
                {"PurchaseProp": {"price": "Panel/TurnTable/BtnGroup2/BuyGroup/BuyBtn/Number:Text",
                                  "goodsid": 6002, "scene": "Zhuanpan"}}],
               [label("Number", stretch(pos=(0, 6), size=(-40, -20)), "", 50)])
    paid = node("BtnGroup2", stretch(), None, [
        node("BuyGroup", rect(0.5, pos=(0, -440), size=(800, 130)), None, [buy])], active=False)
    return [normal, paid]


def turntable():
    at = "Panel/TurnTable/"
    fields = {"leftPoint": at + "Left", "middlePoint": at + "Middle", "rightPoint": at + "Right",
              "wheels": [at + "Wheel1", at + "Wheel2"], "btnGroups": [at + "BtnGroup1", at + "BtnGroup2"],
              "moveTime": 0.5}
    points = [node(n, rect(0.5, pos=(x, 60), size=(10, 10))) for n, x in (("Left", -SIDE), ("Middle", 0),
                                                                         ("Right", SIDE))]
    wheels = [wheel_node(0, 0), wheel_node(1, SIDE)]
    # the wheel waiting at the side is cut at the panel's edge
    return node("TurnTable", rect(0.5, pos=(0, -150), size=(960, 1100)), ["RectMask2D", {"GameWinTurnTable": fields}],
                points + wheels + button_groups())


def tab(n, key, x):
    path = "Panel/Top/Toggle/Title%d" % (n + 1)
    return node("Title%d" % (n + 1), rect(0.5, pos=(x, 0), size=(300, 100)), [plain([1, 1, 1, 0], raycast=True),
                                                                            "AButton"], [
        node("On", stretch(), [image("Common/tab_selected", type=1, raycastTarget=False)],
             [text_node(path + "/On/Text", key, stretch(size=(-20, -10)), 44, color=INK, fontMaterial=PLAIN)]),
        node("Off", stretch(), [image("Common/tab", type=1, raycastTarget=False)],
             [text_node(path + "/Off/Text", key, stretch(size=(-20, -10)), 40, color="#E8E0F0")], active=False)])


def bar(n):
    return node("P%d" % (n + 1), rect(0.5, size=(520, 44)), [image("Common/bar_bg", type=1, raycastTarget=False)], [
        node("Image", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0,
                                        raycastTarget=False)])])


def chest(n, box_id):
    return node("Box%d" % (n + 1), rect(0.5, size=(150, 150)), None, [
        node("BgLight", rect(0.5, size=(190, 190)), [image("Common/ring", color="#FFE36B", raycastTarget=False)],
             active=False),
        node("Image1", rect(0.5, size=(130, 112)), [image("Reward/box_close_%d" % box_id, preserveAspect=True,
                                                         raycastTarget=False), chest_clip()])])


def top():
    toggle = node("Toggle", rect(0.5, pos=(0, 80), size=(640, 100)), None, [tab(0, TAB_NORMAL, -160),
                                                                            tab(1, TAB_SUPER, 160)])
    progress = node("Progress", rect(0.5, pos=(-70, -40), size=(520, 44)), None, [bar(0), bar(1)])
    tip = text_node("Panel/Top/Tip", CHEST_TIP, rect(0.5, pos=(-70, -95), size=(560, 50)), 30, color=INK,
                    fontMaterial=PLAIN)
    box = node("Box", rect(0.5, pos=(290, -50), size=(150, 150)), None, [chest(0, 4), chest(1, 6)])
    return node("Top", rect(0.5, pos=(0, 520), size=(900, 300)), None, [toggle, progress, tip, box])


def page():
    base = "Panel"
    arrows = [node("LeftBtn", rect(0.5, pos=(-420, -90), size=(100, 100)), [image("Turntable/arrow_left"), "AButton"]),
              node("RightBtn", rect(0.5, pos=(420, -90), size=(100, 100)), [image("Turntable/arrow_left"), "AButton"])]
    arrows[1]["scale"] = [-1, 1, 1]
    panel = node("Panel", rect(0.5, size=(960, 1600)), [image("Common/panel", type=1)], [
        ribbon(base + "/Title", TITLE, 720, width=700), close_button(base + "/CloseBtn", (420, 720)), top(),
        turntable()] + arrows)
    # a double tap anywhere skips the spin; the block layer holds input while a chest opens
    mask_btn = node("MaskBtn", stretch(), [plain([0, 0, 0, 0], raycast=True), "AButton"], active=False)
    mask_block = node("MaskBlock", stretch(), [plain([0, 0, 0, 0.5], raycast=True)], active=False)
    root = node("UIGameWinTurnTablePage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)],
                [panel, mask_btn, mask_block])
    root["layer"] = "UI"
    write("UI/Game/UIGameWinTurnTablePage.template", root)


def main():
    if "--template-only" not in sys.argv:
        art.write_atlas("Turntable", turntable_sprites())
    page()


if __name__ == "__main__":
    main()
