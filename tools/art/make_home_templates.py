#!/usr/bin/python3
"""Writes the 3D home-building templates under assets/Adr/Template.

From the home-building table (assets/Adr/Config/Game_BuildCfg.json): one home per template
name (BuildHome/<TemplateName>.template) with a part per build step named like the step's
ParentName, each part a few box, prism and ball fragments filled by the dissolve shader from
the bottom up; the scene root "BuildHomeManager" with its camera, slots and holders; the
flying coin "BuildHome/BuildCoin"; the small player figures "Role/<TemplateName>" of the
skin table; the home tab; and the home list "UIHomeShowPage" with its two kinds of row. Placeholder shapes, but every step of a home shows something of its own. Run from
anywhere; it rewrites the files it owns.
"""
import json
import os

import make_lobby_templates as ui
from make_lobby_templates import ROOT, write

ASSETS = os.path.join(ROOT, "assets", "Adr")
LAYER = "BuildHomeObj"
BORDER_WIDTH = 0.35
BORDER = {"BorderWidth": BORDER_WIDTH, "BorderColor": [1, 0.92, 0.3, 1]}
S = 1.4  # the shapes below are drawn small and scaled up to the scene's view


def node(name, pos=(0, 0, 0), components=None, children=None, rot=None, active=True, scale=None):
    n = {"name": name, "pos": list(pos)}
    if scale is not None:
        n["scale"] = scale
    if rot is not None:
        n["rot"] = list(rot)
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def fragment(name, pos, shape, colour, half_height, rot=None, children=None):
    """A mesh of a part: it shows from the bottom of its mesh (local y) to the top as the part fills."""
    # begins a border's width below the mesh, so an empty part shows not even its edge
    comps = [{"MeshFilter": shape}, {"MeshRenderer": {"materials": ["Dissolve"], "color": colour}},
             {"BuildHomeFragment": dict(FillBegin=round(-half_height * S - BORDER_WIDTH, 3),
                                        FillEnd=round(half_height * S, 3), **BORDER)}]
    return node(name, scaled(pos), comps, children, rot=rot)


def scaled(v):
    return [round(x * S, 3) for x in v]


def box(name, pos, size, colour, rot=None):
    return fragment(name, pos, {"shape": "box", "size": scaled(size)}, colour, size[1] / 2, rot)


def ball(name, pos, radius, colour):
    return fragment(name, pos, {"shape": "sphere", "radius": radius * S}, colour, radius)


def post(name, pos, radius, height, colour):
    return fragment(name, pos, {"shape": "cylinder", "radius": radius * S, "size": [0, height * S, 0]}, colour,
                    height / 2)


def prism(name, pos, width, height, depth, colour):
    """A gable roof: a triangle outline stood up, as deep as the house."""
    outline = [[-width / 2 * S, -height / 2 * S], [width / 2 * S, -height / 2 * S], [0, height / 2 * S]]
    return fragment(name, pos, {"shape": "plate", "outline": outline, "holes": [], "thickness": depth * S}, colour,
                    height / 2)


def flash(owner, pos):
    """The step's effect: a bright ball over the fragment it belongs to, shown for 2 s at completion."""
    return node(owner + "TX", scaled(pos), [{"MeshFilter": {"shape": "sphere", "radius": 0.6 * S}},
                                    {"MeshRenderer": {"materials": ["Transparent"], "color": [1, 0.95, 0.5, 0.7]}}],
                active=False)


# Palettes: ground, walls, trim, roof, accent, garden.
PALETTES = {
    "Home_1": ["#8FC46A", "#F2D7B0", "#8A5A3C", "#D9534F", "#F5E663", "#4E9A4A"],
    "Home_2": ["#A6C97C", "#BFD9F2", "#2F5D8A", "#3A6FB0", "#FFFFFF", "#5DAA5A"],
    "Home_3": ["#B9C98A", "#F5C9A8", "#7A4A2A", "#7D5BA6", "#FFD166", "#3F8F4F"],
    "Home_10001": ["#EEF3F7", "#C0392B", "#FFFFFF", "#2E7D32", "#F1C40F", "#1B5E20"],
    "Home_10002": ["#F7D6E0", "#F49AC1", "#B03A6B", "#E0457B", "#FFFFFF", "#F06292"],
    "Home_10009": ["#CDEBC4", "#FFF3B0", "#9C7C38", "#9AD1F5", "#F7A8D8", "#7BC67B"],
}


