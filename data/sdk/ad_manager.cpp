#include "data/sdk/ad_manager.h"

#include <memory>

void AdManager::ShowSplash() {
    if (isInit_ && iADPlayer) iADPlayer->ShowSplash();
}

void AdManager::ShowRewardAd(AdAction success, AdTextAction fail) {
    if (!isInit_) return;
    if (isCheat_) {
        if (success) success();
        return;
    }
    if (!iADPlayer) return;
    // a player that answers twice, or both ways, still pays once
    auto answered = std::make_shared<bool>(false);
    iADPlayer->ShowRewardAD(
        [answered, success = std::move(success)] {
            if (*answered) return;
            *answered = true;
            if (success) success();
        },
        [answered, fail = std::move(fail)](const std::string& error) {
            if (*answered) return;
            *answered = true;
            if (fail) fail(error);
        });
}

void AdManager::ShowFullAd() {
    if (isInit_ && iADPlayer) iADPlayer->ShowFullScreenAD();
}
void AdManager::ShowBanner() {
    if (isInit_ && iADPlayer) iADPlayer->ShowBanner();
}
void AdManager::HideBannder() {
    if (isInit_ && iADPlayer) iADPlayer->HideBanner();
}
void AdManager::OnAppPauseChanged(bool isPaused) {
    if (iADPlayer) iADPlayer->OnAppPauseChanged(isPaused);
}
