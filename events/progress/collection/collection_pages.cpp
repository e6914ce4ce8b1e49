/*
 * Draws and drives the pages of the two collection events: reward boxes, race rows, gift buttons
 * and packs, and the double-collect bar. The controllers hold the event state; the components here
 * read it when they refresh and send clicks back as controller calls. A page finds its children
 * and binds its buttons in InitEvent, then InitView reads the payload and fills them in. Bus
 * events and countdown ends trigger later refreshes. When an event is over, both main pages show a
 * notice through ResultIEn, whose callback claims what is left and records the result.
 */
#include "events/progress/collection/collection_pages.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "events/progress/collection/collection_page_vo.h"
#include "events/progress/collection/collection_personal_controller.h"
#include "events/progress/collection/collection_race_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/payload.h"
#include "framework/widgets/skin_frame_item.h"
#include "framework/widgets/ui_tips_page.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/open_page.h"
#include "lobby/pages/skin_controller.h"
#include "puzzle/level/level_controller.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/page_children.h"
#include "shop/rewards/reward_item.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using reward_pages::ChildComponent;
using reward_pages::SetActive;

CollectionPersonalController& Personal() { return CollectionPersonalController::instance(); }
CollectionRaceController& Race() { return CollectionRaceController::instance(); }
std::string Text(int id) { return LanguageManager::GetLanguageTxt(id); }

constexpr int kTitleEnded = 65;
constexpr int kDescEnded = 66;
constexpr int kAllReached = 9450;
constexpr int kPersonalGift = 9453;
constexpr int kRaceGift = 9455;

void Bind(eng::GameObject* root, const char* path, std::function<void()> fn) {
    if (auto* b = ChildComponent<AButton>(root, path)) b->SetClickCallback(std::move(fn));
}

// Looks for the race payload first, then the base one. Other data gives an empty function, which
// RunClosed skips.
std::function<void()> ClosedOf(const std::any& data) {
    if (const auto* race = PayloadAs<UICollectionRacePageVo>(data)) return race->OnClosed;
    if (const auto* vo = PayloadAs<UIVo>(data)) return vo->OnClosed;
    return nullptr;
}

// The member is emptied before the call, so a callback that closes the page again finds nothing
// left to run, and a second Close does not repeat it.
void RunClosed(std::function<void()>& onClosed) {
    auto fn = std::exchange(onClosed, nullptr);
    if (fn) fn();
}

// The end-of-event notice, after a short block of the screen; when it closes `result`
// settles what is left.
eng::Routine ResultIEn(std::function<void()> result) {
    // The block covers only the half-second wait and is lifted before the notice opens, since the
    // player has to be able to answer it. The two publishes must stay paired.
    PubSubManager::instance().Publish(Ev::EventId_ScreenBlock);
    co_await eng::WaitForSeconds(0.5f);
    PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
    auto vo = std::make_shared<UITipsConfirmPageVo>();
    vo->title = Text(kTitleEnded);
    vo->desc = Text(kDescEnded);
    vo->OnClosed = std::move(result);
    OpenPageByName("UITipsConfirmPage", std::move(vo));
}

}  // namespace

// ---- personal boxes ----

void CollectionBoxItem::Awake() {
    if (auto* b = button.Get()) b->SetClickCallback([this] { OnBtnClick(); });
}

// A claimed box shows open; the rest show closed, with the light added once filled. A filled,
// unclaimed box thus has openTran off, closeTran and lightTran on.
void CollectionBoxItem::UpdateUI() {
    const bool claimed = Personal().IsCollectReward(index);
    SetActive(openTran, claimed);
    SetActive(closeTran, !claimed);
    SetActive(lightTran, Personal().IsFill(index) && !claimed);
}

// A claimed box ignores clicks, a filled one is claimed, and an unfilled one shows its rewards in
// the bubble. Nothing is redrawn here after a claim: the page does that when the collect event
// arrives.
void CollectionBoxItem::OnBtnClick() {
    if (Personal().IsCollectReward(index)) return;
    if (Personal().IsFill(index)) {
        Personal().CollectReward(index, nullptr);
        return;
    }
    auto* bubble = bubbleItemReward.Get();
    auto* at = pointTran.Get();
    if (bubble != nullptr && at != nullptr) bubble->Play(Personal().GetCollectRewardInfos(index), at->Position());
}

