#!/usr/bin/python3
"""Draws the Easter event's art and writes its page templates.

The EasterIcon atlas (one painted egg per Easter level, named by the level table's
levelIconName), the Easter atlas (the progress eggs, the map's path stones and the meadow) and,
under assets/Adr/Template/UI/EasterActivity: the challenge page with its map of the 20 levels
("item20" at the top down to "item1"), its progress bar and eggs (the skeleton clip
"anim_easter_eggs"), the level page, the login, gift, exchange, exchange-tip, end-tip and rules
pages, with every child their code looks up. Also uses the Common, Items and Lobby atlases
(tools/art/make_atlases.py). Run from anywhere (python3-pil); it rewrites the files it owns.
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_atlases as art  # noqa: E402
from make_lobby_templates import ROOT, image, label, node, plain, rect, stretch, text, write  # noqa: E402
from make_lobby_pages_templates import INK, PLAIN, close_button, coloured_button, ink, ribbon, text_node  # noqa: E402
from make_race_templates import bubble, rules_page  # noqa: E402

FOLDER = "UI/EasterActivity/"
LEVELS = 20
BAR_WIDTH = 687
ITEM_STEP = 250  # the map's rise from one level to the next
EGG = "Easter/egg_progress_1"
EGG_COLOURS = [(245, 128, 184), (120, 196, 250), (255, 208, 64), (132, 214, 120), (190, 150, 240)]

# texts of the pages (Game_LanguageCfg)
T_CHALLENGE, T_PLAY, T_WATCH, T_CLAIM, T_GIFTS, T_EXCHANGE, T_CONFIRM, T_NO_ASK, T_OK = range(30201, 30210)
T_END_TITLE, T_END_BODY, T_LOGIN, T_DAILY, T_ALL_LEVELS, T_RULES = range(30210, 30216)
T_RULE_ITEMS = [30216, 30217, 30218]
T_CONTINUE, T_EXCHANGE_DESC, T_LOGIN_DESC = 30219, 30220, 30221


# ---- the atlases ----

def egg(colour, size=128, number=None):
    """A painted egg: a wavy band and dots over its colour, with the level's number."""
    W = size * art.SS

    def shape(d, w, v):
        d.ellipse((w * 0.18, w * 0.06, w * 0.82, w * 0.94), fill=v)

    img = art.shape_layer(size, shape, colour)
    d = ImageDraw.Draw(img)
    band = art.shade(colour, 0.7) + (255,)
    pts = [(W * (0.2 + 0.6 * i / 24), W * (0.62 + 0.04 * math.sin(i * 1.2))) for i in range(25)]
    d.line(pts, fill=(255, 255, 255, 230), width=W // 18)
    for cx, cy in ((0.38, 0.3), (0.6, 0.26), (0.5, 0.42), (0.34, 0.8), (0.64, 0.8)):
        r = W * 0.035
        d.ellipse((W * cx - r, W * cy - r, W * cx + r, W * cy + r), fill=band)
    if number is not None:
        art.glyph(img, str(number), scale=0.42, dy=-0.04)
    return art.finish(img, size, size)


def icon_sprites():
    """The Easter icon atlas: one egg per level, in the colours' turn."""
    path = os.path.join(ROOT, "assets", "Adr", "Config", "Game_EasterLevelCfg.json")
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)["game_easterlevel"]
    return {row["levelIconName"]: (egg(EGG_COLOURS[(row["id"] - 1) % len(EGG_COLOURS)], 160, row["id"]), None)
            for row in rows}


def easter_sprites():
    s = {"egg_progress_%d" % i: (egg(c, 128), None) for i, c in enumerate(EGG_COLOURS[:3], 1)}
    s["stone"] = (art.rounded(60, 40, 18, (236, 214, 184), gloss=False), None)
    s["meadow"] = (art.rounded(120, 120, 40, (150, 214, 120), gloss=False, shadow=False), (50, 50, 50, 50))
    s["glow"] = (art.ring(160, 0.2), None)
    return s


# ---- small parts ----

