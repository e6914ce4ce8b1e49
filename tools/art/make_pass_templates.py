#!/usr/bin/python3
"""Writes the season pass's page templates under assets/Adr/Template/UI/Pass.

For each theme: the track page (its board, the list of level rows with their free and paid
reward cells and the bank row), the pass shop page and the tips page, with every child their
code looks up. Drawn with the Common, Lobby and Items atlases (tools/art/make_atlases.py). It
also names each reward's icon in "Game_PassCfg.json" after the reward's first item. Run from
anywhere; it rewrites the files it owns.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_lobby_templates import ROOT, image, label, node, plain, rect, stretch, write  # noqa: E402
from make_lobby_pages_templates import close_button, coloured_button, ink, ribbon, text_node  # noqa: E402

THEMES = {
    # sky, list ground, accent of the paid track, the bank's ribbon
    1: ("#F6D9A8", "#E9BF83", "#8E5BD0", "#C8863A"),
    2: ("#BFE3F8", "#8FC3EA", "#2F6FC0", "#3D86C9"),
}
INK = "#5A3A1A"
PLAIN = {"outlineWidth": 0}
LIST = "Content/ScrollViewMY"
ROW = LIST + "/Template/Row"

# the lock's unlock: the padlock, its opened look, gone
UNLOCK = [{"name": "anim_Unlock", "duration": 0.6, "loop": False,
           "frames": ["Common/icon_lock", "Common/icon_check", "Common/white"]}]


def page_root(name, tint, children):
    root = node(name, stretch(), [plain(tint, raycast=True)], children)
    root["layer"] = "UI"
    return root


def cell(base, name, x, paid, accent):
    """A reward cell: icon, count, the claimed dim, the claim button, tick or lock, and its tip."""
    at = base + "/" + name
    tips = node("Tips", rect(0.5, pos=(0, 190), size=(360, 170)), None, [
        node("Image", stretch(), [image("Lobby/bubble", type=1, raycastTarget=False)]),
        node("ItemContent", stretch(pos=(0, 10), size=(-30, -40)),
             [{"HorizontalLayoutGroup": {"spacing": 10, "childAlignment": 4}}], active=False),
        node("TextContent", stretch(pos=(0, 10), size=(-30, -40)), None,
             [label("text", stretch(), "", 28, color=INK, fontMaterial=PLAIN)], active=False),
    ], active=False)
    item = node("Item", rect(0.5, size=(90, 110)), None, [
        node("Icon", rect(0.5, pos=(0, 12), size=(65, 65)), [image("Items/icon_item_star", preserveAspect=True,
                                                                    raycastTarget=False)]),
        label("Count", rect(0.5, pos=(0, -38), size=(90, 34)), "", 24, color=INK, fontMaterial=PLAIN)])
    state = node("State", stretch(), None, [
        node("Tick", rect(0.5, pos=(95, 85), size=(60, 60)), [image("Common/icon_check", preserveAspect=True,
                                                                      raycastTarget=False)], active=False),
        node("Button", rect(0.5, pos=(0, -88), size=(210, 60)), [image("Common/button_green", type=1), "AButton"],
             [label("Text", stretch(pos=(0, 3), size=(-20, -8)), "", 30)], active=False),
        node("Lock", rect(0.5, pos=(95, 85), size=(60, 60)),
             [{"SkeletonGraphic": {"sprite": "Common/icon_lock", "preserveAspect": True, "raycastTarget": False,
                                   "animations": UNLOCK}}], active=False),
    ])
    shine = node("Shine", rect(0.5, pos=(0, 45), size=(150, 150)),
                 [image("Common/particle", color=[1, 0.9, 0.5, 0.8], raycastTarget=False)], active=paid)
    fields = {"RewardItem": at + "/Icon", "Number": at + "/Number", "Mask": at + "/Mask", "State": at + "/State",
              "Tips": at + "/Tips", "Lock": at + "/State/Lock", "Shine": at + "/Shine",
              "button_text": at + "/State/Button/Text", "IsN": not paid}
    return node(name, rect(0.5, pos=(x, 0), size=(260, 240)),
                [image("Common/row", type=1, color="#FFF6E6" if not paid else "#F3E8FF"), {"UIPassRewardItem": fields}], [
        shine,
        node("Icon", rect(0.5, pos=(0, 45), size=(110, 110)), [image("Items/icon_item_star", preserveAspect=True,
                                                                     raycastTarget=False)]),
        label("Number", rect(0.5, pos=(0, -33), size=(200, 40)), "", 32, color=INK, fontMaterial=PLAIN),
        node("TipsBtn", rect(0.5, pos=(0, 45), size=(130, 130)), [plain([1, 1, 1, 0], raycast=True), "AButton"]),
        node("Mask", stretch(), [plain([0, 0, 0, 0.35])], active=False),
        state, tips,
        node("Template", stretch(), None, [item], active=False)])


def row(theme):
    """The list's row: a level ("Body") or the bank ("End"); the list shows one of them."""
    sky, ground, accent, bank = THEMES[theme]
    at = ROW
    body = node("Body", stretch(), None, [
        node("Bg", stretch(size=(-40, -16)), [image("Common/row", type=1, color="#D0A06A")]),
        node("Progress_Z", rect(0.5, size=(26, 284)), [image("Common/bar_bg", type=1, raycastTarget=False)],
             [node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=1, fillOrigin=1, fillAmount=0,
                                             raycastTarget=False)])]),
        node("Progress_X", rect(0.5, pos=(0, 71), size=(26, 142)), [image("Common/bar_bg", type=1,
                                                                          raycastTarget=False)],
             [node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=1, fillOrigin=1, fillAmount=0,
                                             raycastTarget=False)])], active=False),
        node("Target", rect(0.5, size=(110, 110)), None, [
            node("target_finish", stretch(), [image("Common/badge_red", color="#4CAF50", raycastTarget=False)],
                 [node("Tick", rect(0.5, size=(70, 70)), [image("Common/icon_check", preserveAspect=True,
                                                               raycastTarget=False)])], active=False),
            node("little_target", stretch(), [image("Common/badge_red", color=accent, raycastTarget=False)],
                 active=False),
            label("targetText", stretch(), "", 46, active=False)]),
        node("board", rect(0.5, size=(10, 10)), None, active=False),
        cell(at + "/Body", "Free", -300, False, accent),
        cell(at + "/Body", "Paid", 300, True, accent),
    ], active=False)
    end = node("End", stretch(), None, [
        node("Bg", stretch(size=(-40, -20)), [image("Common/panel", type=1, color=ground)]),
        node("Title", rect(0.5, pos=(0, 130), size=(560, 90)), [image("Common/ribbon", type=1, color=bank,
                                                                       raycastTarget=False)],
             [label("Bank_TEXT", stretch(pos=(0, 6), size=(-80, -20)), "", 38)]),
        node("Pig", rect(0.5, pos=(-330, -20), size=(170, 170)), [image("Items/icon_item_pig_big",
                                                                          preserveAspect=True, raycastTarget=False)]),
        label("bankTips", rect(0.5, pos=(90, 40), size=(640, 90)), "", 30, color=INK, fontMaterial=PLAIN),
        node("Bar", rect(0.5, pos=(90, -40), size=(520, 44)), [image("Common/bar_bg", type=1, raycastTarget=False)],
             [node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0,
                                             raycastTarget=False)]),
              label("bank_progress_text", stretch(), "", 28)]),
        node("BoardObject", rect(0.5, pos=(90, -115), size=(360, 70)), [image("Common/pill", type=1,
                                                                             color=[0, 0, 0, 0.35],
                                                                             raycastTarget=False)], active=False),
        node("Coins", rect(0.5, pos=(90, -115), size=(360, 70)),
             [{"HorizontalLayoutGroup": {"spacing": 12, "childAlignment": 4}}], [
            node("Icon", rect(0.5, size=(60, 60)), [image("Items/icon_item_diamond", preserveAspect=True,
                                                          raycastTarget=False)]),
            label("bank_coin_text", rect(0.5, size=(200, 60)), "", 40)], active=False),
        node("bankBtn", rect(0.5, pos=(330, -115), size=(150, 80)), [image("Common/button_orange", type=1),
                                                                      "AButton"],
             [text_node(at + "/End/bankBtn/Text", 25008, stretch(pos=(0, 3), size=(-16, -10)), 30)]),
        node("borkLock", rect(0.5, pos=(-330, 60), size=(80, 80)),
             [{"SkeletonGraphic": {"sprite": "Common/icon_lock", "preserveAspect": True, "raycastTarget": False,
                                   "animations": UNLOCK}}]),
    ], active=False)
    fields = {
        "Bg": at + "/Body/Bg", "Progress_Z": at + "/Body/Progress_Z", "Progress_X": at + "/Body/Progress_X",
        "zProgress": at + "/Body/Progress_Z/Fill", "xProgress": at + "/Body/Progress_X/Fill",
        "Target": at + "/Body/Target", "target_finish": at + "/Body/Target/target_finish",
        "little_target": at + "/Body/Target/little_target", "targetText": at + "/Body/Target/targetText",
        "board": at + "/Body/board", "DRewardItem": at + "/Body/Free", "HRewardBg": at + "/Body/Paid",
        "bank_coin_text": at + "/End/Coins/bank_coin_text", "bank_progress": at + "/End/Bar/Fill",
        "bank_progress_text": at + "/End/Bar/bank_progress_text", "bankBtn": at + "/End/bankBtn",
        "borkLock": at + "/End/borkLock", "bankTips": at + "/End/bankTips", "BoardObject": at + "/End/BoardObject",
        "layout": at + "/End/Coins", "Bank_TEXT": at + "/End/Title/Bank_TEXT"}
    return node("Row", rect((0, 1), (1, 1), (0.5, 1), size=(0, 284)), [{"PassItem": fields}], [body, end])