// ---- gift button ----

void CollectionGiftBtn::Awake() {
    if (auto* b = giftBtn.Get()) {
        // giftIndex picks the event: 2 is the race, 1 the personal one. The 0 passed on tells the
        // gift page that it was opened from an event page.
        b->SetClickCallback([this] {
            if (giftIndex == 2) Race().OpenGiftPageUI(0);
            if (giftIndex == 1) Personal().OpenGiftPageUI(0);
        });
    }
}

void CollectionGiftBtn::OnEnable() {
    // Listening lasts only while the object is enabled. UpdateUI can switch the object off, so a
    // hidden button depends on its page calling UpdateUI to appear again.
    PubSubManager::instance().Register(Ev::Shop_BuyCharge, *this, PayloadHandler([this](const std::any&) { UpdateUI(); }, this, 0));
}

void CollectionGiftBtn::OnDisable() {
    // At shutdown the manager may already be gone; asking first avoids calling on it or bringing
    // it back.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void CollectionGiftBtn::UpdateUI() {
    const bool race = giftIndex == 2;
    const bool show = race ? Race().IsShowGift() : Personal().IsShowGift();
    const std::string icon = race ? Race().GetCollectionImgPath(false) : Personal().GetCollectionImgPath(false);
    if (!show || icon.empty()) {
        GetGameObject()->SetActive(false);
        return;
    }
    GetGameObject()->SetActive(true);
    if (auto* img = giftImg.Get()) img->SetSpriteName("Collection/" + icon);
    if (auto* t = giftText.Get()) t->SetText(Text(race ? kRaceGift : kPersonalGift));
}

// ---- double-collect bar ----

void ItemEndlessX2Bar::OnEnable() {
    // The payload is the id of the changed item. A payload of another type makes any_cast return
    // null and is ignored, as are items not in checkItemIds.
    PubSubManager::instance().Register(Ev::EventID_Item_UpdateNum, *this, PayloadHandler([this](const std::any& p) {
                                           const int* id = std::any_cast<int>(&p);
                                           for (const int watched : checkItemIds) {
                                               if (id != nullptr && *id == watched) UpdateUI();
                                           }
                                       }, this, 0));
    UpdateUI();
}

void ItemEndlessX2Bar::OnDisable() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

// Shows the first item in checkItemIds that is endless at the moment and returns, so list order
// decides when several are. With two listed items running, the first is shown; when its countdown
// ends this method runs again and moves on to the second, or hides the content if none is left.
void ItemEndlessX2Bar::UpdateUI() {
    auto& items = ItemController::instance();
    for (const int id : checkItemIds) {
        if (!items.IsItemEndless(id)) continue;
        SetActive(content, true);
        const std::string icon = id == CollectionRaceController::kDoubleItemId ? Race().GetCollectionImgPath(false)
                                                                                : Personal().GetCollectionImgPath(false);
        if (auto* img = iconImg.Get(); img && !icon.empty()) img->SetSpriteName("Collection/" + icon);
        if (auto* c = countDownText.Get()) c->StartWithEndTime(items.GetItemEndlessTime(id), [this] { UpdateUI(); });
        return;
    }
    SetActive(content, false);
}

// ---- personal page ----

