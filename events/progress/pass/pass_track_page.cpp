/*
 * Draws the pass track page: a list of level rows with two reward cells apiece, a closing bank
 * row, and a board showing the current level's points. InitView turns the theme's table rows into
 * passDatas. The list then pulls count, size and content through ItemCountFunc, ItemSizeFunc and
 * UpdateFunc, which hands each level's data to a PassItem and on to its cells. Progress and
 * ownership stay with PassController and are looked up again on every redraw. The page also passes
 * itself to the controller as the animation player, so staged points are shown step by step
 * through the Play and Scroll tasks.
 */
#include "events/progress/pass/pass_track_page.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/template/fields.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "events/progress/pass/pass_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/time/timer_util.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::UI::Util::TimerUtil;

// Serves both as the height of a level row in ItemSizeFunc and as the distance ScrollDownOrUp
// moves, so one scroll step equals one row as long as both use it.
constexpr float kBodyHeight = 284.0f;
constexpr float kEndHeight = 375.0f;

PassController& Pass() { return PassController::instance(); }
std::string Text(int id) { return LanguageManager::GetLanguageTxt(id); }

void SetActive(const eng::Weak<eng::GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}
bool IsShown(const eng::Weak<eng::GameObject>& go) {
    const auto* g = go.Get();
    return g != nullptr && g->ActiveSelf();
}
void SetText(const eng::Weak<eng::ui::Text>& label, const std::string& text) {
    if (auto* t = label.Get()) t->SetText(text);
}

// Yields null when the root, the child or the component is missing, so callers test the result and
// a prefab without that node merely loses the feature.
template <typename T>
T* Find(eng::GameObject* root, const char* path) {
    eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

// "rrggbb" as an opaque colour.
glm::vec4 Hex(const char* rgb) {
    // Six hex digits parse into one number whose bytes are red, green and blue: "edd3a6" gives
    // 237, 211 and 166, so about 0.93, 0.83 and 0.65.
    const unsigned long v = std::strtoul(rgb, nullptr, 16);
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, 1.0f};
}

// Row colours by theme: finished, unfinished; a theme without its own takes theme 1's.
std::pair<const char*, const char*> RowColours(int theme) {
    if (theme == 2) return {"9acef1", "86b4e8"};
    return {"edd3a6", "d0a06a"};
}

// Either pass product opens the paid track; the cells and the bank row both rely on this one test.
bool PassOwned() { return Pass().IsByPassAndActivatePass() || Pass().IsByPassHeightAndActivatePass(); }

std::string Span(std::int64_t seconds) {
    return TimerUtil::FormatRemainingPassTime(std::chrono::seconds(seconds), 2);
}

}  // namespace

// Looks the entry up by theme and level at the time of the call, so a cell holding an old copy of
// its data still sees current progress. Null means no record, a row that is not a level, or no
// entry yet. The pointer leads into the record's own map, so use it at once instead of keeping it.
const ::PassProgress* PassScrollItemData::PassProgress() const {
    const PassData* record = Pass().passData;
    if (record == nullptr || type != PSIType::Body) return nullptr;
    const auto it = record->ProgressDic.find(PassController::GetProgressKey(theme, level));
    return it == record->ProgressDic.end() ? nullptr : &it->second;
}

// ---- reward cell ----

std::deque<eng::Weak<UIPassRewardItem>>& UIPassRewardItem::TipsQueue() {
    // One queue shared by the cells, so opening a bubble can close another cell's. ShowTips
    // removes the front before adding itself, which keeps at most one entry here; the weak
    // reference lets a cell be destroyed while listed.
    static std::deque<eng::Weak<UIPassRewardItem>> queue;
    return queue;
}

void UIPassRewardItem::Awake() {
    // IsN marks the cell of the free track, so the shine is left to the paid one.
    SetActive(Shine, !IsN);
    eng::GameObject* root = GetGameObject();
    if (auto* b = Find<AButton>(root, "State/Button")) {
        // The callback passed along is empty because the redraw comes from
        // EventID_Pass_GetAllReward, which OnEnable subscribes to.
        b->SetClickCallback([this] {
            if (data_.type == PSIType::Body) Pass().GetAllReward([] {}, IsN);
        });
    }
    if (auto* b = Find<AButton>(root, "TipsBtn")) {
        // An open bubble closes; a free cell, or a paid one with the pass owned, opens its bubble;
        // a paid cell without the pass leads to the shop instead.
        b->SetClickCallback([this] {
            if (data_.type != PSIType::Body) return;
            if (isTipsShowing) {
                CloseTips(false);
            } else if (IsN || Owned()) {
                ShowTips();
            } else {
                auto vo = std::make_shared<UIPassShopPageVo>();
                Pass().OpenPassShopPage(std::move(vo));
            }
        });
    }
}

