/*
 * Shows the kitchen's progress and lets the player claim from it. The state lives in the
 * controller: the page reads it through K() and redraws in UpdateView, on opening and again after
 * a claim's reward page has closed. InitEvent looks up the widgets and builds the boxes, so it has
 * to run before InitView fills them. When the event ends, either at opening or as the countdown
 * runs out, StartEndTip shows one notice; closing that claims what is left and closes the page.
 */
#include "events/seasonal/kitchen/sweet_kitchen_page.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/sdk/game_track_event.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_utils.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/bubble_item_reward.h"
#include "framework/widgets/ui_tips_page.h"
#include "lobby/home/open_page.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using State = SweetKitchenController::AwardBoxState;

// Language ids: the first two replace the theme's description once the last stage is reached or
// claimed, the other two are the end notice's title and text.
constexpr int kAllReached = 9901;
constexpr int kAllClaimed = 9801;
constexpr int kEndTitle = 65;
constexpr int kEndDesc = 66;

SweetKitchenController& K() { return SweetKitchenController::instance(); }

// Gives null when the root, the child or the component is absent, so a template lacking a part
// loses that part and the callers skip it.
template <typename T>
T* Find(eng::GameObject* root, const char* path) {
    eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

void SetActive(eng::GameObject* root, const char* path, bool on) {
    if (eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr) go->SetActive(on);
}

void Bind(eng::GameObject* root, const char* path, std::function<void()> action) {
    if (auto* b = Find<AButton>(root, path)) b->SetClickCallback(std::move(action));
}

void BoxSprite(eng::GameObject* box, const char* face, int boxId, bool open) {
    // The sprite may arrive after the box is gone, so the callback holds a weak handle and looks
    // the image up again instead of keeping a raw pointer.
    eng::Weak<eng::ui::Image> image(Find<eng::ui::Image>(box, face));
    Utils::LoadAwardBoxSprite(boxId, open, [image](std::shared_ptr<eng::assets::Sprite> sprite) {
        if (auto* img = image.Get(); img != nullptr && sprite != nullptr) img->SetSpriteName(sprite->Name());
    });
}

}  // namespace

// Boxes are found by the stage id that BuildBoxes gave them as a name; before that has run, the
// template's own name is still there.
eng::GameObject* UIGiftSweetKitchenPage::Box(int stageId) const {
    eng::GameObject* group = boxGroup.Get();
    return group != nullptr ? group->FindChild(std::to_string(stageId)) : nullptr;
}

void UIGiftSweetKitchenPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    bubble = root->FindChild("Panel/BubbleItemReward");
    if (auto* b = bubble.Get()) b->SetActive(false);
    boxGroup = root->FindChild("Panel/Progress/Boxes");
    desc = Find<eng::ui::Text>(root, "Panel/Desc");
    countDown = Find<eng::ui::CountdownLabel>(root, "Panel/TimeCount");
    icon = Find<eng::ui::Image>(root, "Panel/Icon");
    bar = Find<eng::ui::Image>(root, "Panel/Progress/Fill");
    goBtn = root->FindChild("Panel/GoBtn");
    claimBtn = root->FindChild("Panel/ClaimBtn");
    Bind(root, "Panel/CloseBtn", [this] { Close(); });
    Bind(root, "Panel/GoBtn", [this] { OnGoBtnClick(); });
    Bind(root, "Panel/ClaimBtn", [this] { OnClaimBtnClick(); });
    if (const auto* theme = K().GetCurRoundCfg(); theme != nullptr) {
        if (auto* i = icon.Get()) i->SetSpriteName("Offers/" + theme->IconPath);
    }
    BuildBoxes();
}

