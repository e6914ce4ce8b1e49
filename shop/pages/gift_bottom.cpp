/*
 * Fills a strip of gift cards from the gift-pack table and wires up their buttons. A refresh sorts
 * the rows of the current type, drops packs that belong to the other kind of strip or aren't
 * offered, and hands the rest to a carousel with a card template each. Each carousel cell then
 * clones the template it is given, caches the clone by name and fills it by shop id. Type and
 * scene are kept on the strip, so a finished purchase or an expired countdown can simply call
 * RefreshUI again. Festival and pass facts are read through ports.
 */
#include "shop/pages/gift_bottom.h"

#include <algorithm>
#include <memory>

#include "data/config/config_data.h"
#include "data/sdk/game_track_event.h"
#include "engine/core/cs_format.h"
#include "engine/core/number.h"
#include "engine/scene/world.h"
#include "engine/ui/lists/countdown_label.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "framework/widgets/a_button.h"
#include "shop/pages/card_helpers.h"
#include "shop/pages/gift_pack_offers.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/pages/ui_shop_item.h"
#include "shop/pages/ui_shop_page.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

ShopFestivalQueries& Festival() { return ShopPorts::Get<ShopFestivalQueries>(); }
ShopPassQueries& Pass() { return ShopPorts::Get<ShopPassQueries>(); }

struct LargeLook {
    int shopId;
    int tipsId;  // 0: the row's Name as the id; -1: no text
    // Reward 0 gets the big widget of its own. Rows that set this list from 1 or not at all, so
    // the first reward isn't shown twice.
    bool firstLarge;
    int listFrom;  // first reward listed; -1 lists none
};

// For 3002 the card shows text 7012, puts reward 0 in the big widget and lists rewards 1 onwards;
// 2002 has no big widget and lists from 0. The ids here are the same twelve as in kLargeCards, so
// a new large card needs an entry in both.
constexpr LargeLook kLargeLooks[] = {
    {2001, 8008, true, 1},  {2002, 7054, false, 0}, {3001, 7010, true, -1}, {3002, 7012, true, 1},
    {3003, 7013, true, 1},  {3004, 7014, true, 1},  {3005, 7015, true, 1},  {5003, 0, true, -1},
    {5007, 7025, false, 0}, {10002, 7049, false, 0}, {13001, 7060, false, 0}, {13003, 7062, false, 0},
};

LargeLook LookOf(int shopId) {
    for (const auto& l : kLargeLooks)
        if (l.shopId == shopId) return l;
    // An id without an entry still gets a card: no text, no big reward and an empty list.
    return LargeLook{shopId, -1, false, -1};
}

const GameConfig::Game_ItemPropCfg* ItemRow(int id) {
    const auto& table = GameConfig::ConfigData::game_itemprop;
    return table ? table->GetById(id, false) : nullptr;
}

// The rewards a large card lists: the row's own, or the pass's for a pass product.
std::vector<RewardInfo> CardRewards(const GameConfig::Game_ShopCfg& row) {
    std::vector<RewardInfo> out;
    // A row with IsNotUseReawrd at 1 never uses its own lists; unless the pass claims the id, the
    // result stays empty.
    if (row.IsNotUseReawrd != 1) {
        // Types and amounts are parallel lists, so an entry without a partner is dropped: three
        // types with two amounts give two rewards.
        const std::size_t n = std::min(row.RewardType.size(), row.RewardAmount.size());
        for (std::size_t i = 0; i < n; ++i) out.push_back(RewardInfo{row.RewardType[i], row.RewardAmount[i], 0});
    } else if (Pass().IsPassShopId(row.id)) {
        out = Pass().GetRewardInfoByCfg(row);
    }
    return out;
}

// The cards each kind of strip holds, in its template's order.
constexpr int kLargeCards[] = {3001, 3003, 3004, 3005, 3002, 2001, 2002, 13001, 13003, 5003, 5007, 10002};
// Two ids but three templates, because 15001 has one for an open festival and one for a closed
// one.
constexpr int kShortCards[] = {4001, 15001};