def egg_bar(at, pos=(0, 0)):
    """The egg counter: a CurrencyBar of item 1300."""
    return node(at.split("/")[-1], rect(0.5, pos=pos, size=(250, 84)),
                [image("Common/pill", type=1, color=[0, 0, 0, 0.35]),
                 {"CurrencyBar": {"ItemId": 1300, "_currencyText": at + "/Num", "isEnableUpdate": False}}],
                [node("Icon", rect((0, 0.5), pos=(18, 0), size=(96, 96)), [image(EGG, preserveAspect=True,
                                                                               raycastTarget=False)]),
                 label("Num", stretch(pos=(30, 2), size=(-80, 0)), "0", 42)])


def egg_fly(at):
    """The eggs' flight: copies of the egg from where they were won to the counter."""
    return node(at.split("/")[-1], stretch(), [{"UIFly": {"itemTemplate": at + "/Item", "maxCount": 8,
                                                          "randomDelta": 0.4}}], [
        node("Item", rect(0.5, size=(80, 80)), [image(EGG, preserveAspect=True, raycastTarget=False)],
             active=False)], active=False)


def reward_cell(name="Cell", size=150):
    """A reward cell: the icon and count inside "Content", as the reward cell reads them."""
    return node(name, rect(0.5, size=(size, size + 20)), [image("Common/row", type=1, raycastTarget=False),
                                                          {"LayoutElement": {"preferredWidth": size,
                                                                             "preferredHeight": size + 20}},
                                                          "RewardItem"], [
        node("Content", stretch(), None, [
            node("Icon", rect(0.5, pos=(0, 26), size=(size - 66, size - 66)),
                 [image("Items/icon_item_star", preserveAspect=True, raycastTarget=False)]),
            label("Num", rect(0.5, pos=(0, -(size // 2) + 2), size=(size, 40)), "", 30, color=INK,
                  fontMaterial=PLAIN)])])


def reward_row(name, pos, width=700):
    return node(name, rect(0.5, pos=pos, size=(width, 190)),
                [{"HorizontalLayoutGroup": {"spacing": 18, "childAlignment": 4, "childForceExpandWidth": False,
                                            "childForceExpandHeight": False, "childControlWidth": False,
                                            "childControlHeight": False}}], [reward_cell()])


def panel_page(name, size, children, tint=None, extra=None):
    comps = [image("Common/panel", type=1, **({"color": tint} if tint else {}))]
    panel = node("Panel", rect(0.5, size=size), comps, children)
    root = node(name, stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel] + (extra or []))
    root["layer"] = "UI"
    write(FOLDER + name + ".template", root)


# ---- the challenge page ----

def egg_clip():
    """"anim_easter_eggs": a claimable egg rocks and swells."""
    return [{"name": "anim_easter_eggs", "duration": 1.2, "loop": True, "parts": [
        {"path": "", "property": "localEulerAngles.z",
         "keys": [[0, 0], [0.15, 12], [0.3, -12], [0.45, 8], [0.6, 0], [1.2, 0]]},
        {"path": "", "property": "localScale.x", "keys": [[0, 1], [0.3, 1.12], [0.6, 1], [1.2, 1]]},
        {"path": "", "property": "localScale.y", "keys": [[0, 1], [0.3, 1.12], [0.6, 1], [1.2, 1]]}]}]


def progress_egg(i):
    return node("Egg%d" % i, rect((0, 0.5), pos=(i * 229, 0), size=(130, 130)),
                [plain([1, 1, 1, 0], raycast=True), "AButton"], [
        node("Skeleton", rect(0.5, pos=(0, 10), size=(120, 120)),
             [{"SkeletonGraphic": {"sprite": "Easter/egg_progress_%d" % i, "preserveAspect": True,
                                   "raycastTarget": False, "animations": egg_clip()}}]),
        node("Tick", rect(0.5, pos=(34, -30), size=(64, 64)), [image("Common/icon_check", raycastTarget=False)],
             active=False),
        node("Num", rect(0.5, pos=(0, -78), size=(120, 44)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.5], raycastTarget=False), text("", 28)])])


