/*
 * Decides which int ids show a badge and keeps the widgets listed under them in step. parentDic
 * and childDic hold the same links in both directions, boolDic each id's own state, and cpDic weak
 * references to widgets. A change enters through SetAcive, RefreshRedDot carries it up the
 * parents, and every live widget met there calls RefreshActive, which asks IsActive to look down
 * through the children. Init empties these tables, so it has to run before widgets register.
 */
#include "framework/widgets/red_dot_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace Orvane {

void RedDotManager::Init() {
    childDic.clear();
    parentDic.clear();
    boolDic.clear();
    cpDic.clear();
    inited_ = true;
    InitRegister();
}

// Puts id 2 under id 1, so turning 2 on lights 1 as well. The row (1, 0) stores nothing, since
// CreateRegister returns early for parent 0.
void RedDotManager::InitRegister() {
    for (const RedDotData& d : {RedDotData(1, 0), RedDotData(2, 1)}) CreateRegister(d);
}

bool RedDotManager::CreateRegister(const RedDotData& temp) {
    if (temp.ParentID == 0) return true;
    // an id under itself would send IsActive round for ever
    for (int up = temp.ParentID, steps = 0; up != 0 && steps <= static_cast<int>(parentDic.size()); ++steps) {
        // With 2 under 1, a row (1, 2) starts at 2, steps to its parent 1, meets its own id and is
        // refused.
        if (up == temp.ID) {
            eng::log::Error("RedDotManager: id " + std::to_string(temp.ID) + " under " +
                            std::to_string(temp.ParentID) + " would be its own ancestor");
            return false;
        }
        auto parent = parentDic.find(up);
        up = parent != parentDic.end() ? parent->second : 0;
    }
    // emplace leaves an existing parent untouched, and childDic is written after it succeeds, so a
    // refused row changes neither map.
    if (!parentDic.emplace(temp.ID, temp.ParentID).second) {
        eng::log::Error("RedDotManager: id " + std::to_string(temp.ID) + " has a parent already");
        return false;
    }
    childDic[temp.ParentID].push_back(temp.ID);
    return true;
}

void RedDotManager::RegisterRedDot(int dotId, ARedDot* reddot) {
    if (reddot == nullptr) return;
    if (dotId == 0) {
        reddot->RefreshActive();
        return;
    }
    // Taking the widget out first keeps it from being listed twice under the same id.
    UnRegisterRedDot(dotId, reddot);
    cpDic[dotId].emplace_back(reddot);
    RefreshRedDot(dotId);
}

void RedDotManager::UnRegisterRedDot(int dotId, ARedDot* redDot) {
    if (dotId == 0) return;
    auto it = cpDic.find(dotId);
    if (it == cpDic.end()) return;
    // Entries whose widget has died are swept out along with the one asked for.
    std::erase_if(it->second, [redDot](const eng::Weak<ARedDot>& w) { return !w || w.Get() == redDot; });
}

void RedDotManager::SetAcive(int dotId, bool show) {
    if (dotId == 0) return;
    auto it = boolDic.find(dotId);
    if (it != boolDic.end() && it->second == show) return;
    boolDic[dotId] = show;
    RefreshRedDot(dotId);
}

bool RedDotManager::IsActive(int dotId) const {
    if (dotId == 0) return false;
    if (auto it = boolDic.find(dotId); it != boolDic.end() && it->second) return true;
    auto children = childDic.find(dotId);
    if (children == childDic.end()) return false;
    return std::any_of(children->second.begin(), children->second.end(),
                       [this](int c) { return IsActive(c); });
}

int RedDotManager::WidgetCount(int dotId) const {
    auto it = cpDic.find(dotId);
    return it == cpDic.end() ? 0 : static_cast<int>(it->second.size());
}

void RedDotManager::RefreshRedDot(int dotId) {
    // up through the parents; the walk is bounded so a cycle added by hand cannot hang
    for (std::size_t steps = 0; dotId != 0 && steps <= parentDic.size(); ++steps) {
        if (auto it = cpDic.find(dotId); it != cpDic.end()) {
            // Looping over a copy keeps the iteration valid if a refresh changes the list for this
            // id.
            auto widgets = it->second;
            for (const auto& w : widgets) {
                if (ARedDot* dot = w.Get()) dot->RefreshActive();
            }
        }
        auto parent = parentDic.find(dotId);
        dotId = parent != parentDic.end() ? parent->second : 0;
    }
}

void ARedDot::SetRedDotId(int value) {
    auto& manager = RedDotManager::instance();
    // a widget is listed under one id at most, the one it shows
    if (registeredId_ != 0) manager.UnRegisterRedDot(registeredId_, this);
    // DotId must be set before registering, because RegisterRedDot refreshes the widget at once
    // and RefreshActive reads DotId.
    DotId = value;
    registeredId_ = value;
    manager.RegisterRedDot(DotId, this);
}

void ARedDot::RefreshActive() {
    bool on = RedDotManager::HasInstance() && RedDotManager::instance().IsActive(DotId);
    GetGameObject()->SetActive(on);
}

void ARedDot::OnDestroy() {
    // registeredId_ names the list that holds the widget even if the public DotId was changed
    // directly.
    if (RedDotManager::HasInstance() && registeredId_ != 0)
        RedDotManager::instance().UnRegisterRedDot(registeredId_, this);
}

}  // namespace Orvane