// Which kind of strip has a card for a pack. A type's rows mix both kinds, so a strip passes
// over the other kind's cards instead of calling them missing on every showing.
GiftBottomType KindOfCard(int shopId) {
    if (std::ranges::find(kLargeCards, shopId) != std::end(kLargeCards)) return GiftBottomType::Large;
    if (std::ranges::find(kShortCards, shopId) != std::end(kShortCards)) return GiftBottomType::Short;
    // None means neither kind has a card. RefreshUI lets such a pack through to GetGiftPackTran,
    // which logs it.
    return GiftBottomType::None;
}

void ReplaceClick(eng::GameObject* root, const char* path, std::function<void()> click) {
    // A card without a button at this path is left as it is and the callback is dropped.
    if (auto* b = shop_cards::ChildComponent<AButton>(root, path)) b->SetClickCallback(std::move(click));
}

}  // namespace

// ---- the strip ----

void GiftBottom::SetData(UIGiftPackType type, const std::string& sceneVal) {
    // Both are stored before the refresh, which reads them; later refreshes from purchases and
    // countdowns reuse them.
    curType = type;
    scene = sceneVal;
    RefreshUI();
}

eng::GameObject* GiftBottom::TranAt(std::size_t index) const {
    // Null when the strip has fewer templates than the id tables expect, or when the template is
    // gone; RefreshUI then skips the pack.
    return index < giftPackTrans.size() ? giftPackTrans[index].Get() : nullptr;
}

void GiftBottom::ResetGiftPackTrans() {
    for (auto& t : giftPackTrans) {
        eng::GameObject* go = t.Get();
        if (go == nullptr) continue;
        // Templates go back under their own parent and are hidden, since only the cells' clones
        // are meant to be seen.
        go->GetTransform()->SetParent(giftPackParent ? giftPackParent->GetTransform() : nullptr, false);
        go->SetActive(false);
    }
}

void GiftBottom::RefreshUI() {
    ResetGiftPackTrans();
    auto& table = GameConfig::ConfigData::game_giftpack;
    std::vector<GameConfig::Game_GiftPackCfg*> rows;
    if (table) rows = table->FindGiftPackByType(curType);
    // Leaves before the carousel is touched, so a type without rows keeps the cards of the last
    // fill.
    if (rows.empty()) {
        QuenraLogger::LogWarning("找不到礼包 检查");
        return;
    }
    // Lowest Priority number first; rows of equal priority keep the order in which the table
    // returned them.
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->Priority < b->Priority; });
    const std::size_t limit = curType == UIGiftPackType::UnlockBoxPack || curType == UIGiftPackType::Win ? 2 : 3;
    std::vector<ButtonGiftPackData> cards;
    const auto& shopTable = GameConfig::ConfigData::game_shop;
    for (const auto* row : rows) {
        // Counts accepted cards, not rows, so a skipped pack gives its place to the next one. With
        // a limit of 2 and packs A, B, C, a sold A leaves B and C.
        if (cards.size() >= limit) break;
        const GiftBottomType kind = KindOfCard(row->GoodsId);
        // Passing over the other kind here, before the template lookup, keeps GetGiftPackTran from
        // logging an error for it.
        if (kind != GiftBottomType::None && kind != bottomType) continue;
        const auto* shopRow = shopTable ? shopTable->GetById(row->GoodsId, false) : nullptr;
        if (shopRow == nullptr || !GiftPackOffered(row->GoodsId)) continue;
        eng::GameObject* tran = GetGiftPackTran(row->GoodsId);
        if (tran == nullptr) continue;
        cards.push_back(ButtonGiftPackData{shopRow, eng::Weak<GiftBottom>(this), tran, bottomType, scene});
    }
    // Rows exist but none can be shown: the container is hidden, the carousel keeps its old items
    // and no showing is tracked.
    if (cards.empty()) {
        if (auto* go = lunBoContainer.Get()) go->SetActive(false);
        return;
    }
    if (auto* go = lunBoContainer.Get()) go->SetActive(true);
    std::vector<int> ids;
    // The ids must be read before the cards are moved into the carousel below.
    for (const auto& c : cards) ids.push_back(c.gameShopCfg->id);
    if (auto* carousel = buttonGiftPackCarouselView.Get()) carousel->SetData(std::move(cards), true);
    GameTrackEvent::TrackEventPurchaseShow(ids, scene);
}