def parts_for(name, steps, palette):
    """Step -> fragments (and effects) of that step's part; step 0 is the plot the home stands on."""
    ground, wall, trim, roof, accent, garden = palette
    festive = not name.startswith("Home_") or int(name.split("_")[1]) >= 10000
    catalogue = [
        # 0: the plot and its path
        ([box("Ground", (0, 0.3, 0), (18, 0.6, 14), ground), box("Path", (0, 0.65, -5.5), (2.4, 0.1, 3), "#D8C7A0")],
         []),
        # 1: the walls
        ([box("Walls", (0, 3.6, 0), (10, 6, 8), wall), box("Plinth", (0, 0.9, 0), (10.4, 0.6, 8.4), trim)],
         [flash("Walls", (0, 7, -4.5))]),
        # 2: door and windows
        ([box("Door", (0, 2.2, -4.15), (1.8, 3, 0.3), trim), box("WindowL", (-3, 4, -4.15), (1.7, 1.7, 0.3), accent),
          box("WindowR", (3, 4, -4.15), (1.7, 1.7, 0.3), accent)],
         [flash("Door", (0, 4.2, -4.6))]),
        # 3: the roof
        ([prism("Roof", (0, 8.6, 0), 12, 4, 9, roof), box("Eave", (0, 6.75, 0), (11, 0.3, 8.8), trim)],
         [flash("Roof", (0, 11.5, -1))]),
        # 4: chimney and side shed, or a festive tree
        ([box("Chimney", (3, 10, 1.5), (1.2, 3, 1.2), trim), box("Shed", (-7, 2.1, 1), (3, 3, 4), wall),
          prism("ShedRoof", (-7, 4.4, 1), 3.6, 1.6, 4.4, roof)] if not festive else
         [post("Trunk", (6.5, 1.6, -3), 0.4, 2, trim), ball("Crown", (6.5, 3.8, -3), 1.8, garden),
          ball("Star", (6.5, 6, -3), 0.5, accent)],
         [flash("Chimney" if not festive else "Crown", (3, 12, 1))]),
        # 5: the garden
        ([box("FenceL", (-5.5, 1.1, -6.6), (6, 1, 0.3), trim), box("FenceR", (5.5, 1.1, -6.6), (6, 1, 0.3), trim),
          post("Trunk", (-6.5, 1.6, -3.5), 0.4, 2, trim), ball("Tree", (-6.5, 3.8, -3.5), 1.8, garden),
          ball("Bush", (6.5, 1.4, -4.5), 1.1, garden)],
         [flash("Tree", (-6.5, 6, -3.5))]),
    ]
    parts = []
    for step, parent in steps:
        fragments, effects = catalogue[min(step, len(catalogue) - 1)]
        parts.append(node(parent, components=[{"BuildHomeArea": {"DissolveDirection": 1}}],
                          children=fragments + effects))
    return parts


def home(name, steps):
    palette = PALETTES.get(name, PALETTES["Home_1"])
    sky = {"Home_10001": "#CFE3F5", "Home_10002": "#FBE3EC", "Home_10009": "#E6F6E1"}.get(name, "#CBE8F6")
    children = [
        node("bg", scaled((0, 8, 12)), [{"MeshFilter": {"shape": "quad", "size": [120, 80, 0]}},
                                {"MeshRenderer": {"materials": ["Sprite"], "color": sky}}]),
        node("role", scaled((4.5, 0.6, -6.5)), scale=S),
        node("upgradeBtnTran", scaled((0, 12, 0))),
    ] + parts_for(name, steps, palette)
    return {"name": name, "layer": LAYER, "rot": [0, 20, 0],
            "components": [{"BuildHomeItem": {"BlackCoefficient": 0.05, "AutoRotateSpeed": 5}}],
            "children": children}


def manager():
    camera = {"Camera": {"orthographic": True, "orthographicSize": 24, "nearClipPlane": 0.3, "farClipPlane": 200,
                         "depth": 1, "cullingMask": 1 << 8, "clearFlags": 2, "backgroundColor": "#CBE8F6"}}
    return {"name": "BuildHomeManager", "layer": LAYER, "components": ["BuildHomeManager"], "children": [
        node("Camera", (0, 18, -60), [camera], rot=(15, 0, 0), active=False),
        node("Root", children=[node("Current", (0, 0, 0)), node("Last", (-60, 0, 0)), node("Next", (60, 0, 0))]),
        node("Pool", active=False),
        node("CoinPool", active=False),
        node("Bgs"),
        node("CoinPoint", (0, 12, -6)),
    ]}