void UICollectionPersonalPage::InitEvent() {
    // boxes is only added to here, so this must run once per page instance; what changes between
    // openings is reset in InitView.
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    title = ChildComponent<eng::ui::Text>(root, "Panel/Title/Text");
    desc = ChildComponent<eng::ui::Text>(root, "Panel/Desc");
    countdown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/Time");
    progress = ChildComponent<eng::ui::Image>(root, "Panel/Progress/Forward");
    auto* bubble = ChildComponent<BubbleItemReward>(root, "Panel/BubbleItemReward3");
    if (bubble) bubble->GetGameObject()->SetActive(false);
    for (CollectionBoxItem* box : root->GetComponentsInChildren<CollectionBoxItem>(true)) {
        // One bubble serves all the boxes. The page sets it because it is not among the box's
        // registered fields, and it may be null, which OnBtnClick checks.
        box->bubbleItemReward = bubble;
        boxes.emplace_back(box);
    }
    giftBtn = ChildComponent<CollectionGiftBtn>(root, "CollectionGiftBtn");
    x2Bar = ChildComponent<ItemEndlessX2Bar>(root, "Panel/ItemEndlessX2Bar");
    collectBtn = root->FindChild("Panel/CollectBtn");
    startBtn = root->FindChild("Panel/StartBtn");
    PubSubManager::instance().Register(Ev::EventID_CollectionPersonal_CollectReward, *this,
                                       PlainHandler([this] { UpdateUI(); }, this, 0));
    Bind(root, "Panel/CloseBtn3", [this] { Close(); });
    Bind(root, "Panel/CollectBtn", [] {
        if (Personal().HasReward()) Personal().CollectRewardAll(nullptr);
    });
    // Closes first, so onClosed runs before the level start is requested.
    Bind(root, "Panel/StartBtn", [this] {
        Close();
        LevelController::instance().LevelStartBtnClick();
    });
}

// isFinish has to be cleared before CheckActivityFinish, or a page opened again would not show the
// end notice. onClosed is taken before both calls, as UpdateUI can already close the page through
// UpdateCountDown.
void UICollectionPersonalPage::InitView() {
    UIBase::InitView();
    onClosed = ClosedOf(Data());
    isFinish = false;
    UpdateUI();
    CheckActivityFinish();
    OnDepthChanged();
    Personal().TrackJoinEvent();
    if (auto* bar = x2Bar.Get()) bar->UpdateUI();
}

void UICollectionPersonalPage::UpdateUI() {
    const auto* cfg = Personal().CurCfg();
    if (cfg == nullptr) return;
    if (auto* t = title.Get()) t->SetText(Text(cfg->Name_Language));
    UpdateCountDown();
    if (auto* p = progress.Get()) p->SetFillAmount(Personal().GetProgressFill());
    const int remain = Personal().GetNextRemainCollectionNum();
    // At zero or below, a fixed text replaces the sentence with a number. With 12 still to
    // collect, CsFormat puts 12 into the config's own description.
    if (auto* t = desc.Get()) t->SetText(remain <= 0 ? Text(kAllReached) : eng::CsFormat(Text(cfg->Desc_Language), remain));
    const bool reward = Personal().HasReward();
    SetActive(collectBtn, reward);
    SetActive(startBtn, !reward);
    for (const auto& box : boxes) {
        if (auto* b = box.Get()) b->UpdateUI();
    }
    if (auto* g = giftBtn.Get()) g->UpdateUI();
}

// Three cases: an open event counts down, one that has ended but is still shown stands at zero,
// and otherwise the page closes itself. The end callback comes back here, so the page can pass
// from the first case to one of the others. CheckActivityFinish goes first there, so the notice is
// started before the page might close.
void UICollectionPersonalPage::UpdateCountDown() {
    auto* c = countdown.Get();
    if (Personal().IsOpen()) {
        if (c) c->StartWithEndTime(Personal().EndTimeStamp(), [this] {
            CheckActivityFinish();
            UpdateCountDown();
        });
    } else if (Personal().IsShowUI()) {
        if (c) c->StartWithRemaining(0.0);
    } else {
        if (c) c->Stop();
        Close();
    }
}

// Called on opening and again when the countdown ends; isFinish lets the notice start once per
// opening.
void UICollectionPersonalPage::CheckActivityFinish() {
    if (isFinish || !Personal().IsShowFinishResult()) return;
    isFinish = true;
    // The page may be gone by the time the notice closes, so the callback holds a weak reference.
    // Claiming, SetResult and the home refresh go through singletons and still happen without the
    // page; only Close needs it.
    eng::Weak<UICollectionPersonalPage> self(this);
    eng::StartRoutine(*this, ResultIEn([self] {
        // A pending reward is claimed and the page is left open; without one it closes. SetResult
        // follows in both cases, and the home buttons are refreshed after it so they read the new
        // state.
        if (Personal().HasReward()) {
            Personal().CollectRewardAll(nullptr);
        } else if (auto* page = self.Get()) {
            page->Close();
        }
        Personal().SetResult();
        PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
    }));
}

