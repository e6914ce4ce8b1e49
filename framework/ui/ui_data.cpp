/*
 * Unpacks an array of std::any values into a page descriptor, by position and with exact types.
 */
#include "framework/ui/ui_data.h"

#include <stdexcept>

namespace Orvane {
namespace {

// An empty any gives an empty text; std::string is tried first, and anything else must be a const
// char* or the cast throws.
std::string TextOrNone(const std::any& v) {
    if (!v.has_value()) return {};
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    return std::any_cast<const char*>(v);
}

}  // namespace

UIData::UIData(const std::vector<std::any>& values) {
    if (values.empty()) return;
    if (values.size() < 9) throw std::invalid_argument("UIData needs 9 or 10 values");
    ID = std::any_cast<int>(values[0]);
    ClassName = TextOrNone(values[1]);
    TemplatePath = TextOrNone(values[2]);
    PopupType = std::any_cast<Orvane::PopupType>(values[3]);
    LayerType = std::any_cast<Orvane::LayerType>(values[4]);
    IsDestroy = std::any_cast<bool>(values[5]);
    IsDarkRect = std::any_cast<bool>(values[6]);
    IsSync = std::any_cast<bool>(values[7]);
    needWaitAni = std::any_cast<bool>(values[8]);
    // With nine values isaddCanvas keeps its default, true.
    if (values.size() >= 10) isaddCanvas = std::any_cast<bool>(values[9]);
}

}  // namespace Orvane
