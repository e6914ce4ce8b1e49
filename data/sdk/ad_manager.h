#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/core/singleton.h"

using AdAction = std::function<void()>;
using AdTextAction = std::function<void(const std::string&)>;

// An advertisement player that can stand behind AdManager.
class IADPlayer {
public:
    virtual ~IADPlayer() = default;
    virtual void Init(bool showSplash) = 0;
    virtual bool LoadRewardAD() = 0;
    virtual void ShowRewardAD(AdAction success, AdTextAction fail) = 0;
    virtual void CheckRewardAD() = 0;
    virtual void LoadFullScreenAD() = 0;
    virtual void ShowFullScreenAD() = 0;
    virtual void ShowSplash() = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void OnAppPauseChanged(bool isPaused) = 0;
};

// Players without an ad network: a rewarded ad succeeds at once.
class ADPlayerDefault : public IADPlayer {
public:
    void Init(bool) override {}
    bool LoadRewardAD() override { return true; }
    void ShowRewardAD(AdAction success, AdTextAction) override {
        if (success) success();
    }
    void CheckRewardAD() override {}
    void LoadFullScreenAD() override {}
    void ShowFullScreenAD() override {}
    void ShowSplash() override {}
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void OnAppPauseChanged(bool) override {}
};
class ADPlayerDouyin final : public ADPlayerDefault {};

// A second, self-contained ad front. Nothing attaches a player, so it stays inactive:
// every show does nothing until a player is attached and the manager set up.
class AdManager : public Orvane::Singleton<AdManager> {
public:
    bool IsInit() const { return isInit_; }
    bool IsCheat() const { return isCheat_; }

    void Init() {}
    void ShowSplash();
    // Success or failure reaches its callback at most once per request.
    void ShowRewardAd(AdAction success, AdTextAction fail);
    void ShowFullAd();
    void ShowBanner();
    void HideBannder();
    void SetCheat(bool c) { isCheat_ = c; }
    void OnAppPauseChanged(bool isPaused);

private:
    std::unique_ptr<IADPlayer> iADPlayer;
    bool isInit_ = false;
    bool isCheat_ = false;
};
