/*
 * Cuts a text wider than MaxWigth to a prefix that leaves room for Suffix, while oldStr keeps the
 * full text.
 */
#include "framework/widgets/a_text.h"

namespace Orvane {

void AText::SetText(std::string value) {
    oldStr = value;
    if (MaxWigth != 0 && static_cast<float>(MaxWigth) < TextWidth(value)) {
        // A limit of 100 and a suffix 12 wide leave 88 for the prefix; with nothing left, the
        // suffix stands alone.
        float limit = static_cast<float>(MaxWigth) - TextWidth(Suffix);
        value = (limit > 0.0f ? PrefixWithin(oldStr, limit) : std::string()) + Suffix;
    }
    eng::ui::Text::SetText(std::move(value));
}

void AText::Awake() {
    eng::ui::Text::Awake();
    if (oldStr.empty() && !GetText().empty()) SetText(GetText());
}

bool AText::IsMaxWidth() const {
    return MaxWigth != 0 && static_cast<float>(MaxWigth) < TextWidth(oldStr);
}

}  // namespace Orvane
