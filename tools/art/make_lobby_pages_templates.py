#!/usr/bin/python3
"""Writes the templates of the small lobby features under assets/Adr/Template/UI.

The settings page (and its festival variant) with its switches and graphics preference, the
rating page, the language page, the daily sign-in page, the skin page, the album, the lobby's
rank tab with its cell and the area picker, with every child their code looks up. Drawn with the Common, Items and Lobby atlases (tools/art/make_atlases.py). Run from
anywhere; it rewrites the files it owns.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_lobby_templates import image, label, node, plain, rect, stretch, write  # noqa: E402

INK = "#5A3A1A"  # on the light panels
PLAIN = {"outlineWidth": 0}


def lang(key, path):
    return {"LanguageText": {"languageInfos": [{"keyID": key, "text": path + ":Text"}]}}


def text_node(path, key, r, size, **fields):
    n = label(path.split("/")[-1], r, "", size, **fields)
    n["components"].append(lang(key, path))
    return n


def ink(path, key, r, size, **fields):
    return text_node(path, key, r, size, color=INK, fontMaterial=PLAIN, **fields)


def ribbon(path, key, y, width=760):
    """The page's title on its ribbon."""
    return node(path.split("/")[-1], rect(0.5, pos=(0, y), size=(width, 150)),
                [image("Common/ribbon", type=1, raycastTarget=False)],
                [text_node(path + "/Text", key, stretch(pos=(0, 12), size=(-120, -40)), 58)])


def close_button(path, pos):
    return node(path.split("/")[-1], rect(0.5, pos=pos, size=(110, 110)), [image("Common/icon_close"), "AButton"])


def coloured_button(path, sprite, key, pos, size=(460, 140), text_size=52):
    return node(path.split("/")[-1], rect(0.5, pos=pos, size=size), [image("Common/" + sprite, type=1), "AButton"],
                [text_node(path + "/Text", key, stretch(pos=(0, 6), size=(-40, -20)), text_size)])