// The base closes first, so a callback that opens the next page does so after this one has been
// told to close.
void UICollectionPersonalPage::Close() {
    UIBase::Close();
    RunClosed(onClosed);
}

// ---- race board ----

void CollectionRaceItem::Initialize() {
    if (auto* b = boxBtn.Get()) b->SetClickCallback([this] { OnBoxBtnClick(); });
}

// a cell copied from the row template points at its own children
void CollectionRaceItem::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

// Index counts from 0 and rank from 1, so the first row looks up the rewards of rank 1. The row is
// copied into data, because a later box click needs it after the caller's object may be gone.
void CollectionRaceItem::UpdateContent(const CollectionRaceItemData& itemData) {
    data = itemData;
    hasData = true;
    isOwner = itemData.Info.isOwn;
    rank = itemData.Index + 1;
    rewardInfos = Race().GetBoxRewardInfos(rank).second;
    UpdateUI();
}

// Everything is hidden first because a cell may have shown another rank before. Ranks 1 to 3 have
// their own badge and box at rank - 1, so rank 2 uses index 1. Later ranks share badge 3 and write
// the number in rank4Text; box 3 is added only up to kPaidRanks. The size checks let a template
// have fewer pictures.
void CollectionRaceItem::UpdateUI() {
    for (const auto& r : ranks) SetActive(r, false);
    for (const auto& b : boxs) SetActive(b, false);
    const auto badge = [&](std::size_t i) {
        if (i < ranks.size()) SetActive(ranks[i], true);
    };
    const auto box = [&](std::size_t i) {
        if (i < boxs.size()) SetActive(boxs[i], true);
    };
    if (rank >= 1 && rank <= 3) {
        badge(static_cast<std::size_t>(rank - 1));
        box(static_cast<std::size_t>(rank - 1));
    } else {
        badge(3);
        if (rank <= CollectionRaceController::kPaidRanks) box(3);
        if (auto* t = rank4Text.Get()) t->SetText(std::to_string(rank));
    }
    if (bgs.size() >= 2) {
        SetActive(bgs[0], !isOwner);
        SetActive(bgs[1], isOwner);
    }
    // The player's own row reads skin, frame, name and score live instead of from the copy in
    // Info, which may be older; other rows use Info.
    const int skinId = isOwner ? SkinController::instance().CurrentSkinId() : data.Info.skinId;
    const auto& skins = GameConfig::ConfigData::game_skin;
    const auto* skin = skins ? skins->GetById(skinId, false) : nullptr;
    if (auto* img = skinImg.Get(); img && skin) img->SetSpriteName("Skin/" + skin->icon_path);
    if (auto* frame = skinFrameItem.Get()) {
        if (auto* item = frame->GetComponent<SkinFrameItem>()) {
            if (isOwner) {
                item->UpdateOwn();
            } else {
                item->SetFrame(data.Info.skinFrameId);
            }
        }
    }
    if (auto* t = nameText.Get()) t->SetText(isOwner ? LobbyPorts::Get<ProfileQueries>().UserId() : data.Info.name);
    const int score = isOwner ? Race().CurrentCollectionNum() : data.Info.collectNum;
    if (auto* t = collectNumText.Get()) t->SetText(std::to_string(score));
}

void CollectionRaceItem::OnBoxBtnClick() {
    if (!hasData || rewardInfos.empty() || rank > CollectionRaceController::kPaidRanks || !data.OnBoxAction) return;
    // boxs[0] marks the bubble's place for all ranks, even while hidden, as only its position is
    // read. The row itself stands in when there is none.
    eng::Transform* at = !boxs.empty() && boxs[0].Get() ? boxs[0].Get()->GetTransform() : GetTransform();
    data.OnBoxAction(at, rewardInfos);
}