def level_item(n):
    """One level on the map, climbing from level 1 at the bottom in a wave."""
    x = int(260 * math.sin((n - 1) * 0.9))
    y = 150 + (n - 1) * ITEM_STEP
    return node("item%d" % n, rect((0.5, 0), pos=(x, y), size=(190, 190)),
                [plain([1, 1, 1, 0], raycast=True), "AButton"], [
        node("Light", rect(0.5, size=(240, 240)), [image("Easter/glow", color="#FFE36B", raycastTarget=False)],
             active=False),
        node("Icon", rect(0.5, size=(160, 160)), [image("EasterIcon/easter_icon_%d" % n, preserveAspect=True,
                                                        raycastTarget=False)]),
        node("Circle", rect(0.5, pos=(50, -50), size=(76, 76)),
             [image("Common/pill", color=[0.2, 0.16, 0.3, 0.85], raycastTarget=False)],
             [node("Lock", rect(0.5, size=(56, 56)), [image("Common/icon_lock", raycastTarget=False)])],
             active=False),
        node("Tick", rect(0.5, pos=(50, -50), size=(76, 76)), [image("Common/icon_check", raycastTarget=False)],
             active=False)])


def path_stones():
    stones = []
    for n in range(1, LEVELS):
        for k in (1, 2):
            t = k / 3.0
            x0, x1 = 260 * math.sin((n - 1) * 0.9), 260 * math.sin(n * 0.9)
            y0 = 150 + (n - 1) * ITEM_STEP
            stones.append(node("Stone%d_%d" % (n, k), rect((0.5, 0), pos=(int(x0 + (x1 - x0) * t),
                                                                           int(y0 + ITEM_STEP * t)), size=(44, 30)),
                               [image("Easter/stone", raycastTarget=False)]))
    return node("Path", stretch(), None, stones)


def challenge_page():
    at = "Panel/Scroll View"
    height = 150 + LEVELS * ITEM_STEP
    # the map's items, highest level first: the page reads child (count - n) as level n
    items = node("ItemParent", stretch(), None, [level_item(n) for n in range(LEVELS, 0, -1)])
    content = node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, height)),
                   [image("Easter/meadow", type=1, raycastTarget=False)], [path_stones(), items])
    scroll = node("Scroll View", rect(0.5, pos=(0, 10), size=(980, 1180)), [
        {"ScrollRect": {"content": at + "/Viewport/Content", "viewport": at + "/Viewport", "horizontal": False,
                        "vertical": True, "movementType": 2}}], [
        node("Viewport", stretch(), ["RectMask2D", plain([0.6, 0.84, 0.5, 1])], [content])])
    top = node("Top", rect((0.5, 1), pos=(0, -120), size=(1000, 240)), None, [
        ribbon("Panel/Top/Title", T_CHALLENGE, 40, width=780),
        close_button("Panel/Top/CloseBtn", (450, 90)),
        egg_bar("Panel/Top/CurrencyEaster", (-300, -80)),
        node("GiftBtn", rect(0.5, pos=(200, -80), size=(120, 120)), [image("Common/icon_gift"), "AButton"]),
        node("ExchangeBtn", rect(0.5, pos=(360, -80), size=(120, 120)), [image("Common/icon_shop"), "AButton"])])
    bottom = node("Bottom", rect((0.5, 0), pos=(0, 150), size=(1000, 260)), None, [
        node("Time", rect(0.5, pos=(0, 90), size=(420, 60)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False), text("", 34),
              "CountdownLabel"]),
        node("ProBg", rect(0.5, pos=(-20, -40), size=(BAR_WIDTH, 44)), [image("Common/bar_bg", type=1,
                                                                            raycastTarget=False)], [
            node("Bar", rect((0, 0.5), pivot=(0, 0.5), size=(0, 44)), [image("Common/bar_fill", type=1,
                                                                             raycastTarget=False)])]),
        node("EggTrans", rect(0.5, pivot=(0, 0.5), pos=(-20 - BAR_WIDTH // 2, -40), size=(BAR_WIDTH, 10)), None,
             [progress_egg(i) for i in (1, 2, 3)])])
    children = [scroll, top, bottom, bubble("Panel/", "BubbleItemReward3"), egg_fly("Panel/uiFlyEgg")]
    panel_page("UIEasterChallengeView", (1040, 1860), children, tint="#FFF3DC")


# ---- the level page ----

def level_page():
    clock = node("ClockBg", rect(0.5, pos=(0, -40), size=(520, 70)),
                 [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False)], [
        node("Time", stretch(size=(-20, 0)), [text("", 32), "CountdownLabel"])], active=False)
    start = coloured_button("Panel/StartBtn", "button_green", T_PLAY, (0, -250), size=(420, 130))
    ad = coloured_button("Panel/AdBtn", "button_blue", T_WATCH, (0, -250), size=(460, 130), text_size=44)
    ad["children"].append(node("Icon", rect((0, 0.5), pos=(50, 0), size=(80, 80)),
                               [image("Common/icon_ad", preserveAspect=True, raycastTarget=False)]))
    ad["active"] = False
    children = [
        node("TitleBg", rect(0.5, pos=(0, 330), size=(640, 150)), [image("Common/ribbon", type=1,
                                                                        raycastTarget=False)]),
        label("Level", rect(0.5, pos=(0, 342), size=(520, 110)), "", 58),
        close_button("Panel/CloseBtn", (360, 330)),
        reward_row("Layout", (0, 110)),
        clock, start, ad]
    panel_page("UIEasterLevelPage", (820, 820), children)