// a row copied by the list keeps references into its own copy
void UIPassRewardItem::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void UIPassRewardItem::OnEnable() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventID_Pass_UnlockUI, *this, PlainHandler([this] { ShowUnlock(); }, this, 1));
    bus.Register(Ev::EventID_Pass_GetAllReward, *this, PlainHandler([this] { RefreshUIByData(); }, this, 2));
}

void UIPassRewardItem::OnDisable() {
    // Drops both subscriptions by instance id. The HasInstance test keeps a cell disabled during
    // shutdown from asking for a bus that is already gone.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
    Reset();
}

// Closes without the shrink animation, so a cell taken out of use does not come back with a
// half-closed bubble.
void UIPassRewardItem::Reset() {
    SetActive(Mask, false);
    CloseTips(true);
}

bool UIPassRewardItem::Owned() const { return PassOwned(); }

// No progress entry counts as not claimed. The two tracks keep separate flags, so claiming the
// free reward leaves the paid one open.
bool UIPassRewardItem::Claimed() const {
    const ::PassProgress* entry = data_.PassProgress();
    return entry != nullptr && (IsN ? entry->IsNGetReward : entry->IsHGetReward);
}

void UIPassRewardItem::Marker(const char* name, bool on) {
    if (auto* state = State.Get()) {
        if (eng::GameObject* m = state->FindChild(name)) m->SetActive(on);
    }
}

// The data is stored before the null test, so a later RefreshUIByData or click works from the new
// row even if nothing could be drawn.
void UIPassRewardItem::SetData(const PassScrollItemData& data) {
    data_ = data;
    const auto* row = data.GamePassCfg;
    if (row == nullptr) return;
    const auto& amounts = IsN ? row->NRewardAmount : row->GRewardAmount;
    const std::string& icon = IsN ? row->NIconPath : row->GIconPath;
    SetText(button_text, Text(26));
    if (auto* img = RewardItem.Get(); img != nullptr && !icon.empty()) {
        img->SetSpriteName("Items/" + icon);
        img->SetPreserveAspect(true);
    }
    // Only a single reward fits on the cell: amounts {10} show "x10", while {20, 1} hide the
    // number and leave the list to the bubble.
    if (auto* n = Number.Get()) {
        const bool one = amounts.size() == 1;
        n->GetGameObject()->SetActive(one);
        n->SetText(one ? "x" + std::to_string(amounts[0]) : std::string());
    }
    // Rows are reused, so markers from the previous level are cleared first. Then a claimed reward
    // gets the tick and the mask, a finished one the claim button, or the lock if it is paid and
    // the pass is not owned. An unfinished level shows just the lock, under that same condition.
    for (const char* m : {"Tick", "Button", "Lock"}) Marker(m, false);
    const ::PassProgress* entry = data.PassProgress();
    const bool finished = entry != nullptr && entry->IsFinish;
    bool dimmed = false;
    if (finished && Claimed()) {
        dimmed = true;
        Marker("Tick", true);
    } else if (finished) {
        Marker(IsN || Owned() ? "Button" : "Lock", true);
    } else if (!IsN && !Owned()) {
        Marker("Lock", true);
    }
    SetActive(Mask, dimmed);
}

void UIPassRewardItem::RefreshUIByData() { SetData(data_); }

void UIPassRewardItem::ShowTips() {
    auto& queue = TipsQueue();
    // The front is removed before its owner is told to close; CloseTips then no longer finds that
    // cell in the queue and cannot pop a second entry.
    if (!queue.empty()) {
        eng::Weak<UIPassRewardItem> other = queue.front();
        queue.pop_front();
        if (auto* o = other.Get(); o != nullptr && o != this) o->CloseTips(false);
    }
    queue.emplace_back(this);
    auto* tips = Tips.Get();
    if (tips == nullptr) return;
    tips->GetTransform()->SetLocalScale(glm::vec3(0.0f));
    tips->SetActive(true);
    if (eng::GameObject* image = tips->FindChild("Image")) image->SetActive(true);
    if (Claimed() || data_.GamePassCfg == nullptr) return;
    // Set as soon as the bubble starts to grow, so a second click on the cell closes it. isShowTip
    // follows only when the growth ends, which keeps Update from taking the opening press for a
    // press to close.
    isTipsShowing = true;
    eng::Weak<UIPassRewardItem> self(this);
    eng::tween::Scale(tips->GetTransform(), 1.0f, 0.3f)
        .SetEase(eng::tween::Ease::OutBack)
        .SetTarget(this)
        .OnComplete([self] {
            if (auto* s = self.Get()) s->isShowTip = true;
        });
    const auto* row = data_.GamePassCfg;
    const auto& ids = IsN ? row->NRewardType : row->GRewardType;
    const auto& amounts = IsN ? row->NRewardAmount : row->GRewardAmount;
    eng::GameObject* content = tips->FindChild("ItemContent");
    eng::GameObject* textContent = tips->FindChild("TextContent");
    // Several rewards are listed as cloned items; a single one gets a line of text, chosen by
    // theme.
    if (ids.size() > 1 && content != nullptr) {
        content->SetActive(true);
        if (textContent != nullptr) textContent->SetActive(false);
        // Going from the last child to the first keeps the remaining indices valid even if a child
        // leaves the list at once.
        for (int i = content->ChildCount() - 1; i >= 0; --i) eng::Destroy(content->GetChild(i));
        eng::GameObject* proto = GetGameObject()->FindChild("Template/Item");
        const auto& items = GameConfig::ConfigData::game_itemprop;
        // Stops at the shorter of the two lists, so a table row with more ids than amounts is not
        // read past its end.
        for (std::size_t i = 0; proto != nullptr && i < ids.size() && i < amounts.size(); ++i) {
            eng::GameObject* item = eng::Instantiate(*proto, content);
            item->SetActive(true);
            const auto* itemRow = items ? items->GetById(ids[i], false) : nullptr;
            if (auto* icon = Find<eng::ui::Image>(item, "Icon"); icon != nullptr && itemRow != nullptr)
                icon->SetSpriteName("Items/" + itemRow->icon_path);
            if (auto* count = Find<eng::ui::Text>(item, "Count")) count->SetText("x" + std::to_string(amounts[i]));
        }
    } else if (textContent != nullptr) {
        if (content != nullptr) content->SetActive(false);
        if (auto* t = Find<eng::ui::Text>(textContent, "text")) t->SetText(Text(data_.theme == 2 ? 9045 : 9033));
        textContent->SetActive(true);
    }
}