def coin():
    return {"name": "BuildCoin", "layer": LAYER, "components": [
        {"MeshFilter": {"shape": "cylinder", "radius": 0.7, "size": [0, 0.18, 0]}},
        {"MeshRenderer": {"materials": ["Lit"], "color": "#F7C531"}}, "BuildHomeCoin"]}


def role(name, colour):
    return {"name": name, "layer": LAYER, "children": [
        node("Body", (0, 1.1, 0), [{"MeshFilter": {"shape": "cylinder", "radius": 0.55, "size": [0, 1.6, 0]}},
                                   {"MeshRenderer": {"materials": ["Lit"], "color": colour}}]),
        node("Head", (0, 2.4, 0), [{"MeshFilter": {"shape": "sphere", "radius": 0.55}},
                                   {"MeshRenderer": {"materials": ["Lit"], "color": "#F6D2B5"}}])]}


def tab_page():
    """The lobby's home tab: clear, so the home scene shows, with every widget its code looks up."""
    r, n, img, lab = ui.rect, ui.node, ui.image, ui.label
    hold = {"AButton": {"EnableHoldToTrigger": True, "ScaleMultiplier": 1.05}}
    finger = n("GuideFinger", r(0.5, pos=(60, -60), size=(120, 120)), [img("Guide/finger", raycastTarget=False)],
               active=False)
    build = n("btn_build", r(0.5, 0.5, pos=(0, -560), size=(460, 150)),
              [img("Common/button_green", type=1), hold], [
                  n("btn_build_bg", ui.stretch(), [img("Common/white", color=[1, 1, 1, 0]), hold]),
                  n("bg", r(0.5, pos=(0, -105), size=(400, 34)), [img("Common/bar_bg", type=1, raycastTarget=False)],
                    [n("progress", r(0, 0, pivot=(0, 0.5), pos=(8, 0), size=(383.6, 22)),
                       [img("Common/bar_fill", type=1, raycastTarget=False)])]),
                  lab("chananjianzao", r(0.5, pos=(30, 0), size=(300, 80)), "", 46),
                  n("Image", r(0.5, pos=(-150, 0), size=(90, 90)), [img("Common/icon_star", raycastTarget=False)],
                    [lab("number", r(0.5, pos=(0, -50), size=(140, 40)), "0", 30)]),
                  n("effect_BuildBtn", ui.stretch(), [img("Common/white", color=[1, 1, 0.6, 0.25], raycastTarget=False)],
                    active=False),
                  n("FX_uilztx", ui.stretch(), [img("Common/particle", raycastTarget=False)], active=False),
                  finger])
    arrow = lambda name, x, flip: n(name, r(0.5, pos=(x, -80), size=(110, 110)),
                                    [img("Common/icon_back", raycastTarget=True), "AButton"], active=False) | (
        {"scale": [-1, 1, 1]} if flip else {})
    children = [
        n("fullbutton", ui.stretch(size=(0, -500)), [img("Common/white", color=[1, 1, 1, 0]), "Button"], [
            n("GuideFinger", r(0.5, pos=(0, -40), size=(120, 120)), [img("Guide/finger", raycastTarget=False)],
              active=False)]),
        n("Title", r(0.5, pos=(0, 560), size=(520, 130)), [img("Common/ribbon", type=1, raycastTarget=False)], [
            lab("txt_name", r(0.5, pos=(0, 18), size=(480, 60)), "", 40),
            n("tatalProgress", r(0.5, pos=(0, -38), size=(360, 22)),
              [img("Common/bar_fill", type=3, fillMethod=0, fillAmount=0, raycastTarget=False)])], active=False),
        lab("txt_name", r(0.5, pos=(0, 560), size=(600, 70)), "", 44, active=False),
        n("btn_close", r(1, 1, pos=(-90, -260), size=(100, 100)), [img("Common/icon_close"), "AButton"], active=False),
        build,
        arrow("btn_last", -420, False),
        arrow("btn_next", 420, True),
        n("ui_processman", r(0.5, pos=(0, 260), size=(170, 70)), [img("Lobby/bubble", type=1, raycastTarget=False)],
          [n("Star", r(0.5, pos=(-45, 4), size=(50, 50)), [img("Common/icon_star", raycastTarget=False)]),
           lab("Text", r(0.5, pos=(25, 4), size=(90, 50)), "0", 34)], active=False),
        n("mask", r(0.5, pos=(0, 150), size=(496, 206)), [img("Common/white", color=[1, 1, 1, 0], raycastTarget=False),
                                                         "RectMask2D"], [
            n("complete", r(0.5, size=(496, 206)), [img("Common/ribbon", type=1, raycastTarget=False)], [
                lab("txt_comp", r(0.5, pos=(0, 10), size=(460, 80)), "", 48),
                n("effect_caidai", ui.stretch(), [img("Common/particle", color=[1, 0.9, 0.4, 0.6],
                                                       raycastTarget=False)], active=False)]),
            n("followFx", r(0.5, size=(120, 206)), [img("Common/particle", raycastTarget=False)], active=False)],
          active=False),
        n("Lock", ui.stretch(size=(0, -500)), [img("Common/white", color=[0.1, 0.1, 0.15, 0.55])], [
            n("Icon", r(0.5, pos=(0, 60), size=(140, 140)), [img("Common/icon_lock", raycastTarget=False)]),
            lab("text", r(0.5, pos=(0, -60), size=(760, 70)), "", 40)], active=False),
        n("CurrencyStarBar", r(0.5, pos=(0, -560), size=(300, 80)), [img("Common/pill", type=1, color=[0, 0, 0, 0.4],
                                                                           raycastTarget=False)],
          [n("Icon", r(0.5, pos=(-100, 0), size=(70, 70)), [img("Common/icon_star", raycastTarget=False)])],
          active=False),
    ]
    return n("TabPageHome", ui.stretch(), [ui.plain([1, 1, 1, 0]), "TabPageHome"], children)