void CollectionRaceItem::RegisterFields() {
    using eng::tmpl::Fields;
    using R = CollectionRaceItem;
    // The strings tie template data to members and must match it. OnCloned also goes through this
    // list, so a child reference left out would keep pointing at the template row's child.
    Fields<R>::Add("bgs", &R::bgs);
    Fields<R>::Add("ranks", &R::ranks);
    Fields<R>::Add("rank4Text", &R::rank4Text);
    Fields<R>::Add("skinFrameItem", &R::skinFrameItem);
    Fields<R>::Add("skinImg", &R::skinImg);
    Fields<R>::Add("nameText", &R::nameText);
    Fields<R>::Add("collectNumText", &R::collectNumText);
    Fields<R>::Add("boxs", &R::boxs);
    Fields<R>::Add("boxBtn", &R::boxBtn);
}

// ---- race page ----

void UICollectionRacePage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    countdown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/Time");
    board = ChildComponent<CollectionRaceScroller>(root, "Panel/Scroll View");
    ownRow = ChildComponent<CollectionRaceItem>(root, "Panel/CollectionRaceItem1");
    bubble = ChildComponent<BubbleItemReward>(root, "Panel/BubbleItemReward3");
    SetActive(eng::Weak<eng::GameObject>(root->FindChild("Panel/BubbleItemReward3")), false);
    giftBtn = ChildComponent<CollectionGiftBtn>(root, "CollectionGiftBtn");
    x2Bar = ChildComponent<ItemEndlessX2Bar>(root, "Panel/ItemEndlessX2Bar");
    collectBtn = root->FindChild("Panel/CollectBtn");
    startBtn = root->FindChild("Panel/StartBtn");
    // Unlike the personal page, which redraws after a claim, this one closes.
    PubSubManager::instance().Register(Ev::EventID_CollectionRace_CollectReward, *this,
                                       PlainHandler([this] { Close(); }, this, 0));
    Bind(root, "Panel/CloseBtn3", [this] { Close(); });
    // The level start is requested before closing here, so onClosed runs after it, the reverse of
    // the personal page.
    Bind(root, "Panel/StartBtn", [this] {
        LevelController::instance().LevelStartBtnClick();
        Close();
    });
    Bind(root, "Panel/CollectBtn", [] { Race().CollectReward(); });
    if (eng::GameObject* strip = root->FindChild("Panel/Top/Items")) {
        const auto cells = strip->GetComponentsInChildren<RewardSmallItem>(true);
        // All cells are hidden, then as many are shown as rank 1 has rewards. With four cells and
        // three rewards the last stays hidden; with five rewards the fifth is not shown.
        for (RewardSmallItem* cell : cells) cell->GetGameObject()->SetActive(false);
        // The reference stays valid even if the call returns a pair by value, as binding to its
        // member extends the pair's life.
        const auto& first = Race().GetBoxRewardInfos(1).second;
        for (std::size_t i = 0; i < cells.size() && i < first.size(); ++i) {
            cells[i]->GetGameObject()->SetActive(true);
            cells[i]->Init(first[i]);
        }
    }
}

void UICollectionRacePage::InitView() {
    UIBase::InitView();
    const auto* payload = PayloadAs<UICollectionRacePageVo>(Data());
    onClosed = payload ? payload->OnClosed : nullptr;
    openIndex = payload ? payload->openIndex : 0;
    isFinish = false;
    UpdateTime();
    rows.clear();
    const auto& users = Race().GetRaceUserInfoList();
    for (std::size_t i = 0; i < users.size(); ++i) {
        CollectionRaceItemData row;
        row.Index = static_cast<int>(i);
        row.Info = users[i];
        row.OnBoxAction = [this](eng::Transform* at, const std::vector<RewardInfo>& rewards) { ShowBubble(at, rewards); };
        rows.push_back(row);
        // The player's entry appears twice, in the scrolling board and in the fixed row, both fed
        // from the same data.
        if (users[i].isOwn) {
            if (auto* own = ownRow.Get()) own->UpdateContent(row);
        }
    }
    if (auto* b = board.Get()) b->UpdateData(rows);
    UpdateBtns();
    CheckActivityFinish();
    if (auto* g = giftBtn.Get()) g->UpdateUI();
    OnDepthChanged();
    Race().TrackJoinEvent(openIndex);
    if (auto* bar = x2Bar.Get()) bar->UpdateUI();
}