def page(name, panel_size, children, address=None, tint=None):
    comps = [image("Common/panel", type=1, **({"color": tint} if tint else {}))]
    panel = node("Panel", rect(0.5, size=panel_size), comps, children)
    root = node(name, stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write(address or "UI/%s.template" % name, root)


# ---- settings ----

SWITCHES = [("Music", 22002, "icon_music"), ("Sound", 22003, "icon_sound"), ("Vibrate", 22004, "icon_heart"),
            ("AutoRotate", 22005, "icon_home")]


def switch_row(name, key, icon, y):
    base = "Panel/Switches/" + name
    return node(name, rect(0.5, pos=(0, y), size=(760, 120)), [image("Common/row", type=1, raycastTarget=False)], [
        node("Icon", rect((0, 0.5), pos=(70, 0), size=(80, 80)), [image("Common/" + icon, raycastTarget=False)]),
        ink(base + "/Name", key, rect((0, 0.5), pivot=(0, 0.5), pos=(130, 0), size=(380, 90)), 46, align=3),
        node("Btn", rect((1, 0.5), pos=(-110, 0), size=(170, 84)), [image("Common/white", color=[1, 1, 1, 0]),
                                                                    "AButton"], [
            node("On", stretch(), [image("Common/toggle_on", preserveAspect=True, raycastTarget=False)]),
            node("Off", stretch(), [image("Common/toggle_off", preserveAspect=True, raycastTarget=False)],
                 active=False)])])


def preference(y):
    def choice(name, key, x):
        path = "Panel/Preference/" + name
        return node(name, rect(0.5, pos=(x, 0), size=(360, 100)),
                    [image("Common/pill", type=1, color=[1, 1, 1, 0.5]), {"Toggle": {"graphic": path + "/Check/Mark",
                                                                                    "group": "Panel/Preference"}}], [
            node("Check", rect((0, 0.5), pos=(50, 0), size=(64, 64)), [image("Common/ring", color=INK,
                                                                              raycastTarget=False)],
                 [node("Mark", rect(0.5, size=(48, 48)), [image("Common/icon_check", raycastTarget=False)])]),
            ink(path + "/Text", key, rect((0, 0.5), pivot=(0, 0.5), pos=(95, 0), size=(250, 80)), 38, align=3)])
    return node("Preference", rect(0.5, pos=(0, y), size=(760, 110)),
                [{"ToggleGroup": {"allowSwitchOff": False}},
                 {"UIPreference": {"togglelist": ["Panel/Preference/Quality:Toggle",
                                                  "Panel/Preference/Performance:Toggle"]}}],
                [choice("Quality", 22008, -190), choice("Performance", 22009, 190)])


def settings_page(name, with_review, tint=None):
    rows = [switch_row(n, k, i, 400 - 140 * idx) for idx, (n, k, i) in enumerate(SWITCHES)]
    fields = {}
    for n, _, _ in SWITCHES:
        key = n[0].lower() + n[1:]
        fields[key + "Btn"] = "Panel/Switches/%s/Btn:AButton" % n
        fields[key + "OnOff"] = ["Panel/Switches/%s/Btn/On" % n, "Panel/Switches/%s/Btn/Off" % n]
    switches = node("Switches", stretch(), [{"UISetting": fields}], rows)
    children = [ribbon("Panel/Title", 22001, 590), close_button("Panel/CloseBtn", (400, 520)), switches,
                preference(-180), coloured_button("Panel/Language", "button_blue", 22006, (0, -340) if with_review
                                                  else (0, -400))]
    if with_review:
        children.append(coloured_button("Panel/Review", "button_orange", 22007, (0, -500)))
    page(name, (900, 1300), children, tint=tint)


# ---- rating ----

def review_page():
    stars = [node("Star%d" % i, rect(0.5, pos=((i - 2) * 140, 0), size=(120, 120)),
                  [image("Common/star_empty", preserveAspect=True), "AButton"],
                  [node("Image (1)", stretch(), [image("Common/star_full", preserveAspect=True, raycastTarget=False)],
                        active=False)]) for i in range(5)]
    page("UIReviewPage", (860, 820), [
        ribbon("Panel/Title", 22011, 360, width=640), close_button("Panel/CloseBtn", (380, 320)),
        ink("Panel/Desc", 22010, rect(0.5, pos=(0, 150), size=(720, 160)), 44),
        node("Image", rect(0.5, pos=(0, -40), size=(700, 140)), None, stars),
        coloured_button("Panel/Btn", "button_green", 22011, (0, -250))])


# ---- language ----

def language_page():
    def choice(i, key):
        path = "Panel/Bg/Scroll View/Viewport/Content/Lang%d" % i
        return node("Lang%d" % i, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20 - 150 * i), size=(620, 130)),
                    [image("Common/white", color=[1, 1, 1, 0]), "AButton"], [
            node("On", stretch(), [image("Common/button_green", type=1, raycastTarget=False)],
                 [node("Check", rect((1, 0.5), pos=(-60, 0), size=(64, 64)),
                       [image("Common/icon_check", raycastTarget=False)])]),
            node("Off", stretch(), [image("Common/button_grey", type=1, raycastTarget=False)], active=False),
            text_node(path + "/Text", key, stretch(pos=(0, 6), size=(-160, -30)), 48)])
    content = node("Content", stretch(), None, [choice(i, 22033 + i) for i in range(4)])
    scroll = node("Scroll View", stretch(), None, [node("Viewport", stretch(), ["RectMask2D"], [content])])
    page("UILanguagePage", (860, 1000), [
        ribbon("Panel/Title", 22006, 440, width=640), close_button("Panel/CloseBtn", (380, 400)),
        node("Bg", rect(0.5, pos=(0, -60), size=(700, 660)), None, [scroll])])


# ---- daily sign-in ----