void UIPassRewardItem::CloseTips(bool isNow) {
    // Popping the front removes this cell, wherever the search finds it, only because the queue
    // holds at most one entry.
    auto& queue = TipsQueue();
    if (std::find_if(queue.begin(), queue.end(), [this](const auto& w) { return w.Get() == this; }) != queue.end())
        queue.pop_front();
    // Cleared before the shrink starts, so Update does not begin another close on the next press
    // while the bubble is still visible.
    isShowTip = false;
    auto* tips = Tips.Get();
    // Captures the pointer before it has been tested; call it only below the null return.
    auto hide = [tips] {
        for (int i = 0; i < tips->ChildCount(); ++i) tips->GetChild(i)->SetActive(false);
        tips->SetActive(false);
    };
    if (tips == nullptr) {
        isTipsShowing = false;
        return;
    }
    // The immediate path also covers a bubble that is not visible in the hierarchy. Running tweens
    // are killed first, so none goes on scaling the bubble or reports completion after it is
    // hidden.
    if (isNow || !tips->ActiveInHierarchy()) {
        eng::tween::Kill(this, false);
        hide();
        isTipsShowing = false;
        return;
    }
    eng::Weak<UIPassRewardItem> self(this);
    eng::Weak<eng::GameObject> bubble(tips);
    eng::tween::Scale(tips->GetTransform(), 0.0f, 0.3f)
        .SetEase(eng::tween::Ease::InBack)
        .SetTarget(this)
        .OnComplete([self, bubble] {
            if (auto* b = bubble.Get()) {
                for (int i = 0; i < b->ChildCount(); ++i) b->GetChild(i)->SetActive(false);
                b->SetActive(false);
            }
            // isTipsShowing stays true throughout the shrink, so a click arriving in those 0.3
            // seconds takes the closing branch in Awake instead of opening the bubble again.
            if (auto* s = self.Get()) s->isTipsShowing = false;
        });
}

void UIPassRewardItem::Update() {
    // Once the bubble is fully open, a mouse press or new touch anywhere closes it, inside the
    // bubble as well.
    if (!isShowTip || !IsShown(Tips)) return;
    bool pressed = eng::input::GetMouseButtonDown(0);
    for (int i = 0; i < eng::input::TouchCount() && !pressed; ++i)
        pressed = eng::input::GetTouch(i).phase == eng::input::TouchPhase::Began;
    if (pressed) CloseTips(false);
}

void UIPassRewardItem::ShowUnlock() {
    auto* lock = Lock.Get();
    // Only a cell whose lock can be seen plays the animation; free cells and hidden rows drop out
    // here.
    if (lock == nullptr || !lock->GetGameObject()->ActiveInHierarchy()) return;
    lock->SetTimeScale(1.0f);
    lock->AnimationState().SetAnimation(0, "anim_Unlock", false);
    eng::StartRoutine(*this, UnlockAfter(1.0f));
}

// Waits for the animation before redrawing. SetData then reads ownership afresh and swaps the lock
// for the claim button if the level is finished, or for no marker if it is not.
eng::Routine UIPassRewardItem::UnlockAfter(float seconds) {
    co_await eng::WaitForSeconds(seconds);
    RefreshUIByData();
}