def track_page(theme):
    sky, ground, accent, bank = THEMES[theme]
    title = node("TitleImage3", rect((0.5, 1), pos=(0, -150), size=(820, 200)), None, [
        node("Ribbon", rect(0.5, pos=(0, 30), size=(760, 150)), [image("Common/ribbon", type=1, color=accent,
                                                                        raycastTarget=False)],
             [text_node("Content/TitleImage3/Ribbon/Text", 25001, stretch(pos=(0, 12), size=(-120, -40)), 60)]),
        node("Clock", rect(0.5, pos=(0, -70), size=(420, 60)), [image("Common/pill", type=1, color=[0, 0, 0, 0.45],
                                                                       raycastTarget=False)]),
        label("Time", rect(0.5, pos=(0, -70), size=(400, 60)), "", 34)])
    board = node("board", rect(0.5, pos=(-120, 10), size=(600, 150)), [image("Common/panel", type=1,
                                                                             raycastTarget=False)], [
        node("target", rect(0.5, pos=(-220, 0), size=(120, 120)), [image("Common/badge_red", color=accent,
                                                                         raycastTarget=False)],
             [label("text", stretch(), "1", 52)]),
        node("bar", rect(0.5, pos=(60, 0), size=(380, 50)), [image("Common/bar_bg", type=1, raycastTarget=False)]),
        node("progress", rect(0.5, pos=(60, 0), size=(380, 50)), [image("Common/bar_fill", type=3, fillMethod=0,
                                                                        fillAmount=0, raycastTarget=False)]),
        label("progress_text", rect(0.5, pos=(60, 0), size=(380, 50)), "0/0", 30),
        node("effect_Passfish", rect(0.5, pos=(60, 0), size=(420, 160)),
             [image("Common/particle", color=[1, 0.95, 0.6, 0.9], raycastTarget=False)], active=False)])
    buttons = [
        node(name, rect(0.5, pos=(320, 10), size=(300, 120)), [image("Common/" + sprite, type=1), "AButton"],
             [label(caption, stretch(pos=(0, 4), size=(-30, -20)), "", 34)])
        for name, sprite, caption in (("Activate", "button_green", "Activatetext"),
                                      ("Upgrade", "button_purple", "Upgradetext"))]
    head = node("Head", rect((0.5, 1), pos=(0, -600), size=(1000, 90)), None, [
        node("ticket1", rect(0.5, pos=(-300, 0), size=(300, 80)), [image("Common/pill", type=1, color="#E08A2E",
                                                                         raycastTarget=False)],
             [label("ticket1_text", stretch(size=(-20, -10)), "", 32)]),
        node("ticket2", rect(0.5, pos=(300, 0), size=(300, 80)), [image("Common/pill", type=1, color=accent,
                                                                        raycastTarget=False)],
             [label("ticket2_text", stretch(size=(-20, -10)), "", 32)])])
    # four whole rows tall, so a list scrolled to a row shows no row cut in half
    scroll = node("ScrollViewMY", rect((0, 1), (1, 1), (0.5, 1), pos=(0, -660), size=(0, 4 * 284)), [
        {"ScrollRect": {"content": LIST + "/Viewport/Content", "viewport": LIST + "/Viewport", "horizontal": False,
                        "vertical": True, "movementType": 1}},
        {"DynamicScrollView": {"cellTemplate": ROW}}], [
        node("Viewport", stretch(), ["RectMask2D", plain(ground)],
             [node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 0)))]),
        node("Template", stretch(), None, [row(theme)], active=False)])
    content = node("Content", rect(0.5, size=(1080, 1920)), None, [
        title,
        node("TitleImage4", rect((0.5, 1), pos=(0, -410), size=(1000, 220)), [image("Common/row", type=1,
                                                                                  raycastTarget=False)],
             [board] + buttons),
        head, scroll,
        close_button("Content/closeBtn", (460, 860)),
        node("tipsBtn", rect((0, 1), pos=(90, -90), size=(100, 100)), [image("Common/pill", color="#3B7DD8"),
                                                                      "AButton"],
             [label("Text", stretch(), "?", 60)])])
    # the close button sits in the top right corner whatever the screen's height
    content["children"][4]["rect"] = rect((1, 1), pos=(-90, -90), size=(110, 110))
    mask = node("AnimMask", stretch(), [plain([0, 0, 0, 0], raycast=True)], active=False)
    write("UI/Pass/UIPassPage%d.template" % theme, page_root("UIPassPage%d" % theme, sky, [content, mask]))


