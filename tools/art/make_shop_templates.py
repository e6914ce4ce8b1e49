#!/usr/bin/python3
"""Writes the shop's templates under assets/Adr/Template/UI.

The lobby's shop tab "TabPageShop" and the shop page "UIShopPage" (4004), each holding the
section frame "ShopPartItemCell" and the six section templates it copies (festival entry,
starter and upgrade carousel, limited packs, horizontal carousel, no-ads entries, other packs),
with every child and reference their code looks up; the gift-pack strips "GiftBottomLarge" and
"GiftBottomShort"; the festival artwork of the entry and the strip card; and the offer pages
4005, 4006, 4009 (with the hammer "chuiziSkeleton") and 4012. Drawn with the Common, Items and
ShopItem atlases (tools/art/make_atlases.py). Run from anywhere; it rewrites the files it owns.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_lobby_templates import image, label, node, plain, rect, stretch, write  # noqa: E402

INK = "#5A3A1A"  # on the light cards
PLAIN = {"outlineWidth": 0}
WIDTH = 1000  # a section's width in the list


def lang(key, path):
    return {"LanguageText": {"languageInfos": [{"keyID": key, "text": path + ":Text"}]}}


def ink(name, r, size, value="", **fields):
    return label(name, r, value, size, color=INK, fontMaterial=PLAIN, **fields)


def keyed(path, key, r, size, dark=True, **fields):
    make = ink if dark else (lambda n, rr, s, **f: label(n, rr, "", s, **f))
    n = make(path.split("/")[-1], r, size, **fields)
    n["components"].append(lang(key, path))
    return n


def buy_button(path, pos, size=(300, 110), text_size=44, grey=False):
    """The common buy button: its price label is the first text below it."""
    comps = [image("Common/button_green", type=1), "AButton"]
    if grey:
        comps.append("GreyEffect")
    comps.append({"PurchaseProp": {"price": path + "/Number:Text"}})
    return node(path.split("/")[-1], rect(0.5, pos=pos, size=size), comps,
                [label("Number", stretch(pos=(0, 4), size=(-24, -16)), "", text_size)])


ICON_PX = 128  # the item icons' own size: the cells set each icon to its sprite's size
COUNT_H = 36  # the count label's height


def item_icon(name, shown, centre_y):
    """An item icon the code sets to its sprite's own size, scaled to show `shown` pixels."""
    n = node(name, rect(0.5, pos=(0, centre_y), size=(shown, shown)),
             [image("Items/icon_item_star", preserveAspect=True, raycastTarget=False)])
    n["scale"] = round(shown / ICON_PX, 4)
    return n


def icon_over_count(height, shown):
    """Where an icon of `shown` pixels and its count go in a cell `height` high: the count along
    the bottom, the icon just above it, so the count never sits on the icon."""
    count_y = -height / 2 + COUNT_H / 2
    icon_y = -height / 2 + COUNT_H + 4 + shown / 2
    return icon_y, count_y


def small_reward(name, size=(120, 140), shown=90, active=True):
    """A RewardSmallItem: the item's icon and its count below it."""
    icon_y, count_y = icon_over_count(size[1], shown)
    return node(name, rect(0.5, size=size), ["RewardSmallItem"], [
        item_icon("Icon", shown, icon_y),
        ink("Num", rect(0.5, pos=(0, count_y), size=(size[0], COUNT_H)), 30)], active=active)


def row_layout(spacing=10):
    return {"HorizontalLayoutGroup": {"spacing": spacing, "childAlignment": 4, "childControlWidth": False,
                                      "childControlHeight": False, "childForceExpandWidth": False,
                                      "childForceExpandHeight": False}}


def column_layout(spacing=0, align=1):
    return {"VerticalLayoutGroup": {"spacing": spacing, "childAlignment": align, "childControlWidth": False,
                                    "childControlHeight": False, "childForceExpandWidth": False,
                                    "childForceExpandHeight": False}}


FIT = {"ContentSizeFitter": {"verticalFit": 2}}


# ---- the six sections ----

