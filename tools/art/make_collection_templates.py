#!/usr/bin/python3
"""Writes the collection events' templates under assets/Adr/Template/UI.

The personal event's pages 5200, 5201 and its gift page 5250 (UI/CollectionPersonal), the race's
intro pages 5301, 5302, race pages 5401, 5402 with the board of 50 and the player's row, and
gift pages 5450, 5451 (UI/CollectionRace); the in-level counters that dress the game page's slot "Top/GameCollectionItem" (one counter per
running event: its icon and count) and the win page's strip that dresses "Panel/Content/ItemCollection"
(three slots, each an "Image" and a "Count"), with every child their code looks up. Drawn with
the Common, Collection and Items atlases (tools/art/make_atlases.py). Run from anywhere; it
rewrites the files it owns.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_lobby_templates import image, label, node, plain, rect, stretch, write  # noqa: E402
from make_lobby_pages_templates import close_button, coloured_button, page, ribbon  # noqa: E402
from make_race_templates import bubble, frame  # noqa: E402
from make_reward_templates import reward_cell  # noqa: E402
from make_shop_templates import buy_button  # noqa: E402

INK = "#5A3A1A"
PLAIN = {"outlineWidth": 0}
# per theme: the personal collectible, the race's, the page tint
PERSONAL = {1: ("collect_note", "#FFF1D6"), 2: ("collect_cake", "#FFE3EC")}
RACE = {1: ("race_star", "#E2F0FF"), 2: ("race_balloon", "#E6FFE9")}
RANK_COLOURS = ["#F5C518", "#C0C7CF", "#D08A4E", "#8A8FA0"]
BOX_LOOKS = ["#7FC46A", "#4FA3E8", "#B06CF0", "#8A8FA0"]
TEXT_PLAY = 71
TEXT_CLAIM = 26
TEXT_RACE_INTRO = 29001
TEXT_PERSONAL_GIFT = 29002
TEXT_RACE_GIFT = 29003

SLOTS = 3
ROOT_TEMPLATES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                               "assets", "Adr", "Template"))


def counters():
    """Two counters side by side, right to left from the slot's right edge."""
    children = []
    for i in range(2):
        at = "C%d/" % (i + 1)  # references run from the template's root
        children.append(node("C%d" % (i + 1), rect((1, 0.5), pos=(-50 - 110 * i, 0), size=(100, 100)),
                             [{"GameCollectionItemChild": {"iconImg": at + "Icon:Image", "numText": at + "Num:Text"}}], [
            node("Icon", rect(0.5, pos=(0, 20), size=(64, 64)),
                 [image("Collection/collect_note", preserveAspect=True, raycastTarget=False)], active=False),
            label("Num", rect(0.5, pos=(0, -32), size=(110, 36)), "x0", 30, active=False)], active=False))
    root = node("GameCollectionItem", stretch(),
                [{"GameCollectionItem": {"gameCollectionItemChilds": ["C1:GameCollectionItemChild",
                                                                      "C2:GameCollectionItemChild"]}}], children)
    write("UI/Collection/GameCollectionItem.template", root)


def strip():
    """Three slots across the win page's row, each an icon over its count."""
    width = 160
    slots = []
    for i in range(SLOTS):
        x = (i - (SLOTS - 1) / 2) * (width + 10)
        slots.append(node("Slot%d" % (i + 1), rect(0.5, pos=(x, 0), size=(width, 100)), None, [
            node("Image", rect(0.5, pos=(-42, 0), size=(70, 70)),
                 [image("Collection/collect_note", preserveAspect=True, raycastTarget=False)]),
            label("Count", rect(0.5, pos=(36, 0), size=(84, 50)), "x0", 36, align=3, richText=True, color="#5A3A1A",
                  fontMaterial={"outlineWidth": 0})],
            active=False))
    root = node("ItemCollectionStrip", stretch(),
                [{"ItemCollection": {"items": ["Slot%d" % (i + 1) for i in range(SLOTS)]}}], slots)
    write("UI/Collection/ItemCollection.template", root)


def countdown(path, pos, width=300):
    """A countdown on a dark pill; the label writes its own text."""
    n = node(path.split("/")[-1], rect(0.5, pos=pos, size=(width, 56)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
              {"CountdownLabel": {"label": path + "/Text:Text"}}], [label("Text", stretch(), "", 32)])
    return n


def caption(node_):
    """A coloured button whose caption code sets: its text keeps no language binding."""
    node_["children"][0]["components"] = node_["children"][0]["components"][:1]
    return node_