std::vector<int> GiftBottom::ChosenIds() const {
    std::vector<int> ids;
    const auto* carousel = buttonGiftPackCarouselView.Get();
    const auto* container = lunBoContainer.Get();
    // A hidden container means nothing was chosen, even though the carousel may still hold the
    // items of an earlier fill.
    if (carousel == nullptr || (container != nullptr && !container->ActiveSelf())) return ids;
    for (const auto& c : carousel->Items()) ids.push_back(c.gameShopCfg->id);
    return ids;
}

eng::GameObject* GiftBottomLarge::GetGiftPackTran(int shopId) const {
    // The position in kLargeCards is the index in giftPackTrans: 3002 stands fifth, so it takes
    // template 4. Reordering either one alone would give packs the wrong card.
    for (std::size_t i = 0; i < std::size(kLargeCards); ++i)
        if (kLargeCards[i] == shopId) return TranAt(i);
    QuenraLogger::LogError(eng::CsFormat("没有对应id：{0}的礼包", shopId));
    return nullptr;
}

eng::GameObject* GiftBottomShort::GetGiftPackTran(int shopId) const {
    if (shopId == kShortCards[0]) return TranAt(0);
    // An open festival uses template 1, a closed one template 2, so a change of state needs a
    // refresh to swap the card.
    if (shopId == kShortCards[1]) return TranAt(Festival().IsOpen() ? 1 : 2);
    QuenraLogger::LogError(eng::CsFormat("没有对应id：{0}的礼包", shopId));
    return nullptr;
}

// ---- the cards ----

eng::GameObject* ButtonGiftPackCarouselCell::Shown() const {
    for (const auto& [name, copy] : cacheTranDic)
        if (copy && copy->ActiveSelf()) return copy.Get();
    return nullptr;
}

eng::GameObject* ButtonGiftPackCarouselCell::CopyOf(eng::GameObject* tran) {
    // Clones are keyed by template name, so templates that reach one cell need different names.
    // The slot is weak: if its clone has been destroyed, a new one is made.
    auto& slot = cacheTranDic[tran->Name()];
    if (!slot) {
        eng::GameObject* copy = eng::Instantiate(*tran, GetGameObject());
        copy->SetActive(false);
        slot = copy;
        if (tran->Name() == "Festival") LoadFestivalArt(copy);
    }
    // Hides the other clones, which leaves at most one active; Shown relies on that.
    for (auto& [name, other] : cacheTranDic)
        if (other && other.Get() != slot.Get()) other->SetActive(false);
    return slot.Get();
}

void ButtonGiftPackCarouselCell::Refresh(const ButtonGiftPackData& data) {
    // Stored first because the fill methods read the row, strip and scene from here, also when
    // festival art arrives later.
    giftPackData = data;
    eng::GameObject* tran = data.tran.Get();
    if (tran == nullptr || data.gameShopCfg == nullptr) return;
    eng::GameObject* copy = CopyOf(tran);
    copy->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    copy->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    if (data.giftBottomType == GiftBottomType::Large) FillLarge(copy);
    else if (data.giftBottomType == GiftBottomType::Short) FillShort(copy);
}