// The end callback runs this method again, which puts the clock at zero if the event is still
// shown; the buttons are refreshed next, since a reward may now be claimable.
void UICollectionRacePage::UpdateTime() {
    auto* c = countdown.Get();
    if (Race().IsOpen()) {
        if (c) c->StartWithEndTime(Race().EndTimeStamp(), [this] {
            UpdateTime();
            UpdateBtns();
            CheckActivityFinish();
        });
    } else if (Race().IsShowUI()) {
        if (c) c->StartWithRemaining(0.0);
    }
}

void UICollectionRacePage::UpdateBtns() {
    const bool collect = Race().CanCollectReward();
    SetActive(collectBtn, collect);
    SetActive(startBtn, !collect);
}

// Same latch and weak reference as on the personal page. After a claim the page closes through the
// collect event it listens to, so Close is called here only when there is nothing to claim.
void UICollectionRacePage::CheckActivityFinish() {
    if (isFinish || !Race().IsShowFinishResult()) return;
    isFinish = true;
    eng::Weak<UICollectionRacePage> self(this);
    eng::StartRoutine(*this, ResultIEn([self] {
        if (Race().CanCollectReward()) {
            Race().CollectReward();
        } else if (auto* page = self.Get()) {
            page->Close();
        }
        Race().SetResult();
        PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
    }));
}

void UICollectionRacePage::ShowBubble(eng::Transform* at, const std::vector<RewardInfo>& rewards) {
    if (auto* b = bubble.Get(); b && at) b->Play(rewards, at->Position());
}

void UICollectionRacePage::Close() {
    UIBase::Close();
    RunClosed(onClosed);
}

// ---- race intro ----

void UICollectionRaceTipsPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    countdown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/Time");
    Bind(root, "Panel/CloseBtn3", [this] { Close(); });
    Bind(root, "Panel/StartBtn", [this] {
        Close();
        LevelController::instance().LevelStartBtnClick();
    });
}

void UICollectionRaceTipsPage::InitView() {
    UIBase::InitView();
    onClosed = ClosedOf(Data());
    if (auto* c = countdown.Get()) c->StartWithEndTime(Race().EndTimeStamp(), [this] { Close(); });
    Race().TrackShowEvent();
}

void UICollectionRaceTipsPage::Close() {
    UIBase::Close();
    RunClosed(onClosed);
}

// ---- gift pages ----

void UICollectionPersonalGiftPackPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    countdown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/TimeItem");
    priceText = ChildComponent<eng::ui::Text>(root, "Panel/Btn/Text");
    Bind(root, "Panel/Title/CloseBtn3", [this] { Close(); });
    Bind(root, "Panel/Btn", [this] { OnBuy(); });
}

void UICollectionPersonalGiftPackPage::InitView() {
    UIBase::InitView();
    const auto* payload = PayloadAs<UICollectionPersonalGiftPackPageVo>(Data());
    auto& shop = ShopController::instance();
    // Kept in the page so that OnBuy passes on the value from this opening.
    scene = shop.GetOpenSceneVal("CollectionPersonalGift");
    auto& table = GameConfig::ConfigData::game_shop;
    const auto* row = table ? table->GetById(CollectionPersonalController::kGiftShopId) : nullptr;
    if (auto* c = countdown.Get()) c->StartWithEndTime(Personal().EndTimeStamp(), [this] { Close(); });
    eng::GameObject* root = GetGameObject();
    std::vector<RewardItem*> cells;
    // The single cell comes first and takes reward 0; the group's cells take the following ones in
    // their order.
    if (auto* first = ChildComponent<RewardItem>(root, "Panel/ItemCollection")) cells.push_back(first);
    if (eng::GameObject* group = root->FindChild("Panel/Group")) {
        for (RewardItem* cell : group->GetComponentsInChildren<RewardItem>(true)) cells.push_back(cell);
    }
    // Types and amounts are parallel lists. Taking the shorter length keeps both indexes in range:
    // four types with three amounts show three rewards. A missing shop row gives 0 and hides every
    // cell.
    const std::size_t n = row ? std::min(row->RewardType.size(), row->RewardAmount.size()) : 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->GetGameObject()->SetActive(i < n);
        if (i < n) cells[i]->Init({row->RewardType[i], row->RewardAmount[i], 0});
    }
    if (auto* t = priceText.Get()) t->SetText(shop.GetFromPrice(CollectionPersonalController::kGiftShopId));
    OnDepthChanged();
    GameTrackEvent::TrackEvent("SpecialSalePack", {{"path", payload ? payload->openIndex : 0}});
}

