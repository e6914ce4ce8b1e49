#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {

class LevelManager;
class UIBase;

// What the in-game pages need from subsystems that are filled in at start-up:
// the inventory, the SDK's banner and the level flow.
// Each unset entry logs once that it is not connected and answers a neutral value.
struct GamePageServices {
    std::function<LevelManager*()> levelDriver;
    std::function<int(int itemId)> getItemCount;
    // Subtracts when enough are held; false and no change otherwise.
    std::function<bool(int itemId, int num, std::string scene)> useItem;
    std::function<void(int itemId, int num, std::string scene)> addItem;
    // The total amount of the item ever added.
    std::function<int(int itemId)> getItemUseCount;
    std::function<void(std::function<void()> success, std::function<void(std::string)> fail)> showBanner;
    std::function<void()> hideBanner;
    // The banner schedule [start, interval] of the level kind in play.
    std::function<std::vector<int>()> bannerInfo;
    // The level number of the level kind in play.
    std::function<int()> levelIdFromLevelType;
    std::function<std::string()> gamePageTitle;
    // Revive and fail pages.
    std::function<void(std::string buttonId, std::function<void()> success)> showReward;
    std::function<bool()> isBuildLevel;
    std::function<bool()> isNormalLevel;
    std::function<int()> levelId;
    // Counts one revive offer in the level record and answers the new count.
    std::function<int()> addReviveCount;
    std::function<void(int levelId)> addReviewAdCount;
    std::function<bool()> isWinningStreakUnlocked;
    std::function<void(std::string name, std::vector<std::pair<std::string, int>> properties)> trackEvent;
    // Fail pages' loss rule.
    std::function<void()> showInterstitial;
    std::function<void()> share;
};

GamePageServices& PageServices();
void SetGamePageServices(GamePageServices services);

// Calls through the seams, logging an unset one once per run.
namespace page_seam {
LevelManager* LevelDriver();
int GetItemCount(int itemId);
bool UseItem(int itemId, int num, const std::string& scene = "");
void AddItem(int itemId, int num, const std::string& scene);
int GetItemUseCount(int itemId);
void ShowBanner(std::function<void()> success, std::function<void(std::string)> fail);
void HideBanner();
std::vector<int> BannerInfo();
int LevelIdFromLevelType();
std::string GamePageTitle();
// `success` runs only while the page's showing that asked lasts: an advertisement that
// ends after the page closed pays nothing.
void ShowReward(const UIBase& page, const std::string& buttonId, std::function<void()> success);
bool IsBuildLevel();
bool IsNormalLevel();
int LevelId();
int AddReviveCount();
void AddReviewAdCount(int levelId);
bool IsWinningStreakUnlocked();
void ShowInterstitial();
void Share();
void TrackEvent(const std::string& name, std::vector<std::pair<std::string, int>> properties = {});
// Logs once per run that the named seam is not connected yet.
void ReportMissing(std::string_view name);
}  // namespace page_seam

}  // namespace Orvane