INK = "#5A3A1A"  # on the light panels and rows
PLAIN = {"outlineWidth": 0}


def row_button(name, sprite, pos, size=(210, 86), font=34, icon=None, active=True):
    r, n, img, lab = ui.rect, ui.node, ui.image, ui.label
    children = [lab("Text", ui.stretch(pos=(0, 3), size=(-16, 0)), "", font)]
    if icon is not None:
        children.insert(0, n("Icon", r((0, 0.5), pos=(30, 0), size=(44, 44)), [img(icon, raycastTarget=False)]))
        children[1]["rect"] = ui.stretch(pos=(22, 3), size=(-60, 0))
    return n(name, r(0.5, pos=pos, size=size), [img("Common/" + sprite, type=1), "AButton"], children, active=active)


def home_row(limited):
    """A row of the home list; the time-limited one adds the obtain buttons."""
    r, n, img, lab = ui.rect, ui.node, ui.image, ui.label
    btns = [row_button("rewardBtn", "button_orange", (0, 0), icon="Common/icon_gift", active=False),
            row_button("jianzaoBtn", "button_green", (0, 0), active=False),
            row_button("chakanBtn", "button_blue", (0, 0), active=False),
            n("wejiesuo", r(0.5, size=(210, 86)), [img("Common/pill", type=1, color="#B9A78F", raycastTarget=False)], [
                n("Icon", r((0, 0.5), pos=(30, 0), size=(40, 40)), [img("Common/icon_lock", raycastTarget=False)]),
                lab("Text", ui.stretch(pos=(22, 3), size=(-60, 0)), "", 32)], active=False)]
    if limited:
        btns += [row_button("huode", "button_yellow", (0, 0), active=False),
                 row_button("weiHuode", "button_grey", (0, 0), active=False)]
    levels = [row_button("levelLockBtn", "button_grey", (0, 0), (190, 86), 30, active=False),
              row_button("levelStartBtn", "button_purple", (0, 0), (190, 86), 30, active=False),
              row_button("levelPassBtn", "button_grey", (0, 0), (190, 86), 30, icon="Common/icon_check",
                         active=False)]
    component = "FSBuildLimitHomeItem" if limited else "FSBuildHomeItem"
    return n("Cell", r(0.5, size=(900, 270)), [img("Common/row", type=1), {component: {"buildType": int(limited)}}], [
        n("homeIcon", r(0.5, pos=(-300, 0), size=(230, 230)),
          [img("Build/build_icon_1", preserveAspect=True, raycastTarget=False), {"GreyEffect": {"factor": 0}}]),
        lab("TitleText", r(0.5, pos=(120, 80), size=(560, 64)), "", 46, color=INK, fontMaterial=PLAIN),
        n("progressParent", r(0.5, pos=(120, 14), size=(540, 40)), [img("Common/bar_bg", type=1, raycastTarget=False)], [
            n("progress", ui.stretch(size=(-8, -8)),
              [img("Common/bar_fill", type=3, fillMethod=0, fillAmount=0, raycastTarget=False)]),
            lab("progressText", ui.stretch(pos=(0, 2)), "0%", 30)]),
        n("Btns", r(0.5, pos=(10, -70), size=(220, 90)), None, btns),
        n("LevelBtn", r(0.5, pos=(270, -70), size=(200, 90)), None, levels),
    ], active=False)