def gift_button(index, icon, pos):
    """The event's gift button; its caption on a dark pill below the box."""
    return node("CollectionGiftBtn", rect(0.5, pos=pos, size=(260, 190)),
                [{"CollectionGiftBtn": {"giftIndex": index, "giftBtn": "CollectionGiftBtn/Btn:AButton",
                                        "giftImg": "CollectionGiftBtn/Btn/Icon:Image",
                                        "giftText": "CollectionGiftBtn/Text:Text"}}], [
        node("Btn", rect(0.5, pos=(0, 30), size=(130, 130)), [image("Common/icon_gift", preserveAspect=True), "AButton"],
             [node("Icon", rect(0.5, pos=(40, -36), size=(60, 60)),
                   [image("Collection/" + icon, preserveAspect=True, raycastTarget=False)])]),
        node("Text", rect(0.5, pos=(0, -66), size=(260, 44)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.55], raycastTarget=False),
              {"Text": {"text": "", "fontSize": 22, "alignment": 4, "color": "#FFFFFF", "fontStyle": 1,
                        "raycastTarget": False}}])])


def prize(name):
    """A small reward of the first prize: icon over its count."""
    return node(name, rect(0.5, size=(130, 140)), ["RewardSmallItem"], [
        node("Icon", rect(0.5, pos=(0, 24), size=(80, 80)), [image("Items/icon_item_star", preserveAspect=True,
                                                                   raycastTarget=False)]),
        label("Num", rect(0.5, pos=(0, -44), size=(130, 40)), "", 30, color=INK, fontMaterial=PLAIN)])


def x2_bar(item_id, icon):
    """The double-collect countdown: hidden while its item does not run."""
    at = "Panel/ItemEndlessX2Bar/Content"
    return node("ItemEndlessX2Bar", rect(0.5, pos=(0, -330), size=(420, 70)),
                [{"ItemEndlessX2Bar": {"checkItemIds": [item_id], "content": at,
                                       "countDownText": at + "/Time:CountdownLabel", "iconImg": at + "/Icon:Image"}}], [
        node("Content", stretch(), [image("Common/pill", type=1, color="#7A4FD0", raycastTarget=False)], [
            node("Icon", rect((0, 0.5), pos=(44, 0), size=(60, 60)),
                 [image("Collection/" + icon, preserveAspect=True, raycastTarget=False)]),
            label("X2", rect((0, 0.5), pos=(110, 0), size=(70, 50)), "x2", 34, color="#FFD84A"),
            node("Time", rect((0, 0.5), pivot=(0, 0.5), pos=(150, 0), size=(250, 56)),
                 [{"CountdownLabel": {"label": at + "/Time/Text:Text"}}], [label("Text", stretch(), "", 30)])],
             active=False)])


def personal_box(i):
    at = "Panel/Boxes/Box%d" % i
    fields = {"index": i, "button": at + ":AButton", "openTran": at + "/Open", "closeTran": at + "/Close",
              "lightTran": at + "/Light", "pointTran": at + "/Point"}
    return node("Box%d" % i, rect(0.5, pos=(-260 + 260 * i, 0), size=(200, 200)),
                [image("Common/white", color=[1, 1, 1, 0]), "AButton", {"CollectionBoxItem": fields}], [
        node("Light", rect(0.5, size=(240, 240)), [image("Common/ring", color="#FFE066", raycastTarget=False)],
             active=False),
        node("Close", rect(0.5, size=(170, 170)), [image("Common/icon_gift", preserveAspect=True,
                                                         color=BOX_LOOKS[i], raycastTarget=False)]),
        node("Open", rect(0.5, size=(170, 170)), [image("Common/icon_gift", preserveAspect=True,
                                                        color=[1, 1, 1, 0.45], raycastTarget=False)],
             [node("Tick", rect(0.5, size=(90, 90)), [image("Common/icon_check", raycastTarget=False)])],
             active=False),
        node("Point", rect(0.5, pos=(0, -90), size=(10, 10)))])


