#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvane {

// What the shared widgets read from the game data and the events, installed by those
// modules at start-up (the inventory, the item table, the lobby, the season pass).
// Until one is installed its answer is the neutral one noted beside it.
struct WidgetSeams {
    using SpriteCallback = std::function<void(const std::string& sprite)>;

    // The held count of an item [0].
    static void SetItemCount(std::function<int(int itemId)> fn);
    static int ItemCount(int itemId);
    // Whether the item-property table has the item [true].
    static void SetItemRowExists(std::function<bool(int itemId)> fn);
    static bool ItemRowExists(int itemId);
    // The amount text of a reward ["x{count}"].
    static void SetItemCountDesc(std::function<std::string(int itemId, int count)> fn);
    static std::string ItemCountDesc(int itemId, int count);
    // Loads an item's icon and calls back with its sprite name [never calls back].
    static void SetLoadItemIcon(std::function<void(int itemId, SpriteCallback cb, bool isBig)> fn);
    static void LoadItemIcon(int itemId, SpriteCallback cb, bool isBig);
    // The lobby's current tab; 0 is the shop tab [-1: no lobby].
    static void SetLobbyTabIndex(std::function<int()> fn);
    static int LobbyTabIndex();

    // The season pass: its theme [0], whether the pass [false] or the higher pass [false]
    // is bought and active.
    struct PassState {
        std::function<int()> theme;
        std::function<bool()> byPassAndActive;
        std::function<bool()> byPassHeightAndActive;
    };
    static void SetPassState(PassState state);
    static int PassTheme();
    static bool IsByPassAndActivatePass();
    static bool IsByPassHeightAndActivatePass();
    // The pass controller's purchase callback list: listeners join by owner id; the pass
    // controller calls RaiseBuyPass right after it books a purchase.
    static void AddBuyPassListener(int ownerId, std::function<void()> fn);
    static void RemoveBuyPassListener(int ownerId);
    static void RaiseBuyPass();

    static void Reset();
};

}  // namespace Orvane