void UIPassRewardItem::PlayRewardUnlock() {
    // When the page opens with the pass already owned, SetData has hidden the lock, so it is shown
    // again just to play its opening. Unlike ShowUnlock, this hides it when the animation reports
    // its end, not after a fixed time.
    Marker("Lock", true);
    auto* lock = Lock.Get();
    if (lock == nullptr) return;
    lock->SetTimeScale(1.0f);
    auto entry = lock->AnimationState().SetAnimation(0, "anim_Unlock", false);
    if (!entry) return;
    eng::Weak<eng::anim::SkeletonGraphic> weakLock(lock);
    eng::Weak<UIPassRewardItem> self(this);
    // The callback may run after the row is destroyed, so both the lock and the cell are held
    // weakly and tested first.
    entry->OnComplete([weakLock, self](eng::anim::TrackEntry&) {
        auto* l = weakLock.Get();
        auto* s = self.Get();
        if (l == nullptr || s == nullptr || !s->State) return;
        l->AnimationState().ClearTracks();
        s->Marker("Lock", false);
    });
}

// ---- row ----

void PassItem::Awake() {
    if (auto* b = bankBtn.Get()) {
        b->SetClickCallback([] {
            if (!Pass().IsHasNotBuyPass()) return;
            Pass().OpenPassShopPage(std::make_shared<UIPassShopPageVo>());
        });
    }
}

void PassItem::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void PassItem::OnEnable() {
    PubSubManager::instance().Register(Ev::EventID_Pass_UnlockUI, *this, PlainHandler([this] { ShowUnlock(); }, this, 1));
}

void PassItem::OnDisable() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void PassItem::SetData(const PassScrollItemData& data) {
    data_ = data;
    // An empty item only resets the stored type; the cells keep their last drawing, which
    // UpdateFunc has hidden by then.
    if (data.type == PSIType::None) return;
    if (auto* c = DRewardItem.Get()) c->SetData(data);
    if (auto* c = HRewardBg.Get()) c->SetData(data);
}

void PassItem::ShowUnlock() {
    auto* lock = borkLock.Get();
    if (lock == nullptr || !lock->GetGameObject()->ActiveInHierarchy()) return;
    lock->SetTimeScale(1.0f);
    lock->AnimationState().SetAnimation(0, "anim_Unlock", false);
    eng::StartRoutine(*this, UnlockBank());
}

// Half a second into the animation the row is switched to the look UpdateFunc gives an owned bank:
// no lock, no button, the board visible.
eng::Routine PassItem::UnlockBank() {
    co_await eng::WaitForSeconds(0.5f);
    if (auto* lock = borkLock.Get()) lock->GetGameObject()->SetActive(false);
    if (auto* b = bankBtn.Get()) b->GetGameObject()->SetActive(false);
    SetActive(BoardObject, true);
}

void PassItem::PlayRewardUnlock() {
    if (auto* c = HRewardBg.Get()) c->PlayRewardUnlock();
}

// ---- page ----

UIPassPage::~UIPassPage() {
    // timeTicket_ lives as long as the page and is removed only here; Close has normally removed
    // the other two. Without the removal the controller would keep dead handlers.
    if (PassController::HasInstance()) {
        Pass().OnTimeChane.Remove(timeTicket_);
        Pass().OnTimeChane.Remove(refreshTicket_);
        Pass().OnBuyPass.Remove(buyTicket_);
    }
}

// Expects to run once per page: timeTicket_ is assigned without removing an earlier one. The
// lookups and click handlers made here serve later openings too.
void UIPassPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    timeText = Find<eng::ui::Text>(root, "Content/TitleImage3/Time");
    scrollView = Find<eng::ui::DynamicScrollView>(root, "Content/ScrollViewMY");
    srContent = root->FindChild("Content/ScrollViewMY/Viewport/Content");
    boardProgress = Find<eng::ui::Image>(root, "Content/TitleImage4/board/progress");
    boardProgressText = Find<eng::ui::Text>(root, "Content/TitleImage4/board/progress_text");
    effect_Passfish = root->FindChild("Content/TitleImage4/board/effect_Passfish");
    boardLevelText = Find<eng::ui::Text>(root, "Content/TitleImage4/board/target/text");
    Activate = root->FindChild("Content/TitleImage4/Activate");
    Upgrade = root->FindChild("Content/TitleImage4/Upgrade");
    animMask = root->FindChild("AnimMask");
    if (auto* b = Find<AButton>(root, "Content/closeBtn")) b->SetClickCallback([this] { Close(); });
    eng::Weak<UIPassPage> self(this);
    timeTicket_ = Pass().OnTimeChane.Add([self] {
        if (auto* page = self.Get()) page->OnPassTimeChane();
    });
    if (auto* list = scrollView.Get()) {
        // The list may still ask after the page is gone; the weak reference then answers with no
        // rows and zero size.
        list->SetCallbacks([self] { return self ? self->ItemCountFunc() : 0; },
                           [self](int i) { return self ? self->ItemSizeFunc(i) : glm::vec2(0.0f); },
                           [self](int i, eng::GameObject* row) {
                               if (auto* page = self.Get()) page->UpdateFunc(i, row);
                           });
    }
    for (const char* path : {"Content/TitleImage4/Activate", "Content/TitleImage4/Upgrade"}) {
        if (auto* b = Find<AButton>(root, path)) b->SetClickCallback([this] { OpenPassShopUI(); });
    }
    if (auto* b = Find<AButton>(root, "Content/tipsBtn")) b->SetClickCallback([this] { OpenPassTips(); });
    // Indexed by object name for Label. If two texts share a name, the one visited later replaces
    // the earlier, so labels set this way need unique names.
    for (eng::ui::Text* t : root->GetComponentsInChildren<eng::ui::Text>(true))
        textsCatch[t->GetGameObject()->Name()] = eng::Weak<eng::ui::Text>(t);
    PubSubManager::instance().Register(Ev::EventID_Pass_Upgrate, *this, PayloadHandler([this](const std::any& p) {
                                           // A payload that is not an int is ignored.
                                           if (const int* level = std::any_cast<int>(&p)) UpdateLevelText(*level);
                                       }, this, 1));
    SetActive(effect_Passfish, false);
    SetActive(animMask, false);
}