def personal_page(theme):
    icon, tint = PERSONAL[theme]
    children = [
        ribbon("Panel/Title", 0, 640, width=760),
        close_button("Panel/CloseBtn3", (400, 640)),
        node("Icon", rect(0.5, pos=(0, 400), size=(260, 260)),
             [image("Collection/%s_big" % icon, preserveAspect=True, raycastTarget=False)]),
        label("Desc", rect(0.5, pos=(0, 210), size=(780, 110)), "", 42, color=INK, fontMaterial=PLAIN),
        countdown("Panel/Time", (0, 120)),
        node("Progress", rect(0.5, pos=(0, 30), size=(760, 48)), [image("Common/bar_bg", type=1, raycastTarget=False)],
             [node("Forward", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0,
                                                raycastTarget=False)])]),
        node("Boxes", rect(0.5, pos=(0, -150), size=(800, 240))),
        x2_bar(1100, icon),
        caption(coloured_button("Panel/CollectBtn", "button_green", TEXT_CLAIM, (0, -520), size=(440, 140))),
        caption(coloured_button("Panel/StartBtn", "button_green", TEXT_PLAY, (0, -520), size=(440, 140))),
        bubble("Panel/", "BubbleItemReward3"),
    ]
    children[6]["children"] = [personal_box(i) for i in range(3)]
    # texts set by code: the title, the two button captions
    children[0]["children"][0]["components"] = children[0]["children"][0]["components"][:1]
    children[-2]["children"][0]["components"].append(lang_of(TEXT_PLAY, "Panel/StartBtn/Text"))
    children[-3]["children"][0]["components"].append(lang_of(TEXT_CLAIM, "Panel/CollectBtn/Text"))
    name = "UICollectionPersonalPage%d" % theme
    page(name, (960, 1440), children, address="UI/CollectionPersonal/%s.template" % name, tint=tint)
    add_root_child("UI/CollectionPersonal/%s.template" % name, gift_button(1, icon, (350, -520)))


def lang_of(key, path):
    return {"LanguageText": {"languageInfos": [{"keyID": key, "text": path + ":Text"}]}}


def add_root_child(address, child):
    import json
    path = os.path.join(ROOT_TEMPLATES, address)
    with open(path, encoding="utf-8") as f:
        tree = json.load(f)
    tree.setdefault("children", []).append(child)
    write(address, tree)


def race_row(at, own=False):
    """A board row: badge or rank number, avatar in its frame, name, score, reward box."""
    fields = {"bgs": [at + "/Bg0", at + "/Bg1"], "ranks": [at + "/Ranks/R%d" % r for r in range(1, 5)],
              "rank4Text": at + "/Ranks/R4/Text:Text", "skinFrameItem": at + "/Avatar/Frame",
              "skinImg": at + "/Avatar/Skin:Image", "nameText": at + "/Name:Text", "collectNumText": at + "/Num:Text",
              "boxs": [at + "/Box/B%d" % r for r in range(1, 5)], "boxBtn": at + "/Box:AButton"}
    avatar = node("Avatar", rect((0, 0.5), pos=(200, 0), size=(120, 120)), None, [
        node("Skin", rect(0.5, pos=(0, 0), size=(96, 96)), [image("Skin/skin_head_1", preserveAspect=True,
                                                                  raycastTarget=False)])])
    ring = frame(at + "/Avatar/")
    ring["rect"] = rect(0.5, size=(120, 120))
    avatar["children"].append(ring)
    ranks = node("Ranks", rect((0, 0.5), pos=(80, 0), size=(100, 100)), None, [
        node("R%d" % r, stretch(), [image("Common/pill", type=1, color=RANK_COLOURS[r - 1], raycastTarget=False)],
             [label("Text", stretch(), str(r) if r < 4 else "", 40)], active=False) for r in range(1, 5)])
    box = node("Box", rect((1, 0.5), pos=(-80, 0), size=(110, 110)), [image("Common/white", color=[1, 1, 1, 0]),
                                                                      "AButton"], [
        node("B%d" % r, stretch(), [image("Common/icon_gift", preserveAspect=True, color=BOX_LOOKS[r - 1],
                                          raycastTarget=False)], active=False) for r in range(1, 5)])
    return node(at.split("/")[-1], rect(0.5, size=(880, 140)), [{"CollectionRaceItem": fields}], [
        node("Bg0", stretch(), [image("Common/row", type=1, raycastTarget=False)], active=not own),
        node("Bg1", stretch(), [image("Common/row", type=1, color=[1.0, 0.86, 0.45, 1.0], raycastTarget=False)],
             active=own),
        ranks, avatar,
        label("Name", rect((0, 0.5), pivot=(0, 0.5), pos=(280, 0), size=(330, 70)), "", 40, align=3, color=INK,
              fontMaterial=PLAIN),
        label("Num", rect((1, 0.5), pivot=(1, 0.5), pos=(-150, 0), size=(160, 70)), "0", 44, align=5,
              color="#2E8B3A", fontMaterial=PLAIN),
        box], active=own)


