#!/usr/bin/python3
"""Draws the piggy bank's art and writes its pages' templates.

The "Piggy" atlas under assets/Adr/Atlas (the big piggy bank, the turning shine behind it, the
"x2" badge of the double offer and the in-level gift box),
and the templates "UI/Home/UIDepositPage.template" (the bank: fill, count, the two offers with
their grey effects, the shine, the countdown and its tip) and "UI/UIGetCoinPage.template" (the
free stars: advertisement, card and level buttons, each choice with its "Enable" and "cd"
faces), with every child their code looks up. Needs the Debian python3 with python3-pil; run
from anywhere: it rewrites the files it owns.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_atlases as kit  # noqa: E402
import pictures  # noqa: E402
from make_lobby_templates import image, label, node, plain, rect, stretch, write  # noqa: E402
from make_lobby_pages_templates import close_button, coloured_button, ink, ribbon, text_node  # noqa: E402

# the language rows of these pages
TITLE_PIGGY = 20310      # "Piggy Bank"
TIP_RESET = 24201        # "Resets in:"
DESC_PIGGY = 24202       # fill it to 50 to break it
COLLECT = 24203          # "Collect"
TITLE_FREE = 24204       # "Free Stars"
DESC_FREE = 24205        # watch an ad or use a card for 5 stars
USE_CARD = 5036          # "Use a card"
WATCH_AD = 5038          # "Watch ad"
PLAY = 4001              # "Play"


# ---- the atlas ----

def big_piggy(size=320):
    """The bank itself: the lobby's piggy, drawn large with a coin dropping into its slot."""
    img = pictures.piggy(kit, size)
    W = size * kit.SS
    top = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(top)
    gold, rim = kit.YELLOW, kit.shade(kit.YELLOW, 0.7)
    d.ellipse((W * 0.4, W * 0.06, W * 0.56, W * 0.22), fill=rim + (255,))
    d.ellipse((W * 0.415, W * 0.075, W * 0.545, W * 0.205), fill=gold + (255,))
    out = img.copy()
    out.alpha_composite(kit.finish(top, size, size))
    return out


def shine(size=560, rays=12):
    """Soft golden rays around a glow, turned slowly behind the bank."""
    W = size * kit.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = W / 2
    for i in range(rays):
        a = 2 * math.pi * i / rays
        half = math.pi / rays * 0.45
        pts = [(c, c)] + [(c + W * 0.5 * math.cos(a + s), c + W * 0.5 * math.sin(a + s)) for s in (-half, half)]
        d.polygon(pts, fill=(255, 226, 120, 120))
    glow = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((W * 0.22, W * 0.22, W * 0.78, W * 0.78), fill=(255, 240, 170, 200))
    img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(kit.SS * 30)))
    return kit.finish(img, size, size)


def badge_x2(size=120):
    """A red round badge reading "x2"."""
    W = size * kit.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((W * 0.04, W * 0.04, W * 0.96, W * 0.96), fill=kit.shade(kit.RED, 0.7) + (255,))
    d.ellipse((W * 0.08, W * 0.06, W * 0.92, W * 0.9), fill=kit.RED + (255,))
    kit.glyph(img, "x2", kit.WHITE, 0.5)
    return kit.finish(img, size, size)


def gift_box(size=160):
    """The in-level gift: the lobby's present in a golden glow, so it reads over any model."""
    W = size * kit.SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    glow = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((W * 0.08, W * 0.08, W * 0.92, W * 0.92), fill=(255, 226, 120, 170))
    img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(kit.SS * 10)))
    present = pictures.gift(kit, int(size * 0.8))
    big = present.resize((int(W * 0.8), int(W * 0.8)), Image.LANCZOS)
    img.alpha_composite(big, (int(W * 0.1), int(W * 0.08)))
    return kit.finish(img, size, size)


def piggy_sprites():
    return {
        "piggy_big": (big_piggy(), None),
        "shine": (shine(), None),
        "img_x2": (badge_x2(), None),
        "gift_box": (gift_box(), None),
    }


# ---- the templates ----

PLAIN = {"outlineWidth": 0}


def kit_ink():
    return "#%02X%02X%02X" % kit.INK


def grey():
    return {"GreyEffect": {"grey": False}}