# ---- the login, gift and exchange pages ----

def login_page():
    mask = node("MaskBtn", rect(0.5, size=(1080, 1920)), [plain([0, 0, 0, 0.01], raycast=True), "AButton"],
                active=False)
    children = [
        ribbon("Panel/Title", T_LOGIN, 330, width=780),
        close_button("Panel/CloseBtn", (370, 330)),
        label("RestTime", rect(0.5, pos=(0, 190), size=(700, 60)), "", 34, color=INK, fontMaterial=PLAIN),
        node("Egg", rect(0.5, pos=(0, 30), size=(200, 200)), [image("Items/icon_item_egg_big", preserveAspect=True,
                                                                   raycastTarget=False)]),
        ink("Panel/Desc", T_LOGIN_DESC, rect(0.5, pos=(0, -110), size=(700, 80)), 34),
        coloured_button("Panel/ClaimBtn", "button_green", T_CLAIM, (0, -260), size=(420, 130)),
        egg_bar("Panel/CurrencyEaster", (0, 540)),
        egg_fly("Panel/UIFlyEgg"),
        mask]
    panel_page("UIEasterLoginPage", (820, 820), children)


def gift_card(n, key, y):
    """One gift: its label, rewards, discount and buy button."""
    at = "Panel/"
    btn = node("DailyBtn" if n == 1 else "LimitBtn", rect(0.5, pos=(250, y - 40), size=(240, 110)),
               [image("Common/button_green", type=1), "AButton", "GreyEffect"],
               [label("Price", stretch(pos=(0, 4), size=(-20, -16)), "", 40)])
    return [
        node("Card%d" % n, rect(0.5, pos=(0, y), size=(900, 330)), [image("Common/row", type=1,
                                                                          raycastTarget=False)]),
        ink(at + "Name%d" % n, key, rect(0.5, pos=(-220, y + 120), size=(400, 60)), 38, align=3),
        node("GiftLayout%d" % n, rect(0.5, pos=(-150, y - 30), size=(560, 190)),
             [{"HorizontalLayoutGroup": {"spacing": 14, "childAlignment": 3, "childForceExpandWidth": False,
                                         "childForceExpandHeight": False, "childControlWidth": False,
                                         "childControlHeight": False}}], [reward_cell()]),
        node("Discount%d" % n, rect(0.5, pos=(380, y + 130), size=(130, 64)),
             [image("Common/badge_red", type=1, raycastTarget=False)], [label("Desc", stretch(size=(-10, -6)), "",
                                                                              30)]),
        btn]


