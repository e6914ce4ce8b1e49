/*
 * Applies an outline to a label through its font material, and logs the text of another label type
 * when enabled. Start and Setting both look the label up and pass the stored fields on to
 * SetOutlineProperties.
 */
#include "framework/widgets/label_helpers.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/ui/rich_text.h"

namespace Orvane {

namespace {

// Checks the form only, not the length: "#12" passes here and is left to ParseHtmlColor to judge.
bool IsHexColor(const std::string& text) {
    if (text.size() < 2 || text[0] != '#') return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The cast matters because isxdigit is undefined for negative char values.
        if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
    }
    return true;
}

}  // namespace

void OutlineSetter::Start() {
    textLabel = eng::Weak<eng::ui::Text>(GetComponent<eng::ui::Text>());
    SetOutlineProperties(useOutline, outlineColorHex, outlineThickness, outlineDilate, outlineSoftness);
}

void OutlineSetter::Setting() {
    textLabel = eng::Weak<eng::ui::Text>(GetComponent<eng::ui::Text>());
    if (textLabel.Get() != nullptr) {
        SetOutlineProperties(useOutline, outlineColorHex, outlineThickness, outlineDilate, outlineSoftness);
    }
}

void OutlineSetter::SetOutlineProperties(bool use, const std::string& colorHex, float thickness, float dilate,
                                         float softness) {
    glm::vec4 colour{1.0f};
    if (!IsHexColor(colorHex) || !eng::ui::ParseHtmlColor(colorHex, colour)) {
        eng::log::Warning("Invalid color hex string: " + colorHex);
        return;
    }
    auto* label = textLabel.Get();
    if (label == nullptr) return;
    // Works on a copy and hands it back whole, so settings not named here survive. Switching off
    // writes zeros but still stores the colour.
    eng::ui::TextMaterial own = label->FontMaterial();
    own.outlineColor = colour;
    own.outlineWidth = use ? thickness : 0.0f;
    own.faceDilate = use ? dilate : 0.0f;
    own.outlineSoftness = use ? softness : 0.0f;
    own.outlineBump = use ? 1.0f : 0.0f;
    label->SetFontMaterial(own);
}

void LLabel::OnEnable() {
    eng::ui::Text::OnEnable();
    eng::log::Info("===============" + GetText());
}

}  // namespace Orvane
