/*
 * Runs the pass shop page, collects the transforms the tips page works on, and registers the pass
 * pages, rows and cells with the engine. On opening, the shop page works out what is on sale,
 * fills its labels and follows the controller's timer for the countdown. A tap goes through Buy to
 * the store; the reward is granted elsewhere, and the page closes itself when the reward queue
 * ends with a pass product. It then tells an open track page to unlock, or opens one that does.
 * Handlers taken in InitView are dropped in OnDisable.
 */
#include "events/progress/pass/pass_shop_pages.h"

#include <chrono>
#include <utility>
#include <vector>

#include "data/config/config_data.h"
#include "data/sdk/game_track_event.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "events/progress/pass/pass_controller.h"
#include "events/progress/pass/pass_track_page.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/time/timer_util.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::UI::Util::TimerUtil;

PassController& Pass() { return PassController::instance(); }
std::string Text(int id) { return LanguageManager::GetLanguageTxt(id); }

// A missing root, child or component gives null, so a template without the widget leaves the field
// empty instead of failing.
template <typename T>
T* Find(eng::GameObject* root, const char* path) {
    eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

void ShowButton(const eng::Weak<AButton>& button, bool on) {
    if (auto* b = button.Get()) b->GetGameObject()->SetActive(on);
}

}  // namespace

void UIPassShopPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    closeBtn = Find<AButton>(root, "Content/closeBtn");
    time_text = Find<eng::ui::Text>(root, "Content/clock/text");
    buyBtn1 = Find<AButton>(root, "Content/Left/Button");
    buyBtn2 = Find<AButton>(root, "Content/Right/Button");
    buyBtn3 = Find<AButton>(root, "Content/Right/Button2");
    if (auto* b = closeBtn.Get()) b->SetClickCallback([this] { Close(); });
    if (auto* b = buyBtn1.Get()) b->SetClickCallback([this] { BuyPass(); });
    if (auto* b = buyBtn2.Get()) b->SetClickCallback([this] { BuyHeightPass(); });
    if (auto* b = buyBtn3.Get()) b->SetClickCallback([this] { BuyUpgratePass(); });
    // Keyed by object name, not by path, so a second text of the same name replaces the first.
    // Names such as "l1" and "r7" must stay unique within the page for Show and Label to reach the
    // right one.
    for (eng::ui::Text* t : root->GetComponentsInChildren<eng::ui::Text>(true))
        textsCatch[t->GetGameObject()->Name()] = eng::Weak<eng::ui::Text>(t);
}

void UIPassShopPage::InitView() {
    UIBase::InitView();
    if (const auto* held = std::any_cast<std::shared_ptr<UIPassShopPageVo>>(&Data()); held != nullptr && *held)
        vo = *held;
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Language_Update, *this, PlainHandler([this] { OnLanguageUpdate(); }, this, 1));
    bus.Register(Ev::EventId_Reward_DequeueRewardQueueEnd, *this, PayloadHandler([this](const std::any& p) {
                     if (const int* id = std::any_cast<int>(&p)) AfterGetAawrd(*id);
                 }, this, 2));
    eng::Weak<UIPassShopPage> self(this);
    // The old ticket is dropped first so that a second InitView doesn't leave the page subscribed
    // twice. The callback holds a weak pointer because the controller can outlive the page.
    Pass().OnTimeChane.Remove(timeTicket_);
    timeTicket_ = Pass().OnTimeChane.Add([self] {
        if (auto* page = self.Get(); page != nullptr && page->IsActiveAndEnabled()) page->RefreshUI();
    });
    RefreshShopUI();
    OnLanguageUpdate();
    RefreshUI();
    TrackProperties props;
    if (vo) props.Set("path", vo->openIndex);
    props.Set("theme_id", Pass().PassTheme());
    GameTrackEvent::TrackEvent("PassportPack", props);
}

void UIPassShopPage::OnDisable() {
    // HasInstance guards both calls, so a page torn down late doesn't reach for a singleton that
    // is already gone.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
    if (PassController::HasInstance()) Pass().OnTimeChane.Remove(timeTicket_);
    timeTicket_ = 0;
    UIBase::OnDisable();
}

void UIPassShopPage::Close() { UIBase::Close(); }

void UIPassShopPage::Show(const char* name, bool on) {
    // An unknown name or a text that is gone is skipped silently, so a theme's template may leave
    // labels out.
    if (auto it = textsCatch.find(name); it != textsCatch.end()) {
        if (auto* t = it->second.Get()) t->GetGameObject()->SetActive(on);
    }
}