void UIPassPage::InitView() {
    UIBase::InitView();
    // Opening data of another type, or none, leaves vo null; the page then opens without the
    // unlock and without a callback on closing.
    const auto* held = std::any_cast<std::shared_ptr<UIPassPageVo>>(&Data());
    vo = held != nullptr ? *held : nullptr;
    glm::vec2 size;
    glm::vec3 at;
    if (UIManager::instance().GetFullRectSizeDelta(size, at)) {
        if (eng::GameObject* content = GetGameObject()->FindChild("Content")) {
            if (auto* rect = eng::ui::AsRect(content->GetTransform())) {
                rect->SetSizeDelta(size);
                rect->SetPosition(at);
            }
        }
    }
    eng::Weak<UIPassPage> self(this);
    // Removing the old ticket first lets InitView run again without subscribing twice.
    Pass().OnTimeChane.Remove(refreshTicket_);
    refreshTicket_ = Pass().OnTimeChane.Add([self] {
        if (auto* page = self.Get(); page != nullptr && page->IsActiveAndEnabled()) page->RefreshUI();
    });
    Pass().OnBuyPass.Remove(buyTicket_);
    buyTicket_ = Pass().OnBuyPass.Add([self] {
        if (auto* page = self.Get(); page != nullptr && page->IsActiveAndEnabled()) page->RefreshActiveAndUpgrade();
    });
    // passDatas must be filled before the list is refreshed, since the list's callbacks read it.
    // RefreshUI comes after OnPassTimeChane because both write the time label, and the later one
    // decides what is seen.
    GenerateDatas();
    RefreshShowByData();
    OnPassTimeChane();
    RefreshUI();
    // Not awaited: opening goes on with the unlock and the finish check while the controller plays
    // the staged points on this page.
    auto applying = Pass().CostStagintProgress(*this);
    if (vo && vo->isPlayUnlock) eng::StartRoutine(*this, PlayUnlock());
    CheckActivityFinish();
}

void UIPassPage::Close() {
    Pass().OnTimeChane.Remove(refreshTicket_);
    Pass().OnBuyPass.Remove(buyTicket_);
    refreshTicket_ = buyTicket_ = 0;
    UIBase::Close();
    // vo is emptied before the callback runs, so a second Close, even one made from inside the
    // callback, does not report the closing twice.
    if (const std::shared_ptr<UIPassPageVo> closed = std::exchange(vo, nullptr); closed && closed->OnClosed)
        closed->OnClosed();
}

void UIPassPage::GenerateDatas() {
    passDatas.clear();
    // Head takes index 0 and End the last one, with the theme's levels between. A theme with
    // levels 0 to 4 gives seven entries.
    passDatas.push_back({PSIType::Head});
    const int theme = Pass().PassTheme();
    if (auto& table = GameConfig::ConfigData::game_pass) {
        for (const auto* row : table->FindAllCffByTheme(theme)) {
            if (Pass().passData != nullptr) Pass().GetProgressByStep(theme, row->Level);
            passDatas.push_back({PSIType::Body, row, theme, row->Level});
        }
    }
    passDatas.push_back({PSIType::End});
}

void UIPassPage::Label(const std::string& name, const std::string& text) {
    // A name the prefab lacks is skipped silently.
    if (auto it = textsCatch.find(name); it != textsCatch.end()) SetText(it->second, text);
}

void UIPassPage::RefreshShowByData() {
    if (auto* list = scrollView.Get()) {
        list->RefreshNow();
        list->JumpTo(Pass().GetTotalProgress());
    }
    RefreshActiveAndUpgrade();
    Label("Activatetext", Text(7050));
    Label("Upgradetext", Text(7051));
    eng::GameObject* root = GetGameObject();
    if (auto* t = Find<eng::ui::Text>(root, "Content/Head/ticket1/ticket1_text")) t->SetText(Text(37));
    if (auto* t = Find<eng::ui::Text>(root, "Content/Head/ticket2/ticket2_text")) t->SetText(Text(7048));
}

