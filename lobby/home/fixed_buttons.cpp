/*
 * Draws the lobby's fixed buttons from the current level, the language and the feature ports, and
 * turns taps into opened pages, bus events or a level start. UpdateUI reads its sources afresh on
 * each call and keeps no copy, so it can be repeated at will. The build and profile buttons also
 * redraw on bus events, which they subscribe to in OnEnable and drop in OnDisable. Two plain
 * components bind their click once in Awake, and the last function registers the types and their
 * template fields by name.
 */
#include "lobby/home/fixed_buttons.h"

#include <cmath>
#include <string>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/startup/system_unlock.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
// The LanguageId value that selects the smaller text shift in HomeStartBtn.
constexpr int kEnglish = 2;

// An empty reference is skipped, so a template may leave out an optional object.
void SetActive(const eng::Weak<eng::GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}

// Takes the first button in the order returned, and null when there is none, in which case the
// callers bind nothing.
AButton* FirstButton(eng::GameObject* go) {
    auto buttons = go->GetComponentsInChildren<AButton>(true);
    return buttons.empty() ? nullptr : buttons.front();
}

}  // namespace

void HomeStartBtn::UpdateUI() {
    const int level = LevelController::instance().LevelId();
    if (auto* t = titleText.Get()) {
        // The translated string is a format that receives the level number, so the title has to be
        // rebuilt when either the level or the language changes.
        t->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(5001), level));
        t->GetGameObject()->SetActive(true);
    }
    if (auto* t = startText1.Get()) {
        t->SetText(LanguageManager::GetLanguageTxt(4001));
        t->GetGameObject()->SetActive(true);
    }
    if (auto* t = startText2.Get()) t->GetGameObject()->SetActive(false);
    const GameConfig::Game_LevelCfg* row = GlobalConfig::GetLevelCfg(level);
    bool marked = false;
    for (std::size_t i = 0; i < diffcults.size(); ++i) {
        // Difficulty counts from one: a row with 2 lights diffcults[1]. A missing row, 0 or a
        // number beyond the list lights nothing and leaves marked false.
        const bool show = row != nullptr && row->difficult == static_cast<int>(i) + 1;
        marked = marked || show;
        // Sets the hidden markers as well as the shown one, so the marker of the previous level
        // goes away.
        SetActive(diffcults[i], show);
    }
    if (auto* t = startText1.Get()) {
        // A visible marker pushes the start text aside by 10 in English and 35 in other languages;
        // without a marker the text returns to 0.
        const float x = !marked ? 0.0f : LanguageManager::LanguageId() == kEnglish ? kTextShiftEnglish : kTextShift;
        const glm::vec3 p = t->GetTransform()->LocalPosition();
        // The x is set outright rather than added to, so repeated redraws don't move the text
        // further; y and z keep their template values.
        t->GetTransform()->SetLocalPosition({x, p.y, p.z});
    }
    const int streak = LobbyPorts::Get<WinningStreakQueries>().Lv();
    for (std::size_t i = 0; i < winningStreaks.size(); ++i) {
        // A streak of 3 shows only winningStreaks[2]. Zero, or a streak longer than the list,
        // shows no mark.
        if (auto* mark = winningStreaks[i].Get()) mark->GetGameObject()->SetActive(streak == static_cast<int>(i) + 1);
    }
}

void HomeStartBtn::OnBtnClick() { LevelController::instance().LevelStartBtnClick(); }

bool HomeBuildBtn::IsValid() { return SystemUnlock::IsSystemUnlock(SystemUnlockType::Build); }

void HomeBuildBtn::UpdateUI() {
    // Both hints start off, so the early return below leaves the red point alone and no stale
    // percentage beside it.
    SetActive(redPoint, false);
    SetActive(tipObj, false);
    if (LobbyPorts::Get<BuildHomeQueries>().HasReward()) {
        SetActive(redPoint, true);
        return;
    }
    UpdateProgress();
}

void HomeBuildBtn::UpdateProgress() {
    // Checked here because a bus event calls this method directly, not only through UpdateUI.
    if (!IsValid()) return;
    const float progress = LobbyPorts::Get<BuildHomeQueries>().GetLastGroupProgress();
    // A negative value means there is no progress to show, while 0 is real progress and appears as
    // 0%.
    if (progress < 0.0f) {
        SetActive(tipObj, false);
        return;
    }
    SetActive(tipObj, true);
    // Rounds to the nearest whole percent: 0.456 gives 46%, and 0.996 already reads 100%.
    if (auto* t = tipText.Get()) t->SetText(std::to_string(static_cast<int>(std::lround(progress * 100.0f))) + "%");
}

void HomeBuildBtn::OnEnable() {
    HomeBtn::OnEnable();
    auto& bus = PubSubManager::instance();
    // The handlers capture this, so they must not outlive the button; OnDisable removes them. A
    // reward or build event redraws everything, a change of build type only the percentage.
    bus.Register(Ev::EventId_Home_Build, *this, PayloadHandler([this](const std::any&) { UpdateUI(); }, this, 1));
    bus.Register(Ev::EventId_Home_GetReward, *this, PlainHandler([this] { UpdateUI(); }, this, 2));
    bus.Register(Ev::EventID_Home_ChangeBuildType, *this, PlainHandler([this] { UpdateProgress(); }, this, 3));
}

void HomeBuildBtn::OnDisable() {
    // One call with the instance id covers all the registrations made in OnEnable, so a handler
    // added there needs no line here.
    PubSubManager::instance().unRegister(GetInstanceId());
    HomeBtn::OnDisable();
}