def race_page(theme):
    icon, tint = RACE[theme]
    base = "Panel/Scroll View"
    scroll = node("Scroll View", rect(0.5, pos=(0, -80), size=(900, 820)), [
        {"ScrollRect": {"content": base + "/Viewport/Content", "viewport": base + "/Viewport", "horizontal": False,
                        "vertical": True, "movementType": 1}},
        {"CollectionRaceScroller": {"cellTemplate": base + "/Cell", "cellSize": 140, "spacing": 10,
                                    "paddingHead": 6, "paddingTail": 6}}], [
        node("Viewport", stretch(), ["RectMask2D"], [node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 0)))]),
        race_row(base + "/Cell")])
    top = node("Top", rect(0.5, pos=(0, 430), size=(800, 150)), [image("Common/row", type=1, raycastTarget=False)], [
        node("Prize", rect((0, 0.5), pos=(90, 0), size=(110, 110)), [image("Common/icon_gift", preserveAspect=True,
                                                                             color=BOX_LOOKS[0],
                                                                             raycastTarget=False)]),
        node("Items", rect(0.5, pos=(70, 0), size=(560, 140)), [{"HorizontalLayoutGroup": {
            "spacing": 10, "childAlignment": 4, "childControlWidth": False, "childControlHeight": False,
            "childForceExpandWidth": False, "childForceExpandHeight": False}}],
             [prize("Cell%d" % i) for i in range(3)])])
    own = race_row("Panel/CollectionRaceItem1", own=True)
    own["rect"] = rect(0.5, pos=(0, -570), size=(880, 140))
    children = [
        ribbon("Panel/Title", 0, 660, width=760),
        close_button("Panel/CloseBtn3", (400, 660)),
        countdown("Panel/Time", (0, 545)),
        top, scroll, own,
        x2_bar(1200, icon),
        caption(coloured_button("Panel/CollectBtn", "button_green", TEXT_CLAIM, (0, -720), size=(440, 130))),
        caption(coloured_button("Panel/StartBtn", "button_green", TEXT_PLAY, (0, -720), size=(440, 130))),
        bubble("Panel/", "BubbleItemReward3"),
    ]
    children[6]["rect"] = rect(0.5, pos=(250, 545), size=(380, 64))
    children[0]["children"][0]["components"][-1] = lang_of(9453, "Panel/Title/Text")
    children[-2]["children"][0]["components"].append(lang_of(TEXT_PLAY, "Panel/StartBtn/Text"))
    children[-3]["children"][0]["components"].append(lang_of(TEXT_CLAIM, "Panel/CollectBtn/Text"))
    name = "UICollectionRacePage%d" % theme
    page(name, (960, 1640), children, address="UI/CollectionRace/%s.template" % name, tint=tint)
    add_root_child("UI/CollectionRace/%s.template" % name, gift_button(2, icon, (350, -720)))


def race_tips_page(theme):
    icon, tint = RACE[theme]
    children = [
        ribbon("Panel/Title", 9453, 430, width=700),
        close_button("Panel/CloseBtn3", (360, 430)),
        node("Icon", rect(0.5, pos=(0, 190), size=(260, 260)),
             [image("Collection/%s_big" % icon, preserveAspect=True, raycastTarget=False)]),
        label("Desc", rect(0.5, pos=(0, -20), size=(700, 140)), "", 40, color=INK, fontMaterial=PLAIN),
        countdown("Panel/Time", (0, -140)),
        coloured_button("Panel/StartBtn", "button_green", TEXT_PLAY, (0, -320), size=(440, 140)),
    ]
    children[3]["components"].append(lang_of(TEXT_RACE_INTRO, "Panel/Desc"))
    name = "UICollectionRaceTipsPage%d" % theme
    page(name, (860, 1020), children, address="UI/CollectionRace/%s.template" % name, tint=tint)


def reward(name, scale=0.75):
    """A reward cell at its own size, drawn smaller."""
    cell = reward_cell()
    cell["name"] = name
    cell.pop("active", None)
    cell["scale"] = [scale, scale, 1]
    return cell