void UIPassPage::RefreshActiveAndUpgrade() {
    const bool pass = Pass().IsByPassAndActivatePass();
    const bool high = Pass().IsByPassHeightAndActivatePass();
    // No product shows Activate, the basic pass alone shows Upgrade, and the higher one hides
    // both.
    SetActive(Activate, !pass && !high);
    SetActive(Upgrade, pass && !high);
    if (const ::PassProgress* entry = Pass().GetCurrentProgress()) {
        const auto& table = GameConfig::ConfigData::game_pass;
        const auto* row = table ? table->GetCfgByThemIdAndLevel(Pass().PassTheme(), entry->Level) : nullptr;
        if (row != nullptr) {
            // A level that needs 0 points shows a full bar, which also avoids a division by zero.
            // With 3 of 4 points the target is 0.75 and the text "3/4".
            const float target = row->Rate > 0 ? static_cast<float>(entry->RateProgress) / static_cast<float>(row->Rate) : 1.0f;
            auto task = UpdateboardProgress(target, fmt::format("{0}/{1}", entry->RateProgress, row->Rate));
        }
    }
}

// The text is taken by value because the coroutine outlives the caller's temporary string. The
// points change at once, the bar takes half a second, and the level number follows when the bar
// has arrived. The clamp keeps surplus points from overfilling the bar.
eng::Task<> UIPassPage::UpdateboardProgress(float targetValue, std::string text) {
    SetText(boardProgressText, text);
    if (auto* bar = boardProgress.Get()) eng::ui::tweens::FillAmount(bar, std::clamp(targetValue, 0.0f, 1.0f), 0.5f).SetTarget(this);
    co_await eng::Delay(0.5f);
    SetText(boardLevelText, std::to_string(Pass().GetTotalProgress()));
}

void UIPassPage::OnPassTimeChane() {
    const ::PassState state = Pass().GetCurrentPassState();
    if (state == ::PassState::InBooking) {
        remainingPassTime = Pass().GetRemainingCooldownTime();
    } else if (state == ::PassState::Activated) {
        remainingPassTime = Pass().GetRemainingPassTime();
    } else {
        // In other states the label keeps its last text.
        return;
    }
    SetText(timeText, Span(remainingPassTime));
}

void UIPassPage::RefreshUI() {
    const ::PassState state = Pass().GetCurrentPassState();
    // While booking, a fixed text replaces the countdown OnPassTimeChane writes into the same
    // label.
    if (state == ::PassState::InBooking) SetText(timeText, Text(67));
    if (state == ::PassState::Activated) SetText(timeText, Span(Pass().GetRemainingPassTime()));
}

void UIPassPage::UpdateLevelText(int level) { SetText(boardLevelText, std::to_string(level)); }

void UIPassPage::OpenPassTips() { Pass().OpenPassTipsPage(); }

void UIPassPage::OpenPassShopUI() { Pass().OpenPassShopPage(std::make_shared<UIPassShopPageVo>()); }

void UIPassPage::CheckActivityFinish() {
    eng::Weak<UIPassPage> self(this);
    // The page closes only if the controller calls back, and the weak reference covers a page that
    // has gone by then.
    Pass().CheckBankReward([self] {
        if (auto* page = self.Get()) page->Close();
    });
}

// Head is a real row of zero height, so indices still match passDatas. Five levels and the bank
// come to 5 x 284 + 375 = 1795. A page without a rect falls back to a width of 1080.
glm::vec2 UIPassPage::ItemSizeFunc(int index) const {
    if (index < 0 || index >= ItemCountFunc()) return glm::vec2(0.0f);
    const auto* rect = eng::ui::AsRect(GetGameObject()->GetTransform());
    const float width = rect != nullptr ? rect->Size().x : 1080.0f;
    switch (passDatas[static_cast<std::size_t>(index)].type) {
        case PSIType::Head: return {width, 0.0f};
        case PSIType::Body: return {width, kBodyHeight};
        case PSIType::End: return {width, kEndHeight};
        case PSIType::None: break;
    }
    return glm::vec2(0.0f);
}

PassItem* UIPassPage::GetPassItem(eng::GameObject* row) {
    if (row == nullptr) return nullptr;
    // Spares a component lookup per row on each frame's sort. A destroyed item leaves its weak
    // entry empty, so a new row at the same address is looked up again.
    auto& cached = passItemsCatch[row];
    if (!cached) cached = eng::Weak<PassItem>(row->GetComponent<PassItem>());
    return cached.Get();
}

