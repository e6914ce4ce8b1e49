#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/toggle.h"
#include "framework/ui/a_behaviour.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"

class PlayerSaveData;

namespace Orvane {

// The settings page: its switches and preference are widgets of its template; the
// language and rating entries show when the template has them.
class UISettingPage : public UIBase {
public:
    UISettingPage() = default;
    UISettingPage(const UISettingPage& o) : UIBase(o) {}

    using UIBase::Close;
    void InitEvent() override;
    virtual void OnCloseBtnClick();
    void OnLanguageBtnClick();
    void OnReviewBtnClick();

private:
    AButton* closeBtn = nullptr;
    AButton* languageBtn = nullptr;
    AButton* reviewBtn = nullptr;
};

// Music, sound, vibration and the model's automatic turning, each saved in the player
// record through its deferred save.
class UISetting : public ABehaviour {
public:
    UISetting() = default;
    UISetting(const UISetting&) = default;

    eng::Weak<AButton> musicBtn, soundBtn, vibrateBtn, autoRotateBtn;
    // [0] the "on" look, [1] the "off" look
    std::vector<eng::Weak<eng::GameObject>> musicOnOff, soundOnOff, vibrateOnOff, autoRotateOnOff;

    void InitEvent() override;
    void UpdateUI();
    void OnMusicBtnClick();
    void OnSoundBtnClick();
    void OnVibrateBtnClick();
    void OnAutoRotateBtnClick();

protected:
    void OnEnable() override;

private:
    PlayerSaveData* playerSaveData = nullptr;
};

// Quality first or performance first. The two toggles exclude each other, and only the
// one turning on acts, so the stored mode is always the one the player sees chosen.
class UIPreference : public ABehaviour {
public:
    UIPreference() = default;
    UIPreference(const UIPreference&) = default;

    // [0] quality first, [1] performance first
    std::vector<eng::Weak<eng::ui::Toggle>> togglelist;

    void ToggleChange(int preindex, bool ischeck);

protected:
    void Start() override;
};

// The rating prompt: stars, then the store's review.
class UIReviewPage : public UIBase {
public:
    UIReviewPage() = default;
    UIReviewPage(const UIReviewPage& o) : UIBase(o) {}

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void OnStarBtnClick(int index);
    void OnReviewBtnClick();
    void OnCloseBtnClick();
    int StarIndex() const { return starIndex; }

private:
    AButton* closeBtn = nullptr;
    AButton* reviewBtn = nullptr;
    std::vector<AButton*> starBtns;
    PlayerSaveData* playerSaveData = nullptr;
    int starIndex = 3;
};

// One button per language; the marks follow the language live.
class UILanguagePage : public UIBase {
public:
    UILanguagePage() = default;
    UILanguagePage(const UILanguagePage& o) : UIBase(o) {}

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    virtual void OnCloseBtnClick();
    void UpdateUI();
    int LanguageIdShown() const { return languageId; }

private:
    AButton* closeBtn = nullptr;
    std::vector<AButton*> languageBtns;
    PlayerSaveData* playerSaveData = nullptr;
    int languageId = -1;
};

}  // namespace Orvane
