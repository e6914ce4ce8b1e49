/*
 * Connects the tutorial to the rest of the game by answering the pages' queries through
 * GuideController and claiming its place among the controller inits. The port is installed at
 * once, while the claimed function runs when its turn comes and registers the components before
 * Init.
 */
#include "puzzle/guide/guide_startup.h"

#include <memory>
#include <string_view>
#include <utility>

#include "data/startup/controller_inits.h"
#include "engine/scene/component_registry.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/guide/ui_guide_page.h"
#include "puzzle/pages/guide_queries.h"

namespace Orvane {

void RegisterGuideComponents() {
    eng::ComponentRegistry::Register<UIGuidePage>("UIGuidePage");
    eng::ComponentRegistry::Register<GuideLevelTrigger>("GuideLevelTrigger");
}

namespace {

struct TutorialAnswers : GuideQueries {
    bool IsGuiding() const override { return GuideController::instance().IsGuiding(); }
    // Pages pass the type as a plain int, so their numbers must match the values of GuideType.
    bool IsShowGuide(int type) const override {
        return GuideController::instance().IsShowGuide(static_cast<GuideType>(type));
    }
    void ShowGuide(int type) override { GuideController::instance().ShowGuide(static_cast<GuideType>(type)); }
};

}  // namespace

void InstallGuidePorts() {
    PuzzlePorts::Install<GuideQueries>(std::make_shared<TutorialAnswers>());
}

void InstallGuideStartup() {
    InstallGuidePorts();
    ControllerInits::Claim("GuideController", [] {
        RegisterGuideComponents();
        GuideController::instance().Init();
    });
}

}  // namespace Orvane
