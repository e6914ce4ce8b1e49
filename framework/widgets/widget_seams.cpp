/*
 * Keeps the installed callbacks in one file-wide table and forwards each widget query to its
 * callback, or answers with a neutral value while none is set. Setters replace what was there
 * before. Purchase listeners are the exception: they form a list keyed by owner, which
 * RaiseBuyPass runs in joining order.
 */
#include "framework/widgets/widget_seams.h"

#include <utility>
#include <vector>

#include "engine/core/teardown.h"

namespace Orvane {

namespace {

struct Seams {
    std::function<int(int)> itemCount;
    std::function<bool(int)> rowExists;
    std::function<std::string(int, int)> countDesc;
    std::function<void(int, WidgetSeams::SpriteCallback, bool)> loadIcon;
    std::function<int()> lobbyTab;
    WidgetSeams::PassState pass;
    // Holds at most one entry per owner id, since AddBuyPassListener removes the old one first.
    std::vector<std::pair<int, std::function<void()>>> buyPass;
};

Seams seams;
bool hooked = false;

// The first use registers a teardown hook that empties the table. The hook also clears the flag,
// so use after a teardown registers it again.
Seams& S() {
    if (!hooked) {
        hooked = true;
        eng::teardown::Register([] {
            seams = Seams{};
            hooked = false;
        });
    }
    return seams;
}

}  // namespace

void WidgetSeams::SetItemCount(std::function<int(int)> fn) {
    S().itemCount = std::move(fn);
}
int WidgetSeams::ItemCount(int itemId) {
    return S().itemCount ? S().itemCount(itemId) : 0;
}
void WidgetSeams::SetItemRowExists(std::function<bool(int)> fn) {
    S().rowExists = std::move(fn);
}
bool WidgetSeams::ItemRowExists(int itemId) {
    return S().rowExists ? S().rowExists(itemId) : true;
}
void WidgetSeams::SetItemCountDesc(std::function<std::string(int, int)> fn) {
    S().countDesc = std::move(fn);
}
std::string WidgetSeams::ItemCountDesc(int itemId, int count) {
    return S().countDesc ? S().countDesc(itemId, count) : "x" + std::to_string(count);
}
void WidgetSeams::SetLoadItemIcon(std::function<void(int, SpriteCallback, bool)> fn) {
    S().loadIcon = std::move(fn);
}
// Without a loader the callback is dropped, so callers can't count on it to finish their work.
void WidgetSeams::LoadItemIcon(int itemId, SpriteCallback cb, bool isBig) {
    if (S().loadIcon) S().loadIcon(itemId, std::move(cb), isBig);
}
void WidgetSeams::SetLobbyTabIndex(std::function<int()> fn) {
    S().lobbyTab = std::move(fn);
}
int WidgetSeams::LobbyTabIndex() {
    return S().lobbyTab ? S().lobbyTab() : -1;
}

// Replaces all three answers together: a state with only a theme sets both pass checks back to
// false.
void WidgetSeams::SetPassState(PassState state) {
    S().pass = std::move(state);
}
int WidgetSeams::PassTheme() {
    return S().pass.theme ? S().pass.theme() : 0;
}
bool WidgetSeams::IsByPassAndActivatePass() {
    return S().pass.byPassAndActive && S().pass.byPassAndActive();
}
bool WidgetSeams::IsByPassHeightAndActivatePass() {
    return S().pass.byPassHeightAndActive && S().pass.byPassHeightAndActive();
}

// Joining again moves an owner to the end: owners 1 and 2, then 1 again, run as 2, 1.
void WidgetSeams::AddBuyPassListener(int ownerId, std::function<void()> fn) {
    RemoveBuyPassListener(ownerId);
    S().buyPass.emplace_back(ownerId, std::move(fn));
}
void WidgetSeams::RemoveBuyPassListener(int ownerId) {
    auto& list = S().buyPass;
    std::erase_if(list, [ownerId](const auto& e) { return e.first == ownerId; });
}
void WidgetSeams::RaiseBuyPass() {
    // A listener may leave or join while the list runs.
    auto list = S().buyPass;
    for (auto& [id, fn] : list) {
        if (fn) fn();
    }
}

// Leaves the hooked flag alone, since the teardown hook is still registered and must not be added
// twice.
void WidgetSeams::Reset() {
    seams = Seams{};
}

}  // namespace Orvane