void UIGiftSweetKitchenPage::BuildBoxes() {
    eng::GameObject* group = boxGroup.Get();
    // The first child is the pattern the other boxes are copied from, so without it nothing can be
    // built.
    if (group == nullptr || group->GetTransform()->ChildCount() == 0) return;
    eng::Transform* t = group->GetTransform();
    const auto& stages = K().Stages();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // With one box in the template and three stages, i = 1 and i = 2 each add a copy. A copy
        // starts out like the first box, so its name, place, sprites and click are set again
        // below.
        if (static_cast<int>(i) >= t->ChildCount()) eng::Instantiate(*t->GetChild(0)->GetGameObject(), group);
        eng::GameObject* box = t->GetChild(static_cast<int>(i))->GetGameObject();
        const int id = stages[i]->id;
        box->SetName(std::to_string(id));
        box->SetActive(true);
        glm::vec3 p = box->GetTransform()->LocalPosition();
        // The index stops at 2, the last entry of kBoxX, so a longer table can't read past the
        // array.
        p.x = kBoxX[std::min<std::size_t>(i, 2)];
        box->GetTransform()->SetLocalPosition(p);
        BoxSprite(box, "Close", stages[i]->BoxId, false);
        BoxSprite(box, "Open", stages[i]->BoxId, true);
        RefreshBox(box, *stages[i]);
        if (auto* b = box->GetComponent<AButton>()) b->SetClickCallback([this, id] { OnClickBox(id); });
    }
}

// A claimable box is closed with its light on, a claimed one is open, and a locked one is closed
// and dark.
void UIGiftSweetKitchenPage::RefreshBox(eng::GameObject* box, const GameConfig::Game_SweetKitchenCfg& row) const {
    const State state = K().GetBoxState(row.id);
    SetActive(box, "Light", state == State::Claimable);
    SetActive(box, "Close", state != State::Claimed);
    SetActive(box, "Open", state == State::Claimed);
}

void UIGiftSweetKitchenPage::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast gives null on another type instead of throwing; the page then
    // opens without a vo.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? std::dynamic_pointer_cast<UIGiftSweetKitchenPageVo>(*held) : nullptr;
    // Cleared before the end check below, so a page shown again can give its notice again.
    isFinish = false;
    if (K().IsActEnd()) StartEndTip();
    UpdateView();
    auto* c = countDown.Get();
    const bool claimTime = K().IsHaveAwardNoGet();
    if (c != nullptr) {
        c->GetGameObject()->SetActive(!claimTime);
        // The label is hidden while IsHaveAwardNoGet holds. Otherwise its end leads to the same
        // notice as the check above, and isFinish lets one of the two through.
        if (!claimTime) c->StartWithEndTime(K().GetEnterEndTime(), [this] { StartEndTip(); }, true);
    }
    K().TrackJoinEvent(vo ? vo->openIndex : 0);
}

void UIGiftSweetKitchenPage::UpdateView() {
    const auto info = K().GetProgressInfo();
    if (auto* b = bar.Get()) b->SetFillAmount(info.fill);
    for (const auto* row : K().Stages())
        if (eng::GameObject* box = Box(row->id)) RefreshBox(box, *row);
    const bool claimable = K().IsCanGetAward();
    const auto& stages = K().Stages();
    // An empty table must not count as finished: starting from true, the loop would leave both
    // flags set without looking at a stage.
    bool allReached = !stages.empty();
    bool allClaimed = !stages.empty();
    for (const auto* row : stages) {
        const State s = K().GetBoxState(row->id);
        allReached = allReached && s != State::Locked;
        allClaimed = allClaimed && s == State::Claimed;
    }
    std::string text;
    // This comes first because a claim still waiting outranks the closing text. In the last case
    // the theme's text takes the wins needed: 4 after four wins, as stage 2 has 1 of its 5.
    if (allReached && claimable) {
        text = LanguageManager::GetLanguageTxt(kAllReached);
    } else if (allClaimed) {
        text = LanguageManager::GetLanguageTxt(kAllClaimed);
    } else if (const auto* theme = K().GetCurRoundCfg(); theme != nullptr) {
        text = eng::CsFormat(LanguageManager::GetLanguageTxt(theme->Desc_Language), info.needed);
    }
    if (auto* d = desc.Get()) d->SetText(text);
    if (auto* g = goBtn.Get()) g->SetActive(!claimable);
    if (auto* c = claimBtn.Get()) c->SetActive(claimable);
}