def festival_pack(p):
    festival = node("Festival", stretch(), [image("ShopItem/shop_card_bg_2", type=1)], [
        node("Info", rect(0.5, pos=(-220, 0), size=(380, 280))),
        keyed(p + "/Festival/Title", 7075, rect(0.5, pos=(180, 90), size=(560, 80)), 50),
        node("TimeItem", rect(0.5, pos=(180, 10), size=(300, 56)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
              {"Text": {"text": "", "fontSize": 32, "alignment": 4, "raycastTarget": False}}, "CountdownLabel"]),
        node("BtnShow", rect(0.5, pos=(180, -90), size=(300, 100)), [image("Common/button_orange", type=1), "AButton"],
             [keyed(p + "/Festival/BtnShow/Text", 28, stretch(pos=(0, 4), size=(-20, -10)), 44, dark=False)])],
        active=False)
    normal = node("Normal", stretch(), [image("ShopItem/shop_card_bg_1", type=1)], [
        node("Pic", rect(0.5, pos=(-300, 0), size=(240, 240)), [image("ShopItem/shop_festival_1", preserveAspect=True,
                                                                       raycastTarget=False)]),
        keyed(p + "/Normal/Desc", 7079, rect(0.5, pos=(120, 50), size=(600, 80)), 44),
        node("BtnCheck", rect(0.5, pos=(120, -70), size=(300, 100)), [image("Common/button_blue", type=1), "AButton"],
             [keyed(p + "/Normal/BtnCheck/Text", 28, stretch(pos=(0, 4), size=(-20, -10)), 44, dark=False)])])
    fields = {"btnShow": p + "/Festival/BtnShow:AButton", "normalBtnCheck": p + "/Normal/BtnCheck:AButton",
              "cd": p + "/Festival/TimeItem:CountdownLabel", "festivalTrans": p + "/Festival",
              "normalTrans": p + "/Normal", "festivalInfo": p + "/Festival/Info"}
    return node("FestivalPack", rect(0.5, size=(WIDTH, 320)), [{"ShopPartItem_FestivalPack": fields}],
                [festival, normal])


def top_pack(p):
    c = p + "/Carousel/Card"
    # the carousel places its cards by their centre: each card carries its own size
    card = node("Card", rect(0.5, size=(WIDTH, 580)), [image("ShopItem/shop_top_bg_1", type=1), {"TopPackCarouselCell": {
        "bgImg": c + ":Image", "rewardClone": c + "/RewardClone", "rewardContainer": c + "/Rewards",
        "title": c + "/Title:Text", "packBuy": c + "/Purchase_Btn:PurchaseProp",
        "btnGreyEffect": c + "/Purchase_Btn:GreyEffect", "bgSps": ["ShopItem/shop_top_bg_1", "ShopItem/shop_top_bg_2"],
        "tipsTran": c + "/Tips", "tipsText": c + "/Tips/Text:Text"}}], [
        ink("Title", rect(0.5, pos=(0, 230), size=(800, 80)), 56),
        node("Rewards", rect(0.5, pos=(0, 40), size=(900, 150)), [row_layout(16)]),
        small_reward("RewardClone", active=False),
        node("Tips", rect(0.5, pos=(0, -100), size=(560, 60)), [image("Common/pill", type=1, color=[0, 0, 0, 0.4],
                                                                       raycastTarget=False)],
             [label("Text", stretch(), "", 32)]),
        buy_button(c + "/Purchase_Btn", (0, -210), grey=True)], active=False)
    carousel = node("Carousel", stretch(), ["RectMask2D", plain([1, 1, 1, 0], raycast=True), {"TopPackCarousel": {
        "cellTemplate": c, "autoScroll": True, "autoScrollInterval": 4, "spacing": 20}}], [card])
    return node("TopPack", rect(0.5, size=(WIDTH, 580)), [{"ShopPartItem_TopPack": {
        "carousel": p + "/Carousel:TopPackCarousel"}}], [carousel])


