/*
 * Drives the start-up progress display and, in a separate component, picks the logo sprite for the
 * language. SetProgress replaces the running tween, whose setter writes progress and redraws
 * through Show at each step. Update counts unscaled time since the last value and forces
 * completion when it runs too long. A value of 1 or more sets isDone, after which new values and
 * the stall count are ignored and the object is destroyed after a delay.
 */
#include "data/startup/app_enter_page.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "engine/core/log.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/system/language.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;

namespace {

// the marker runs along the bar's 540 units, centred
constexpr float kBarWidth = 540.0f;
constexpr float kMarkerY = 222.0f;
constexpr float kEaseSeconds = 6.0f;
constexpr float kFinalSeconds = 0.1f;
constexpr float kSwingDegrees = 25.0f;

}  // namespace

void AppEnterPage::Awake() {
    progress = 0.0f;
    Show();
}

void AppEnterPage::Start() { BellRotate(); }

void AppEnterPage::Update() {
    if (isDone) return;
    sinceLastValue_ += eng::Time::UnscaledDeltaTime();
    if (sinceLastValue_ >= kStallSeconds) {
        eng::log::Warning(fmt::format("start-up page: no progress for {0} s, closing", kStallSeconds));
        // A stalled start-up closes through the same steps as a finished one; isDone is then set,
        // so this branch runs once.
        SetProgress(1.0f);
    }
}

void AppEnterPage::Show() {
    if (auto* text = percentTest.Get()) text->SetText(fmt::format("{0}%", static_cast<int>(std::lround(progress * 100.0f))));
    if (auto* fill = progress_img.Get()) fill->SetFillAmount(progress);
    // Maps progress 0..1 to x from -270 to 270: at 0.25 the marker stands at 135 - 270 = -135.
    if (auto* marker = progress_target.Get()) marker->SetAnchoredPosition({progress * kBarWidth - kBarWidth / 2, kMarkerY});
}

void AppEnterPage::SetProgress(float precent) {
    if (isDone) return;
    sinceLastValue_ = 0.0f;
    // Two live tweens would both write progress, so the old one goes first; the new one starts
    // from the value now shown, with no jump.
    if (tweener.IsActive()) tweener.Kill();
    const bool last = precent >= 1.0f;
    tweener = eng::tween::To<float>([this] { return progress; },
                                    [this](float v) {
                                        progress = v;
                                        Show();
                                    },
                                    std::min(precent, 1.0f), last ? kFinalSeconds : kEaseSeconds, this);
    if (!last) return;
    // Set while the bar still has its last 0.1 s to run; the 0.3 s before the object is destroyed
    // leaves time for it.
    isDone = true;
    // The swing loops without end, so it has to be killed; it is found by the marker, which
    // BellRotate set as its target.
    if (auto* marker = progress_target.Get()) eng::tween::Kill(marker);
    eng::Destroy(GetGameObject(), kCloseDelaySeconds);
    if (GlobalConfig::isGM()) UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIGMPage));
    const float now = static_cast<float>(eng::Time::RealTimeSinceStart());
    QuenraLogger::LogWarning("Loading页面关闭 ", fmt::format("{0}", now - GlobalConfig::LastLoadingTime()));
    GlobalConfig::LastLoadingTime_ShowLevel() = now;
    GlobalConfig::LastLoadingTime_TouchNail() = now;
}

void AppEnterPage::BellRotate() {
    auto* marker = progress_target.Get();
    if (marker == nullptr) return;
    // Starting at one extreme makes the yoyo swing between -25 and 25 degrees, one second each
    // way.
    marker->SetLocalEulerAngles({0.0f, 0.0f, -kSwingDegrees});
    eng::tween::LocalRotate(marker, {0.0f, 0.0f, kSwingDegrees}, 1.0f)
        .SetLoops(-1, eng::tween::LoopType::Yoyo)
        .SetTarget(marker);
}

int AppEnterLanguage::LanguageForSystem() {
    switch (eng::language::System()) {
        case eng::SystemLanguage::ChineseSimplified:
        case eng::SystemLanguage::Chinese: return 0;
        case eng::SystemLanguage::ChineseTraditional: return 1;
        case eng::SystemLanguage::Japanese: return 3;
        default: return 2;
    }
}

void AppEnterLanguage::OnEnable() {
    int id = LanguageManager::LanguageId();
    if (id == -1) id = LanguageForSystem();
    auto* img = logoImg.Get();
    if (img == nullptr || logoSps.empty()) return;
    // An id past the list takes the last sprite: id 3 with three sprites shows index 2.
    id = std::clamp(id, 0, static_cast<int>(logoSps.size()) - 1);
    img->SetSpriteName(logoSps[static_cast<std::size_t>(id)]);
}

}  // namespace Orvane
