#include "puzzle/guide/guide_startup.h"

#include <string_view>
#include <utility>

#include "data/startup/controller_inits.h"
#include "engine/scene/component_registry.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/guide/ui_guide_page.h"
#include "puzzle/pages/game_page_services.h"

namespace Orvane {

void RegisterGuideComponents() {
    eng::ComponentRegistry::Register<UIGuidePage>("UIGuidePage");
    eng::ComponentRegistry::Register<GuideLevelTrigger>("GuideLevelTrigger");
}

void InstallGuideStartup() {
    ControllerInits::Claim("GuideController", [] {
        RegisterGuideComponents();
        GuideController::instance().Init();
        // only the tutorial's entries: the rest of the page services belong to their own parts
        GamePageServices& pages = PageServices();
        pages.isGuiding = [] { return GuideController::instance().IsGuiding(); };
        pages.isShowGuide = [](int type) { return GuideController::instance().IsShowGuide(static_cast<GuideType>(type)); };
        pages.showGuide = [](int type) { GuideController::instance().ShowGuide(static_cast<GuideType>(type)); };
    });
}

}  // namespace Orvane
