/*
 * Wires up the settings screen, its switches and quality choice, and the rating and language pages
 * it opens. Each page finds its buttons by template path in InitEvent and tolerates missing ones,
 * then fills its look in InitView from the lists InitEvent collected, so that order matters. The
 * switches and pages share one player record: a switch click flips a field, passes it on where
 * something else uses it, redraws and asks for a deferred save. The quality choice goes through
 * Preference instead of that record, and the language marks are redrawn by a bus event.
 */
#include "lobby/pages/settings_pages.h"

#include <any>
#include <string>

#include "data/config/global_config.h"
#include "data/config/weekly_task_ports.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/nimbet_sdk.h"
#include "framework/audio/audio_manager.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "lobby/pages/page_widgets.h"
#include "framework/ui/ui_config.h"
#include "lobby/pages/pages_ports.h"
#include "lobby/pages/preference.h"

namespace Orvane {
namespace {

using page_widgets::ButtonAt;

using Ev = GameGlobalEventConfig;

PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }

// Shows exactly one of the two looks: with on true, pair[0] is active and pair[1] hidden, and the
// reverse with false. A short list or an object that is gone is skipped, so a template may carry
// only one look.
void ShowPair(const std::vector<eng::Weak<eng::GameObject>>& pair, bool on) {
    if (pair.size() > 0 && pair[0]) pair[0]->SetActive(on);
    if (pair.size() > 1 && pair[1]) pair[1]->SetActive(!on);
}

void Bind(const eng::Weak<AButton>& button, std::function<void()> action) {
    if (button) button->SetClickCallback(std::move(action));
}

}  // namespace

// ---- settings page ----

void UISettingPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    closeBtn = ButtonAt(root, "Panel/CloseBtn");
    languageBtn = ButtonAt(root, "Panel/Language");
    reviewBtn = ButtonAt(root, "Panel/Review");
    if (closeBtn) closeBtn->SetClickCallback([this] { OnCloseBtnClick(); });
    if (languageBtn) {
        // Switched on here so the entry shows even when the template has it hidden; the rating
        // entry keeps the template's state.
        languageBtn->GetGameObject()->SetActive(true);
        languageBtn->SetClickCallback([this] { OnLanguageBtnClick(); });
    }
    if (reviewBtn) reviewBtn->SetClickCallback([this] { OnReviewBtnClick(); });
}

void UISettingPage::OnCloseBtnClick() { Close(); }
void UISettingPage::OnLanguageBtnClick() { OpenPageByName(UIConfig::UILanguagePage); }
void UISettingPage::OnReviewBtnClick() { OpenPageByName(UIConfig::UIReviewPage); }

// ---- switches ----

void UISetting::InitEvent() {
    ABehaviour::InitEvent();
    Bind(musicBtn, [this] { OnMusicBtnClick(); });
    Bind(soundBtn, [this] { OnSoundBtnClick(); });
    Bind(vibrateBtn, [this] { OnVibrateBtnClick(); });
    Bind(autoRotateBtn, [this] { OnAutoRotateBtnClick(); });
}

// Binds the record again and redraws on every enable, so changes made while the widget was hidden
// show up. Until the first enable the pointer is null and the click handlers do nothing.
void UISetting::OnEnable() {
    playerSaveData = &Player();
    UpdateUI();
}

void UISetting::UpdateUI() {
    if (playerSaveData == nullptr) return;
    ShowPair(musicOnOff, playerSaveData->openMusic);
    ShowPair(soundOnOff, playerSaveData->openSound);
    ShowPair(vibrateOnOff, playerSaveData->openVibrate);
    ShowPair(autoRotateOnOff, playerSaveData->openAutoRotate);
}

