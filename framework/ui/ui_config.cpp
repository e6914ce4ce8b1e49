/*
 * Turns page names into page ids, some of which depend on the festival running. GetId looks first
 * in a map built once from a fixed table, then in the Christmas pairs, then at the festival page,
 * and gives 0 when none matches. The festival state is a pair of callbacks kept in a lazily made
 * holder; SetFestivalState fills it and the lookups call it afresh, so one name can give different
 * ids over time.
 */
#include "framework/ui/ui_config.h"

#include <string>
#include <unordered_map>

#include "engine/core/lazy.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_controller_table.h"

namespace Orvane {
namespace {

struct FestivalState {
    std::function<bool()> isOpen;
    std::function<FestivalType()> type;
};

eng::Lazy<FestivalState>& Festival() {
    static eng::Lazy<FestivalState> state;
    return state;
}

bool FestivalOn() {
    // A missing holder or an empty callback counts as no festival, so lookups work before
    // SetFestivalState has run.
    FestivalState* s = Festival().Peek();
    return s != nullptr && s->isOpen && s->isOpen();
}

FestivalType FestivalKind() {
    FestivalState* s = Festival().Peek();
    return s != nullptr && s->type ? s->type() : FestivalType::None;
}

const std::unordered_map<std::string_view, int>& FixedIds() {
    static const std::unordered_map<std::string_view, int> ids = [] {
        std::unordered_map<std::string_view, int> m;
        for (const auto& row : detail::kFixedIds) m.emplace(row.name, row.id);
        return m;
    }();
    return ids;
}

struct ChristmasPair {
    std::string_view name;
    int normal;
    int christmas;
};
constexpr ChristmasPair kChristmasPairs[] = {
    {UIConfig::UISettingPage, 1001, 10011},   {UIConfig::UILoadingScenePage, 1010, 10101},
    {UIConfig::UIGamePausePage, 2000, 20001}, {UIConfig::UIGameWinPage, 2001, 20011},
    {UIConfig::UIGamePropPage, 2006, 20061},
};

}  // namespace

void UIConfig::SetFestivalState(std::function<bool()> isOpen, std::function<FestivalType()> festivalType) {
    FestivalState& s = Festival().Get();
    s.isOpen = std::move(isOpen);
    s.type = std::move(festivalType);
}

bool UIConfig::IsFestivalOpen(FestivalType type) {
    return FestivalOn() && FestivalKind() == type;
}

int UIConfig::GetId(std::string_view uiName) {
    if (auto it = FixedIds().find(uiName); it != FixedIds().end()) return it->second;
    for (const auto& pair : kChristmasPairs) {
        // UISettingPage gives 10011 while Christmas is open, and 1001 with no festival or with
        // Valentine.
        if (pair.name == uiName)
            return IsFestivalOpen(FestivalType::Christmas) ? pair.christmas : pair.normal;
    }
    if (uiName == FestivalPage) {
        if (!FestivalOn()) return 3004;
        switch (FestivalKind()) {
            case FestivalType::Christmas:
                return 30041;
            case FestivalType::Valentine:
                return 30042;
            default:
                // An open festival of another kind, FestivalType::None included, is logged and
                // gets the Christmas id.
                Quenra::Utils::QuenraLogger::Log("未知预制体");
                return 30041;
        }
    }
    return 0;
}

}  // namespace Orvane