void UIPassShopPage::Label(const char* name, const std::string& text) {
    if (auto it = textsCatch.find(name); it != textsCatch.end()) {
        if (auto* t = it->second.Get()) t->SetText(text);
    }
}

void UIPassShopPage::RefreshShopUI() {
    const bool pass = Pass().IsByPassAndActivatePass();
    const bool high = Pass().IsByPassHeightAndActivatePass();
    const bool upgrade = Pass().IsBuyUpgratePass();
    // nothing is sold outside a running cycle: it would be paid and not given
    const bool onSale = Pass().IsPassOnSale();
    // With the pass owned and a cycle running, show1 and show2 are off and show3 is on; buying the
    // upgrade or the high pass turns show3 off as well. The plain pass doesn't depend on the high
    // pass, so an owner of the high pass alone still sees the first button.
    const bool show1 = onSale && !pass;
    const bool show2 = onSale && !high && !pass;
    const bool show3 = onSale && pass && !high && !upgrade;
    ShowButton(buyBtn1, show1);
    ShowButton(buyBtn2, show2);
    ShowButton(buyBtn3, show3);
    Show("l5", pass);
    std::vector<int> shown;
    if (show1) shown.push_back(PassController::kPassShopId);
    if (show2) shown.push_back(PassController::kHeightPassShopId);
    if (show3) shown.push_back(PassController::kUpgratePassShopId);
    if (!shown.empty()) GameTrackEvent::TrackEventPurchaseShow(shown, "Pass");
}

void UIPassShopPage::OnLanguageUpdate() {
    const bool theme2 = Pass().PassTheme() == 2;
    auto& shop = ShopController::instance();
    Label("l1", Text(7048));
    Label("l2", Text(9039));
    // Theme 2 has its own text for l3 and r3; the other labels are shared. Prices come from the
    // shop, with r6 for the upgrade and r7 for the high pass.
    Label("l3", Text(theme2 ? 9046 : 9040));
    Label("l4", shop.GetFromPrice(PassController::kPassShopId));
    Label("l5", Text(7052));
    Label("r1", Text(7049));
    Label("r2", Text(9039));
    Label("r3", Text(theme2 ? 9047 : 9040));
    Label("r4", Text(9041));
    Label("r5", Text(9042));
    Label("r6", shop.GetFromPrice(PassController::kUpgratePassShopId));
    Label("r7", shop.GetFromPrice(PassController::kHeightPassShopId));
}

void UIPassShopPage::RefreshUI() {
    auto* t = time_text.Get();
    if (t == nullptr) return;
    // In booking the clock shows the cooldown, in a running cycle the time left. In another state
    // the last text stays.
    const ::PassState state = Pass().GetCurrentPassState();
    if (state == ::PassState::InBooking)
        t->SetText(TimerUtil::FormatRemainingPassTime(std::chrono::seconds(Pass().GetRemainingCooldownTime()), 2));
    if (state == ::PassState::Activated)
        t->SetText(TimerUtil::FormatRemainingPassTime(std::chrono::seconds(Pass().GetRemainingPassTime()), 2));
}

void UIPassShopPage::Buy(int shopId) {
    auto& table = GameConfig::ConfigData::game_shop;
    const auto* row = table ? table->GetById(shopId) : nullptr;
    // Checked again at the tap, because the cycle can end while the page is open and the buttons
    // were set by an earlier refresh. A missing table or row also ends the purchase here.
    if (row == nullptr || !Pass().IsPassOnSale()) return;
    eng::Weak<UIPassShopPage> self(this);
    ShopController::instance().Buy(*row, [self](const GameConfig::Game_ShopCfg& cfg) {
        if (auto* page = self.Get()) {
            page->BuyFinish(cfg);
        } else {
            // the page went while the store's sheet was up: the track page still shows the unlock
            PubSubManager::instance().Publish(Ev::EventID_Pass_UnlockUI);
        }
    }, "Pass");
}

void UIPassShopPage::BuyPass() { Buy(PassController::kPassShopId); }
void UIPassShopPage::BuyHeightPass() { Buy(PassController::kHeightPassShopId); }
void UIPassShopPage::BuyUpgratePass() { Buy(PassController::kUpgratePassShopId); }

void UIPassShopPage::BuyFinish(const GameConfig::Game_ShopCfg& cfg) {
    // The purchase's completion granted the pass rewards in its commit, and the pass queues
    // their chest page for every purchase, this one too: the page closes itself when the
    // queue ends with the row.
    GameTrackEvent::TrackEvent("Purchase_passportpack", {{"pack_id", cfg.id}, {"theme_id", Pass().PassTheme()}});
}

