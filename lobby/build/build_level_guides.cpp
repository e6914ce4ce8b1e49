/*
 * Runs two tutorial steps that each borrow a live button from another page: Init moves the button
 * under the guide page's mask, and Destroy hands it back to its old parent. In between, a click
 * ends the step, and Update ends it when the button or its old parent goes away. The two steps
 * differ in how they find the button and in which scale they restore. Endings without a click call
 * SetIsSave(false) before Finish, so the order of those two calls matters.
 */
#include "lobby/build/build_level_guides.h"

#include <memory>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/a_button.h"
#include "lobby/build/ui_home_show_page.h"
#include "lobby/home/fixed_buttons.h"
#include "lobby/home/ui_lobby_page.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/guide/ui_guide_page.h"

namespace Orvane {
namespace {

constexpr int kHomeTab = 1;

// A page's loaded and shown object, else null.
template <typename Page>
Page* ShownPage(const char* name) {
    if (!UIManager::instance().IsInited()) return nullptr;
    // dynamic_cast gives null both for a page that is not loaded and for one of another type, so
    // the check below covers both.
    auto* page = dynamic_cast<Page*>(UIManager::instance().GetUI(UIConfig::GetId(name)));
    return page != nullptr && page->GetGameObject()->ActiveInHierarchy() ? page : nullptr;
}

eng::ui::Button* Shown(AButton* button) {
    return button != nullptr && button->GetGameObject()->ActiveInHierarchy() ? button : nullptr;
}

}  // namespace

void ButtonGuideStep::Init() {
    SetIsSave(true);
    int pageOrder = -1;
    eng::ui::Button* button = FindTarget(&pageOrder);
    auto* rect = button != nullptr ? eng::ui::AsRect(button->GetTransform()) : nullptr;
    // Checked before anything is moved: Skip then leaves button_ empty, and Destroy returns early
    // without touching the target's page.
    if (rect == nullptr || !page || page->Mask() == nullptr) {
        Skip();
        return;
    }
    button_ = button;
    // Parent, position and scale are read before SetParent, because Destroy needs the values the
    // button had on its own page.
    parent_ = rect->GetParent();
    anchoredPosition_ = rect->AnchoredPosition();
    scale_ = rect->LocalScale();
    // A list at sorting order 5 puts the guide page at 6; an order of -1 leaves the guide page's
    // order alone.
    if (pageOrder >= 0) page->SetSort(pageOrder + 1);
    rect->SetParent(page->Mask(), true);
    page->ActiveMask(true);
    page->SetFingerFollow2D(rect, false);
    button->OnClick().AddListener(eng::Delegate<void()>(this, &ButtonGuideStep::OnClick));
}

void ButtonGuideStep::Skip() {
    Quenra::Utils::QuenraLogger::LogWarning(
        TAG, "no target for step " + std::to_string(static_cast<int>(GetGuideType())) + ", shown later");
    SetIsSave(false);
    Finish();
}

void ButtonGuideStep::Update(float /*deltaTime*/) {
    eng::ui::Button* button = button_.Get();
    // its page went away under the mask: the step ends without counting
    if (button == nullptr || parent_.Get() == nullptr || !parent_.Get()->GetGameObject()->ActiveInHierarchy()) {
        SetIsSave(false);
        Finish();
    }
}

void ButtonGuideStep::Destroy() {
    GuideCommand::Destroy();
    eng::ui::Button* button = button_.Get();
    // Cleared before the early return, so a repeated Destroy finds no button and moves nothing.
    button_ = nullptr;
    if (button == nullptr) return;
    button->OnClick().RemoveListener(eng::Delegate<void()>(this, &ButtonGuideStep::OnClick));
    auto* rect = eng::ui::AsRect(button->GetTransform());
    if (eng::Transform* parent = parent_.Get()) {
        rect->SetParent(parent, true);
        rect->SetLocalScale(KeepScale() ? scale_ : glm::vec3(1.0f));
        // Set after the parent, since an anchored position is relative to it.
        rect->SetAnchoredPosition(anchoredPosition_);
    }
}

eng::ui::Button* GuideCommondBuildLevel1::FindTarget(int* pageOrder) {
    auto* lobby = ShownPage<UILobbyPage>(UIConfig::UILobbyPage);
    // the home list button stands over the home tab only
    if (lobby == nullptr || UILobbyPage::CurTabIndex() != kHomeTab) return nullptr;
    HomeBuildBtn* homeBuild = lobby->GetBuildHomeBtn();
    if (homeBuild == nullptr) return nullptr;
    *pageOrder = -1;
    return Shown(homeBuild->button.Get());
}

eng::ui::Button* GuideCommondBuildLevel2::FindTarget(int* pageOrder) {
    auto* list = ShownPage<UIHomeShowPage>(UIConfig::UIHomeShowPage);
    if (list == nullptr) return nullptr;
    *pageOrder = list->SortingOrder();
    return Shown(list->GetGuideButton());
}

void AddBuildLevelGuides() {
    auto& guide = GuideController::instance();
    guide.AddGuideCommand(GuideType::BuildLevel1, std::make_unique<GuideCommondBuildLevel1>());
    guide.AddGuideCommand(GuideType::BuildLevel2, std::make_unique<GuideCommondBuildLevel2>());
}

}  // namespace Orvane