def sign_cell(day, pos, size, last=False):
    shine = {"shine": True}
    glow = [1.0, 0.86, 0.35, 0.55]
    children = [
        node("Bg", stretch(), [image("Common/row", type=1, raycastTarget=False, effects=shine)]),
        # a claimable day is tinted gold
        node("Select", stretch(), [image("Common/row", type=1, color=[1.0, 0.84, 0.3, 1.0], raycastTarget=False)],
             active=False),
        node("Day", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(size[0] - 20, 56)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.35], raycastTarget=False)],
             [label("Text", stretch(pos=(0, 2), size=(-16, 0)), "", 34)])]
    count = {"color": INK, "fontMaterial": PLAIN}
    if last:
        slot = node("Slot", rect(0.5, size=(150, 170)), None, [
            node("effect", rect(0.5, pos=(0, 20), size=(140, 140)), [image("Common/ring", color=glow,
                                                                          raycastTarget=False)], active=False),
            node("Icon", rect(0.5, pos=(0, 20), size=(120, 120)), [image("Items/icon_item_star_big",
                                                                          preserveAspect=True, raycastTarget=False)]),
            label("Cnt", rect(0.5, pos=(0, -62), size=(150, 50)), "", 36, **count)])
        children.append(node("Layout", rect(0.5, pos=(0, -26), size=(size[0] - 40, 180)),
                             [{"HorizontalLayoutGroup": {"spacing": 10, "childAlignment": 4,
                                                         "childForceExpandWidth": False,
                                                         "childForceExpandHeight": False}}], [slot]))
    else:
        children.append(node("effect", rect(0.5, pos=(0, -2), size=(160, 160)),
                             [image("Common/ring", color=glow, raycastTarget=False)], active=False))
        children.append(node("Award", rect(0.5, pos=(0, -20), size=(size[0], size[1] - 70)), None, [
            node("Icon", rect(0.5, pos=(0, 18), size=(130, 130)), [image("Items/icon_item_star_big",
                                                                          preserveAspect=True, raycastTarget=False)]),
            label("Cnt", rect(0.5, pos=(0, -70), size=(size[0] - 20, 50)), "", 38, **count)]))
    children.append(node("Had", stretch(), [image("Common/row", type=1, color=[0.35, 0.3, 0.28, 0.75],
                                                  raycastTarget=False)],
                         [node("Check", rect(0.5, size=(110, 110)), [image("Common/icon_check",
                                                                           raycastTarget=False)])], active=False))
    return node("Day%d" % day, rect(0.5, pos=pos, size=size), None, children)


def daily_sign_page():
    cells = []
    for i in range(6):
        x = (i % 3 - 1) * 280
        y = 330 - (i // 3) * 300
        cells.append(sign_cell(i + 1, (x, y), (260, 280)))
    cells.append(sign_cell(7, (0, -280), (820, 300), last=True))
    page("UIDailySignPage", (940, 1400), [
        ribbon("Panel/Title", 22012, 640), close_button("Panel/CloseBtn", (430, 570)),
        node("Info", rect(0.5, pos=(0, 40), size=(860, 1000)), None, cells),
        coloured_button("Panel/GetBtn", "button_green", 22014, (-220, -520), size=(400, 140)),
        node("DoubleGetBtn", rect(0.5, pos=(220, -520), size=(400, 140)), [image("Common/button_orange", type=1),
                                                                            "AButton"], [
            node("Ad", rect((0, 0.5), pos=(60, 4), size=(70, 70)), [image("Common/icon_ad", raycastTarget=False)]),
            text_node("Panel/DoubleGetBtn/Text", 22015, stretch(pos=(40, 6), size=(-120, -20)), 48)])])


# ---- skins and profile ----

def stat_row(base, name, key, y):
    path = base + "/" + name
    return node(name, rect(0.5, pos=(0, y), size=(820, 90)), [image("Common/row", type=1, raycastTarget=False)], [
        ink(path + "/Name", key, rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(520, 80)), 40, align=3),
        label("Val", rect((1, 0.5), pivot=(1, 0.5), pos=(-30, 0), size=(240, 80)), "0", 44, align=5, color=INK,
              fontMaterial=PLAIN)])


def stats_group(base, name, key, rows, y):
    path = base + "/" + name
    height = 90 + 100 * len(rows)
    children = [ink(path + "/Title", key, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -5), size=(820, 70)), 44)]
    children += [stat_row(path, n, k, height / 2 - 125 - 100 * i) for i, (n, k) in enumerate(rows)]
    return node(name, rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(860, height)), None, children)