def gift_page():
    children = [ribbon("Panel/Title", T_GIFTS, 560, width=700), close_button("Panel/CloseBtn", (430, 560))]
    children += gift_card(1, T_DAILY, 250) + gift_card(2, T_ALL_LEVELS, -200)
    children += [
        node("TodayRest", rect(0.5, pos=(250, 80), size=(300, 50)), [text("", 28, color=INK, fontMaterial=PLAIN),
                                                                     "CountdownLabel"]),
        label("LimitRest", rect(0.5, pos=(250, -370), size=(300, 50)), "", 28, color=INK, fontMaterial=PLAIN),
        node("Effect", rect(0.5, pos=(250, -240), size=(300, 160)), [image("Common/particle",
                                                                          color=[1, 0.9, 0.4, 0.5],
                                                                          raycastTarget=False)])]
    panel_page("UIEasterGiftPage", (960, 1300), children, tint="#FFF3DC")


def exchange_cell(name, y_group1=None, icon=None):
    """An exchange cell: price button, amount and sold-out text; group 1 with its glow, group 2
    with its icon and stock."""
    kids = [
        node("PayBtn", rect(0.5, pos=(0, -95), size=(200, 80)), [image("Common/button_green", type=1), "AButton"], [
            node("Egg", rect((0, 0.5), pos=(36, 0), size=(56, 56)), [image(EGG, preserveAspect=True,
                                                                         raycastTarget=False)]),
            label("Cnt", stretch(pos=(24, 2), size=(-60, -10)), "", 36)]),
        label("Cnt", rect(0.5, pos=(0, -30), size=(200, 44)), "", 32, color=INK, fontMaterial=PLAIN),
        label("NotTip", rect(0.5, pos=(0, -95), size=(220, 70)), "", 30, color="#9A8A7A", fontMaterial=PLAIN,
              active=False)]
    if icon is not None:
        kids.insert(0, node("Effect", rect(0.5, pos=(0, 66), size=(130, 130)),
                            [image("Easter/glow", color="#FFE36B", raycastTarget=False)]))
        kids.insert(1, node("Pic", rect(0.5, pos=(0, 66), size=(104, 104)), [image(icon, preserveAspect=True,
                                                                                 raycastTarget=False)]))
    else:
        kids.insert(0, node("Icon", rect(0.5, pos=(0, 50), size=(120, 120)),
                            [image("Items/icon_item_star", preserveAspect=True, raycastTarget=False)]))
        kids.append(label("RestNum", rect(0.5, pos=(70, 120), size=(110, 40)), "", 28, color=INK,
                          fontMaterial=PLAIN, richText=True))
    return node(name, rect(0.5, size=(250, 280)), [image("Common/row", type=1, raycastTarget=False),
                                                   {"LayoutElement": {"preferredWidth": 250,
                                                                      "preferredHeight": 280}}], kids)


