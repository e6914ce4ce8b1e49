#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Orvane {

class LevelManager;

// What the in-game pages need from subsystems that are filled in at start-up:
// the inventory, the SDK's banner, the shop's no-ads flag and the level flow.
// Each unset entry logs once that it is not connected and answers a neutral value.
struct GamePageServices {
    std::function<LevelManager*()> levelDriver;
    std::function<int(int itemId)> getItemCount;
    // Subtracts when enough are held; false and no change otherwise.
    std::function<bool(int itemId, int num)> useItem;
    // The total amount of the item ever added.
    std::function<int(int itemId)> getItemUseCount;
    std::function<void(std::function<void()> success, std::function<void(std::string)> fail)> showBanner;
    std::function<void()> hideBanner;
    std::function<bool()> isNotAD;
    // The banner schedule [start, interval] of the level kind in play.
    std::function<std::vector<int>()> bannerInfo;
    // The level number of the level kind in play.
    std::function<int()> levelIdFromLevelType;
    std::function<std::string()> gamePageTitle;
    std::function<bool()> isGuiding;
};

GamePageServices& PageServices();
void SetGamePageServices(GamePageServices services);

// Calls through the seams, logging an unset one once per run.
namespace page_seam {
LevelManager* LevelDriver();
int GetItemCount(int itemId);
bool UseItem(int itemId, int num);
int GetItemUseCount(int itemId);
void ShowBanner(std::function<void()> success, std::function<void(std::string)> fail);
void HideBanner();
bool IsNotAD();
std::vector<int> BannerInfo();
int LevelIdFromLevelType();
std::string GamePageTitle();
bool IsGuiding();
}  // namespace page_seam

}  // namespace Orvane