def profile_view(base):
    """The profile block, and its name editor over the whole panel."""
    path = base + "/Profile"
    epath = base
    def info(name, key, x):
        return node(name, rect(0.5, pos=(x, -95), size=(260, 90)), [image("Common/row", type=1,
                                                                          raycastTarget=False)], [
            ink(path + "/%s/Name" % name, key, rect(0.5, pos=(0, 20), size=(240, 40)), 28),
            label("Val", rect(0.5, pos=(0, -18), size=(240, 44)), "", 32, color=INK, fontMaterial=PLAIN)])
    # a ribbon for the editor's title: its own ground, whatever lies under the editor
    edit_panel = node("Panel", rect(0.5, size=(760, 520)), [image("Common/panel", type=1)], [
        ribbon(epath + "/Edit/Panel/Title", 22027, 250, width=560),
        node("Input", rect(0.5, pos=(0, 60), size=(600, 110)), [image("Common/row", type=1),
                                                               {"InputField": {"textComponent": epath +
                                                                               "/Edit/Panel/Input/Text:Text"}}],
             [label("Text", stretch(pos=(0, 0), size=(-40, -10)), "", 48, color=INK, fontMaterial=PLAIN)]),
        label("Tips", rect(0.5, pos=(0, -35), size=(600, 60)), "", 32, color="#C0392B", fontMaterial=PLAIN),
        coloured_button(epath + "/Edit/Panel/Confirm", "button_green", 22028, (0, -160), size=(340, 120)),
        close_button(epath + "/Edit/Panel/Close", (340, 220))])
    edit = node("Edit", stretch(), [plain([0, 0, 0, 0.5], raycast=True)], [edit_panel], active=False)
    fields = {"icon": path + "/Head/Icon:Image", "userid": path + "/Name:Text", "country": path + "/Area/Val:Text",
              "registerT": path + "/Joined/Val:Text", "curLev": path + "/Level/Val:Text", "editNode": epath + "/Edit",
              "editName": epath + "/Edit/Panel/Input:InputField", "btnConfirm": epath + "/Edit/Panel/Confirm:AButton",
              "btnEdit": path + "/EditBtn:AButton", "editClose": epath + "/Edit/Panel/Close:AButton",
              "txt_tips": epath + "/Edit/Panel/Tips:Text"}
    return node("Profile", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -120), size=(860, 300)), [{"ProfileView": fields}], [
        node("Head", rect(0.5, pos=(-330, 40), size=(150, 150)), [image("Common/ring", color="#FFD24A",
                                                                        raycastTarget=False)],
             [node("Icon", rect(0.5, size=(124, 124)), [image("Skin/skin_head_1", preserveAspect=True,
                                                              raycastTarget=False)])]),
        label("Name", rect((0, 0.5), pivot=(0, 0.5), pos=(200, 60), size=(460, 80)), "", 48, align=3, color=INK,
              fontMaterial=PLAIN),
        node("EditBtn", rect(0.5, pos=(360, 60), size=(90, 90)), [image("Common/icon_settings"), "AButton"]),
        info("Area", 4009, -280), info("Joined", 22026, 0), info("Level", 22025, 280)]), edit


def skin_slot(name, x):
    return node(name, rect(0.5, pos=(x, 0), size=(250, 250)),
                [image("Common/row", type=1), "AButton", "SkinItemChild"], [
        node("Icon", rect(0.5, size=(190, 190)), [image("Skin/skin_head_1", preserveAspect=True,
                                                        raycastTarget=False)]),
        node("Dress", rect(1, pos=(-40, -40), size=(64, 64)), [image("Common/icon_check", raycastTarget=False)],
             active=False)])