def exchange_page():
    # group 1: the rows offered while the player owns none of their item, named by row id
    path = os.path.join(ROOT, "assets", "Adr", "Config", "Game_EasterExchangCfg.json")
    with open(path, encoding="utf-8") as f:
        rows = sorted(json.load(f)["game_easterexchang"], key=lambda r: r["id"])
    with open(os.path.join(ROOT, "assets", "Adr", "Config", "Game_ItemPropCfg.json"), encoding="utf-8") as f:
        items = {r["id"]: r for r in json.load(f)["game_itemprop"]}

    def icon(row):
        item = items.get(row["RewardType"][0], {})
        return "Items/" + (item.get("icon_reward_path") or item.get("icon_path") or "icon_item_star")

    group1 = [exchange_cell(str(r["id"]), icon=icon(r)) for r in rows[:2]]
    layout = {"HorizontalLayoutGroup": {"spacing": 30, "childAlignment": 4, "childForceExpandWidth": False,
                                        "childForceExpandHeight": False, "childControlWidth": False,
                                        "childControlHeight": False}}
    grid = {"GridLayoutGroup": {"cellSize": [250, 280], "spacing": [24, 24], "startCorner": 0, "startAxis": 0,
                                "childAlignment": 1, "constraint": 1, "constraintCount": 3}}
    tip = node("TipBtn", rect(0.5, pos=(-430, 700), size=(100, 100)), [image("Common/pill", color="#3B7DD8"),
                                                                       "AButton"], [label("Text", stretch(), "?", 60)])
    children = [
        ribbon("Panel/Title", T_EXCHANGE, 700, width=640), close_button("Panel/CloseBtn", (430, 700)), tip,
        node("Time", rect(0.5, pos=(0, 570), size=(420, 60)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False), text("", 32),
              "CountdownLabel"]),
        egg_bar("Panel/CurrencyEaster", (-300, 470)),
        ink("Panel/Desc", T_EXCHANGE_DESC, rect(0.5, pos=(140, 470), size=(560, 70)), 30),
        node("GiftLayout1", rect(0.5, pos=(0, 250), size=(900, 300)), [layout], group1),
        node("GiftLayout2", rect(0.5, pivot=(0.5, 1), pos=(0, 70), size=(820, 620)), [grid],
             [exchange_cell("Cell")])]
    panel_page("UIEasterExchangePage", (980, 1560), children, tint="#FFF3DC")


def exchange_tip():
    children = [
        ribbon("Panel/Title", T_CONFIRM, 300, width=640), close_button("Panel/CloseBtn", (350, 300)),
        node("RewardItem2", rect(0.5, pos=(0, 90), size=(190, 210)), [image("Common/row", type=1,
                                                                         raycastTarget=False), "RewardItem"], [
            node("Content", stretch(), None, [
                node("Icon", rect(0.5, pos=(0, 16), size=(140, 140)),
                     [image("Items/icon_item_star", preserveAspect=True, raycastTarget=False)]),
                label("Num", rect(0.5, pos=(0, -78), size=(190, 44)), "", 34, color=INK, fontMaterial=PLAIN)])]),
        node("ConfirmBg", rect(0.5, pos=(0, -80), size=(460, 70)), [plain([1, 1, 1, 0], raycast=True), "AButton"], [
            node("Box", rect((0, 0.5), pos=(40, 0), size=(56, 56)), [image("Common/row", type=1,
                                                                           raycastTarget=False)]),
            text_node("Panel/ConfirmBg/Text", T_NO_ASK, rect((0, 0.5), pivot=(0, 0.5), pos=(90, 0), size=(360, 60)),
                      32, color=INK, fontMaterial=PLAIN, align=3)]),
        node("tick", rect(0.5, pos=(-190, -80), size=(56, 56)), [image("Common/icon_check", raycastTarget=False)],
             active=False),
        coloured_button("Panel/SureBtn", "button_green", T_OK, (0, -220), size=(380, 120))]
    panel_page("UIEasterExchangeTip", (760, 760), children)


def end_tip():
    children = [
        ribbon("Panel/Title", T_END_TITLE, 300, width=640),
        node("Egg", rect(0.5, pos=(0, 110), size=(180, 180)), [image("Items/icon_item_egg_big", preserveAspect=True,
                                                                    raycastTarget=False)]),
        ink("Panel/Desc", T_END_BODY, rect(0.5, pos=(0, -60), size=(640, 140)), 34),
        coloured_button("Panel/CloseBtn", "button_green", T_OK, (0, -230), size=(380, 120))]
    panel_page("UIEasterEndTip", (760, 760), children)


def rule_page():
    rules_page("UIEasterRulePage", FOLDER + "UIEasterRulePage.template", T_RULES, T_RULE_ITEMS, T_CONTINUE)


def main():
    art.write_atlas("EasterIcon", icon_sprites())
    art.write_atlas("Easter", easter_sprites())
    challenge_page()
    level_page()
    login_page()
    gift_page()
    exchange_page()
    exchange_tip()
    end_tip()
    rule_page()


if __name__ == "__main__":
    main()
