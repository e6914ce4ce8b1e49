#pragma once

#include <functional>
#include <string>

namespace Orvane {

class UIBase;

// Shows a rewarded advertisement for a page. `success` runs only while the page's showing
// that asked lasts: an advertisement that ends after the page closed pays nothing.
void ShowPageReward(const UIBase& page, const std::string& buttonId, std::function<void()> success);

}  // namespace Orvane