def skin_page():
    base = "Panel"
    cell_path = base + "/SkinScroll/Cell"
    cell = node("Cell", rect(0.5, size=(860, 260)), ["SkinItem"],
                [skin_slot("Slot%d" % i, (i - 1) * 280) for i in range(3)], active=False)
    skins = node("SkinScroll", rect(0.5, pos=(0, -330), size=(900, 820)), [
        {"ScrollRect": {"content": base + "/SkinScroll/Viewport/Content", "viewport": base + "/SkinScroll/Viewport",
                        "horizontal": False, "vertical": True, "movementType": 1}},
        {"SkinScroller": {"cellTemplate": cell_path, "cellSize": 260, "spacing": 20, "paddingHead": 10,
                          "paddingTail": 10}}], [
        node("Viewport", stretch(), ["RectMask2D"], [node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 0)))]),
        cell], active=False)
    achieve_base = base + "/AchieveScroll/Viewport/Content"
    level = stats_group(achieve_base, "LevelStats", 22023, [("ContinousWins", 22018), ("FirstTryWins", 22019),
                                                            ("WinRate", 22020)], 0)
    general = stats_group(achieve_base, "GeneralStats", 22024, [("Buildings", 22021), ("ContinousLogin", 22022)],
                          -420)
    achieve = node("AchieveScroll", rect(0.5, pos=(0, -330), size=(900, 820)),
                   [{"ScrollRect": {"content": achieve_base, "viewport": base + "/AchieveScroll/Viewport",
                                    "horizontal": False, "vertical": True, "movementType": 1}}], [
        node("Viewport", stretch(), ["RectMask2D"], [node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 780)),
                                                          None, [level, general])])])

    def tab(name, key, x):
        path = base + "/Tab/" + name
        return node(name, rect(0.5, pos=(x, 0), size=(420, 110)),
                    [{"Toggle": {"graphic": path + "/Light", "group": base + "/Tab"}}], [
            node("Nomal", stretch(), [image("Common/tab", type=1)],
                 [text_node(path + "/Nomal/Text1", key, stretch(pos=(0, 4)), 42)]),
            node("Light", stretch(), [image("Common/tab_selected", type=1, raycastTarget=False)],
                 [ink(path + "/Light/Text1", key, stretch(pos=(0, 4)), 42)])])
    tabs = node("Tab", rect(0.5, pos=(0, 170), size=(860, 110)), [{"ToggleGroup": {"allowSwitchOff": False}}],
                [tab("AchieveBtn", 22016, -215), tab("SkinBtn", 22017, 215)])
    info = node("SkinInfo", rect(0.5, pos=(0, 85), size=(860, 60)), None,
                [label("SkinProcess", stretch(), "", 40, color=INK, fontMaterial=PLAIN)], active=False)
    profile, edit = profile_view(base)
    # the editor goes last so it draws over the whole panel
    page("UISkinPage", (960, 1600), [close_button(base + "/CloseBtn", (440, 760)), tabs, info, achieve, skins,
                                     profile, edit], address="UI/Skin/UISkinPage.template")


# ---- level-picture album ----

def album_picture(name, x):
    stars = node("Stars", rect(0.5, pos=(0, -150), size=(240, 50)), None,
                 [node("Star%d" % i, rect(0.5, pos=((i - 1) * 60, 0), size=(50, 50)),
                       [image("Common/star_full", preserveAspect=True, raycastTarget=False)]) for i in range(3)])
    return node(name, rect(0.5, pos=(x, 0), size=(400, 420)), [image("Common/row", type=1), "CollectItemChild"], [
        node("Icon", rect(0.5, pos=(0, 40), size=(300, 300)), [image("Collect/collect_level_1", preserveAspect=True,
                                                                      raycastTarget=False)]),
        label("Name", rect(0.5, pos=(0, -150), size=(380, 60)), "", 38, color=INK, fontMaterial=PLAIN), stars])