void UIPassPage::UpdateFunc(int index, eng::GameObject* row) {
    if (row == nullptr || index < 0 || index >= ItemCountFunc()) return;
    // The list hands back used rows, so the sections are hidden first and only the one that fits
    // is shown again.
    for (int i = 0; i < row->ChildCount(); ++i) row->GetChild(i)->SetActive(false);
    PassItem* item = GetPassItem(row);
    if (item == nullptr) return;
    // Clears the old level, so RowShowing cannot mistake a row now used for the head or the bank
    // for the level it showed before. Index is what SortChildren orders by.
    item->SetData({});
    item->Index = index;
    const PassScrollItemData& data = passDatas[static_cast<std::size_t>(index)];
    if (data.type == PSIType::End) {
        if (eng::GameObject* end = row->FindChild("End")) end->SetActive(true);
        SetText(item->bank_coin_text, std::to_string(Pass().GetBankCoin()));
        if (auto* bar = item->bank_progress.Get()) eng::ui::tweens::FillAmount(bar, Pass().GetBankProgress(), 0.5f).SetTarget(item);
        SetText(item->bank_progress_text, Pass().GetBankProgressText());
        const bool owned = PassOwned();
        if (auto* lock = item->borkLock.Get()) lock->GetGameObject()->SetActive(!owned);
        if (auto* b = item->bankBtn.Get()) b->GetGameObject()->SetActive(!owned);
        SetActive(item->BoardObject, owned);
        if (auto* group = item->layout.Get()) group->GetGameObject()->SetActive(owned);
        // Entry 1 is the points per payout and entry 2 the amount paid: {2, 10, 50} puts 10 and 50
        // into the tip. A list that is too short gives 0.
        const auto info = Pass().PassLastInfo();
        const int step = info.size() > 1 ? info[1] : 0;
        const int per = info.size() > 2 ? info[2] : 0;
        SetText(item->bankTips, eng::CsFormat(Text(Pass().PassTheme() == 2 ? 9044 : 9030), step, per));
        SetText(item->Bank_TEXT, Text(9031));
        if (auto* group = item->layout.Get()) {
            // Done after the texts are set, so that switching the group off and on lays it out
            // with their new sizes.
            group->SetEnabled(false);
            group->SetEnabled(true);
        }
    } else if (data.type == PSIType::Body) {
        if (eng::GameObject* body = row->FindChild("Body")) body->SetActive(true);
        item->SetData(data);
        const int level = data.level;
        const auto& table = GameConfig::ConfigData::game_pass;
        const int max = table ? table->GetMaxLevelByTheme(data.theme) : 0;
        if (auto* target = item->Target.Get()) {
            for (int i = 0; i < target->ChildCount(); ++i) target->GetChild(i)->SetActive(false);
        }
        SetActive(item->board, false);
        // The last level has its own connector and bar, xProgress instead of zProgress;
        // PlayUpgrateAnim has to choose in the same way.
        SetActive(item->Progress_Z, level != max);
        SetActive(item->Progress_X, level == max);
        const ::PassProgress* entry = data.PassProgress();
        const float fill = entry != nullptr && entry->IsFinish ? 1.0f : 0.0f;
        if (auto* bar = (level == max ? item->xProgress : item->zProgress).Get()) bar->SetFillAmount(fill);
        const auto colours = RowColours(data.theme);
        if (auto* bg = item->Bg.Get()) bg->SetColor(Hex(entry != nullptr && entry->IsFinish ? colours.first : colours.second));
        // With a total of 3, levels 0, 1 and 2 show the finished mark, and level 3 onwards shows
        // its number.
        if (level < Pass().GetTotalProgress()) {
            SetActive(item->target_finish, true);
        } else {
            SetActive(item->little_target, true);
            if (auto* t = item->targetText.Get()) {
                t->GetGameObject()->SetActive(true);
                t->SetText(std::to_string(level));
            }
        }
    }
}

// Puts the rows' sibling order in line with their list index, ascending when isTrue. Rows shown as
// 3, 1, 2 become 1, 2, 3; a child without a PassItem counts as 0.
void UIPassPage::SortChildren(bool isTrue) {
    auto* content = srContent.Get();
    if (content == nullptr) return;
    std::vector<std::pair<int, eng::GameObject*>> rows;
    for (int i = 0; i < content->ChildCount(); ++i) {
        eng::GameObject* row = content->GetChild(i);
        const PassItem* item = GetPassItem(row);
        rows.emplace_back(item != nullptr ? item->Index : 0, row);
    }
    const auto order = [isTrue](const auto& a, const auto& b) { return isTrue ? a.first < b.first : a.first > b.first; };
    // Runs every frame from Update, so an order that is already right must leave the hierarchy
    // untouched.
    if (std::is_sorted(rows.begin(), rows.end(), order)) return;
    std::stable_sort(rows.begin(), rows.end(), order);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].second->GetTransform()->SetSiblingIndex(static_cast<int>(i));
}

void UIPassPage::Update() { SortChildren(true); }

bool UIPassPage::IsMaskShown() const { return IsShown(animMask); }