void ButtonGiftPackCarouselCell::FillLarge(eng::GameObject* copy) {
    const auto& row = *giftPackData.gameShopCfg;
    const LargeLook look = LookOf(row.id);
    std::string tips;
    if (look.tipsId > 0) tips = LanguageManager::GetLanguageTxt(look.tipsId);
    else if (look.tipsId == 0) tips = shop_cards::NameText(row);
    // Checked against the row's own lists, not CardRewards, since entry 0 of both is read
    // directly.
    if (look.firstLarge && !row.RewardType.empty() && !row.RewardAmount.empty()) {
        if (auto* big = shop_cards::ChildComponent<UIShopItem>(copy, "WNItem")) {
            big->SetData(UIShopItemData{ItemRow(row.RewardType[0]), row.RewardAmount[0]}, 0);
        }
    }
    if (auto* list = shop_cards::Child(copy, "Scroll View")) {
        std::vector<RewardInfo> rewards;
        if (look.listFrom >= 0) {
            const auto all = CardRewards(row);
            // With listFrom 1, three rewards list the last two and a single reward lists none; the
            // size check keeps the start iterator within range.
            if (static_cast<std::size_t>(look.listFrom) < all.size()) rewards.assign(all.begin() + look.listFrom, all.end());
        }
        std::vector<UIShopItem*> widgets;
        list->GetComponentsInChildren(widgets, true);
        for (std::size_t k = 0; k < widgets.size(); ++k) {
            if (k < rewards.size()) {
                widgets[k]->SetData(UIShopItemData{ItemRow(rewards[k].id), rewards[k].count}, 0);
            } else {
                // The template has a fixed number of widgets, so those beyond the rewards are
                // hidden.
                widgets[k]->GetGameObject()->SetActive(false);
            }
        }
    }
    shop_cards::SetText(copy, "zhekou/present", row.Discount);
    shop_cards::SetText(copy, "querenBtn/Number", ShopController::instance().GetFromPrice(row.id));
    shop_cards::SetText(copy, "Tipstext", tips);
    // The click captures its own values rather than the cell, because the cell's data changes with
    // each Refresh. The row is a plain pointer and must stay valid as long as the button can be
    // clicked.
    const GameConfig::Game_ShopCfg* rowPtr = giftPackData.gameShopCfg;
    const std::string scene = giftPackData.scene;
    eng::Weak<GiftBottom> strip = giftPackData.giftBottom;
    ReplaceClick(copy, "querenBtn", [rowPtr, scene, strip] {
        ShopController::instance().Buy(
            *rowPtr,
            [strip](const GameConfig::Game_ShopCfg& bought) {
                // the pass's completion granted its rewards in the purchase's commit, and the
                // pass shows them: granting them here would pay them twice
                if (Pass().IsPassShopId(bought.id)) Pass().CheckBuyPass(bought);
                // Refills the strip so that its cards match what is offered after the purchase;
                // the weak pointer covers a strip destroyed in the meantime.
                if (strip) strip->RefreshUI();
            },
            scene);
    });
}

void ButtonGiftPackCarouselCell::FillShort(eng::GameObject* copy) {
    const int id = giftPackData.gameShopCfg->id;
    if (id == 4001) {
        // Both labels are set or neither.
        if (shop_cards::Child(copy, "text1") != nullptr && shop_cards::Child(copy, "text2") != nullptr) {
            shop_cards::SetText(copy, "text1", LanguageManager::GetLanguageTxt(102));
            shop_cards::SetText(copy, "text2", LanguageManager::GetLanguageTxt(7077));
        }
        ReplaceClick(copy, "querenBtn", [] {
            // The scene is set before the page opens, so it is already in place when the page
            // starts.
            ShopController::instance().tempSceneVal = "Win_1";
            auto vo = std::make_shared<UIShopPageVo>();
            vo->jumpIndex = 1;
            OpenPageByName("UIShopPage", vo);
        });
        shop_cards::SetText(copy, "querenBtn/Text", LanguageManager::GetLanguageTxt(28));
        return;
    }
    if (id == 15001) FillFestival(copy);
}