def price_button(name, sprite, price_label, pos):
    return node(name, rect(0.5, pos=pos, size=(340, 120)), [image("Common/" + sprite, type=1), "AButton"],
                [label(price_label, stretch(pos=(0, 4), size=(-30, -20)), "", 44)])


def shop_page(theme):
    sky, ground, accent, bank = THEMES[theme]

    def caption(name, y, size=30, colour=INK, height=80):
        return label(name, rect(0.5, pos=(0, y), size=(380, height)), "", size, color=colour, fontMaterial=PLAIN)

    left = node("Left", rect(0.5, pos=(-215, -60), size=(420, 900)), [image("Common/panel", type=1,
                                                                            color="#FFF6E6")], [
        node("Ribbon", rect(0.5, pos=(0, 390), size=(400, 100)), [image("Common/ribbon", type=1, color="#E08A2E",
                                                                        raycastTarget=False)],
             [label("l1", stretch(pos=(0, 8), size=(-60, -24)), "", 38)]),
        node("Icon", rect(0.5, pos=(0, 200), size=(220, 220)), [image("Lobby/btn_pass", preserveAspect=True,
                                                                      raycastTarget=False)]),
        caption("l2", 50), caption("l3", -40),
        node("Gift", rect(0.5, pos=(0, -170), size=(130, 130)), [image("Items/icon_item_star_big",
                                                                       preserveAspect=True, raycastTarget=False)]),
        price_button("Button", "button_green", "l4", (0, -350)),
        label("l5", rect(0.5, pos=(0, -350), size=(340, 100)), "", 40, color="#4CAF50", fontMaterial=PLAIN,
              active=False)])
    right = node("Right", rect(0.5, pos=(215, -60), size=(420, 900)), [image("Common/panel", type=1,
                                                                             color="#F3E8FF")], [
        node("Ribbon", rect(0.5, pos=(0, 390), size=(400, 100)), [image("Common/ribbon", type=1, color=accent,
                                                                        raycastTarget=False)],
             [label("r1", stretch(pos=(0, 8), size=(-60, -24)), "", 38)]),
        node("Icon", rect(0.5, pos=(0, 200), size=(220, 220)), [image("Lobby/btn_passpack", preserveAspect=True,
                                                                      raycastTarget=False)]),
        caption("r2", 50), caption("r3", -40), caption("r4", -130, 32, accent, 60), caption("r5", -195, 28, INK, 60),
        price_button("Button", "button_purple", "r7", (0, -350)),
        price_button("Button2", "button_orange", "r6", (0, -350))])
    content = node("Content", rect(0.5, size=(920, 1240)), [image("Common/panel", type=1, color=ground)], [
        ribbon("Content/Title", 25001, 560, width=700),
        close_button("Content/closeBtn", (420, 560)),
        node("clock", rect(0.5, pos=(0, 440), size=(420, 60)), [image("Common/pill", type=1, color=[0, 0, 0, 0.45],
                                                                       raycastTarget=False)],
             [label("text", stretch(), "", 34)]),
        left, right])
    write("UI/Pass/UIPassShopPage%d.template" % theme,
          page_root("UIPassShopPage%d" % theme, [0, 0, 0, 0.6], [content]))


