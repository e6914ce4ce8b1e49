#!/usr/bin/python3
"""Writes the reward pages' templates under assets/Adr/Template/UI.

"UIRewardPage" (the chest page with its clips "RewardBox_Down", "RewardBox_Open" and
"RewardBox_Done", its reward cell and the chests' extra effects), and the three special
reward pages, with the children their code looks up. Drawn with the Common, Items and Reward
atlases (tools/art/make_atlases.py). Run from anywhere; it rewrites the files it owns.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_lobby_templates import image, label, node, plain, rect, stretch, write  # noqa: E402


def lang(key, path):
    return {"LanguageText": {"languageInfos": [{"keyID": key, "text": path + ":Text"}]}}


INK = "#5A3A1A"  # on the light panels and cells
PLAIN = {"outlineWidth": 0}


def title(path, key, pos, width=900, size=72, **fields):
    n = label(path.split("/")[-1], rect(0.5, pos=pos, size=(width, 110)), "", size, **fields)
    n["components"].append(lang(key, path))
    return n


def green_button(path, pos, key=26, size=(460, 150)):
    caption = label("Text", stretch(pos=(0, 6), size=(-40, 0)), "", 60)
    caption["components"].append(lang(key, path + "/Text"))
    return node(path.split("/")[-1], rect(0.5, pos=pos, size=size), [image("Common/button_green", type=1), "AButton"],
                [caption])


def sparkle(name, active=False, colour=(1.0, 0.92, 0.5, 1.0)):
    """A short burst of soft dots, for a cell that has landed or an item that arrives."""
    return node(name, rect(0.5, size=(10, 10)), [{"ParticleSystem": {
        "duration": 0.6, "looping": False, "playOnAwake": True, "startLifetime": 0.6, "startSpeed": 260,
        "startSize": 36, "startColor": list(colour), "maxParticles": 24, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 14}], "coneAngle": 180, "sortingOrder": 5}}], active=active)


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def chest_clips():
    shut = [curve("Content/Box/BoxClose", "active", [[0, 1]]), curve("Content/Box/BoxOpen", "active", [[0, 0]])]
    opened = [curve("Content/Box/BoxClose", "active", [[0, 0]]), curve("Content/Box/BoxOpen", "active", [[0, 1]])]
    down = {"name": "RewardBox_Down", "length": 0.8, "curves": shut + [
        curve("Content", "localPosition.y", [[0, 900], [0.42, 0], [0.56, 46], [0.7, 0]]),
        curve("Content", "localScale.x", [[0, 1], [0.42, 1.12], [0.56, 0.96], [0.7, 1]]),
        curve("Content", "localScale.y", [[0, 1], [0.42, 0.86], [0.56, 1.05], [0.7, 1]])]}
    opening = {"name": "RewardBox_Open", "length": 0.25, "curves": [
        curve("Content/Box/BoxClose", "active", [[0, 1], [0.08, 0]]),
        curve("Content/Box/BoxOpen", "active", [[0, 0], [0.08, 1]]),
        curve("Content", "localPosition.y", [[0, 0]]),
        curve("Content", "localScale.x", [[0, 1], [0.1, 1.18], [0.25, 1]]),
        curve("Content", "localScale.y", [[0, 1], [0.1, 1.18], [0.25, 1]]),
        curve("Content/Fx", "active", [[0, 0], [0.08, 1]])]}
    done = {"name": "RewardBox_Done", "length": 0.01, "curves": opened + [
        curve("Content", "localPosition.y", [[0, 0]]), curve("Content", "localScale.x", [[0, 1]]),
        curve("Content", "localScale.y", [[0, 1]]), curve("Content/Fx", "active", [[0, 1]])]}
    return [down, opening, done]


CHEST_Y = 330


def reward_cell():
    content = node("Content", stretch(), None, [
        node("Bg", stretch(), [image("Common/row", type=1, raycastTarget=False)]),
        node("Icon", rect(0.5, pos=(0, 28), size=(180, 180)), [image("Items/icon_item_star_big", preserveAspect=True,
                                                                           raycastTarget=False)]),
        label("Num", rect(0.5, pos=(0, -104), size=(250, 70)), "", 52, color=INK, fontMaterial=PLAIN),
        node("Endlessx2", rect(0.5, pos=(0, -104), size=(250, 64)),
             [image("Common/pill", type=1, color="#7A4FD0", raycastTarget=False)],
             [label("Text", stretch(), "", 40)], active=False),
        sparkle("Particle")])
    return node("RewardItem", rect(0.5, size=(260, 300)), ["RewardItem"], [content], active=False)


def reward_page():
    # the chests' extra effects sit behind the panel, around the chest
    def glow(name, colour):
        return node(name, rect(0.5, pos=(0, CHEST_Y), size=(620, 620)),
                    [image("Common/ring", color=colour, raycastTarget=False)], active=False)
    effects = node("Effect", stretch(), None, [glow("Pass", [0.55, 0.75, 1.0, 0.9]),
                                               glow("PassBank", [1.0, 0.6, 0.85, 0.9]),
                                               glow("Gold", [1.0, 0.85, 0.3, 0.95])])
    box = node("Box", rect(0.5, pos=(0, CHEST_Y), size=(420, 380)),
               [{"Animation": {"playAutomatically": False, "clips": chest_clips()}}],
               [node("Content", stretch(), None, [
                   node("Fx", stretch(), None, [sparkle("effect_ui_chest", active=True)], active=False),
                   dict(node("Box", stretch(), None, [
                       node("BoxClose", rect(0.5, size=(250, 208)),
                            [image("Reward/box_close_1", preserveAspect=True, raycastTarget=False)]),
                       node("BoxOpen", rect(0.5, size=(250, 208)),
                            [image("Reward/box_open_1", preserveAspect=True, raycastTarget=False)], active=False)]),
                        scale=[1.45, 1.45, 1])])])
    group = node("Group", rect(0.5, pos=(0, -170), size=(900, 630)),
                 [{"GridLayoutGroup": {"cellSize": [260, 300], "spacing": [30, 30], "constraint": 1,
                                       "constraintCount": 3, "childAlignment": 4}}],
                 [reward_cell()])
    desc = label("Desc", rect(0.5, pos=(0, -545), size=(940, 80)), "", 44, active=False)
    panel = node("Panel", rect(0.5, size=(1000, 1500)), None, [
        title("Panel/Title", 20402, (0, 640)), box, node("Point", rect(0.5, pos=(0, CHEST_Y), size=(10, 10))),
        group, desc, green_button("Panel/Btn", (0, -670))])
    root = node("UIRewardPage", stretch(), [plain([0, 0, 0, 0.72], raycast=True)], [effects, panel])
    root["layer"] = "UI"
    write("UI/UIRewardPage.template", root)


def panel_page(name, size, children, extra_roots=()):
    panel = node("Panel", rect(0.5, size=size), [image("Common/panel", type=1)], children)
    root = node(name, stretch(), [plain([0, 0, 0, 0.6], raycast=True)], list(extra_roots) + [panel])
    root["layer"] = "UI"
    write("UI/%s.template" % name, root)


def skin_page():
    fly = node("ItemFly", rect(0.5, pos=(0, -20), size=(300, 300)), None,
               [node("Icon", stretch(), [image("Skin/skin_head_1", preserveAspect=True, raycastTarget=False)])])
    panel_page("UIRewardSkinPage", (800, 760), [title("Panel/Title", 20403, (0, 290), width=700, size=64, color=INK,
                                                      fontMaterial=PLAIN), fly])


def switch_card_page():
    def item(name, x, sprite):
        return node(name, rect(0.5, pos=(x, 40), size=(240, 300)), None, [
            node("Icon", rect(0.5, pos=(0, 40), size=(200, 200)), [image(sprite, preserveAspect=True,
                                                                               raycastTarget=False)]),
            label("Num", rect(0.5, pos=(0, -110), size=(240, 70)), "0", 56, color=INK, fontMaterial=PLAIN)])
    arrow = label("Arrow", rect(0.5, pos=(0, 80), size=(120, 100)), "→", 90, color="#F5A623")
    panel_page("UIRewardSwitchAdCardPage", (860, 860), [
        title("Panel/Title", 20404, (0, 330), width=780, size=56, color=INK, fontMaterial=PLAIN),
        item("Item1", -230, "Items/icon_item_coin_big"), arrow, item("Item2", 230, "Items/icon_item_card_big"),
        green_button("Panel/Btn", (0, -300), size=(420, 140))])


def unlock_get_page():
    mask = node("Mask", stretch(), [plain([0, 0, 0, 0.6], raycast=True)])
    name_label = label("Name", rect(0.5, pos=(0, 280), size=(700, 100)), "", 60, color=INK, fontMaterial=PLAIN)
    panel = node("Panel", rect(0.5, size=(800, 900)), [image("Common/panel", type=1)], [
        title("Panel/Title", 20405, (0, 380), width=700, size=48, color="#B0703A", fontMaterial=PLAIN), name_label,
        node("Image", rect(0.5, pos=(0, 60), size=(260, 260)), [image("Items/icon_item_hammer_big",
                                                                          preserveAspect=True,
                                                                          raycastTarget=False)]),
        label("Desc", rect(0.5, pos=(0, -150), size=(700, 120)), "", 40, color="#6B4A2F", fontMaterial=PLAIN),
        green_button("Panel/Btn", (0, -330), size=(420, 140))])
    anim = node("PanelAnim", rect(0.5, size=(400, 400)), None, [
        node("ItemFly", rect(0.5, size=(260, 260)), None, [
            node("Image", stretch(), [image("Items/icon_item_hammer_big", preserveAspect=True,
                                            raycastTarget=False)]),
            sparkle("effect_PropClaim")])], active=False)
    root = node("UIRewardUnlockGetPage", stretch(), None, [mask, panel, anim])
    root["layer"] = "UI"
    write("UI/UIRewardUnlockGetPage.template", root)


def main():
    reward_page()
    skin_page()
    switch_card_page()
    unlock_get_page()
    return 0


if __name__ == "__main__":
    sys.exit(main())
