#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"
#include "puzzle/guide/guide_command.h"
#include "puzzle/guide/guide_type.h"

class PlayerSaveData;

namespace Orvane {

// The tutorial service: the registry of steps not done yet, at most one running, ticked
// every 0.05 s, ended when it finishes or when the level starts, restarts, ends or offers
// a revive, and recorded for good in the player record.
class GuideController : public Singleton<GuideController> {
public:
    static constexpr const char* TAG = "Guide";
    static constexpr int kControllerType = 6;
    static constexpr float kInterval = 0.05f;

    GuideController();
    ~GuideController();

    int GetControllerType() const { return kControllerType; }
    void Init();
    void AddGuideCommand(GuideType type, std::unique_ptr<GuideCommand> cmd);
    bool IsCompleteGuide(GuideType type) const;
    bool IsShowGuide(GuideType type) const;
    void ShowGuide(GuideType type);
    void SaveGuideData(GuideType type);
    void SaveGuide(GuideType type);
    void ExitAndSaveGuide();
    void OnGuideExit(const std::any& payload);
    void CloseGuide() { isGuiding_ = false; }
    void Update();

    bool IsGuiding() const { return isGuiding_; }
    GuideType Type() const { return type_; }
    GuideCommand* RunningCommand() const { return guideCommand; }
    GuideCommand* Registered(GuideType type) const;
    int OwnerId() const { return ownerId_; }

    // The level of a remote [level, path] pair; a value that is no level number is logged
    // and the built-in pair's level used.
    static int GuideLevel(const std::vector<std::string>& pair, const std::vector<std::string>& builtIn,
                          const char* key);
    // The path of such a pair, or the built-in one when it is missing.
    static const std::string& GuidePath(const std::vector<std::string>& pair, const std::vector<std::string>& builtIn);

private:
    PlayerSaveData* Player();

    PlayerSaveData* playerSaveData = nullptr;
    bool isGuiding_ = false;
    GuideType type_ = GuideType::None;
    GuideCommand* guideCommand = nullptr;
    std::map<GuideType, std::unique_ptr<GuideCommand>> guideCommandDic;
    float interval = kInterval;
    int ownerId_;
    bool inited_ = false;
};

// Lives beside the level while it is played: when the game page is ready it queues the
// level's due steps and shows them one after another.
class GuideLevelTrigger : public eng::Component {
public:
    GuideLevelTrigger() = default;
    GuideLevelTrigger(const GuideLevelTrigger&) = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnUIStageComplete();
    void OnGuideComplete(const std::any& payload);
    void CheckGuide();
    void OnEasterAct();

    const std::deque<GuideType>& Queue() const { return guideQueue; }

private:
    std::deque<GuideType> guideQueue;
};

}  // namespace Orvane
