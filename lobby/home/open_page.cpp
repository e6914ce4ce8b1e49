/*
 * Looks up a page's id by name and pushes its view; an id of 0 or an uninitialised manager logs an
 * error and drops the request.
 */
#include "lobby/home/open_page.h"

#include <utility>

#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {

void OpenPageByName(const std::string& name, std::any vo) {
    const int id = UIConfig::GetId(name);
    if (id == 0 || !UIManager::instance().IsInited()) {
        Quenra::Utils::QuenraLogger::LogError("UILobbyPage", "no page " + name);
        return;
    }
    UIManager::instance().PushView(id, std::move(vo));
}

}  // namespace Orvane