def album_page():
    base = "Panel"
    cell_path = base + "/Scroll View/Cell"
    cell = node("Cell", rect(0.5, size=(860, 440)), ["CollectItem"],
                [album_picture("Pic%d" % i, (i - 0.5) * 420) for i in range(2)], active=False)
    # the stars are the template's: the album leaves them as they are, under the name
    for pic in cell["children"]:
        pic["children"][2]["active"] = False
    scroll = node("Scroll View", rect(0.5, pos=(0, -40), size=(900, 1100)), [
        {"ScrollRect": {"content": base + "/Scroll View/Viewport/Content", "viewport": base + "/Scroll View/Viewport",
                        "horizontal": False, "vertical": True, "movementType": 1}},
        {"CollectScroller": {"cellTemplate": cell_path, "cellSize": 440, "spacing": 20, "paddingHead": 10,
                             "paddingTail": 10}}], [
        node("Viewport", stretch(), ["RectMask2D"], [node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 0)))]),
        cell])
    page("UICollectPage", (960, 1560), [
        ribbon(base + "/Title", 22030, 720), close_button(base + "/CloseBtn", (440, 650)),
        label("Text", rect(0.5, pos=(0, 580), size=(800, 70)), "", 44, color=INK, fontMaterial=PLAIN),
        scroll,
        coloured_button(base + "/BackBtn", "button_blue", 22032, (-220, -680), size=(380, 130)),
        coloured_button(base + "/ShareBtn", "button_green", 22031, (220, -680), size=(380, 130)),
        node("GiftBottomContainer", rect(0.5, pos=(0, -860), size=(960, 160)), None, active=False)],
        address="UI/Collect/UICollectPage.template")


# ---- area ranking ----

GOLD = "#FFD24A"


def rank_cell(base):
    """One ranked area: badge, name, passes of the day and skin faces; the own area's
    ground, badge and tag are the second of each pair."""
    path = base + "/Cell"
    faces = [node("Face%d" % i, rect(0.5, pos=(150 + 78 * i, -40), size=(72, 72)),
                  [image("Skin/skin_head_1", preserveAspect=True, raycastTarget=False)]) for i in range(3)]
    owner = node("Owner", rect(0.5, pos=(400, 0), size=(150, 150)), [image("Common/white", color=[1, 1, 1, 0]),
                                                                      "AButton"], [
        node("Icon", rect(0.5, size=(136, 136)), [image("Skin/skin_head_1", preserveAspect=True, raycastTarget=False),
                                                  {"ShineEffect": {}}, {"ShadowEffect": {}}]),
        node("Talk", rect(0.5, pos=(-70, 70), size=(76, 64)), [image("Common/pill", type=1, color=GOLD,
                                                                     raycastTarget=False)],
             [node("Heart", rect(0.5, size=(40, 40)), [image("Common/icon_heart", raycastTarget=False)])],
             active=False)])
    fields = {"bgs": [path + "/Bg0", path + "/Bg1"], "titles": [path + "/Title0", path + "/Title1"],
              "rankText": path + "/Rank:Text", "nameText": path + "/Name:Text", "dayText": path + "/Day:Text",
              "numText": path + "/Num:Text", "tipText": path + "/Title1/Tip:Text",
              "otherSkins": [path + "/Face%d" % i for i in range(3)], "ownerSkinImage": path + "/Owner/Icon:Image",
              "talkTran": path + "/Owner/Talk", "ownerBtn": path + "/Owner:AButton"}
    count = {"color": INK, "fontMaterial": PLAIN}
    return node("Cell", rect(0.5, size=(980, 200)), [{"HomeRankingItem": fields}], [
        node("Bg0", stretch(), [image("Common/row", type=1, raycastTarget=False)]),
        node("Bg1", stretch(), [image("Common/row", type=1, color=[1.0, 0.86, 0.45, 1.0], raycastTarget=False)],
             active=False),
        node("Title0", rect(0.5, pos=(-390, 20), size=(170, 110)),
             [image("Common/pill", type=1, color="#7FA8E8", raycastTarget=False)]),
        node("Title1", rect(0.5, pos=(-390, 0), size=(170, 150)), None, [
            node("Badge", rect(0.5, pos=(0, 20), size=(170, 110)), [image("Common/pill", type=1, color="#F39C34",
                                                                           raycastTarget=False)]),
            label("Tip", rect(0.5, pos=(0, -62), size=(200, 40)), "", 28, **count)], active=False),
        label("Rank", rect(0.5, pos=(-390, 20), size=(160, 70)), "", 40),
        label("Name", rect((0, 0.5), pivot=(0, 0.5), pos=(210, 38), size=(420, 70)), "", 48, align=3, **count),
        label("Day", rect((0, 0.5), pivot=(0, 0.5), pos=(210, -38), size=(230, 50)), "", 32, align=3, **count),
        label("Num", rect((0, 0.5), pivot=(0, 0.5), pos=(450, -38), size=(180, 56)), "0", 44, align=3,
              color="#2E8B3A", fontMaterial=PLAIN)] + faces + [owner], active=False)