def limited_card(p, name):
    c = p + "/Row/" + name
    return node(name, rect(0.5, size=(480, 540)), [image("ShopItem/shop_card_bg_1", type=1), {"LimitedPackCell": {
        "titleText": c + "/Title:Text", "countDownText": c + "/TimeItem:CountdownLabel", "rewardRoot": c + "/Rewards",
        "rewardTemplate": c + "/RewardClone", "bgImg": c + ":Image",
        "bgSps": ["ShopItem/shop_card_bg_1", "ShopItem/shop_card_bg_2"], "numText": c + "/Stock:Text",
        "purchaseProp": c + "/Purchase_Btn:PurchaseProp", "greyEffectBtn": c + "/Purchase_Btn:GreyEffect"}}], [
        ink("Title", rect(0.5, pos=(0, 222), size=(460, 64)), 38),
        node("TimeItem", rect(0.5, pos=(0, 158), size=(260, 48)),
             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
              {"Text": {"text": "", "fontSize": 28, "alignment": 4, "raycastTarget": False}}, "CountdownLabel"]),
        node("Rewards", rect(0.5, pos=(0, 20), size=(460, 200)),
             [{"GridLayoutGroup": {"cellSize": [110, 120], "spacing": [6, 6], "constraint": 1, "constraintCount": 4,
                                   "childAlignment": 4}}]),
        small_reward("RewardClone", size=(110, 120), shown=72, active=False),
        {"name": "Stock", "rect": rect(0.5, pos=(0, -120), size=(300, 50)),
         "components": [{"Text": {"text": "", "fontSize": 34, "alignment": 4, "color": INK,
                                      "raycastTarget": False}}]},
        buy_button(c + "/Purchase_Btn", (0, -205), size=(280, 100), text_size=40, grey=True)])


def limited_pack(p):
    cards = ["Daily", "Weekly", "Monthly"]
    row = node("Row", stretch(), [row_layout(24)], [limited_card(p, n) for n in cards])
    return node("LimitedPack", rect(0.5, size=(WIDTH, 560)), [{"ShopPartItem_LimitedPack": {
        "cards": [p + "/Row/%s:LimitedPackCell" % n for n in cards]}}], [row])


def hor_pack(p):
    c = p + "/Carousel/Card"
    icon_y, count_y = icon_over_count(150, 96)
    item = node("Item", rect(0.5, size=(130, 150)), None, [
        item_icon("Icon", 96, icon_y), label("Num", rect(0.5, pos=(0, count_y), size=(130, COUNT_H)), "", 32)])
    card = node("Card", rect(0.5, size=(WIDTH, 480)), [image("ShopItem/shop_hor_bg_1", type=1), {"HorPackCarouselCell": {
        "rewardRoot": c + "/Rewards", "bgs": ["ShopItem/shop_hor_bg_%d" % i for i in range(1, 5)], "bg": c + ":Image",
        "discount": c + "/Discount/Text:Text", "title": c + "/Title:Text", "txtinfo": c + "/Info:Text"}}], [
        ink("Title", rect(0.5, pos=(0, 190), size=(700, 80)), 54),
        ink("Info", rect(0.5, pos=(0, 125), size=(700, 50)), 32),
        node("Discount", rect(1, pos=(-110, -60), size=(160, 70)), [image("Common/ribbon", type=1, raycastTarget=False)],
             [label("Text", stretch(), "", 34)]),
        node("Rewards", rect(0.5, pos=(0, 0), size=(800, 160)), [row_layout(30)], [item]),
        buy_button(c + "/Purchase_Btn", (0, -170))], active=False)
    carousel = node("Carousel", stretch(), ["RectMask2D", plain([1, 1, 1, 0], raycast=True), {"HorPackCarousel": {
        "cellTemplate": c, "autoScroll": True, "autoScrollInterval": 4, "spacing": 20}}], [card])
    return node("HorPack", rect(0.5, size=(WIDTH, 480)), [{"ShopPartItem_HorPack": {
        "carousel": p + "/Carousel:HorPackCarousel"}}], [carousel])


