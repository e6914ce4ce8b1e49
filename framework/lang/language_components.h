#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Orvane {

// Refreshes its content on "EventId_Language_Update" while enabled, and at once when
// enabled after a change it missed.
class LanguageBase : public eng::Component {
public:
    virtual void updateLanguage(const std::any& param);
    int PreLanguageId() const { return preLanguageId; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    int preLanguageId = -1;
};

struct MLanguageInfo {
    int keyID = 0;  // a row of the language table
};

struct MLanguageInfoTxt : MLanguageInfo {
    eng::Weak<eng::ui::Text> text;
};

struct MLanguageInfoImg : MLanguageInfo {
    eng::Weak<eng::ui::Image> img;
    // Sprite names ("atlas/name"): 0 Chinese, 1 English, 2 Japanese.
    std::vector<std::string> sprites;
};

// Template class "LanguageText": languageInfos [{keyID, text}].
class LanguageText : public LanguageBase {
public:
    void updateLanguage(const std::any& param) override;
    std::vector<MLanguageInfoTxt> languageInfos;

protected:
    void OnCloned(const eng::ObjectRemap& remap) override;
};

// Template class "LanguageImage": languageInfos [{keyID, img, sprites}].
class LanguageImage : public LanguageBase {
public:
    void updateLanguage(const std::any& param) override;
    std::vector<MLanguageInfoImg> languageInfos;

protected:
    void OnCloned(const eng::ObjectRemap& remap) override;
};

// Makes the two components known to templates.
void RegisterLanguageComponents();

}  // namespace Orvane