def personal_gift_page():
    icon, tint = PERSONAL[1]
    first = reward("ItemCollection", 0.9)
    first["rect"] = rect(0.5, pos=(0, 280), size=(260, 300))
    group = node("Group", rect(0.5, pos=(0, -40), size=(820, 240)), [{"HorizontalLayoutGroup": {
        "spacing": 16, "childAlignment": 4, "childControlWidth": False, "childControlHeight": False,
        "childForceExpandWidth": False, "childForceExpandHeight": False}}], [reward("Item%d" % i) for i in range(3)])
    title = ribbon("Panel/Title", TEXT_PERSONAL_GIFT, 560, width=760)
    title["children"].append(close_button("Panel/Title/CloseBtn3", (400, 0)))
    btn = buy_button("Panel/Btn", (0, -330), size=(400, 140), text_size=50)
    btn["children"][0]["name"] = "Text"
    btn["components"] = [c for c in btn["components"] if not (isinstance(c, dict) and "PurchaseProp" in c)]
    children = [title, first, group, btn, countdown("Panel/TimeItem", (0, -470))]
    page("UICollectionPersonalGiftPackPage", (900, 1300), children,
         address="UI/CollectionPersonal/UICollectionPersonalGiftPackPage.template", tint=tint)


def race_gift_page(theme):
    icon, tint = RACE[theme]
    packs = []
    for i in range(3):
        at = "Panel/Packs/Pack%d" % i
        cells = [reward("R%d" % r, 0.42) for r in range(2)]
        for r, c in enumerate(cells):
            c["rect"] = rect(0.5, pos=(0, 65 - 130 * r), size=(260, 300))
        fields = {"packIndex": i, "rewardItems": [at + "/Rewards/R%d" % r for r in range(2)],
                  "buyBtn": at + "/Btn:AButton", "buyText": at + "/Btn/Number:Text"}
        btn = buy_button(at + "/Btn", (0, -190), size=(240, 100), text_size=40)
        btn["components"] = [c for c in btn["components"] if not (isinstance(c, dict) and "PurchaseProp" in c)]
        packs.append(node("Pack%d" % i, rect(0.5, pos=(-290 + 290 * i, 0), size=(270, 520)),
                          [image("Common/row", type=1, raycastTarget=False), {"CollectionRaceGiftPackItem": fields}], [
            node("Icon", rect(0.5, pos=(0, 180), size=(120, 120)),
                 [image("Common/icon_gift", preserveAspect=True, color=BOX_LOOKS[i], raycastTarget=False)]),
            node("Rewards", rect(0.5, pos=(0, 10), size=(260, 260)), None, cells),
            btn]))
    title = ribbon("Panel/Title", TEXT_RACE_GIFT, 440, width=760)
    title["children"].append(close_button("Panel/Title/CloseBtn3", (400, 0)))
    children = [title, node("Packs", rect(0.5, pos=(0, -20), size=(880, 540)), None, packs),
                countdown("Panel/Time", (0, 300))]
    name = "UICollectionRaceGiftPackPage%d" % theme
    page(name, (940, 1060), children, address="UI/CollectionRace/%s.template" % name, tint=tint)


# the collectible each theme places on a nail: its display object, a few lit shapes
COLLECTIBLES = {
    "Collect_musical_note": [("sphere", {"radius": 0.28}, (0, 0.3, 0), "#3D7BE0"),
                             ("cylinder", {"radius": 0.06, "size": [0, 0.9, 0]}, (0.24, 0.75, 0), "#3D7BE0")],
    "Collect_cake": [("cylinder", {"radius": 0.42, "size": [0, 0.36, 0]}, (0, 0.2, 0), "#F6C7D8"),
                     ("sphere", {"radius": 0.14}, (0, 0.5, 0), "#E5484D")],
    "Collect_star": [("sphere", {"radius": 0.36}, (0, 0.38, 0), "#F5C518")],
    "Collect_balloon": [("sphere", {"radius": 0.38}, (0, 0.62, 0), "#E5484D"),
                        ("cylinder", {"radius": 0.02, "size": [0, 0.5, 0]}, (0, 0.12, 0), "#FFFFFF")],
}


def collectibles():
    """Written beside the levels, where the level driver loads them by the theme's name."""
    import json
    for name, parts in COLLECTIBLES.items():
        children = []
        for i, (shape, dims, pos, colour) in enumerate(parts):
            mesh = {"shape": shape}
            mesh.update(dims)
            children.append({"name": "Part%d" % i, "pos": list(pos), "components": [
                {"MeshFilter": mesh}, {"MeshRenderer": {"materials": ["Lit"], "color": colour}}]})
        tree = {"name": name, "children": children}
        path = os.path.join(ROOT_TEMPLATES, "Levels", "ItemCollect", name + ".template")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")


def main():
    collectibles()
    counters()
    strip()
    for theme in (1, 2):
        personal_page(theme)
        race_page(theme)
        race_tips_page(theme)
        race_gift_page(theme)
    personal_gift_page()


if __name__ == "__main__":
    main()
