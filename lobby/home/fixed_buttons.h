/*
 * Declares the buttons the lobby template carries and two small components for other pages. The
 * former derive from HomeBtn and fill in its hooks for redrawing, validity and taps; the latter
 * derive from Component and wire their own click in Awake. Widget references are weak and bound by
 * field name at registration, so renaming one also means changing its registration line.
 */
#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "lobby/home/home_btn.h"

namespace Orvane {

// The five buttons the lobby template carries.

class HomeStartBtn : public HomeBtn {
public:
    HomeStartBtn() = default;
    HomeStartBtn(const HomeStartBtn&) = default;
    // Local x of startText1 while a difficulty marker is visible; kTextShift applies to the other
    // languages.
    static constexpr float kTextShiftEnglish = 10.0f;
    static constexpr float kTextShift = 35.0f;

    eng::Weak<eng::ui::Text> titleText, startText1, startText2;
    // Entry i stands for difficulty i + 1, so the order in the template matters; winningStreaks
    // follows the same rule for streak length.
    std::vector<eng::Weak<eng::GameObject>> diffcults;
    std::vector<eng::Weak<eng::Transform>> winningStreaks;

    void UpdateUI() override;
    void OnLanguageChanged() override { UpdateUI(); }

protected:
    void OnBtnClick() override;
};

class HomeBuildBtn : public HomeBtn {
public:
    HomeBuildBtn() = default;
    HomeBuildBtn(const HomeBuildBtn&) = default;

    // UpdateUI treats these as alternatives: a waiting reward shows redPoint, otherwise tipObj may
    // show the percentage.
    eng::Weak<eng::GameObject> redPoint, tipObj;
    eng::Weak<eng::ui::Text> tipText;

    void UpdateUI() override;
    bool IsValid() override;
    // Refreshes the percentage alone and leaves redPoint untouched.
    void UpdateProgress();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

class HomeWeeklyTaskBtn : public HomeBtn {
public:
    HomeWeeklyTaskBtn() = default;
    HomeWeeklyTaskBtn(const HomeWeeklyTaskBtn&) = default;
    bool IsValid() override;

protected:
    void OnBtnClick() override;
};

class HomeLocalBtn : public HomeBtn {
public:
    HomeLocalBtn() = default;
    HomeLocalBtn(const HomeLocalBtn&) = default;

    eng::Weak<eng::ui::Text> text;
    // The label's text is set only here, as the class has no UpdateUI of its own.
    void OnLanguageChanged() override;

protected:
    void OnBtnClick() override;
};

class HomeProfileBtn : public HomeBtn {
public:
    HomeProfileBtn() = default;
    HomeProfileBtn(const HomeProfileBtn&) = default;

    eng::Weak<eng::ui::Image> iconImg;
    eng::Weak<eng::ui::Text> nameText;

    void UpdateUI() override;
    glm::vec3 IconImgPos() const;
    void PlayIconScale();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

// Plain components other pages place: the album and the skin page.
class HomeCollectBtn : public eng::Component {
public:
    // Not a HomeBtn, so there is no OnBtnClick hook; Awake looks for a button among its own
    // object's children.
    HomeCollectBtn() = default;
    HomeCollectBtn(const HomeCollectBtn&) = default;

protected:
    void Awake() override;
};

class HomeSkinBtn : public eng::Component {
public:
    HomeSkinBtn() = default;
    HomeSkinBtn(const HomeSkinBtn&) = default;

protected:
    void Awake() override;
};

// Registers HomeBtn as well as the types declared here.
void RegisterFixedButtonComponents();

}  // namespace Orvane