def offer_button(name, x, sprite, with_badge):
    path = name + "/Purchase_Btn"
    buy = node("Purchase_Btn", stretch(), [image("Common/white", color=[1, 1, 1, 0]), "AButton"], [
        label("Price", stretch(pos=(0, -26), size=(-40, -90)), "", 52),
        text_node(path + "/Caption", COLLECT, rect(0.5, pos=(0, 34), size=(300, 60)), 40)])
    children = [buy]
    if with_badge:
        children.append(node("img_x2", rect(0.5, pos=(150, 70), size=(110, 110)),
                             [image("Piggy/img_x2", preserveAspect=True, raycastTarget=False), grey()]))
    return node(name, rect(0.5, pos=(x, -330), size=(360, 170)), [image("Common/" + sprite, type=1), grey()],
                children)


def deposit_page():
    bg = node("Bg", rect(0.5, pos=(0, 20), size=(940, 1260)), [image("Common/panel", type=1)])
    progress = node("Progesss", rect(0.5, pos=(0, -40), size=(720, 76)),
                    [image("Common/bar_bg", type=1, raycastTarget=False)], [
        node("ProgesssVal", stretch(pos=(0, 0), size=(-12, -12)),
             [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0, raycastTarget=False)]),
        label("val", stretch(), "0/50", 46)])
    # the tip ends where the countdown begins; both move apart for the longer English tip
    time_item = node("TimeItem", rect(0.5, pos=(110, 76), size=(236, 64)), [
        {"Text": {"text": "", "fontSize": 30, "alignment": 3, "color": "#3F74B8", "fontStyle": 1,
                  "fontMaterial": PLAIN, "raycastTarget": False}}, "CountdownLabel"])
    tips = ink("Tips", TIP_RESET, rect(0.5, pos=(-150, 77), size=(286, 64)), 32, align=5)
    root = node("UIDepositPage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [
        bg,
        ribbon("Title", TITLE_PIGGY, 600, width=720),
        close_button("closeBtn", (420, 560)),
        node("shining", rect(0.5, pos=(0, 320), size=(560, 560)),
             [image("Piggy/shine", preserveAspect=True, raycastTarget=False)]),
        node("Piggy", rect(0.5, pos=(0, 310), size=(330, 330)),
             [image("Piggy/piggy_big", preserveAspect=True, raycastTarget=False)]),
        tips, time_item, progress,
        ink("Desc", DESC_PIGGY, rect(0.5, pos=(0, -160), size=(860, 110)), 38),
        offer_button("CollectBtn", -210, "button_green", False),
        offer_button("CollectDoubleBtn", 210, "button_orange", True),
    ])
    root["layer"] = "UI"
    write("UI/Home/UIDepositPage.template", root)


def choice_button(name, x, sprite, icon, key):
    path = "Panel/" + name
    return node(name, rect(0.5, pos=(x, -150), size=(350, 160)), [image("Common/" + sprite, type=1), "AButton",
                                                                   grey()], [
        node("Enable", stretch(), None, [
            node("Icon", rect((0, 0.5), pos=(62, 0), size=(84, 84)), [image(icon, preserveAspect=True,
                                                                             raycastTarget=False)]),
            text_node(path + "/Enable/Text", key, rect(0.5, pos=(44, 4), size=(230, 120)), 40)]),
        label("cd", stretch(pos=(0, 4), size=(-40, -40)), "05:00", 56, active=False)])


def get_coin_page():
    reward = node("Reward", rect(0.5, pos=(0, 230), size=(300, 240)), None, [
        node("Icon", rect(0.5, pos=(0, 30), size=(180, 180)), [image("Items/icon_item_star_big", preserveAspect=True,
                                                                       raycastTarget=False)]),
        label("Num", rect(0.5, pos=(0, -95), size=(240, 70)), "x5", 56, color=kit_ink(), fontMaterial=PLAIN)])
    panel = node("Panel", rect(0.5, size=(880, 1060)), [image("Common/panel", type=1)], [
        ribbon("Panel/Title", TITLE_FREE, 470, width=700),
        close_button("Panel/CloseBtn", (390, 440)),
        reward,
        ink("Panel/Desc", DESC_FREE, rect(0.5, pos=(0, 10), size=(780, 120)), 40),
        choice_button("btn_adGet", -195, "button_green", "Common/icon_ad", WATCH_AD),
        choice_button("btn_costCard", 195, "button_blue", "Items/icon_item_card", USE_CARD),
        coloured_button("Panel/btn_continue", "button_orange", PLAY, (0, -380), size=(440, 140)),
    ])
    root = node("UIGetCoinPage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write("UI/UIGetCoinPage.template", root)


def main():
    kit.write_atlas("Piggy", piggy_sprites())
    deposit_page()
    get_coin_page()
    return 0


if __name__ == "__main__":
    sys.exit(main())