void UICollectionPersonalGiftPackPage::OnBuy() {
    auto& table = GameConfig::ConfigData::game_shop;
    const auto* row = table ? table->GetById(CollectionPersonalController::kGiftShopId) : nullptr;
    if (row == nullptr) return;
    // A purchase can outlast the page. The flag and the home refresh do not need it, only Close
    // does; the flag is set before the event so that listeners see it.
    eng::Weak<UICollectionPersonalGiftPackPage> self(this);
    ShopController::instance().Buy(*row, [self](const GameConfig::Game_ShopCfg&) {
        Personal().SetPurchaseGift();
        PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
        if (auto* page = self.Get()) page->Close();
    }, scene);
}

void CollectionRaceGiftPackItem::Awake() {
    if (auto* b = buyBtn.Get()) b->SetClickCallback([this] { OnBuyBtnClick(); });
}

void CollectionRaceGiftPackItem::Init(std::function<void()> purchaseCB) {
    purchaseCB_ = std::move(purchaseCB);
    // Clamping keeps the index within three ids: a packIndex of 5 reads entry 2, and -1 reads
    // entry 0.
    const int shopId = ShopIds[std::clamp(packIndex, 0, 2)];
    auto& table = GameConfig::ConfigData::game_shop;
    const auto* row = table ? table->GetById(shopId) : nullptr;
    const std::size_t n = row ? std::min(row->RewardType.size(), row->RewardAmount.size()) : 0;
    for (std::size_t i = 0; i < rewardItems.size(); ++i) {
        auto* cell = rewardItems[i].Get();
        // A missing cell is skipped but keeps its place, so later cells still line up with their
        // own rewards.
        if (cell == nullptr) continue;
        cell->SetActive(i < n);
        auto* item = cell->GetComponent<RewardItem>();
        if (item && i < n) item->Init({row->RewardType[i], row->RewardAmount[i], 0});
    }
    if (auto* t = buyText.Get()) t->SetText(ShopController::instance().GetFromPrice(shopId));
}

void CollectionRaceGiftPackItem::OnBuyBtnClick() {
    // Same clamp as in Init, so the pack bought is the one whose price is shown.
    const int shopId = ShopIds[std::clamp(packIndex, 0, 2)];
    auto& table = GameConfig::ConfigData::game_shop;
    const auto* row = table ? table->GetById(shopId) : nullptr;
    if (row == nullptr) return;
    eng::Weak<CollectionRaceGiftPackItem> self(this);
    ShopController::instance().Buy(*row, [self](const GameConfig::Game_ShopCfg&) {
        Race().SetPurchaseGift();
        PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
        if (auto* item = self.Get(); item && item->purchaseCB_) item->purchaseCB_();
    }, scene);
}

void UICollectionRaceGiftPackPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    countdown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/Time");
    Bind(root, "Panel/Title/CloseBtn3", [this] { Close(); });
    for (CollectionRaceGiftPackItem* pack : root->GetComponentsInChildren<CollectionRaceGiftPackItem>(true)) {
        // Prices and rewards are filled in here, whereas InitView renews the packs' scene value.
        pack->Init([this] { Close(); });
        packs.emplace_back(pack);
    }
}

void UICollectionRaceGiftPackPage::InitView() {
    UIBase::InitView();
    const auto* payload = PayloadAs<UICollectionRaceGiftPackPageVo>(Data());
    if (auto* c = countdown.Get()) c->StartWithEndTime(Race().EndTimeStamp(), [this] { Close(); });
    for (const auto& weak : packs) {
        if (auto* pack = weak.Get()) pack->scene = ShopController::instance().GetOpenSceneVal("CollectionRaceGift");
    }
    OnDepthChanged();
    GameTrackEvent::TrackEvent("PickOnePack", {{"path", payload ? payload->openIndex : 0}});
}

