#!/usr/bin/python3
"""Writes the templates of the small lobby features under assets/Adr/Template/UI.

The settings page (and its festival variant) with its switches and graphics preference, the
rating page, the language page and the daily sign-in page, with every child their code looks
up. Drawn with the Common, Items and Lobby atlases (tools/art/make_atlases.py). Run from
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


def main():
    settings_page("UISettingPage", True)
    settings_page("UISettingPage_Christmas", False, tint="#FFE9E9")
    review_page()
    language_page()
    daily_sign_page()
    return 0


if __name__ == "__main__":
    sys.exit(main())