def ad_free_pack(p):
    def entry(shop_id, y):
        e = p + "/Item%d" % shop_id
        icon_r = "icon/iconR" if shop_id == 4003 else "iconR"
        pic = {4001: "shop_noads", 4002: "shop_noads_sub_1", 4003: "shop_noads_sub_2"}[shop_id]
        icon = node("icon", rect(0.5, pos=(-360, 0), size=(200, 200)), [image("ShopItem/" + pic, preserveAspect=True,
                                                                           raycastTarget=False)])
        badge = node("iconR", rect(0.5, pos=(-40, -62), size=(480, 56)),
                     [image("Common/pill", type=1, color=[0, 0, 0, 0.35], raycastTarget=False)],
                     [label("Text", stretch(pos=(0, 2), size=(-24, 0)), "", 24)])
        children = [ink("Txt_info", rect(0.5, pos=(-40, 60), size=(480, 60)), 40)]
        if shop_id == 4003:
            badge["rect"] = rect(0.5, pos=(320, -62), size=(480, 56))
            icon["children"] = [badge]
        else:
            children.append(badge)
        if shop_id == 4001:
            children.append(ink("AdTips", rect(0.5, pos=(-40, 2), size=(480, 40)), 28))
        children.insert(0, icon)
        children.append(buy_button(e + "/Purchase_Btn", (330, 0), size=(260, 110), text_size=40))
        return node("Item%d" % shop_id, rect(0.5, pos=(0, y), size=(WIDTH, 220)), [image("Common/row", type=1)],
                    children)
    ids = [4003, 4002, 4001]
    goods = [{"id": i, "prop": p + "/Item%d/Purchase_Btn:PurchaseProp" % i, "cur": p + "/Item%d" % i} for i in ids]
    reward_for = node("RewardFor", rect(0.5, pos=(200, 230), size=(400, 110)), [row_layout(8)])
    icon_y, count_y = icon_over_count(110, 66)
    clone = node("RewardClone", rect(0.5, size=(90, 110)), None, [
        item_icon("Icon", 66, icon_y), label("Num", rect(0.5, pos=(0, count_y), size=(90, COUNT_H)), "", 24)],
        active=False)
    return node("ADFreePack", rect(0.5, size=(WIDTH, 700)), [{"ShopPartItem_ADFreePack": {
        "goods": goods, "rewardClone": p + "/RewardClone", "rewardFor": p + "/RewardFor"}}],
        [entry(i, 240 - 240 * k) for k, i in enumerate(ids)] + [reward_for, clone])


def other_pack(p):
    def card(i):
        path = p + "/Content/Card%d" % i
        return node("Card%d" % i, rect(0.5, size=(320, 370)), [image("Common/row", type=1)], [
            node("Icon", rect(0.5, pos=(0, 70), size=(200, 200)), [image("ShopItem/shop_star_%d" % i,
                                                                         preserveAspect=True, raycastTarget=False)]),
            ink("Txt_Num", rect(0.5, pos=(0, -45), size=(300, 60)), 46),
            node("Hot", rect((0, 1), (0, 1), pos=(60, -40), size=(110, 56)), [image("Common/ribbon", type=1, raycastTarget=False)],
                 [label("Text", stretch(), "HOT", 28)], active=False),
            # wide enough for the biggest bonus ("+7500") with the pill's rounded ends clear
            node("Bubble", rect(1, pos=(-84, -40), size=(156, 60)), [image("Common/pill", type=1, color="#E5484D",
                                                                           raycastTarget=False)],
                 [label("Text", stretch(size=(-24, 0)), "", 30)], active=False),
            buy_button(path + "/Purchase_Btn", (0, -135), size=(260, 90), text_size=38)])
    content = node("Content", stretch(), [{"GridLayoutGroup": {"cellSize": [320, 370], "spacing": [20, 20],
                                                               "constraint": 1, "constraintCount": 3,
                                                               "childAlignment": 1}}],
                   [card(i) for i in range(1, 7)])
    return node("OtherPack", rect(0.5, size=(WIDTH, 760)), ["ShopPartItem_OtherPack"], [content])


SECTIONS = [("FestivalPack", festival_pack), ("TopPack", top_pack), ("LimitedPack", limited_pack),
            ("HorPack", hor_pack), ("ADFreePack", ad_free_pack), ("OtherPack", other_pack)]
# index 0 has no title bar: the festival entry stands on its own
TITLE_BGS = [""] + ["ShopItem/shop_title_bg_%d" % i for i in range(2, 7)]


def temp(prefix):
    """The frame and the six section templates it copies, kept hidden under "Temp"."""
    base = prefix + "Temp"
    sections = [make(base + "/Sections/" + name) for name, make in SECTIONS]
    f = base + "/ShopPartItemCell"
    frame = node("ShopPartItemCell", rect((0.5, 1), (0.5, 1), (0.5, 1), size=(WIDTH, 0)),
                 [column_layout(8, 1), FIT, {"ShopPartItemCell": {
                     "titleText": f + "/Title/txtTitle:Text", "title_Bg": f + "/Title/bg:Image",
                     "Content": f + "/Content", "Templates": [base + "/Sections/" + n for n, _ in SECTIONS],
                     "bgs": TITLE_BGS}}], [
                     node("Title", rect(0.5, size=(WIDTH, 100)), None, [
                         node("bg", rect(0.5, size=(620, 96)), [image("ShopItem/shop_title_bg_2", type=1,
                                                                      raycastTarget=False)]),
                         label("txtTitle", rect(0.5, pos=(0, 4), size=(580, 80)), "", 48)]),
                     node("Content", rect(0.5, size=(WIDTH, 0)), [column_layout(0, 1), FIT])],
                 active=False)
    return node("Temp", stretch(), None, [frame, node("Sections", stretch(), None, sections, active=False)],
                active=False)