def home_list(name, limited, active):
    r, n = ui.rect, ui.node
    path = "bg/" + name
    return n(name, r(0.5, pos=(0, -40), size=(940, 1120)), [
        {"ScrollRect": {"content": path + "/Viewport/Content", "viewport": path + "/Viewport", "horizontal": False,
                        "vertical": True, "movementType": 1}},
        {"FSBuildHomeScroller": {"cellTemplate": path + "/Cell", "cellSize": 270, "spacing": 18, "paddingHead": 12,
                                 "paddingTail": 12}}], [
        n("Viewport", ui.stretch(), ["RectMask2D"], [n("Content", r((0, 1), (1, 1), (0.5, 1), size=(0, 0)))]),
        home_row(limited)], active=active)


def tab_toggle(name, x):
    r, n, img, lab = ui.rect, ui.node, ui.image, ui.label
    return n(name, r(0.5, pos=(x, 0), size=(420, 110)), [{"Toggle": {"graphic": "tab/%s/Light" % name}}], [
        n("Nomal", ui.stretch(), [img("Common/tab", type=1)], [lab("Text1", ui.stretch(pos=(0, 4)), "", 34)]),
        # the chosen tab lies over the plain one, its label dark on the bright ground
        n("Light", ui.stretch(), [img("Common/tab_selected", type=1, raycastTarget=False)],
          [lab("Text1", ui.stretch(pos=(0, 4)), "", 34, color=INK, fontMaterial=PLAIN)])])


def home_show_page():
    """The home list: two tabs of homes over a light panel, the title, the close and start buttons."""
    r, n, img, lab = ui.rect, ui.node, ui.image, ui.label
    start = n("StartBtn", r(0.5, pos=(0, -700), size=(460, 140)), [img("Common/button_green", type=1), "AButton"],
              [lab("Text1", ui.stretch(pos=(0, 6), size=(-40, 0)), "", 56)])
    # the first toggle is the time-limited tab, the second the classic one (their order is their kind)
    tabs = n("tab", r(0.5, pos=(0, 560), size=(860, 110)), [{"ToggleGroup": {"allowSwitchOff": False}}],
             [tab_toggle("TimeLimitBtn", 215), tab_toggle("ClassicsBtn", -215)])
    for t in tabs["children"]:
        t["components"][0]["Toggle"]["group"] = "tab"
    root = n("UIHomeShowPage", ui.stretch(), [ui.plain([0, 0, 0, 0.72], raycast=True)], [
        n("bg", r(0.5, pos=(0, -10), size=(1000, 1420)), [img("Common/panel", type=1)],
          [home_list("Scroll View", False, True), home_list("TimeLimitScroll", True, False)]),
        n("titleBg", r(0.5, pos=(0, 760), size=(760, 150)), [img("Common/ribbon", type=1, raycastTarget=False)],
          [lab("titletext", ui.stretch(pos=(0, 10), size=(-60, 0)), "", 60)]),
        tabs,
        n("closeBtn", r(0.5, pos=(440, 700), size=(110, 110)), [img("Common/icon_close"), "AButton"]),
        start,
    ])
    root["layer"] = "UI"
    return root


def main():
    with open(os.path.join(ASSETS, "Config", "Game_BuildCfg.json"), encoding="utf-8") as f:
        rows = json.load(f)["game_build"]
    homes = {}
    for row in sorted(rows, key=lambda r: r["id"]):
        homes.setdefault(row["TemplateName"], []).append((row["buildId"], row["ParentName"]))
    for name, steps in homes.items():
        write("BuildHome/%s.template" % name, home(name, sorted(steps)))
    write("BuildHomeManager.template", manager())
    write("UI/Home/TabPage/TabPageHome.template", tab_page())
    write("UI/Home/UIHomeShowPage.template", home_show_page())
    write("BuildHome/BuildCoin.template", coin())
    with open(os.path.join(ASSETS, "Config", "Game_SkinCfg.json"), encoding="utf-8") as f:
        skins = next(iter(json.load(f).values()))
    colours = ["#E5484D", "#3E7BD6", "#46A758", "#F59E0B", "#8E4EC6", "#12A594"]
    for i, skin in enumerate(skins):
        write("Role/%s.template" % skin["TemplateName"], role(skin["TemplateName"], colours[i % len(colours)]))


if __name__ == "__main__":
    main()
