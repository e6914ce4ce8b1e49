/*
 * Keeps labels and pictures in step with the current language. An enabled component listens for
 * the language message, and both that message and a late enable end in the virtual updateLanguage,
 * where the subclass walks its languageInfos and records the id it applied in preLanguageId.
 * RegisterLanguageComponents ties the C++ fields to the names templates use.
 */
#include "framework/lang/language_components.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"

namespace Orvane {

void LanguageBase::updateLanguage(const std::any& param) { (void)param; }

// Lets a handler without parameters reach the subclass's override through the virtual call.
void LanguageBase::Refresh() { updateLanguage({}); }

void LanguageBase::OnEnable() {
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Language_Update, GetInstanceId(),
                                       PlainHandler(this, &LanguageBase::Refresh));
    // Messages sent while disabled were missed, so the ids are compared instead. A fresh component
    // holds -1, which matches until a language is chosen.
    if (preLanguageId != LanguageManager::LanguageId()) updateLanguage({});
}

void LanguageBase::OnDisable() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void LanguageText::updateLanguage(const std::any& param) {
    (void)param;
    for (auto& info : languageInfos) {
        if (auto* label = info.text.Get()) label->SetText(LanguageManager::GetLanguageTxt(info.keyID));
    }
    preLanguageId = LanguageManager::LanguageId();
}

void LanguageText::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void LanguageImage::updateLanguage(const std::any& param) {
    (void)param;
    const int id = LanguageManager::LanguageId();
    for (auto& info : languageInfos) {
        auto* image = info.img.Get();
        if (image == nullptr) continue;
        const auto& sprites = info.sprites;
        // Ids 0 and 1 share the first sprite, 2 takes the second, 3 the third or, in a list of
        // two, the second. A list too short for the id leaves this null and the picture keeps its
        // sprite.
        const std::string* chosen = nullptr;
        if (id == 0 || id == 1) {
            if (!sprites.empty()) chosen = &sprites[0];
        } else if (id == 2) {
            if (sprites.size() >= 2) chosen = &sprites[1];
        } else if (id == 3) {
            if (sprites.size() >= 3) {
                chosen = &sprites[2];
            } else if (sprites.size() == 2) {
                chosen = &sprites[1];
            }
        }
        if (chosen != nullptr) image->SetSpriteName(*chosen);
        image->SetNativeSize();
    }
    preLanguageId = id;
}

void LanguageImage::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void RegisterLanguageComponents() {
    using eng::tmpl::Fields;
    eng::ComponentRegistry::Register<LanguageText>("LanguageText");
    eng::ComponentRegistry::Register<LanguageImage>("LanguageImage");
    // The member belongs to the base struct, so its pointer has the base's type; the cast turns it
    // into one of the derived struct that Fields is given.
    Fields<MLanguageInfoTxt>::Add("keyID", static_cast<int MLanguageInfoTxt::*>(&MLanguageInfo::keyID));
    Fields<MLanguageInfoTxt>::Add("text", &MLanguageInfoTxt::text);
    Fields<MLanguageInfoImg>::Add("keyID", static_cast<int MLanguageInfoImg::*>(&MLanguageInfo::keyID));
    Fields<MLanguageInfoImg>::Add("img", &MLanguageInfoImg::img);
    Fields<MLanguageInfoImg>::Add("sprites", &MLanguageInfoImg::sprites);
    Fields<LanguageText>::Add("languageInfos", &LanguageText::languageInfos);
    Fields<LanguageImage>::Add("languageInfos", &LanguageImage::languageInfos);
}

}  // namespace Orvane
