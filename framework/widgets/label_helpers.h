#pragma once

#include <string>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace Orvane {

// Gives the label on its object an outline of its own, leaving the font's shared
// material as it is.
class OutlineSetter : public eng::Component {
public:
    OutlineSetter() = default;
    OutlineSetter(const OutlineSetter& other)
        : eng::Component(other),
          useOutline(other.useOutline),
          outlineColorHex(other.outlineColorHex),
          outlineThickness(other.outlineThickness),
          outlineDilate(other.outlineDilate),
          outlineSoftness(other.outlineSoftness) {}

    // A colour that is not "#" and hex digits is refused with a warning; nothing changes.
    void SetOutlineProperties(bool use, const std::string& colorHex, float thickness, float dilate,
                              float softness);
    // Looks the label up again and applies the fields.
    void Setting();

    bool useOutline = true;
    std::string outlineColorHex = "#ffffff";
    float outlineThickness = 0.3f;
    float outlineDilate = 0.15f;
    float outlineSoftness = 0.15f;

protected:
    void Start() override;

private:
    eng::Weak<eng::ui::Text> textLabel;
};

// A label that writes its text to the log whenever it is enabled.
class LLabel : public eng::ui::Text {
public:
    LLabel() = default;
    LLabel(const LLabel&) = default;

protected:
    void OnEnable() override;
};

}  // namespace Orvane
