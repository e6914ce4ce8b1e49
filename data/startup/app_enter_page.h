#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

namespace Orvane {

// The start-up page: a bar and a percentage easing towards each progress value, and a
// marker that swings along the bar. At 100 % it removes itself.
class AppEnterPage : public eng::Component {
public:
    // Ends the page once the bar has reached 100 % (seconds).
    static constexpr float kCloseDelaySeconds = 0.3f;
    // With no new value for this long (unscaled seconds) start-up is taken as stuck, and the
    // page goes rather than cover the screen for ever.
    static constexpr float kStallSeconds = 20.0f;

    void SetProgress(float precent);
    void BellRotate();

    float Progress() const { return progress; }
    bool IsDone() const { return isDone; }

    eng::Weak<eng::ui::Text> percentTest;
    eng::Weak<eng::ui::Image> progress_img;
    eng::Weak<eng::ui::RectTransform> progress_target;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Show();

    float progress = 0.0f;
    bool isDone = false;
    float sinceLastValue_ = 0.0f;
    eng::tween::Tween tweener;
};

// Shows the logo of the player's language; without a chosen one, of the device's.
class AppEnterLanguage : public eng::Component {
public:
    // sprite names, by language id (0 simplified Chinese, 1 traditional, 2 English, 3 Japanese)
    std::vector<std::string> logoSps;
    eng::Weak<eng::ui::Image> logoImg;

    static int LanguageForSystem();

protected:
    void OnEnable() override;
};

}  // namespace Orvane
