#!/usr/bin/python3
"""Writes the weekly tasks' page templates under assets/Adr/Template/UI/WeeklyTask.

The weekly page with its countdown, the 100-point bar with a stage box at each stage's points
(read from Game_WeeklyTaskRewardCfg.json, with the chests of the stage's BoxId and the clips
"Box_Shake" and "Box_Idle"), the task list with its cell, the notice, the points' flight and
the reward bubble; and the rules page. Drawn with the Common, Reward and Items atlases
(tools/art/make_atlases.py). Run from anywhere; it rewrites the files it owns.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_lobby_templates import ROOT, image, label, node, plain, rect, stretch, text, write  # noqa: E402
from make_lobby_pages_templates import INK, PLAIN, close_button, ink, ribbon  # noqa: E402
from make_race_templates import bubble, rules_page  # noqa: E402

FOLDER = "UI/WeeklyTask/"
BAR_WIDTH = 660
TITLE, ENDS_IN, ALL_DONE = 23001, 23002, 23003
RULES = [23004, 23005, 23006]
CONTINUE = 9315


def stages():
    path = os.path.join(ROOT, "assets", "Adr", "Config", "Game_WeeklyTaskRewardCfg.json")
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)["game_weeklytaskreward"]
    return sorted(rows, key=lambda r: r["id"])


def clips():
    shake = {"name": "Box_Shake", "loop": True, "length": 1.2, "curves": [
        {"path": "Icon", "property": "localEulerAngles.z",
         "keys": [[0, 0], [0.1, 10], [0.2, -10], [0.3, 8], [0.4, -8], [0.5, 0], [1.2, 0]]},
        {"path": "Icon", "property": "localScale.x", "keys": [[0, 1], [0.25, 1.08], [0.5, 1], [1.2, 1]]},
        {"path": "Icon", "property": "localScale.y", "keys": [[0, 1], [0.25, 1.08], [0.5, 1], [1.2, 1]]}]}
    idle = {"name": "Box_Idle", "loop": False, "length": 0.1, "curves": [
        {"path": "Icon", "property": "localEulerAngles.z", "keys": [[0, 0]]},
        {"path": "Icon", "property": "localScale.x", "keys": [[0, 1]]},
        {"path": "Icon", "property": "localScale.y", "keys": [[0, 1]]}]}
    return {"Animation": {"clip": "Box_Idle", "playAutomatically": False, "clips": [shake, idle]}}


def box(row):
    n = row["id"]
    at = "Panel/Top/Progress/Box%d/" % n
    x = row["Progress"] / 100.0 * BAR_WIDTH
    # the last box sits at the bar's end: its bubble opens a little to the left
    bubble_x = -120 if row["Progress"] >= 90 else 0
    fields = {"id": n, "openObj": at + "Icon/Open", "closeObj": at + "Icon/Close", "collectObj": at + "Claimed",
              "progressText": at + "Num:Text", "btn": at[:-1] + ":AButton", "bubblePoint": at + "Bubble",
              "glowObj": at + "Glow", "anim": at[:-1] + ":Animation"}
    return node("Box%d" % n, rect((0, 0.5), pos=(x, 150), size=(130, 130)),
                [plain([1, 1, 1, 0], raycast=True), "AButton", {"WeeklyTaskBoxItem": fields}, clips()], [
        node("Glow", rect(0.5, pos=(0, 8), size=(124, 124)), [image("Common/ring", color="#FFE36B",
                                                                       raycastTarget=False)],
             active=False),
        node("Icon", rect(0.5, pos=(0, 8), size=(120, 104)), None, [
            node("Close", stretch(), [image("Reward/box_close_%d" % row["BoxId"], preserveAspect=True,
                                            raycastTarget=False)]),
            node("Open", stretch(), [image("Reward/box_open_%d" % row["BoxId"], preserveAspect=True,
                                           raycastTarget=False)], active=False)]),
        node("Claimed", rect(0.5, pos=(40, -40), size=(70, 70)), [image("Common/icon_check", raycastTarget=False)],
             active=False),
        node("Num", rect(0.5, pos=(0, -78), size=(110, 40)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False), text("", 26)]),
        node("Bubble", rect(0.5, pos=(bubble_x, -180), size=(10, 10)))])


def top():
    bar = node("Progress", rect(0.5, pos=(0, -90), size=(BAR_WIDTH, 44)),
               [image("Common/bar_bg", type=1, raycastTarget=False)], [
        node("Forward", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0,
                                          raycastTarget=False)]),
        # the points stand over the bar's start, clear of the boxes and the marker that runs along it
        label("Num", rect((0, 0.5), pos=(64, 60), size=(128, 44)), "", 26, color=INK, fontMaterial=PLAIN),
        node("Target", rect((0, 0.5), size=(60, 60)), [image("Common/icon_star", preserveAspect=True,
                                                            raycastTarget=False)])] + [box(r) for r in stages()])
    return node("Top", rect(0.5, pos=(0, 470), size=(860, 300)), None, [bar])


def cell(base):
    at = base + "/Cell/"
    fields = {"icon": at + "Icon:Image", "descText": at + "Desc:Text", "progressImg": at + "Progress/Fill:Image",
              "progressText": at + "Progress/Num:Text", "collectObj": at + "Claimed", "rewardObj": at + "Reward",
              "rewardText": at + "Reward/Num:Text", "lockObj": at + "Lock", "lockText": at + "Lock/Text:Text"}
    # six rows, a week's group, fit the list without scrolling
    return node("Cell", rect(0.5, size=(860, 150)),
                [image("Common/row", type=1), {"WeeklyTaskItem": fields}], [
        node("Icon", rect((0, 0.5), pos=(90, 0), size=(120, 120)), [image("Reward/task_star", preserveAspect=True,
                                                                         raycastTarget=False)]),
        label("Desc", rect((0, 0.5), pivot=(0, 0.5), pos=(175, 32), size=(515, 64)), "", 34, align=3, color=INK,
              fontMaterial=PLAIN),
        node("Progress", rect((0, 0.5), pivot=(0, 0.5), pos=(175, -34), size=(460, 40)),
             [image("Common/bar_bg", type=1, raycastTarget=False)], [
            node("Fill", stretch(), [image("Common/bar_fill", type=3, fillMethod=0, fillAmount=0,
                                           raycastTarget=False)]),
            label("Num", stretch(), "", 28)]),
        node("Reward", rect((1, 0.5), pos=(-100, 0), size=(130, 130)), None, [
            node("Star", rect(0.5, pos=(0, 14), size=(96, 96)), [image("Common/icon_star", preserveAspect=True,
                                                                       raycastTarget=False)]),
            label("Num", rect(0.5, pos=(0, -44), size=(130, 44)), "", 34, color=INK, fontMaterial=PLAIN)]),
        node("Claimed", rect((1, 0.5), pos=(-100, 0), size=(100, 100)),
             [image("Common/icon_check", preserveAspect=True, raycastTarget=False)], active=False),
        node("Lock", stretch(), [image("Common/row", type=1, color=[0.25, 0.22, 0.2, 0.7], raycastTarget=False)], [
            node("Icon", rect((1, 0.5), pos=(-230, 0), size=(64, 64)), [image("Common/icon_lock",
                                                                            raycastTarget=False)]),
            label("Text", rect((1, 0.5), pivot=(1, 0.5), pos=(-20, 0), size=(180, 100)), "", 28)],
             active=False)], active=False)


def task_list(base):
    at = base + "/Scroll View"
    return node("Scroll View", rect(0.5, pos=(0, -210), size=(900, 1010)), [
        {"ScrollRect": {"content": at + "/Viewport/Content", "viewport": at + "/Viewport", "horizontal": False,
                        "vertical": True, "movementType": 1}},
        {"WeeklyTaskScroller": {"cellTemplate": at + "/Cell", "cellSize": 150, "spacing": 12, "paddingHead": 10,
                                "paddingTail": 10}}], [
        node("Viewport", stretch(), ["RectMask2D"], [node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 0)))]),
        cell(at)])


def weekly_page():
    base = "Panel"
    time = node("Time", rect(0.5, pos=(0, 640), size=(640, 64)), None, [
        ink(base + "/Time/Desc", ENDS_IN, rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(300, 64)), 36, align=5),
        node("Time", rect((1, 0.5), pivot=(1, 0.5), size=(320, 60)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
              {"CountdownLabel": {"label": base + "/Time/Time/Text:Text"}}],
             [label("Text", stretch(), "", 34)])])
    tips = node("TipsBtn", rect(0.5, pos=(-420, 760), size=(100, 100)), [image("Common/pill", color="#3B7DD8"),
                                                                         "AButton"], [label("Text", stretch(), "?", 60)])
    notice = node("NoTips", rect(0.5, pos=(0, -210), size=(800, 260)), None, [
        ink(base + "/NoTips/Text", ALL_DONE, stretch(), 44)], active=False)
    fly = node("UIFly", stretch(), [{"UIFly": {"itemTemplate": base + "/UIFly/Item", "maxCount": 6,
                                               "randomDelta": 0.3}}], [
        node("Item", rect(0.5, size=(70, 70)), [image("Common/icon_star", preserveAspect=True,
                                                      raycastTarget=False)], active=False)], active=False)
    children = [ribbon(base + "/Title", TITLE, 760, width=640), close_button(base + "/CloseBtn", (420, 760)), tips,
                time, top(), task_list(base), notice, fly, bubble(base + "/", "BubbleItemReward3")]
    panel = node("Panel", rect(0.5, size=(960, 1680)), [image("Common/panel", type=1)], children)
    root = node("UIWeeklyTaskPage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write(FOLDER + "UIWeeklyTaskPage.template", root)


def tips_page():
    rules_page("UIWeeklyTaskTipsPage", FOLDER + "UIWeeklyTaskTipsPage.template", TITLE, RULES, CONTINUE)


def main():
    weekly_page()
    tips_page()


if __name__ == "__main__":
    main()