void UIPassShopPage::AfterGetAawrd(int shopId) {
    // The queue ends for other products too, so an id outside the pass is left alone.
    if (!Pass().IsPassShopId(shopId)) return;
    Close();
    RefreshShopUI();
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventID_Pass_UnlockUI);
    bus.Publish(Ev::EventID_Home_UpdateBtn);
    // An open track page gets the unlock through the event above; without one, a new page is
    // opened that plays it from its payload.
    if (!Pass().HasUIActive("UIPassPage")) {
        auto page = std::make_shared<UIPassPageVo>();
        page->isPlayUnlock = true;
        Pass().OpenPassPage(std::move(page));
    }
}

// Collects eight transforms in a fixed order: the seven panel parts at indexes 0 to 6, then the
// continue button's label at 7. A missing part still takes its place as an empty entry, so later
// indexes don't shift. Clearing first lets it run again.
void UIPassTipsPage::UpdateTranform() {
    scaleTrans.clear();
    for (const char* path : {"Panel/Title", "Panel/Item1", "Panel/Arraw1", "Panel/Item2", "Panel/Arraw2",
                             "Panel/Item3", "Panel/Item4"}) {
        eng::GameObject* go = GetGameObject()->FindChild(path);
        scaleTrans.emplace_back(go != nullptr ? go->GetTransform() : nullptr);
    }
    eng::GameObject* btn = GetGameObject()->FindChild("ContinueBtn");
    auto* label = btn != nullptr ? btn->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
    scaleTrans.emplace_back(label != nullptr ? label->GetTransform() : nullptr);
}

namespace {

// The cell and row variants share their fields.
void CellFields() {
    using eng::tmpl::Fields;
    using C = UIPassRewardItem;
    // The strings are the names the templates fill the fields by, so a member can be renamed
    // freely but its string must keep matching the templates.
    Fields<C>::Add("RewardItem", &C::RewardItem);
    Fields<C>::Add("Number", &C::Number);
    Fields<C>::Add("Mask", &C::Mask);
    Fields<C>::Add("State", &C::State);
    Fields<C>::Add("Tips", &C::Tips);
    Fields<C>::Add("Lock", &C::Lock);
    Fields<C>::Add("Shine", &C::Shine);
    Fields<C>::Add("button_text", &C::button_text);
    Fields<C>::Add("IsN", &C::IsN);
}

void RowFields() {
    using eng::tmpl::Fields;
    using R = PassItem;
    Fields<R>::Add("Bg", &R::Bg);
    Fields<R>::Add("Progress_Z", &R::Progress_Z);
    Fields<R>::Add("Progress_X", &R::Progress_X);
    Fields<R>::Add("zProgress", &R::zProgress);
    Fields<R>::Add("xProgress", &R::xProgress);
    Fields<R>::Add("Target", &R::Target);
    Fields<R>::Add("target_finish", &R::target_finish);
    Fields<R>::Add("little_target", &R::little_target);
    Fields<R>::Add("targetText", &R::targetText);
    Fields<R>::Add("board", &R::board);
    Fields<R>::Add("DRewardItem", &R::DRewardItem);
    Fields<R>::Add("HRewardBg", &R::HRewardBg);
    Fields<R>::Add("bank_coin_text", &R::bank_coin_text);
    Fields<R>::Add("bank_progress", &R::bank_progress);
    Fields<R>::Add("bank_progress_text", &R::bank_progress_text);
    Fields<R>::Add("bankBtn", &R::bankBtn);
    Fields<R>::Add("borkLock", &R::borkLock);
    Fields<R>::Add("bankTips", &R::bankTips);
    Fields<R>::Add("BoardObject", &R::BoardObject);
    Fields<R>::Add("layout", &R::layout);
    Fields<R>::Add("Bank_TEXT", &R::Bank_TEXT);
}

}  // namespace

// Must run before a pass template is instantiated. The start-up step calls it, and the page tests
// call it once more themselves, so it has to bear being called twice.
void RegisterPassComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<UIPassRewardItem>("UIPassRewardItem");
    CellFields();
    ComponentRegistry::Register<PassItem>("PassItem");
    RowFields();
    ComponentRegistry::Register<UIPassPage1>("UIPassPage1");
    ComponentRegistry::Register<UIPassPage2>("UIPassPage2");
    ComponentRegistry::Register<UIPassShopPage1>("UIPassShopPage1");
    ComponentRegistry::Register<UIPassShopPage2>("UIPassShopPage2");
    ComponentRegistry::Register<UIPassTipsPage1>("UIPassTipsPage1");
    ComponentRegistry::Register<UIPassTipsPage2>("UIPassTipsPage2");
}

}  // namespace Orvane
