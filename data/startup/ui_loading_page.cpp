/*
 * Counts openings in LoadingNum: InitView adds one, CloseLoading takes one away and closes the
 * page at zero. Update closes it once the time-out passes, whatever the count. Close zeroes the
 * count, so every way of closing starts the next opening afresh.
 */
#include "data/startup/ui_loading_page.h"

#include <glm/glm.hpp>

#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {

void UILoadingPage::InitView() {
    UIBase::InitView();
    const std::any& payload = Data();
    // any_cast needs the exact type: an int or double payload gives the default time-out.
    if (const float* f = std::any_cast<float>(&payload)) duration = *f;
    else duration = kDefaultDuration;
    // Each opening restarts the time-out for all of them.
    timer = 0.0f;
    LoadingNum += 1;
}

void UILoadingPage::CloseLoading() {
    LoadingNum -= 1;
    if (LoadingNum <= 0) Close();
}

void UILoadingPage::Close() {
    UIBase::Close();
    LoadingNum = 0;
}

void UILoadingPage::Update() {
    timer += eng::Time::DeltaTime();
    // The count is zero after Close, so a page still updated is not closed again.
    if (timer >= duration && LoadingNum > 0) Close();
}

void UILoadingScenePage::InitEvent() {
    UILoadingPage::InitEvent();
    if (eng::GameObject* text = GetGameObject()->FindChild("Panel/LoadingTxt"))
        loadingTxt = eng::Weak<eng::ui::Text>(text->GetComponent<eng::ui::Text>());
    if (eng::GameObject* safe = GetGameObject()->FindChild("Safe"))
        Safe = eng::Weak<eng::ui::RectTransform>(eng::ui::AsRect(safe->GetTransform()));
}

void UILoadingScenePage::InitView() {
    UILoadingPage::InitView();
    loadingTimer = 0.0f;
    glm::vec2 size;
    glm::vec3 pos;
    if (auto* safe = Safe.Get(); safe != nullptr && UIManager::instance().GetFullRectSizeDelta(size, pos)) {
        safe->SetSizeDelta(size);
        safe->SetPosition(pos);
    }
}

void UILoadingScenePage::Update() {
    UILoadingPage::Update();
    loadingTimer += eng::Time::DeltaTime();
    if (loadingTimer <= loadingDuration) return;
    loadingTimer = 0.0f;
    // Steps before the text is set: from index 0 the first change shows two dots, and index 3
    // wraps to 0.
    loadingDotIndex = (loadingDotIndex + 1) % static_cast<int>(dots.size());
    if (auto* text = loadingTxt.Get()) text->SetText("Loading" + dots[static_cast<std::size_t>(loadingDotIndex)]);
}

}  // namespace Orvane
