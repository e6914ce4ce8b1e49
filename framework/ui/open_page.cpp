/*
 * Forwards page and loading scene requests to the page manager, and does nothing to the UI until
 * that manager is initialised.
 */
#include "framework/ui/open_page.h"

#include <utility>

#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {

void OpenPageByName(const std::string& name, std::any vo) {
    const int id = UIConfig::GetId(name);
    // An id of 0 means the name has no page; here the payload is dropped along with the request.
    if (id == 0 || !UIManager::instance().IsInited()) {
        Quenra::Utils::QuenraLogger::LogError("UI", "no page " + name);
        return;
    }
    UIManager::instance().PushView(id, std::move(vo));
}

void SetLoadingSceneOpen(bool open) {
    auto& ui = UIManager::instance();
    if (!ui.IsInited()) return;
    if (open) {
        ui.OpenLoadingScene();
    } else {
        ui.CloseLoadingScene();
    }
}

}  // namespace Orvane
