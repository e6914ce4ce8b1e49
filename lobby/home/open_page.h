#pragma once

#include <any>
#include <string>

namespace Orvane {

// Opens a page by its name with a payload through the page manager; a name without a
// page id is logged.
void OpenPageByName(const std::string& name, std::any vo = {});

}  // namespace Orvane