// Flips the field first, then hands the same value to the audio manager, the look and the save, so
// all of them agree.
void UISetting::OnMusicBtnClick() {
    if (playerSaveData == nullptr) return;
    playerSaveData->openMusic = !playerSaveData->openMusic;
    AudioManager::instance().SetMusic(playerSaveData->openMusic);
    // The payload is read back from the audio manager, so SetMusic has to come first or listeners
    // would hear the old state.
    PubSubManager::instance().Publish(Ev::EventId_ChangeBGMState, std::any(AudioManager::instance().Music()));
    UpdateUI();
    playerSaveData->AutoSave();
}

void UISetting::OnSoundBtnClick() {
    if (playerSaveData == nullptr) return;
    playerSaveData->openSound = !playerSaveData->openSound;
    AudioManager::instance().SetSound(playerSaveData->openSound);
    UpdateUI();
    playerSaveData->AutoSave();
}

void UISetting::OnVibrateBtnClick() {
    if (playerSaveData == nullptr) return;
    playerSaveData->openVibrate = !playerSaveData->openVibrate;
    UpdateUI();
    playerSaveData->AutoSave();
}

void UISetting::OnAutoRotateBtnClick() {
    if (playerSaveData == nullptr) return;
    playerSaveData->openAutoRotate = !playerSaveData->openAutoRotate;
    // IsAutoRotate returns a reference, so this writes the shared setting itself. OnEnable does
    // not write it; here only a click does.
    GlobalConfig::IsAutoRotate() = playerSaveData->openAutoRotate;
    UpdateUI();
    playerSaveData->AutoSave();
}

// ---- preference ----

void UIPreference::Start() {
    // the two toggles are one choice: whatever the template says, they exclude each other
    auto* group = GetGameObject()->GetComponent<eng::ui::ToggleGroup>();
    if (group == nullptr) group = GetGameObject()->AddComponent<eng::ui::ToggleGroup>();
    // Without this, tapping the chosen toggle would turn it off and leave no mode chosen.
    group->SetAllowSwitchOff(false);
    for (std::size_t i = 0; i < togglelist.size(); ++i) {
        eng::ui::Toggle* toggle = togglelist[i].Get();
        if (toggle == nullptr) continue;
        toggle->SetGroup(group);
        toggle->OnValueChanged().AddListener(eng::Delegate<void(bool)>(
            [this, i](bool on) { ToggleChange(static_cast<int>(i), on); }, this, i));
    }
    // shown from the stored mode and applied from it, not from the toggles' look
    const int stored = Preference::Stored();
    // Any stored value other than performance first, including none at all, shows as index 0,
    // quality first.
    const std::size_t chosen = stored == Preference::kPerformanceFirst ? 1 : 0;
    // Set without notifying because the listeners are already attached: a plain set would run
    // ToggleChange and store a mode the player never picked.
    for (std::size_t i = 0; i < togglelist.size(); ++i)
        if (eng::ui::Toggle* toggle = togglelist[i].Get()) toggle->SetIsOnWithoutNotify(i == chosen);
    Preference::Apply(stored);
}

void UIPreference::ToggleChange(int preindex, bool ischeck) {
    // Logged before the early return, so one switch leaves two lines: one for the toggle going off
    // and one for the toggle going on.
    Quenra::Utils::QuenraLogger::Log(std::string("UIPreference:") + (ischeck ? "启用" : "取消") +
                                     (preindex != 0 ? "性能优先" : "品质优先"));
    // the one going off says nothing about the mode: the one going on decides it
    if (!ischeck) return;
    Preference::Choose(preindex != 0 ? Preference::kPerformanceFirst : Preference::kQualityFirst);
}

// ---- rating ----

void UIReviewPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    closeBtn = ButtonAt(root, "Panel/CloseBtn");
    reviewBtn = ButtonAt(root, "Panel/Btn");
    if (closeBtn) closeBtn->SetClickCallback([this] { OnCloseBtnClick(); });
    if (reviewBtn) reviewBtn->SetClickCallback([this] { OnReviewBtnClick(); });
    // Starts from an empty list so the indexes handed out below begin at 0 even if this runs
    // again.
    starBtns.clear();
    if (eng::GameObject* stars = root->FindChild("Panel/Image")) {
        for (int i = 0; i < stars->ChildCount(); ++i) {
            auto* star = stars->GetChild(i)->GetComponent<AButton>();
            if (star == nullptr) continue;
            // The index counts the stars kept, not the child position: with children star, plain
            // image, star the indexes are 0 and 1. It has to match the place in starBtns, which
            // OnStarBtnClick compares against.
            const int index = static_cast<int>(starBtns.size());
            star->SetClickCallback([this, index] { OnStarBtnClick(index); });
            starBtns.push_back(star);
        }
    }
}

void UIReviewPage::InitView() {
    UIBase::InitView();
    playerSaveData = &Player();
    // Puts out every star, whatever the template shows, so the page opens with none lit until a
    // tap.
    for (AButton* star : starBtns)
        if (eng::GameObject* lit = star->GetGameObject()->FindChild("Image (1)")) lit->SetActive(false);
    starIndex = 3;
}

// Lights the tapped star and those before it and puts out the rest, so a lower tap also takes
// stars away: index 2 lights 0, 1 and 2, then index 0 leaves just the first.
void UIReviewPage::OnStarBtnClick(int index) {
    for (std::size_t i = 0; i < starBtns.size(); ++i)
        if (eng::GameObject* lit = starBtns[i]->GetGameObject()->FindChild("Image (1)"))
            lit->SetActive(static_cast<int>(i) <= index);
    starIndex = index;
}

void UIReviewPage::OnReviewBtnClick() {
    NimbetSDK::instance().RequestReview();
    DataPorts::Get<WeeklyTaskReports>().AddTask(WeeklyTaskType::Revive, 1);
    Close();
}

void UIReviewPage::OnCloseBtnClick() { Close(); }

// ---- language ----

void UILanguagePage::InitEvent() {
    UIBase::InitEvent();
    // Registered here so a language change made anywhere redraws the marks, not just one made by
    // this page's buttons.
    PubSubManager::instance().Register(Ev::EventId_Language_Update, *this, PlainHandler(this, &UILanguagePage::UpdateUI));
    eng::GameObject* root = GetGameObject();
    closeBtn = ButtonAt(root, "Panel/CloseBtn");
    if (closeBtn) closeBtn->SetClickCallback([this] { OnCloseBtnClick(); });
    languageBtns.clear();
    if (eng::GameObject* content = root->FindChild("Panel/Bg/Scroll View/Viewport/Content"))
        for (AButton* b : content->GetComponentsInChildren<AButton>(true)) languageBtns.push_back(b);
    for (std::size_t i = 0; i < languageBtns.size(); ++i) {
        // A button's place in the list is its language id, so the order under Content must follow
        // the ids. The click only sets the language; the marks move when the update event arrives.
        const int id = static_cast<int>(i);
        languageBtns[i]->SetClickCallback([id] { LanguageManager::SetLanguageId(id); });
    }
}

void UILanguagePage::InitView() {
    UIBase::InitView();
    playerSaveData = &Player();
    // The event reports changes only, so the first marks have to be drawn by hand.
    UpdateUI();
}

void UILanguagePage::OnCloseBtnClick() {
    Close();
    // The record is saved once on closing, not at each tap, so trying several languages costs this
    // page one save.
    if (playerSaveData != nullptr) playerSaveData->SaveData();
}

// Reads the id back from LanguageManager instead of remembering the tap. With id 2, button 2 shows
// On and the others Off; an id without a button leaves them all Off.
void UILanguagePage::UpdateUI() {
    languageId = LanguageManager::LanguageId();
    for (std::size_t i = 0; i < languageBtns.size(); ++i) {
        eng::GameObject* button = languageBtns[i]->GetGameObject();
        const bool on = static_cast<int>(i) == languageId;
        if (eng::GameObject* o = button->FindChild("On")) o->SetActive(on);
        if (eng::GameObject* o = button->FindChild("Off")) o->SetActive(!on);
    }
}

}  // namespace Orvane
