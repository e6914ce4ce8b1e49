#!/usr/bin/python3
"""Writes the lobby's page, tab and button templates under assets/Adr/Template.

The lobby page "UILobbyPage" with the children its code looks up, the three tab pages, the
nineteen feature buttons and the two festival entrances, drawn with the Common and Lobby
atlases (tools/art/make_atlases.py). Run from anywhere; it rewrites the files it owns.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEMPLATES = os.path.join(ROOT, "assets", "Adr", "Template")

OUTLINE = {"outlineColor": [0.2, 0.15, 0.1, 1], "outlineWidth": 0.2}


def rect(anchor_min=0.5, anchor_max=None, pivot=0.5, pos=(0, 0), size=(100, 100)):
    return {"anchorMin": anchor_min, "anchorMax": anchor_min if anchor_max is None else anchor_max,
            "pivot": pivot, "pos": list(pos), "size": list(size)}


def stretch(pos=(0, 0), size=(0, 0)):
    return rect(0, 1, 0.5, pos, size)


def node(name, r, components=None, children=None, active=True):
    n = {"name": name, "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(sprite, **fields):
    f = {"sprite": sprite}
    f.update(fields)
    return {"Image": f}


def plain(colour, raycast=False):
    """A flat colour without a sprite: a ground for everything on it, never an icon."""
    return {"Image": {"color": colour, "raycastTarget": raycast}}


def text(value, size, colour="#FFFFFF", align=4, **fields):
    f = {"text": value, "fontSize": size, "alignment": align, "color": colour, "fontStyle": 1,
         "fontMaterial": OUTLINE, "raycastTarget": False}
    f.update(fields)
    return {"Text": f}


def label(name, r, value, size, active=True, scale=None, **fields):
    n = node(name, r, [text(value, size, **fields)], active=active)
    if scale is not None:
        n["scale"] = scale
    return n


def countdown(name="CountDown", pos=(0, -58), width=150):
    return node(name, rect(0.5, pos=pos, size=(width, 40)),
                [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
                 text("", 26), "CountdownLabel"])


def tag(name="Text", pos=(0, -58), width=160, value=""):
    """A caption on a dark pill, legible over any icon or tab."""
    return node(name, rect(0.5, pos=pos, size=(width, 40)),
                [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False), text(value, 24)])


def bar(name="Progress", pos=(0, -58), width=120):
    return node(name, rect(0.5, pos=pos, size=(width, 26)), [image("Common/bar_bg", type=1, raycastTarget=False)],
                [node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0,
                                                raycastTarget=False)])])


def write(address, tree):
    path = os.path.join(TEMPLATES, address)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- the feature buttons ----

BUTTON = (140, 140)


def button(asset, cls, icon, fields=None, children=None):
    f = {"button": ".:AButton"}
    f.update(fields or {})
    comps = [image("Lobby/" + icon, preserveAspect=True), "AButton", {cls: f}]
    return node(asset, rect(0.5, size=BUTTON), comps, children)


def buttons():
    themes = [node("Theme%d" % i, stretch(), [image("Lobby/btn_collect", color=[1, 1, 1, 0], raycastTarget=False)],
                   active=i == 1) for i in (1, 2)]
    tips = node("Tips", rect(0.5, pos=(0, -58), size=(150, 40)), None, [
        node("BgReward", stretch(), [image("Common/pill", type=1, color="#E5484D", raycastTarget=False)]),
        node("BgWait", stretch(), [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False)]),
        label("Text", stretch(), "", 24)], active=False)
    plus = label("Plus", rect(0.5, pos=(0, 80), size=(140, 50)), "+1", 36, scale=0)
    collection = {"themeTrans": ["Theme1", "Theme2"], "countDownText": "CountDown:CountdownLabel",
                  "tipsTran": "Tips", "tipsBgs": ["Tips/BgReward", "Tips/BgWait"], "tipsText": "Tips/Text:Text",
                  "collectText": "Plus:Text"}
    specs = [
        button("PigBtn", "HomePigBtn", "btn_pig",
               {"progressImg": "Progress/Fill:Image", "countDownText": "CountDown:CountdownLabel"},
               [bar(pos=(0, -40)), countdown(pos=(0, -80))]),
        button("GiftPackStarterBtn", "HomeGiftPackStarterBtn", "btn_starter",
               {"countDownText": "CountDown:CountdownLabel"}, [countdown()]),
        button("GiftPackUpgradeBtn", "HomeGiftPackUpgradeBtn", "btn_upgrade", {"text": "Text:Text"}, [tag()]),
        button("NoAdsBtn", "HomeNoAdsBtn", "btn_noads", {"text": "Text:Text"}, [tag()]),
        button("UnlimitSupplyBtn", "HomeUnlimitSuppleBtn", "btn_supply",
               {"countDownText": "CountDown:CountdownLabel"}, [countdown()]),
        button("RechargeRebateBtn", "HomeRechargeRebateBtn", "btn_rebate"),
        button("PassPackBtn", "HomePassPackBtn", "btn_passpack",
               {"countDownText": "CountDown:CountdownLabel", "themeObj": "Theme"},
               [node("Theme", stretch(), None, [node("Theme1", stretch()), node("Theme2", stretch(), active=False)]),
                countdown()]),
        button("WinningStreakChargeBtn", "HomeWinningStreakChargeBtn", "btn_streakgift",
               {"countDownText": "CountDown:CountdownLabel"}, [countdown()]),
        button("TurntableBtn", "HomeTurntableBtn", "btn_turntable",
               {"progressImg": "Progress/Fill:Image", "progressText": "Progress/Text:Text", "tipTran": "Tip",
                "tipBubbleRect": "Tip", "tipText": "Tip/Text:Text"},
               [node("Progress", rect(0.5, pos=(0, -58), size=(140, 44)), [image("Common/bar_bg", type=1)],
                     [node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0)]),
                      label("Text", stretch(), "0/0", 22)]),
                node("Tip", rect(0.5, pivot=(1, 0.5), pos=(-76, 0), size=(225, 90)),
                     [image("Lobby/bubble", type=1)], [label("Text", stretch(size=(-20, 0)), "", 24, colour="#5A4632")])]),
        button("RaceBtn", "HomeRaceBtn", "btn_race",
               {"countDownText": "CountDown:CountdownLabel", "rankTran": "Rank",
                "rankObjs": ["Rank/1", "Rank/2", "Rank/3", "Rank/4", "Rank/5"], "topicUI": ["Topic1", "Topic2"]},
               [countdown(), node("Topic1", stretch()), node("Topic2", stretch(), active=False),
                node("Rank", rect(1, pos=(-20, -20), size=(56, 56)), [image("Common/badge_red")],
                     [label(str(i), stretch(), str(i), 30, active=i == 1) for i in range(1, 6)], active=False)]),
        button("PassBtn", "HomePassBtn", "btn_pass",
               {"time_text": "Time:Text", "progressImg": "Progress/Fill:Image", "A_Text": "Gain", "openTran": "Open",
                "themeTrans": "Theme"},
               [node("Theme", stretch(), None, [node("Theme1", stretch()), node("Theme2", stretch(), active=False)]),
                bar(pos=(0, -40)),
                node("Time", rect(0.5, pos=(0, -80), size=(160, 40)),
                     [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False), text("", 24)]),
                node("Open", rect(1, pos=(-22, -22), size=(44, 44)), [image("Common/dot")], active=False),
                label("Gain", rect(0.5, pos=(0, 80), size=(140, 50)), "+1", 36, scale=0)]),
        button("CollectionPersonalBtn", "HomeCollectionPersonalBtn", "btn_collect", collection,
               themes + [countdown(), tips, plus]),
        button("CollectionRaceBtn", "HomeCollectionRaceBtn", "btn_collrace", collection,
               themes + [countdown(), tips, plus]),
        button("CollectionPersonalGiftBtn", "HomeCollectionPersonalGiftBtn", "btn_collgift",
               {"iconImg": "Icon:Image", "countDownText": "CountDown:CountdownLabel"},
               [node("Icon", rect(0.5, pos=(30, 30), size=(60, 60)), [image("Collection/collect_cake")]),
                countdown()]),
        button("CollectionRaceGiftBtn", "HomeCollectionRaceGiftBtn", "btn_collracegift",
               {"iconImg": "Icon:Image", "countDownText": "CountDown:CountdownLabel"},
               [node("Icon", rect(0.5, pos=(30, 30), size=(60, 60)), [image("Collection/race_star")]),
                countdown()]),
        button("SweetKitchenBtn", "HomeSweetKitchenBtn", "btn_kitchen",
               {"countDownText": "CountDown:CountdownLabel", "openTran": "Open", "themeTrans": "Theme"},
               [node("Theme", stretch(), None, [node("Theme1", stretch()), node("Theme2", stretch(), active=False)]),
                countdown(), node("Open", rect(1, pos=(-22, -22), size=(44, 44)), [image("Common/dot")], active=False)]),
        button("ChristmasBtn", "HomeChristmasBtn", "btn_christmas", {"festival": "Festival", "normal": "Normal"},
               [node("Festival", stretch(), active=False), node("Normal", stretch())]),
        button("StreakActivityBtn", "HomeStreakActivityBtn", "btn_streak",
               {"time_text": "Time:Text", "progressImg": "Progress/Fill:Image", "CountDownText": "Time:CountdownLabel",
                "A_Text": "Gain"},
               [bar(pos=(0, -40)),
                node("Time", rect(0.5, pos=(0, -80), size=(160, 40)),
                     [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False), text("", 24),
                      "CountdownLabel"]),
                label("Gain", rect(0.5, pos=(0, 80), size=(140, 50)), "+1", 36, scale=0)]),
        button("EasterActBtn", "HomeEasterActBtn", "btn_easter",
               {"countDownText": "Time:CountdownLabel", "tipsText": "Tips:Text", "timeText": "Time:Text"},
               [node("Time", rect(0.5, pos=(0, -58), size=(150, 40)),
                     [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False), text("", 26),
                      "CountdownLabel"]),
                label("Tips", rect(0.5, pos=(0, -58), size=(150, 40)), "!", 28, active=False)]),
    ]
    for spec in specs:
        write("UI/Home/Btn/%s.template" % spec["name"], spec)


def festival_entrances():
    for name, sprite in (("ChrismasEnter", "Lobby/btn_christmas"), ("ValentineEnter", "Lobby/btn_pig")):
        write("FestivalTemplate/%s.template" % name,
              node(name, rect(0.5, size=BUTTON), [image(sprite, raycastTarget=False)]))


# The tab pages are written by make_shop_templates.py, make_home_templates.py and
# make_lobby_pages_templates.py.


# ---- the lobby page ----

def tab_button(name, icon, locked=False):
    unclick = [node("Icon", rect(0.5, pos=(0, 0), size=(110, 110)), [image(icon, raycastTarget=False)])]
    if locked:
        unclick.append(node("Lock", stretch(), [image("Common/white", color=[0.15, 0.12, 0.2, 0.55],
                                                      raycastTarget=False)],
                            [node("Icon", rect(0.5, pos=(0, 25), size=(60, 60)),
                                  [image("Common/icon_lock", raycastTarget=False)]),
                             label("Text", rect(0.5, pos=(0, -40), size=(300, 50)), "", 30)]))
    click = [node("Image", rect(0.5, pos=(0, 25), size=(120, 120)), [image(icon, raycastTarget=False)]),
             label("Text", rect(0.5, pos=(0, -58), size=(320, 50)), "", 36)]
    return node(name, rect(0.5, size=(340, 180)), [image("Common/white", color=[1, 1, 1, 0]), "AButton"],
                [node("unclick", stretch(), None, unclick), node("click", stretch(), None, click, active=False)])


def start_button():
    fields = {"button": "Container/Scroll View/StartBtn:AButton",
              "titleText": "Container/Scroll View/StartBtn/Title:Text",
              "startText1": "Container/Scroll View/StartBtn/Text1:Text",
              "startText2": "Container/Scroll View/StartBtn/Text2:Text",
              "diffcults": ["Container/Scroll View/StartBtn/Text1/Diff1", "Container/Scroll View/StartBtn/Text1/Diff2"],
              "winningStreaks": ["Container/Scroll View/StartBtn/Streak/1", "Container/Scroll View/StartBtn/Streak/2",
                                 "Container/Scroll View/StartBtn/Streak/3"]}
    diff = [node("Diff%d" % i, rect((0, 0.5), pivot=(1, 0.5), pos=(-6, 0), size=(56, 56)),
                 [image("Lobby/mark_hard", raycastTarget=False)], active=False) for i in (1, 2)]
    streak = node("Streak", rect(1, pos=(-50, -10), size=(150, 50)), None,
                  [node(str(i), rect(0.5, pos=((i - 2) * 44, 0), size=(44, 44)),
                        [image("Lobby/mark_streak", raycastTarget=False)], active=False) for i in (1, 2, 3)])
    return node("StartBtn", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 210), size=(560, 190)),
                [image("Lobby/button_start", type=1), "AButton", {"HomeStartBtn": fields}],
                [label("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(480, 56)), "", 38),
                 node("Text1", rect(0.5, pos=(0, -22), size=(360, 90)), [text("", 66)], diff),
                 label("Text2", rect(0.5, pos=(0, -22), size=(360, 90)), "", 40, active=False),
                 streak])


def column(name, anchor, pos, active=True):
    layout = {"VerticalLayoutGroup": {"spacing": 30, "childAlignment": 1, "childForceExpandWidth": False,
                                      "childForceExpandHeight": False, "padding": {"top": 10}}}
    return node(name, rect(anchor, pivot=anchor, pos=pos, size=(170, 1100)), [layout], active=active)


def top_group():
    bar = node("CurrencyAdBar", rect(0.5, pos=(0, 0), size=(300, 96)),
               [image("Common/pill", type=1, color=[0, 0, 0, 0.35]),
                {"CurrencyBar": {"ItemId": 1, "_currencyText": "Container/Common/Top/Currency/CurrencyAdBar/Num"}}],
               [node("Icon", rect((0, 0.5), pos=(20, 0), size=(110, 110)),
                     [image("Items/icon_item_star", raycastTarget=False)]),
                label("Num", stretch(pos=(35, 2), size=(-90, 0)), "0", 46),
                node("Add", rect((1, 0.5), pos=(-10, 0), size=(70, 70)),
                     [image("Common/icon_plus"), {"AButton": {}}], None)])
    profile = node("ProfileBtn2", rect((0, 0.5), pos=(100, 0), size=(130, 130)),
                   [image("Common/ring", color="#FFD24A"), "AButton",
                    {"HomeProfileBtn": {"button": "Container/Common/Top/ProfileBtn2:AButton",
                                        "iconImg": "Container/Common/Top/ProfileBtn2/Icon:Image",
                                        "nameText": "Container/Common/Top/ProfileBtn2/Name:Text"}}],
                   [node("Icon", rect(0.5, size=(104, 104)), [image("Lobby/avatar", raycastTarget=False)]),
                    label("Name", rect(0.5, pos=(0, -82), size=(180, 40)), "", 26)])
    return node("Top", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 250)), None, [
        profile,
        node("Currency", rect((0.5, 0.5), pos=(-20, 0), size=(320, 110)), None, [bar]),
        node("DailySign", rect((1, 0.5), pos=(-230, 0), size=(120, 120)), [image("Lobby/btn_sign"), "AButton"],
             active=False),
        node("SettingBtn", rect((1, 0.5), pos=(-90, 0), size=(120, 120)), [image("Common/icon_settings"), "AButton"]),
    ])


def lights():
    bulbs = [node("Bulb%d" % i, rect((i / 8.0, 1), pivot=(0.5, 1), pos=(0, -8), size=(44, 44)),
                  [image("Lobby/bulb", raycastTarget=False)]) for i in range(1, 8)]
    return node("christlight", stretch(), None, bulbs, active=False)


def lobby_page():
    viewport = node("Viewport", stretch(), ["RectMask2D"], [
        node("Content", rect((0.5, 0), (0.5, 1), 0.5, (0, 0), (3240, 0)), None, [
            node("Tab%d" % (i + 1), rect(0.5, pos=((i - 1) * 1080, 0), size=(1080, 1920))) for i in range(3)])])
    tab = node("Tab", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 200)), [image("Lobby/tab_bar", type=1)], [
        node("bg", rect(0.5, pos=(0, 0), size=(340, 180)), [image("Lobby/tab_highlight", type=1, raycastTarget=False)]),
        node("Menu", stretch(), None, [tab_button("TabShopBtn", "Common/icon_shop"),
                                       tab_button("TabHouseBtn", "Common/icon_home"),
                                       tab_button("TabRankBtn", "Common/icon_rank", locked=True)]),
    ])
    # the three tab buttons stand side by side
    for i, b in enumerate(tab["children"][1]["children"]):
        b["rect"]["pos"] = [(i - 1) * 360, 0]
    scroll = node("Scroll View", stretch(),
                  [{"HorScrollerRect": {"content": "Container/Scroll View/Viewport/Content",
                                        "viewport": "Container/Scroll View/Viewport", "horizontal": True,
                                        "vertical": False, "movementType": 2, "inertia": False}}],
                  [viewport, tab, start_button()])
    common = node("Common", stretch(), None, [
        column("RightTop", (1, 1), (0, -270)),
        column("LeftTop", (0, 1), (0, -270)),
        column("LeftTop2", (0, 1), (160, -270), active=False),
        node("RightBottom", rect((1, 0), pivot=(1, 0), pos=(0, 440), size=(170, 170)), None, [
            node("WeeklyTaskBtn", rect(0.5, size=BUTTON), [image("Lobby/btn_weekly"), "AButton",
                 {"HomeWeeklyTaskBtn": {"button": "Container/Common/RightBottom/WeeklyTaskBtn:AButton"}}])]),
        node("LeftBottom", rect((0, 0), pivot=(0, 0), pos=(0, 440), size=(170, 170)), None, [
            node("LocalBtn", rect(0.5, size=BUTTON), [image("Lobby/btn_local"), "AButton",
                 {"HomeLocalBtn": {"button": "Container/Common/LeftBottom/LocalBtn:AButton",
                                   "text": "Container/Common/LeftBottom/LocalBtn/Text:Text"}}],
                 [tag()], active=False),
            node("BuildBtn", rect(0.5, size=BUTTON), [image("Lobby/btn_build"), "AButton",
                 {"HomeBuildBtn": {"button": "Container/Common/LeftBottom/BuildBtn:AButton",
                                   "redPoint": "Container/Common/LeftBottom/BuildBtn/RedPoint",
                                   "tipObj": "Container/Common/LeftBottom/BuildBtn/Tip",
                                   "tipText": "Container/Common/LeftBottom/BuildBtn/Tip/Text:Text"}}],
                 [node("RedPoint", rect(1, pos=(-22, -22), size=(44, 44)), [image("Common/dot")], active=False),
                  node("Tip", rect(0.5, pos=(0, -58), size=(120, 40)),
                       [image("Common/pill", type=1, color=[0, 0, 0, 0.45])], [label("Text", stretch(), "", 26)],
                       active=False)])]),
        top_group(),
        lights(),
    ])
    top_bar = node("Top", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 200)),
                   [plain([0.29, 0.64, 0.93, 0.35])])
    page = node("UILobbyPage", stretch(), None, [
        # clear, so the home scene shows through the home tab; the other tabs paint their own ground
        node("Bg", stretch(), [plain([0.75, 0.89, 0.98, 0], raycast=True)]),
        node("Container", stretch(), None, [scroll, top_bar, common]),
    ])
    page["layer"] = "UI"
    write("UI/Home/UILobbyPage.template", page)


def main():
    lobby_page()
    buttons()
    festival_entrances()
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