// Binds the names used in templates and by the page manager to the classes, and field names to
// members. bubbleItemReward, scene and the purchase callback are absent because code sets them at
// run time.
void RegisterCollectionPageComponents() {
    using eng::ComponentRegistry;
    using eng::tmpl::Fields;
    ComponentRegistry::Register<CollectionBoxItem>("CollectionBoxItem");
    Fields<CollectionBoxItem>::Add("index", &CollectionBoxItem::index);
    Fields<CollectionBoxItem>::Add("button", &CollectionBoxItem::button);
    Fields<CollectionBoxItem>::Add("openTran", &CollectionBoxItem::openTran);
    Fields<CollectionBoxItem>::Add("closeTran", &CollectionBoxItem::closeTran);
    Fields<CollectionBoxItem>::Add("lightTran", &CollectionBoxItem::lightTran);
    Fields<CollectionBoxItem>::Add("pointTran", &CollectionBoxItem::pointTran);
    ComponentRegistry::Register<CollectionGiftBtn>("CollectionGiftBtn");
    Fields<CollectionGiftBtn>::Add("giftIndex", &CollectionGiftBtn::giftIndex);
    Fields<CollectionGiftBtn>::Add("giftBtn", &CollectionGiftBtn::giftBtn);
    Fields<CollectionGiftBtn>::Add("giftImg", &CollectionGiftBtn::giftImg);
    Fields<CollectionGiftBtn>::Add("giftText", &CollectionGiftBtn::giftText);
    ComponentRegistry::Register<ItemEndlessX2Bar>("ItemEndlessX2Bar");
    Fields<ItemEndlessX2Bar>::Add("checkItemIds", &ItemEndlessX2Bar::checkItemIds);
    Fields<ItemEndlessX2Bar>::Add("content", &ItemEndlessX2Bar::content);
    Fields<ItemEndlessX2Bar>::Add("countDownText", &ItemEndlessX2Bar::countDownText);
    Fields<ItemEndlessX2Bar>::Add("iconImg", &ItemEndlessX2Bar::iconImg);
    ComponentRegistry::Register<CollectionRaceItem>("CollectionRaceItem");
    CollectionRaceItem::RegisterFields();
    ComponentRegistry::Register<CollectionRaceScroller>("CollectionRaceScroller");
    CollectionRaceScroller::RegisterFields();
    ComponentRegistry::Register<CollectionRaceGiftPackItem>("CollectionRaceGiftPackItem");
    Fields<CollectionRaceGiftPackItem>::Add("packIndex", &CollectionRaceGiftPackItem::packIndex);
    Fields<CollectionRaceGiftPackItem>::Add("rewardItems", &CollectionRaceGiftPackItem::rewardItems);
    Fields<CollectionRaceGiftPackItem>::Add("buyBtn", &CollectionRaceGiftPackItem::buyBtn);
    Fields<CollectionRaceGiftPackItem>::Add("buyText", &CollectionRaceGiftPackItem::buyText);
    // Apart from the personal gift page, the pages are registered under numbered classes, so a new
    // variant needs its own line here.
    ComponentRegistry::Register<UICollectionPersonalPage1>("UICollectionPersonalPage1");
    ComponentRegistry::Register<UICollectionPersonalPage2>("UICollectionPersonalPage2");
    ComponentRegistry::Register<UICollectionPersonalGiftPackPage>("UICollectionPersonalGiftPackPage");
    ComponentRegistry::Register<UICollectionRaceTipsPage1>("UICollectionRaceTipsPage1");
    ComponentRegistry::Register<UICollectionRaceTipsPage2>("UICollectionRaceTipsPage2");
    ComponentRegistry::Register<UICollectionRacePage1>("UICollectionRacePage1");
    ComponentRegistry::Register<UICollectionRacePage2>("UICollectionRacePage2");
    ComponentRegistry::Register<UICollectionRaceGiftPackPage1>("UICollectionRaceGiftPackPage1");
    ComponentRegistry::Register<UICollectionRaceGiftPackPage2>("UICollectionRaceGiftPackPage2");
}

}  // namespace Orvane
