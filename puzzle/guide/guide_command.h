#pragma once

#include <string>
#include <string_view>

#include "engine/core/weak.h"
#include "framework/bus/subscribe_data.h"
#include "puzzle/guide/guide_type.h"

namespace eng {
class Transform;
}

namespace Orvane {

class LevelManager;
class UIGamePage;
class UIGuidePage;

// One tutorial step. The service starts it with Exec, which opens the overlay page; once
// the page shows, ExecFinish runs Init and OnEnter. The service ticks Update every 0.05 s
// until the step sets IsFinish, then calls Destroy. Its owner id for the bus, and the weak
// handles that callbacks keep to it, come from its object.
class GuideCommand : public eng::Object {
public:
    static constexpr const char* TAG = "Guide";

    GuideCommand() = default;
    ~GuideCommand() override;

    virtual GuideType GetGuideType() const = 0;
    virtual bool IsSave() const { return isSave_; }
    virtual void SetIsSave(bool save) { isSave_ = save; }
    bool IsFinish() const { return isFinish_; }
    void SetIsFinish(bool finish) { isFinish_ = finish; }

    virtual void Init() {}
    // Removes the step's subscriptions, runs OnExit and closes the overlay page.
    virtual void Destroy();
    virtual void Update(float deltaTime) { (void)deltaTime; }
    virtual void OnEnter() {}
    virtual void OnExit() {}

    void Exec();
    void ExecFinish();

    UIGuidePage* Page() const;
    int OwnerId() const { return GetInstanceId(); }

protected:
    void Subscribe(std::string_view msgId, PlainHandler handler);
    void Subscribe(std::string_view msgId, PayloadHandler handler);
    void Finish() { isFinish_ = true; }
    // The game page's hint line at the bottom: the language text of `id`, or off.
    static void BottomHintOn(int id);
    static void BottomHintOff();
    static void RotationLock(bool locked);
    static LevelManager* LevelDriver();
    static UIGamePage* GamePage();
    // The object at `path` below the level driver, as the backend names it; null when absent.
    static eng::Transform* FindLevelTarget(const std::string& path);
    // A target that is not there: logged once, since the step then counts as done.
    void MissingTarget(std::string_view what);

    eng::Weak<UIGuidePage> page;

private:
    bool isSave_ = true;
    bool isFinish_ = false;
};

}  // namespace Orvane