def scroll_view(prefix, r):
    v = prefix + "ScrollView"
    content = node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 0)),
                   [{"VerticalLayoutGroup": {"spacing": 30, "childAlignment": 1, "childControlWidth": False,
                                             "childControlHeight": False, "childForceExpandWidth": False,
                                             "childForceExpandHeight": False,
                                             "padding": {"left": 0, "right": 0, "top": 20, "bottom": 60}}}, FIT])
    return node("ScrollView", r, [plain([1, 1, 1, 0], raycast=True), {"ScrollRect": {
        "content": v + "/Viewport/Content", "viewport": v + "/Viewport", "horizontal": False, "vertical": True,
        "movementType": 1}}], [node("Viewport", stretch(), ["RectMask2D"], [content])])


def tab_page():
    # the lobby's top bar and tab bar cover the tab's ends
    root = node("TabPageShop", stretch(), ["TabPageShop"], [
        node("Bg", stretch(), [plain("#FFE9C7")]),
        scroll_view("", stretch(pos=(0, -40), size=(0, -520))),
        temp("")])
    write("UI/Home/TabPage/TabPageShop.template", root)


def shop_page():
    p = "Panel/"
    panel = node("Panel", rect(0.5, size=(1060, 1800)), [image("Common/panel", type=1)], [
        node("Header", rect(0.5, pos=(0, 830), size=(760, 140)), [image("Common/ribbon", type=1, raycastTarget=False)],
             [label("Text", stretch(pos=(0, 10), size=(-100, -40)), "", 60)]),
        scroll_view(p, stretch(pos=(0, -50), size=(-40, -240))),
        node("CloseBtn2", rect(0.5, pos=(470, 840), size=(110, 110)), [image("Common/icon_close"), "AButton"]),
        temp(p)])
    panel["children"][0]["children"][0]["components"].append(lang(24001, "Panel/Header/Text"))
    root = node("UIShopPage", stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write("UI/Shop/UIShopPage.template", root)


# ---- the gift-pack strips ----

LARGE_CARDS = [3001, 3003, 3004, 3005, 3002, 2001, 2002, 13001, 13003, 5003, 5007, 10002]
LARGE_PICS = {3001: "shop_special", 3002: "shop_prop_1", 3003: "shop_prop_2", 3004: "shop_prop_3",
              3005: "shop_prop_4", 2001: "shop_starter", 2002: "shop_level_1", 13001: "shop_limited_1",
              13003: "shop_limited_3", 5003: "shop_star_3", 5007: "shop_star_7", 10002: "shop_pass_2"}
STRIP = (1000, 300)


def shop_item(name, pos, size=120, active=True):
    """A UIShopItem: the icon "Item" and the count "Number" below it."""
    shown = size - 40
    icon_y, count_y = icon_over_count(size, shown)
    return node(name, rect(0.5, pos=pos, size=(size, size)), ["UIShopItem"], [
        item_icon("Item", shown, icon_y),
        label("Number", rect(0.5, pos=(0, count_y), size=(size + 20, COUNT_H)), "", 30)], active=active)


def strip_button(pos, size=(240, 100)):
    return node("querenBtn", rect(0.5, pos=pos, size=size), [image("Common/button_green", type=1), "AButton"],
                [label("Number", stretch(pos=(0, 4), size=(-20, -10)), "", 40),
                 label("Text", stretch(pos=(0, 4), size=(-20, -10)), "", 40)])


def large_card(shop_id):
    # left to right: the pack's picture, its first reward shown large (made visible by the cards
    # that show one), the other rewards, the price; the tips along the top, the discount in the corner
    rewards = node("Scroll View", rect(0.5, pos=(15, -30), size=(380, 130)), [row_layout(4)],
                   [shop_item("Item%d" % i, (0, 0), 92) for i in range(4)])
    return node("Card%d" % shop_id, stretch(), [image("ShopItem/shop_top_bg_1", type=1)], [
        node("Pic", rect(0.5, pos=(-410, 10), size=(160, 160)), [image("ShopItem/" + LARGE_PICS[shop_id],
                                                                       preserveAspect=True, raycastTarget=False)]),
        shop_item("WNItem", (-250, -10), 130, active=False),
        ink("Tipstext", rect(0.5, pos=(0, 100), size=(560, 50)), 36),
        rewards,
        node("zhekou", rect(1, pos=(-90, -50), size=(130, 60)), [image("Common/ribbon", type=1, raycastTarget=False)],
             [label("present", stretch(), "", 32)]),
        strip_button((360, -60), size=(220, 100))], active=False)


def short_card(name, children):
    return node(name, stretch(), [image("ShopItem/shop_card_bg_2", type=1)], children, active=False)


def strip_root(name, cls, fields, cards):
    path = "LunBo/Carousel/Cell"
    cell = node("Cell", rect(0.5, size=STRIP), ["ButtonGiftPackCarouselCell"], active=False)
    carousel = node("Carousel", stretch(), ["RectMask2D", plain([1, 1, 1, 0], raycast=True),
                                            {"ButtonGiftPackCarousel": {"cellTemplate": path, "autoScroll": True,
                                                                        "autoScrollInterval": 4, "spacing": 20}}],
                    [cell])
    f = {"buttonGiftPackCarouselView": "LunBo/Carousel:ButtonGiftPackCarousel", "lunBoContainer": "LunBo",
         "giftPackParent": "Packs"}
    f.update(fields)
    root = node(name, rect(0.5, size=STRIP), [{cls: f}], [node("LunBo", stretch(), None, [carousel]),
                                                        node("Packs", stretch(), None, cards, active=False)])
    root["layer"] = "UI"
    write("UI/GiftPack/Bottom/%s.template" % name, root)


def gift_bottoms():
    strip_root("GiftBottomLarge", "GiftBottomLarge",
               {"bottomType": 1, "giftPackTrans": ["Packs/Card%d" % i for i in LARGE_CARDS]},
               [large_card(i) for i in LARGE_CARDS])
    desc = node("DescBg", rect(0.5, pos=(60, -30), size=(480, 60)),
                [image("Common/pill", type=1, color=[0, 0, 0, 0.35], raycastTarget=False)],
                [label("ItemDesc", stretch(), "", 30)])
    no_ads = short_card("NoAds", [
        node("Pic", rect(0, pos=(130, 0), size=(200, 200)), [image("ShopItem/shop_noads", preserveAspect=True,
                                                                   raycastTarget=False)]),
        ink("text1", rect(0.5, pos=(-20, 60), size=(520, 70)), 48),
        ink("text2", rect(0.5, pos=(-20, -10), size=(520, 50)), 32),
        strip_button((350, -60))])
    icons = node("Icons", rect(0, pos=(130, 0), size=(200, 200)), None, [
        node("Icon%d" % i, stretch(), [image("ShopItem/shop_festival_%d" % i, preserveAspect=True,
                                             raycastTarget=False)]) for i in (1, 2)])
    countdown = node("TimeItem", rect(0.5, pos=(60, -90), size=(260, 48)),
                     [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
                      {"Text": {"text": "", "fontSize": 28, "alignment": 4, "raycastTarget": False}},
                      "CountdownLabel"])
    festival = short_card("Festival", [icons, ink("text1", rect(0.5, pos=(60, 80), size=(480, 60)), 44),
                                       ink("text2", rect(0.5, pos=(60, 25), size=(480, 44)), 30), desc, countdown,
                                       strip_button((370, -60), size=(200, 100))])
    over = short_card("FestivalOver", [
        node("Pic", rect(0, pos=(130, 0), size=(200, 200)), [image("ShopItem/shop_festival_1", preserveAspect=True,
                                                                   raycastTarget=False)]),
        ink("text1", rect(0.5, pos=(60, 60), size=(480, 60)), 44),
        dict(desc, rect=rect(0.5, pos=(60, -20), size=(480, 60))), strip_button((370, -60), size=(200, 100))])
    strip_root("GiftBottomShort", "GiftBottomShort",
               {"bottomType": 2, "giftPackTrans": ["Packs/NoAds", "Packs/Festival", "Packs/FestivalOver"]},
               [no_ads, festival, over])


# ---- the festival artwork ----

def festival_art():
    """The festival's skeleton stand-ins: a picture that breathes, for the shop entry and the strip card."""
    looks = {"ChrismasShopPark": ("shop_festival_1", (360, 260)), "ValentineShopPark": ("shop_festival_2", (360, 260)),
             "ChristmasGiftBtm": ("shop_festival_3", (200, 200)), "ValentineGiftBtm": ("shop_festival_4", (200, 200))}
    for name, (sprite, size) in looks.items():
        idle = {"name": "idle", "duration": 1.6, "loop": True, "parts": [
            {"path": "Pic", "property": "localScale.x", "keys": [[0, 1], [0.8, 1.06], [1.6, 1]]},
            {"path": "Pic", "property": "localScale.y", "keys": [[0, 1], [0.8, 1.06], [1.6, 1]]}]}
        root = node(name, rect(0.5, size=size), [{"SkeletonGraphic": {
            "sprite": "ShopItem/" + sprite, "color": [1, 1, 1, 0], "raycastTarget": False, "animations": [idle],
            "startingAnimation": "idle", "startingLoop": True}}],
            [node("Pic", stretch(), [image("ShopItem/" + sprite, preserveAspect=True, raycastTarget=False)])])
        write("FestivalTemplate/%s.template" % name, root)


# ---- the offer pages ----

def offer_panel(name, address, size, children, tint=None):
    comps = [image("Common/panel", type=1, **({"color": tint} if tint else {}))]
    panel = node("Panel", rect(0.5, size=size), comps, children)
    root = node(name, stretch(), [plain([0, 0, 0, 0.6], raycast=True)], [panel])
    root["layer"] = "UI"
    write(address, root)


def page_title(path, key, y, width=760):
    n = node(path.split("/")[-1], rect(0.5, pos=(0, y), size=(width, 140)),
             [image("Common/ribbon", type=1, raycastTarget=False)],
             [label("Text", stretch(pos=(0, 10), size=(-100, -40)), "", 54)])
    n["children"][0]["components"].append(lang(key, path + "/Text"))
    return n


def close_at(name, pos):
    return node(name, rect(0.5, pos=pos, size=(110, 110)), [image("Common/icon_close"), "AButton"])


def reward_group(y, count=6):
    icon_y, count_y = icon_over_count(150, 100)
    slots = [node("Slot%d" % i, rect(0.5, size=(130, 150)), None, [
        item_icon("Icon", 100, icon_y),
        ink("Num", rect(0.5, pos=(0, count_y), size=(150, COUNT_H)), 32)]) for i in range(count)]
    return node("Group", rect(0.5, pos=(0, y), size=(820, 330)),
                [{"GridLayoutGroup": {"cellSize": [130, 150], "spacing": [14, 20], "constraint": 1,
                                      "constraintCount": 5, "childAlignment": 4}}], slots)


def pack_buy(path, pos, locked=False):
    btn = buy_button(path, pos, size=(380, 130), text_size=50, grey=True)
    btn["children"].append(node("Image", rect(1, pos=(-10, 0), size=(120, 60)),
                                [image("Common/ribbon", type=1, raycastTarget=False)],
                                [label("Text", stretch(), "", 30)]))
    if locked:
        btn["children"].append(node("Lock", rect(0, pos=(40, 0), size=(70, 70)),
                                    [image("Common/icon_lock", raycastTarget=False)], active=False))
    return btn


def pack_page(name, address, title_key, pic, upgrade):
    p = "Panel"
    children = [page_title(p + "/Title", title_key, 560), close_at("CloseBtn3", (420, 560)),
                node("Pic", rect(0.5, pos=(0, 300), size=(300, 300)), [image("ShopItem/" + pic, preserveAspect=True,
                                                                            raycastTarget=False)]),
                reward_group(-20),
                ink("OriginPrice", rect(0.5, pos=(0, -250), size=(400, 60)), 40),
                pack_buy(p + "/Btn", (0, -380), locked=upgrade)]
    if upgrade:
        children.append(ink("LockTips", rect(0.5, pos=(0, -490), size=(760, 60)), 36, active=False))
    else:
        children.append(node("TimeItem", rect(0.5, pos=(0, -490), size=(300, 56)),
                             [image("Common/pill", type=1, color=[0, 0, 0, 0.45], raycastTarget=False),
                              {"Text": {"text": "", "fontSize": 32, "alignment": 4, "raycastTarget": False}},
                              "CountdownLabel"]))
    offer_panel(name, address, (900, 1300), children)


def no_ad_offer_page():
    p = "Panel"
    group = node("BtnGroup", rect(0.5, pos=(0, -330), size=(800, 140)), None, [
        node("BtnCancel", rect(0.5, pos=(-200, 0), size=(340, 130)), [image("Common/button_grey", type=1), "AButton"],
             [keyed(p + "/BtnGroup/BtnCancel/Text", 24002, stretch(pos=(0, 4), size=(-20, -10)), 46, dark=False)]),
        dict(buy_button(p + "/BtnGroup/BtnBuy", (200, 0), size=(340, 130), text_size=48), name="BtnBuy")])
    offer_panel("UIGiftPackNoAdPage", "UI/GiftPack/UIGiftPackNoAdPage.template", (900, 1000), [
        page_title(p + "/Title", 102, 410), close_at("CloseBtn", (400, 410)),
        node("Pic", rect(0.5, pos=(0, 130), size=(280, 280)), [image("ShopItem/shop_noads_sub_2", preserveAspect=True,
                                                                     raycastTarget=False)]),
        keyed(p + "/Desc", 7027, rect(0.5, pos=(0, -70), size=(760, 60)), 38),
        keyed(p + "/Desc2", 7028, rect(0.5, pos=(0, -140), size=(760, 60)), 34),
        group])


def no_ad_pack_page():
    swing = {"name": "anim_NoADs02", "duration": 0.6, "loop": False, "parts": [
        {"path": "Hammer", "property": "localEulerAngles.z", "keys": [[0, 0], [0.25, 55], [0.4, -20], [0.6, 0]]}]}
    idle = {"name": "anim_NoADs01", "duration": 1.2, "loop": True, "parts": [
        {"path": "Hammer", "property": "localEulerAngles.z", "keys": [[0, 0], [0.6, 8], [1.2, 0]]}]}
    hammer = node("chuiziSkeleton", rect(0.5, pos=(0, 200), size=(320, 320)), [{"SkeletonGraphic": {
        "sprite": "Items/icon_item_hammer_big", "color": [1, 1, 1, 0], "raycastTarget": False,
        "animations": [idle, swing], "startingAnimation": "anim_NoADs01", "startingLoop": True}}], [
        node("Hammer", rect(0.5, size=(260, 260)), [image("Items/icon_item_hammer_big", preserveAspect=True,
                                                        raycastTarget=False)])])
    root = node("UINoAdPackPage", stretch(), [plain([0, 0, 0, 0.0], raycast=True)], [
        node("bg", stretch(), [plain([0, 0, 0, 0.65], raycast=True)]),
        node("Panel", rect(0.5, size=(900, 1100)), [image("Common/panel", type=1)], [
            page_title("Panel/Title", 102, 460),
            node("Pic", rect(0.5, pos=(0, 200), size=(260, 260)), [image("ShopItem/shop_noads", preserveAspect=True,
                                                                         raycastTarget=False)]),
            keyed("Panel/Desc", 7077, rect(0.5, pos=(0, -60), size=(760, 70)), 44),
            keyed("Panel/Desc2", 7027, rect(0.5, pos=(0, -140), size=(760, 60)), 34),
            buy_button("Panel/Purchase_Btn", (0, -330), size=(380, 130), text_size=50, grey=True)]),
        hammer, close_at("closeBtn", (400, 510))])
    root["layer"] = "UI"
    write("UI/Home/UINoAdPackPage.template", root)


def offer_pages():
    pack_page("UIGiftPackStarterPage", "UI/GiftPack/UIGiftPackStarterPage.template", 7010, "shop_starter", False)
    pack_page("UIGiftPackUpgradePage", "UI/GiftPack/UIGiftPackUpgradePage.template", 7026, "shop_level_1", True)
    no_ad_offer_page()
    no_ad_pack_page()


def main():
    tab_page()
    shop_page()
    gift_bottoms()
    festival_art()
    offer_pages()
    return 0


if __name__ == "__main__":
    sys.exit(main())
