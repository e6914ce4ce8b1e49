#pragma once

#include <string>

#include "engine/ui/text.h"

namespace Orvane {

// A label never wider than MaxWigth pixels: a longer text shows its widest prefix
// that fits with Suffix. Every writer of the text goes through the limit.
class AText : public eng::ui::Text {
public:
    AText() = default;
    AText(const AText&) = default;

    int MaxWigth = 0;  // 0: no limit
    std::string Suffix = "...";

    void SetText(std::string value) override;
    // The label shows a cut text.
    bool IsMaxWidth() const;
    // The full text last given.
    const std::string& FullText() const { return oldStr; }

protected:
    // a text given by the template was written past SetText: it goes through the limit here
    void Awake() override;

private:
    std::string oldStr;
};

}  // namespace Orvane