void UIPassPage::OnAnimPlay(bool isOnplay) {
    // Stops a hide still waiting from the previous animation; otherwise it would lift the mask in
    // the middle of the next one.
    if (maskRoutine_) maskRoutine_.Stop();
    if (isOnplay) {
        SetActive(animMask, true);
        return;
    }
    maskRoutine_ = eng::StartRoutine(*this, HideMaskLater());
}

eng::Routine UIPassPage::HideMaskLater() {
    co_await eng::WaitForSeconds(0.5f);
    SetActive(animMask, false);
}

// Finds a level only among the rows the list currently holds, so null is an ordinary answer for a
// level scrolled out of reach.
eng::GameObject* UIPassPage::RowShowing(int level) const {
    auto* content = srContent.Get();
    eng::GameObject* found = nullptr;
    for (int i = 0; content != nullptr && i < content->ChildCount(); ++i) {
        eng::GameObject* row = content->GetChild(i);
        const PassItem* item = row->GetComponent<PassItem>();
        if (item != nullptr && item->Data().type == PSIType::Body && item->Data().level == level) found = row;
    }
    return found;
}

eng::Task<> UIPassPage::PlayAddProgressAnim(const ::PassProgress& progress, int rate) {
    // Copied before the first wait, so the animation does not depend on the referenced entry
    // afterwards.
    const int theme = progress.ThemId;
    const int level = progress.Level;
    const int have = progress.RateProgress;
    // Without the row the step is not shown: the mask is lifted and the task ends at once, which
    // lets the waiting controller go on.
    if (RowShowing(level) == nullptr) {
        eng::log::Warning("错误错误 没找到对应的passitem");
        SetActive(animMask, false);
        co_return;
    }
    const auto& table = GameConfig::ConfigData::game_pass;
    const auto* row = table ? table->GetCfgByThemIdAndLevel(theme, level) : nullptr;
    const int of = row != nullptr ? row->Rate : 0;
    // The entry does not yet contain the new points, so they are added here: 1 held plus 2 new of
    // 4 gives 0.75 and "3/4".
    const float target = of > 0 ? static_cast<float>(rate + have) / static_cast<float>(of) : 1.0f;
    co_await UpdateboardProgress(target, fmt::format("{0}/{1}", rate + have, of));
}

eng::Task<> UIPassPage::PlayUpgrateAnim(int Level, int maxLevel) {
    SetActive(effect_Passfish, true);
    eng::GameObject* current = RowShowing(Level);
    eng::GameObject* next = RowShowing(Level + 1);
    // Needs both the finished level's row and the following one; if either is not in the list, the
    // effect is switched off and the step passes without animation.
    if (current == nullptr || next == nullptr) {
        SetActive(effect_Passfish, false);
        co_return;
    }
    PassItem* item = current->GetComponent<PassItem>();
    // With maxLevel 4, level 3 still fills zProgress, matching the bar UpdateFunc shows for that
    // row.
    if (auto* bar = (maxLevel < Level + 1 ? item->xProgress : item->zProgress).Get()) {
        bar->SetFillAmount(0.0f);
        eng::ui::tweens::FillAmount(bar, 1.0f, 1.0f).SetTarget(item);
    }
    co_await eng::Delay(1.0f);
    SetActive(effect_Passfish, false);
    const PassItem* nextItem = next->GetComponent<PassItem>();
    const int nextRate = nextItem->Data().GamePassCfg != nullptr ? nextItem->Data().GamePassCfg->Rate : 0;
    // Empties the board for the next level: after level 1 in a theme whose level 2 needs 4 points,
    // it reads "0/4".
    co_await UpdateboardProgress(0.0f, fmt::format("0/{0}", nextRate));
}

eng::Task<> UIPassPage::ScrollDownOrUp() {
    // The wait matches the half-second move, so the refresh redraws the rows only after the list
    // has come to rest.
    if (auto* list = scrollView.Get()) list->MoveContent(kBodyHeight, 0.5f, eng::tween::Ease::OutQuad);
    co_await eng::Delay(0.5f);
    if (auto* list = scrollView.Get()) list->RefreshNow();
}

eng::Routine UIPassPage::PlayUnlock() {
    auto& bus = PubSubManager::instance();
    // Input is blocked from here until the matching unblock, half a second in all, so the two
    // events must stay paired.
    bus.Publish(Ev::EventId_ScreenBlock);
    co_await eng::WaitForSeconds(0.1f);
    if (auto* content = srContent.Get()) {
        // Only rows the list holds right now play the unlock; others are drawn without the lock
        // when UpdateFunc fills them.
        for (int i = 0; i < content->ChildCount(); ++i) {
            if (PassItem* item = GetPassItem(content->GetChild(i))) item->PlayRewardUnlock();
        }
    }
    co_await eng::WaitForSeconds(0.4f);
    bus.Publish(Ev::EventId_ScreenUnblock);
}

}  // namespace Orvane
