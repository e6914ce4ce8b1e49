#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "framework/ui/a_behaviour.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"

namespace Orvane {

// Copies of one icon burst out around where units were won and then fly, one after
// another, to the counter that receives them. The page fills in the step callbacks,
// sets the number of copies and calls Play; every end of a flight clears them.
class UIFly : public ABehaviour {
public:
    UIFly() = default;
    UIFly(const UIFly& other);

    void Awake() override;

    // Ignored while a flight runs (its callback is dropped).
    void Play(const glm::vec3& sPos, const glm::vec3& ePos, std::function<void()> cb);
    // Ends the running flight now: the first-arrival callback if it is still due,
    // then the end callback.
    void StopPlay();
    void Close();
    void OnOneStempComplete();
    void SetMaxCount(int num) { maxCount = num; }
    bool IsPlaying() const { return isPlaying_; }

    std::function<void()> onOneStepComplete;
    std::function<void()> onOneStepStart;
    std::function<void()> onStepComplete;
    std::function<void()> onStepStart;

    // Template fields.
    eng::Weak<eng::GameObject> itemTemplate;
    eng::Weak<eng::Transform> startPoint;
    eng::Weak<eng::Transform> endPoint;
    float randomDelta = 0.9f;
    int maxCount = 10;
    float minDuration = 0.06f;
    float maxDuration = 0.08f;

    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};

    // Copies made so far, shown or pooled.
    int CopiesMade() const { return copiesMade_; }

protected:
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    eng::Routine PlayRoutine();
    void ClearFlight();
    eng::GameObject* Spawn();

    bool isPlaying_ = false;
    std::function<void()> onEnd;
    eng::RoutineHandle playCor;
    std::vector<eng::tween::Sequence> seqList;
    std::vector<eng::Weak<eng::GameObject>> itemList;
    std::deque<eng::Weak<eng::GameObject>> pool;
    int copiesMade_ = 0;
};

// A page that plays one flight from its UIFlyVo payload and closes when it ends.
class UIFlyGolde : public UIBase {
public:
    UIFlyGolde() = default;
    UIFlyGolde(const UIFlyGolde&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    UIFly* Fly() const { return uiFly.Get(); }

protected:
    eng::Weak<UIFly> uiFly;
    std::shared_ptr<UIFlyVo> vo;
};

class UIFlyGoldPage : public UIFlyGolde {
public:
    UIFlyGoldPage() = default;
    UIFlyGoldPage(const UIFlyGoldPage&) = default;
};

class UIFlyGoldPage2 : public UIFlyGolde {
public:
    UIFlyGoldPage2() = default;
    UIFlyGoldPage2(const UIFlyGoldPage2&) = default;
};

// A fixed set of coin images below the component that fly to a point, 0.05 s apart.
class CoinAniItem : public ABehaviour {
public:
    CoinAniItem() = default;
    CoinAniItem(const CoinAniItem& other) : ABehaviour(other) {}

    void Awake() override;
    void StartAni(const glm::vec3& tar);
    void OnAniCheck();
    int Running() const { return count; }

protected:
    std::vector<eng::Weak<eng::GameObject>> childs;
    int count = 0;
};

// The same after the object's own clip "DailyCoinAnimation" has played for 0.7 s.
class CoinAniItem2 : public CoinAniItem {
public:
    CoinAniItem2() = default;
    CoinAniItem2(const CoinAniItem2& other) : CoinAniItem(other) {}

    void StartAni(const glm::vec3& tar);
    void PlayAniDelay();

private:
    glm::vec3 targetPos{0.0f};
};

}  // namespace Orvane