def rank_tab():
    base = "Scroll View"
    scroll = node(base, stretch(pos=(0, 120), size=(-60, -1000)), [
        {"ScrollRect": {"content": base + "/Viewport/Content", "viewport": base + "/Viewport", "horizontal": False,
                        "vertical": True, "movementType": 1}},
        {"HomeRankingScroller": {"cellTemplate": base + "/Cell", "cellSize": 200, "spacing": 16, "paddingHead": 12,
                                 "paddingTail": 12}}], [
        node("Viewport", stretch(), ["RectMask2D"], [node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 0)))]),
        rank_cell(base)])
    title = node("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -248), size=(820, 120)),
                 [image("Common/ribbon", type=1, raycastTarget=False)],
                 [text_node("Title/Text", 22037, stretch(pos=(0, 10), size=(-110, -36)), 52)])
    ground = node("Panel", stretch(pos=(0, 120), size=(-30, -970)), [image("Common/panel", type=1,
                                                                           raycastTarget=False)])
    tab = node("TabPageRank", stretch(), [plain("#E6DAFF"), "TabPageRank"], [ground, scroll, title])
    write("UI/Home/TabPage/TabPageRank.template", tab)


def change_area_page():
    item_path = "Panel/Scroll View/Viewport/Content/Item"
    item = node("Item", rect((0.5, 1), pivot=(0.5, 1), size=(640, 120)), [
        image("Common/white", color=[1, 1, 1, 0]), "AButton",
        {"ChangeAreaItem": {"onObj": item_path + "/On", "offObj": item_path + "/Off",
                            "text1": item_path + "/On/Text1:Text", "text2": item_path + "/Off/Text2:Text"}}], [
        node("On", stretch(), [image("Common/button_green", type=1, raycastTarget=False)], [
            label("Text1", stretch(pos=(-20, 6), size=(-160, -24)), "", 46),
            node("Check", rect((1, 0.5), pos=(-60, 0), size=(64, 64)), [image("Common/icon_check",
                                                                              raycastTarget=False)])],
             active=False),
        node("Off", stretch(), [image("Common/row", type=1, raycastTarget=False)],
             [label("Text2", stretch(pos=(0, 4), size=(-60, -24)), "", 46, color=INK, fontMaterial=PLAIN)])],
        active=False)
    layout = {"VerticalLayoutGroup": {"spacing": 20, "childAlignment": 1, "childForceExpandWidth": False,
                                      "childForceExpandHeight": False, "padding": {"top": 10}}}
    content = node("Content", stretch(), [layout], [item])
    scroll = node("Scroll View", rect(0.5, pos=(0, -110), size=(700, 720)), None,
                  [node("Viewport", stretch(), ["RectMask2D"], [content])])
    panel = node("Panel", rect(0.5, size=(860, 1160)), [image("Common/panel", type=1)], [
        ribbon("Panel/Title", 22038, 530, width=640), close_button("Panel/CloseBtn", (380, 490)),
        ink("Panel/Desc", 22039, rect(0.5, pos=(0, 340), size=(720, 130)), 38), scroll])
    mask = node("Mask", stretch(), [plain([0, 0, 0, 0.6], raycast=True), "AButton"])
    root = node("UIHomeChangeAreaPage", stretch(), None, [mask, panel])
    root["layer"] = "UI"
    write("UI/Home/UIHomeChangeAreaPage.template", root)


def main():
    rank_tab()
    change_area_page()
    album_page()
    skin_page()
    settings_page("UISettingPage", True)
    settings_page("UISettingPage_Christmas", False, tint="#FFE9E9")
    review_page()
    language_page()
    daily_sign_page()
    return 0


if __name__ == "__main__":
    sys.exit(main())