def tips_page(theme):
    sky, ground, accent, bank = THEMES[theme]

    def item(name, key, y, icon):
        return node(name, rect(0.5, pos=(0, y), size=(720, 150)), [image("Common/row", type=1,
                                                                         raycastTarget=False)], [
            node("Icon", rect(0.5, pos=(-280, 0), size=(110, 110)), [image(icon, preserveAspect=True,
                                                                           raycastTarget=False)]),
            ink("Panel/%s/Text" % name, key, rect(0.5, pos=(70, 0), size=(540, 130)), 32)])

    def arrow(name, y):
        return label(name, rect(0.5, pos=(0, y), size=(80, 50)), "▼", 40, color="#F5A623")

    children = [ribbon("Panel/Title", 25002, 520, width=720),
                item("Item1", 25003, 330, "Common/icon_star"), arrow("Arraw1", 225),
                item("Item2", 25004, 120, "Lobby/btn_pass"), arrow("Arraw2", 15),
                item("Item3", 25005, -90, "Common/icon_gift"),
                item("Item4", 25006, -260, "Items/icon_item_pig_big")]
    cont = coloured_button("ContinueBtn", "button_green", 25007, (0, -520), size=(420, 130))
    panel = node("Panel", rect(0.5, size=(840, 1220)), [image("Common/panel", type=1)], children)
    write("UI/Pass/UIPassTipsPage%d.template" % theme,
          page_root("UIPassTipsPage%d" % theme, [0, 0, 0, 0.6], [panel, cont]))


def icons_in_table():
    """Each reward's icon is its first item's big picture in the Items atlas."""
    config = os.path.join(ROOT, "assets", "Adr", "Config")
    with open(os.path.join(config, "Game_ItemPropCfg.json"), encoding="utf-8") as f:
        items = {r["id"]: r.get("icon_path", "") for r in json.load(f)["game_itemprop"]}
    path = os.path.join(config, "Game_PassCfg.json")
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    for r in table["game_pass"]:
        for ids, icon in (("NRewardType", "NIconPath"), ("GRewardType", "GIconPath")):
            first = r[ids][0] if r[ids] else None
            r[icon] = items.get(first, "") + "_big" if first in items else ""
    with open(path, "w", encoding="utf-8") as f:
        f.write('{\n  "game_pass": [\n')
        f.write(",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in table["game_pass"]))
        f.write("\n  ]\n}\n")


def main():
    for theme in THEMES:
        track_page(theme)
        shop_page(theme)
        tips_page(theme)
    icons_in_table()


if __name__ == "__main__":
    main()
