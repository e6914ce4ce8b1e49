/*
 * Lets a viewer show one game page without starting the game. RegisterGamePages comes first: it
 * makes the component classes known to the templates and hands LanguageManager a lookup over the
 * language table read from disk. SetLanguage then picks the language in that same shared manager,
 * and BuildGamePage loads a template and instantiates it under a new canvas.
 */
#include "app/preview/page_preview.h"
#include "lobby/build/build_home_registration.h"
#include "lobby/home/lobby_registration.h"
#include "lobby/pages/lobby_pages_registration.h"

#include <array>
#include <fstream>
#include <string>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "events/progress/collection/collection_install.h"
#include "events/progress/pass/pass_shop_pages.h"
#include "events/progress/race/race_pages.h"
#include "events/progress/turntable/turntable_page.h"
#include "events/progress/weekly/weekly_task_page.h"
#include "events/seasonal/easter/easter_install.h"
#include "events/seasonal/streak/streak_install.h"
#include "events/seasonal/kitchen/kitchen_install.h"
#include "events/seasonal/rebate/rebate_install.h"
#include "events/seasonal/supply/supply_install.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "puzzle/guide/guide_startup.h"
#include "puzzle/pages/pages_registration.h"
#include "shop/pages/shop_pages_registration.h"
#include "shop/piggy/piggy_registration.h"
#include "shop/rewards/rewards_registration.h"

namespace preview {
namespace {

// The language table read straight from its file: the viewer starts no game.
// The table's rows in the four languages; the lookup hands out views into them.
using Rows = std::map<int, std::array<std::string, 4>>;

std::shared_ptr<Rows> ReadTexts() {
    auto texts = std::make_shared<Rows>();
    std::ifstream in(eng::assets::ResolveAddress("Assets/Adr/Config/Game_LanguageCfg.json"));
    // With exceptions turned off, a missing or malformed file parses to a discarded value. That is
    // not an object, so the check below returns an empty table instead of throwing.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("game_language")) return texts;
    // The column order fixes the array index: 0 chs, 1 chs_t, 2 eng, 3 jpn, the same numbering
    // SetLanguage takes. A repeated id keeps its last row, and an absent column becomes an empty
    // text.
    for (const auto& row : doc["game_language"]) {
        (*texts)[row.value("id", 0)] = {row.value("chs", ""), row.value("chs_t", ""), row.value("eng", ""),
                                        row.value("jpn", "")};
    }
    return texts;
}

}  // namespace

void RegisterGamePages() {
    // A template node whose class is not registered comes up without that component, so a new
    // feature's pages need their registration call in this list too.
    Orvane::RegisterWidgetComponents();
    Orvane::RegisterSharedWidgetComponents();
    Orvane::RegisterLanguageComponents();
    Orvane::RegisterGamePageComponents();
    Orvane::RegisterGuideComponents();
    Orvane::RegisterLobbyComponents();
    Orvane::RegisterHomeBuildComponents();
    Orvane::RegisterLobbyPagesComponents();
    Orvane::RegisterRewardComponents();
    Orvane::RegisterShopPageComponents();
    Orvane::RegisterPiggyComponents();
    Orvane::RegisterRaceComponents();
    Orvane::RegisterPassComponents();
    Orvane::RegisterWeeklyTaskComponents();
    Orvane::RegisterTurntableComponents();
    Orvane::RegisterStreakComponents();
    Orvane::RegisterEasterComponents();
    Orvane::RegisterCollectionComponents();
    Orvane::RegisterSupplyComponents();
    Orvane::RegisterKitchenComponents();
    Orvane::RegisterRebateComponents();
    auto texts = ReadTexts();
    // Capturing the shared pointer by value keeps the rows alive after this function returns, for
    // as long as the lookup is held.
    Orvane::LanguageManager::SetTextLookup([texts](int id) -> std::optional<Orvane::LanguageTexts> {
        auto it = texts->find(id);
        if (it == texts->end()) return std::nullopt;
        // This must stay a reference: the returned texts point into the row, and a local copy
        // would be gone on return.
        const auto& t = it->second;
        return Orvane::LanguageTexts{t[0], t[1], t[2], t[3]};
    });
}

void SetLanguage(int languageId) { Orvane::LanguageManager::SetLanguageId(languageId); }

eng::GameObject* BuildGamePage(const std::string& address, std::string* error) {
    std::string err;
    // The cast gives null both when loading fails and when the address holds another kind of
    // asset, so one check covers both.
    auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(address, &err));
    if (!tmpl) {
        if (error != nullptr) *error = "cannot load " + address + ": " + err;
        return nullptr;
    }
    // Created only once the template is there, so a failed load adds no canvas to the scene.
    auto* canvasGo = eng::GameObject::CreateWith<eng::ui::RectTransform>("PreviewCanvas");
    canvasGo->SetLayer(eng::layers::kUi);
    canvasGo->AddComponent<eng::ui::Canvas>();
    canvasGo->AddComponent<eng::ui::CanvasScaler>();
    return tmpl->Instantiate(canvasGo, error);
}

}  // namespace preview