void UIGiftSweetKitchenPage::OnGoBtnClick() {
    // If the level doesn't start, the page stays open and no click is tracked.
    if (!LevelController::instance().LevelStart(false)) return;
    GameTrackEvent::TrackEvent("Start_Button_click", TrackProperties{{"button_type", 1}});
    Close();
}

void UIGiftSweetKitchenPage::OnClaimBtnClick() { K().ReceiveAward([this] { UpdateView(); }); }

void UIGiftSweetKitchenPage::OnClickBox(int stageId) {
    // A click on one lit box claims every reached stage, the same as the claim button. On a locked
    // or claimed box it shows that stage's rewards in the bubble instead.
    if (K().GetBoxState(stageId) == State::Claimable) {
        K().ReceiveAward([this] { UpdateView(); });
        return;
    }
    const auto& table = GameConfig::ConfigData::game_sweetkitchen;
    const auto* row = table ? table->GetById(stageId, false) : nullptr;
    eng::GameObject* box = Box(stageId);
    auto* b = bubble.Get() != nullptr ? bubble.Get()->GetComponent<BubbleItemReward>() : nullptr;
    if (row == nullptr || box == nullptr || b == nullptr) return;
    const auto rewards = Utils::GetRewardInfo(row->RewardType, row->RewardAmount).value_or(std::vector<RewardInfo>{});
    b->Play(rewards, box->GetTransform()->Position() + glm::vec3{0, 0.5f, 0});
}

void UIGiftSweetKitchenPage::StartEndTip() {
    // The exchange sets the flag and tests its old value in one step, so a second call before the
    // next InitView does nothing.
    if (std::exchange(isFinish, true)) return;
    eng::StartRoutine(*this, ActEndTip());
}

// The window is over: the player is told, and what was reached is claimed when the notice goes.
eng::Routine UIGiftSweetKitchenPage::ActEndTip() {
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_ScreenBlock);
    // The screen is blocked for this half second, so the notice opens before the player can press
    // anything else.
    co_await eng::WaitForSeconds(0.5f);
    bus.Publish(Ev::EventId_ScreenUnblock);
    auto tip = std::make_shared<UITipsConfirmPageVo>();
    tip->title = LanguageManager::GetLanguageTxt(kEndTitle);
    tip->desc = LanguageManager::GetLanguageTxt(kEndDesc);
    tip->OnClosed = [this] {
        if (K().IsCanGetAward()) {
            // The page closes after the reward page does. The home buttons are told to update at
            // once, without waiting for that.
            K().ReceiveAward([this] { Close(); });
        } else {
            Close();
        }
        PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
    };
    OpenPageByName(UIConfig::UITipsConfirmPage, std::shared_ptr<UIVo>(tip));
}

void UIGiftSweetKitchenPage::Close() {
    // The routine and the countdown both call back into this page, so they are stopped before the
    // base class closes it.
    eng::StopAllRoutines(*this);
    if (auto* c = countDown.Get()) c->Stop();
    UIBase::Close();
    // The vo is taken out of the member before its callback runs, so a second Close, even one made
    // from inside the callback, can't run it twice.
    if (vo && vo->OnClosed) std::exchange(vo, nullptr)->OnClosed();
}

void RegisterKitchenPageComponents() {
    eng::ComponentRegistry::Register<UIGiftSweetKitchenPage1>("UIGiftSweetKitchenPage1");
    eng::ComponentRegistry::Register<UIGiftSweetKitchenPage2>("UIGiftSweetKitchenPage2");
}

}  // namespace Orvane
