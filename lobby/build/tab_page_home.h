#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/weak.h"
#include "lobby/home/tab_page.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

namespace Orvane {

class AButton;

// The lobby's home tab: the build controls over the 3D home. In build mode a held build
// button pays stars into the current step, the bars and the bubble follow, and a finished
// home opens the banner that claims its reward.
class TabPageHome : public TabPage {
public:
    static constexpr float kMaxWidth = 383.6f;

    TabPageHome() = default;
    TabPageHome(const TabPageHome& o) : TabPage(o) {}

    void InitEvent() override;
    void OnTabPageShow() override;
    void OnTabPageHide() override;
    void OnTabPageHideFinish() override;

    void InCleanMode();
    void OutCleanMode();
    bool IsOnCleanMode() const { return isOnCleanMode_; }
    int TempStartNumber() const { return tempStartNumber_; }
    float GetBtn_buildProgress() const;
    // One build tap (the hold repeats it every 0.05 s).
    void OnclickBuildBtn();
    void CheckGuideFinger();
    void HideFinger();
    void CheckHomeBtns();
    void clickNext();
    void clickPre();
    void UpdateSmallProcess(bool anim);
    void UpdateBigProcess(bool anim);
    void UpdateTitile();
    void CheckHomeSystemCanLock();
    AButton* GetBtn_build() const { return btnBuild_; }
    // Where a build tap's coins start: the build button at the end of its star bar, seen
    // by the scene camera as deep as `home`.
    glm::vec3 CoinStart(const eng::Camera* sceneCamera, const eng::Transform* home) const;

    // The tab the lobby shows now, if any.
    static TabPageHome* Current();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void FindWidgets();
    void OnBuildResult(bool stepCompleted, bool homeCompleted, int group);
    void BuildSucceeAnim(int group);
    void BtnOnBuildVibrate();
    void UpdateRedPoint();
    void OnLanguageUpdate();
    void Arrow(bool next);
    void AfterLoad();
    void EnterCleanMode();
    void OnFullButton();
    // Over the part the next step builds, when the scene shows one.
    void MoveBubbleToPart();

    bool initDone_ = false;
    bool waitInit_ = false;
    bool waitShow_ = false;
    bool waitClean_ = false;
    bool isOnCleanMode_ = false;
    int tabPageShowNum_ = 0;
    int tempStartNumber_ = 1;
    double buildVibrateTimer_ = -1.0;

    eng::ui::Text* txtComp_ = nullptr;
    eng::ui::Text* txtName_ = nullptr;
    eng::ui::Text* txtName2_ = nullptr;
    eng::ui::Image* tatalProgress_ = nullptr;
    AButton* btnClose_ = nullptr;
    AButton* btnBuild_ = nullptr;
    AButton* btnBuildBg_ = nullptr;
    AButton* btnLast_ = nullptr;
    AButton* btnNext_ = nullptr;
    eng::ui::RectTransform* manProcess_ = nullptr;
    eng::ui::Text* manProcessText_ = nullptr;
    eng::ui::Text* chananjianzao_ = nullptr;
    eng::GameObject* fullbutton_ = nullptr;
    eng::GameObject* effectBuildBtn_ = nullptr;
    eng::GameObject* completeNode_ = nullptr;
    eng::ui::RectTransform* progress_ = nullptr;
    eng::GameObject* guideFinger1_ = nullptr;
    eng::GameObject* guideFinger2_ = nullptr;
    eng::ui::RectTransform* maskRect_ = nullptr;
    eng::GameObject* followFx_ = nullptr;
    eng::GameObject* buildFx_ = nullptr;
    eng::ui::Text* starNumber_ = nullptr;
    eng::GameObject* title_ = nullptr;
    eng::GameObject* lock_ = nullptr;
    eng::GameObject* currencyStarBar_ = nullptr;
};

}  // namespace Orvane