void ButtonGiftPackCarouselCell::FillFestival(eng::GameObject* copy) {
    auto festivalButton = [copy] {
        ReplaceClick(copy, "querenBtn", [] {
            Festival().SetTempSceneVal("Win_1");
            OpenPageByName("FestivalPage");
        });
        shop_cards::SetText(copy, "querenBtn/Text", LanguageManager::GetLanguageTxt(28));
    };
    eng::Weak<GiftBottom> strip = giftPackData.giftBottom;
    auto countdown = [copy, strip] {
        if (auto* cd = shop_cards::ChildComponent<eng::ui::CountdownLabel>(copy, "TimeItem")) {
            // When the time runs out the whole strip is refreshed, which checks again whether the
            // pack is offered and picks the template anew.
            cd->StartWithEndTime(Festival().endTimeStamp(), [strip] {
                if (strip) strip->RefreshUI();
            });
        }
    };
    // The closed card needs no art and no countdown, only its texts and the button.
    if (!Festival().IsOpen()) {
        shop_cards::SetText(copy, "text1", LanguageManager::GetLanguageTxt(7080));
        shop_cards::SetText(copy, "DescBg/ItemDesc", LanguageManager::GetLanguageTxt(7079));
        festivalButton();
        return;
    }
    const int type = Festival().festivalType();
    if (type == 1) {
        // The art isn't there until its template has loaded. LoadFestivalArt calls this method
        // again once it is, and only then are the texts, countdown and button set.
        if (shop_cards::Child(copy, "ChristmasGiftBtm") == nullptr) return;
        if (shop_cards::Child(copy, "text1") != nullptr && shop_cards::Child(copy, "text2") != nullptr) {
            shop_cards::SetText(copy, "text1", LanguageManager::GetLanguageTxt(7075));
            shop_cards::SetText(copy, "text2", LanguageManager::GetLanguageTxt(7076));
        }
        if (auto* icons = shop_cards::Child(copy, "Icons")) {
            // Leaves only the first icon visible.
            for (int i = 0; i < icons->ChildCount(); ++i) icons->GetChild(i)->SetActive(i == 0);
        }
    } else if (type == 2) {
        if (shop_cards::Child(copy, "ValentineGiftBtm") == nullptr) return;
        shop_cards::SetText(copy, "text1", LanguageManager::GetLanguageTxt(7083));
        shop_cards::SetText(copy, "DescBg/ItemDesc", LanguageManager::GetLanguageTxt(7082));
    } else {
        return;
    }
    countdown();
    festivalButton();
}

void ButtonGiftPackCarouselCell::LoadFestivalArt(eng::GameObject* copy) {
    if (!Festival().IsOpen()) return;
    // Type 2 picks the Valentine art and other types the Christmas one. The names must match those
    // FillFestival looks for.
    const std::string name = Festival().festivalType() == 2 ? "ValentineGiftBtm" : "ChristmasGiftBtm";
    if (copy->FindChild(name) != nullptr) return;
    auto weakCopy = eng::Weak<eng::GameObject>(copy);
    auto self = eng::Weak<ButtonGiftPackCarouselCell>(this);
    ResLoader::LoadSkeletonTemplate("FestivalTemplate/" + name + ".template",
                                    [weakCopy, self, name](std::shared_ptr<eng::tmpl::Template> t) {
                                        eng::GameObject* at = weakCopy.Get();
                                        // Checked again on arrival: the card may be gone by now,
                                        // or may have received its art from another load.
                                        if (t == nullptr || at == nullptr || at->FindChild(name) != nullptr) return;
                                        eng::GameObject* art = t->Instantiate(at);
                                        if (art == nullptr) return;
                                        // The name has to be set before FillFestival runs, which
                                        // finds the art by it and would otherwise return early.
                                        art->SetName(name);
                                        art->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
                                        if (self) self->FillFestival(at);
                                    });
}

}  // namespace Orvane
