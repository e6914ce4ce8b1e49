#!/usr/bin/python3
"""Writes the level race's page templates under assets/Adr/Template/UI.

For each theme (the balloon race under UI/Race, the boat race under UI/BoatRace): the join
page, the race page with its five racer markers, four level points, reward buttons and result
banner with five badges, and the rules page, with every child their code looks up. Drawn with
the Common, Lobby and Skin atlases (tools/art/make_atlases.py). Run from anywhere; it rewrites
the files it owns.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_lobby_templates import image, label, node, plain, rect, stretch, write  # noqa: E402
from make_lobby_pages_templates import close_button, coloured_button, ink, page, ribbon, text_node  # noqa: E402

THEMES = {
    # folder, page prefix, marker class, sky, ground, the tips' texts
    1: ("Race", "UIRace", "RaceUsersItem", "#8FD3F4", "#7CC46A"),
    2: ("BoatRace", "UIBoatRace", "BoatRaceUsersItem", "#6EC6E8", "#2F7FB8"),
}
COLUMNS = [-400, -200, 0, 200, 400]
POINT_Y = [-480, -240, 0, 240]  # level points 1 to 4, bottom up
START_Y = -660
RANK_COLOURS = ["#F5C518", "#C0C7CF", "#D08A4E", "#8A8FA0", "#8A8FA0"]
# avatar frames 0 plain, 1 pass, 2 higher pass; inside each, one trim per pass theme
FRAME_COLOURS = ["#FFFFFF", "#F5C518", "#B06CF0"]
THEME_TRIMS = ["#FF8A3D", "#3DB8FF"]


def join_page(theme):
    folder, prefix = THEMES[theme][0], THEMES[theme][1]
    children = [
        ribbon("Panel/Title", 9311, 330, width=700),
        close_button("Panel/CloseBtn", (370, 330)),
        node("Icon", rect(0.5, pos=(0, 110), size=(220, 220)), [image("Lobby/btn_race", preserveAspect=True,
                                                                        raycastTarget=False)]),
        label("Desc", rect(0.5, pos=(0, -90), size=(680, 140)), "", 44, color="#5A3A1A",
              fontMaterial={"outlineWidth": 0}),
        coloured_button("Panel/JoinBtn", "button_green", 9302, (0, -260), size=(440, 140)),
    ]
    # the join button's caption is set by code; keep its text without a language binding
    children[-1]["children"][0]["components"] = children[-1]["children"][0]["components"][:1]
    page(prefix + "JoinPage", (820, 820), children, address="UI/%s/%sJoinPage.template" % (folder, prefix))


def frame(at):
    """The avatar's frame: the ring of its tier, with the pass theme's trim inside it."""
    frames = [node("F%d" % f, stretch(), [image("Common/ring", color=FRAME_COLOURS[f], raycastTarget=False)], [
        node("T%d" % (t + 1), rect(0.5, size=(88, 88)), [image("Common/ring", color=THEME_TRIMS[t],
                                                             raycastTarget=False)], active=False)
        for t in range(len(THEME_TRIMS))], active=(f == 0)) for f in range(len(FRAME_COLOURS))]
    return node("Frame", rect(0.5, pos=(0, 40), size=(112, 112)),
                [{"SkinFrameItem": {"bgTrans": [at + "Frame/F%d" % f for f in range(len(FRAME_COLOURS))],
                                    "isOwn": at.startswith("Users/U1/")}}], frames)


def bubble(parent="Top/", name="BubbleItemReward2"):
    """A reward bubble: one icon and count per reward, in a row."""
    at = parent + name + "/"
    cell = node("Cell", rect(0.5, size=(120, 130)), [{"LayoutElement": {"preferredWidth": 120,
                                                                         "preferredHeight": 130}}], [
        node("Icon", rect(0.5, pos=(0, 18), size=(90, 90)), [image("Items/icon_item_star", preserveAspect=True,
                                                                   raycastTarget=False)]),
        label("Num", rect(0.5, pos=(0, -44), size=(120, 40)), "", 30, color="#5A3A1A",
              fontMaterial={"outlineWidth": 0})], active=False)
    content = node("Content", stretch(size=(-40, -30)),
                   [{"HorizontalLayoutGroup": {"spacing": 8, "childAlignment": 4, "childForceExpandWidth": False,
                                               "childForceExpandHeight": False}}], [cell])
    # it opens below the pressed button
    return node(name, rect(0.5, pivot=(0.5, 1), size=(440, 170)),
                [image("Lobby/bubble", type=1), {"BubbleItemReward": {"template": at + "Content/Cell",
                                                                      "content": at + "Content"}}],
                [content], active=False)


def marker(theme, i):
    racer = i + 1  # 1 the player, 2 to 5 the simulated racers
    x = COLUMNS[i]
    own = racer == 1
    at = "Users/U%d/" % racer  # references count from the page's root
    # the rank badge sits clear of the avatar's frame
    ranks = node("Rank", rect(0.5, pos=(94, 78), size=(64, 64)), None, [
        node(str(r), stretch(), [image("Common/badge_red", color=RANK_COLOURS[r - 1], raycastTarget=False)],
             [label("Text", stretch(), str(r), 34)], active=(r == racer)) for r in range(1, 6)])
    balloon = node("Balloon", rect(0.5, pos=(x, START_Y), size=(170, 230)), None, [
        node("Body", rect(0.5, pos=(0, 40), size=(170, 170)),
             [image("Lobby/btn_race", preserveAspect=True, raycastTarget=False,
                    **({"color": "#FFE08A"} if own else {}))]),
        node("Head", rect(0.5, pos=(0, 40), size=(96, 96)), [image("Skin/skin_head_%d" % (i + 1),
                                                                       preserveAspect=True, raycastTarget=False)]),
        frame(at + "Balloon/"),
        ranks,
        label("Name", rect(0.5, pos=(0, -70), size=(196, 40)), "", 22),
        # a light pill under the level keeps either theme's level colours legible on the sky
        node("LevelBg", rect(0.5, pos=(0, -116), size=(120, 44)),
             [image("Common/row", type=1, raycastTarget=False)]),
        label("Level", rect(0.5, pos=(0, -116), size=(100, 38)), "", 30, color="#7A3B12",
              fontMaterial={"outlineWidth": 0}),
    ])
    fields = {"id": racer, "balloonRect": at + "Balloon", "nameText": at + "Balloon/Name:Text",
              "levelText": at + "Balloon/Level:Text", "skinImg": at + "Balloon/Head:Image",
              "skinFrameItem": at + "Balloon/Frame",
              "rankObjs": [at + "Balloon/Rank/%d" % r for r in range(1, 6)], "startPoint": at + "Start",
              "outSidePoint": at + "Out"}
    return node("U%d" % racer, stretch(), [{THEMES[theme][2]: fields}], [
        node("Start", rect(0.5, pos=(x, START_Y), size=(10, 10))),
        node("Out", rect(0.5, pos=(x, -1200), size=(10, 10))),
        balloon])


def race_page(theme):
    folder, prefix, _, sky, ground = THEMES[theme]
    points = node("Points", stretch(), None, [
        # the level numbers stand left of the first column, where no marker covers them
        node("P%d" % n, rect(0.5, pos=(0, POINT_Y[n - 1]), size=(1060, 12)),
             [image("Common/white", color=[1, 1, 1, 0.55], raycastTarget=False)],
             [label("Text", rect(0.0, pos=(24, 28), size=(44, 44)), str(n), 32)]) for n in range(4, 0, -1)])
    users = node("Users", stretch(), None, [points] + [marker(theme, i) for i in range(5)])
    top = node("Top", stretch(), None, [
        node("TipsBtn", rect((0, 1), pos=(90, -90), size=(100, 100)), [image("Common/pill", color="#3B7DD8"),
                                                                        "AButton"],
             [label("Text", stretch(), "?", 60)]),
        node("CloseBtn", rect((1, 1), pos=(-90, -90), size=(110, 110)), [image("Common/icon_close"), "AButton"]),
        bubble(),
    ])
    title = node("Title", rect((0.5, 1), pos=(0, -260), size=(900, 300)), None, [
        node("Top", rect(0.5, pos=(0, 80), size=(760, 150)), [image("Common/ribbon", type=1, raycastTarget=False)],
             [text_node("Title/Top/Text", 9311, stretch(pos=(0, 12), size=(-120, -40)), 60)]),
        node("Top2", rect(0.5, pos=(0, -20), size=(800, 60)), None, [label("Text", stretch(), "", 40)]),
        node("Time", rect(0.5, pos=(0, -90), size=(260, 56)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False), "CountdownLabel"],
             [label("Text", stretch(), "", 32)]),
    ])
    # the countdown writes its own label
    title["children"][2]["components"][1] = {"CountdownLabel": {"label": "Title/Time/Text:Text"}}
    bg_top = node("BgTop", rect((0.5, 1), pos=(0, -520), size=(900, 180)), None, [
        node("R%dBtn" % r, rect(0.5, pos=(-260 + 260 * (r - 1), 0), size=(160, 160)),
             [image("Common/icon_gift", preserveAspect=True, color=RANK_COLOURS[r - 1]), "AButton"],
             [label("Text", rect(0.5, pos=(0, -70), size=(120, 44)), str(r), 34)]) for r in range(1, 4)])
    banner = node("Rank", rect(0.5, pos=(0, 120), size=(440, 107)), [image("Common/ribbon", type=1)], [
        node("Rs", rect(0.5, pos=(0, 110), size=(120, 120)), None, [
            node("R%d" % r, stretch(), [image("Common/badge_red", color=RANK_COLOURS[r - 1])],
                 [label("Text", stretch(), str(r), 64)], active=(r == 1)) for r in range(1, 6)]),
        label("Text", stretch(pos=(0, 8), size=(-40, -20)), "", 40),
    ])
    result = node("Result", stretch(), None, [node("Mask", stretch(), [plain([0, 0, 0, 0.6], raycast=True)]),
                                              banner], active=False)
    root = node(prefix + "Page", stretch(), [plain(sky, raycast=True)], [
        node("Ground", rect((0.5, 0), pos=(0, 260), size=(1080, 520)), [plain(ground)]),
        users, title, bg_top, top, result])
    root["layer"] = "UI"
    write("UI/%s/%sPage.template" % (folder, prefix), root)


def rules_page(name, address, title, rules, cont):
    """An animated rules page: a title, three rules joined by arrows, a continue button."""
    def item(item_name, key, y):
        return node(item_name, rect(0.5, pos=(0, y), size=(700, 150)), [image("Common/row", type=1,
                                                                               raycastTarget=False)],
                    [ink("Panel/%s/Text" % item_name, key, stretch(size=(-60, -20)), 38)])

    def arrow(arrow_name, y):
        return label(arrow_name, rect(0.5, pos=(0, y), size=(80, 60)), "▼", 44, color="#F5A623")

    children = [ribbon("Panel/Title", title, 430, width=700), item("Item1", rules[0], 250), arrow("Arraw1", 135),
                item("Item2", rules[1], 20), arrow("Arraw2", -95), item("Item3", rules[2], -210)]
    # the rules page looks its continue button up at its root
    button = coloured_button("ContinueBtn", "button_green", cont, (0, -420), size=(420, 130))
    panel = node("Panel", rect(0.5, size=(820, 1040)), [image("Common/panel", type=1)], children)
    root = node(name, stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel, button])
    root["layer"] = "UI"
    write(address, root)


def tips_page(theme):
    folder, prefix = THEMES[theme][0], THEMES[theme][1]
    rules_page(prefix + "TipsPage", "UI/%s/%sTipsPage.template" % (folder, prefix), 9311, [9312, 9313, 9314], 9315)


def main():
    for theme in THEMES:
        join_page(theme)
        race_page(theme)
        tips_page(theme)


if __name__ == "__main__":
    main()
