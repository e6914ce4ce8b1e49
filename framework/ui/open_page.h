#pragma once

#include <any>
#include <string>

namespace Orvane {

// Opens a page by its name with a payload through the page manager; a name without a
// page id, or a page manager not yet up, is logged.
void OpenPageByName(const std::string& name, std::any vo = {});

// Opens or closes the loading scene; nothing before the page manager is up.
void SetLoadingSceneOpen(bool open);

}  // namespace Orvane