void HomeBuildBtn::OnBtnClick() { OpenPageByName("UIHomeShowPage", std::string()); }

bool HomeWeeklyTaskBtn::IsValid() { return SystemUnlock::IsSystemUnlock(SystemUnlockType::WeeklyTask); }

void HomeWeeklyTaskBtn::OnBtnClick() { OpenPageByName("UIWeeklyTaskPage"); }

void HomeLocalBtn::OnLanguageChanged() {
    if (auto* t = text.Get()) t->SetText(LanguageManager::GetLanguageTxt(4002));
}

void HomeLocalBtn::OnBtnClick() {
    const int area = LobbyPorts::Get<RankingQueries>().GetOwnerAreaId();
    // -1 stands for no area chosen yet, so the tap leads to the page for choosing one instead of
    // publishing a target.
    if (area == -1) {
        OpenPageByName("UIHomeChangeAreaPage");
        return;
    }
    // The area travels as an int, the type a payload handler has to read back.
    PubSubManager::instance().Publish(Ev::EventId_Home_MoveToTargetArea, area);
}

void HomeProfileBtn::UpdateUI() {
    const auto& profile = LobbyPorts::Get<ProfileQueries>();
    if (auto* t = nameText.Get()) t->SetText(profile.UserId());
    auto* icon = iconImg.Get();
    const std::string head = profile.Head();
    // The name is already set at this point, so an empty head refreshes the name and leaves the
    // current icon in place.
    if (icon == nullptr || head.empty()) return;
    icon->SetSpriteName("Skin/" + head);
    // The scale belongs to the head just loaded, so sprite and scale have to change together.
    const float s = profile.HeadScale();
    icon->GetTransform()->SetLocalScale({s, s, s});
}

glm::vec3 HomeProfileBtn::IconImgPos() const {
    // Without an icon the button's own position is returned, so callers get a usable point either
    // way.
    return iconImg ? iconImg->GetTransform()->Position() : GetTransform()->Position();
}

void HomeProfileBtn::PlayIconScale() {
    auto* icon = iconImg.Get();
    if (icon == nullptr) return;
    // Finishes a running punch first, so the new one starts from the resting scale; otherwise
    // quick repeats would start from a half-scaled icon and leave it at the wrong size.
    eng::tween::Complete(icon->GetTransform());
    eng::tween::PunchScale(icon->GetTransform(), {0.2f, 0.2f, 0.0f}, 0.4f, 12, 0.5f);
}

void HomeProfileBtn::OnEnable() {
    HomeBtn::OnEnable();
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Skin_SetCurrentSkinId, *this,
                 PayloadHandler([this](const std::any&) { UpdateUI(); }, this, 1));
    // A new user id touches only the name, so the icon isn't set again.
    bus.Register(Ev::EventId_Profile_UpdateUserId, *this, PayloadHandler([this](const std::any&) {
                     if (auto* t = nameText.Get()) t->SetText(LobbyPorts::Get<ProfileQueries>().UserId());
                 }, this, 2));
}

void HomeProfileBtn::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    HomeBtn::OnDisable();
}

void HomeProfileBtn::OnBtnClick() { OpenPageByName("UISkinPage"); }

void HomeCollectBtn::Awake() {
    // The callback captures nothing, so it doesn't depend on this component staying alive.
    if (auto* b = FirstButton(GetGameObject())) b->SetClickCallback([] { OpenPageByName("UICollectPage"); });
}

void HomeSkinBtn::Awake() {
    if (auto* b = FirstButton(GetGameObject())) b->SetClickCallback([] { OpenPageByName("UISkinPage"); });
}

void RegisterFixedButtonComponents() {
    using eng::ComponentRegistry;
    // The base type is registered here too, with the button field that its subclasses inherit. A
    // new widget field in a class needs its own line below, after the type's registration.
    ComponentRegistry::Register<HomeBtn>("HomeBtn");
    ENG_TEMPLATE_FIELD(HomeBtn, button);
    ComponentRegistry::Register<HomeStartBtn>("HomeStartBtn");
    ENG_TEMPLATE_FIELD(HomeStartBtn, titleText);
    ENG_TEMPLATE_FIELD(HomeStartBtn, startText1);
    ENG_TEMPLATE_FIELD(HomeStartBtn, startText2);
    ENG_TEMPLATE_FIELD(HomeStartBtn, diffcults);
    ENG_TEMPLATE_FIELD(HomeStartBtn, winningStreaks);
    ComponentRegistry::Register<HomeBuildBtn>("HomeBuildBtn");
    ENG_TEMPLATE_FIELD(HomeBuildBtn, redPoint);
    ENG_TEMPLATE_FIELD(HomeBuildBtn, tipObj);
    ENG_TEMPLATE_FIELD(HomeBuildBtn, tipText);
    ComponentRegistry::Register<HomeWeeklyTaskBtn>("HomeWeeklyTaskBtn");
    ComponentRegistry::Register<HomeLocalBtn>("HomeLocalBtn");
    ENG_TEMPLATE_FIELD(HomeLocalBtn, text);
    ComponentRegistry::Register<HomeProfileBtn>("HomeProfileBtn");
    ENG_TEMPLATE_FIELD(HomeProfileBtn, iconImg);
    ENG_TEMPLATE_FIELD(HomeProfileBtn, nameText);
    ComponentRegistry::Register<HomeCollectBtn>("HomeCollectBtn");
    ComponentRegistry::Register<HomeSkinBtn>("HomeSkinBtn");
}

}  // namespace Orvane
