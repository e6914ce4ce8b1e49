#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "events/progress/turntable/turntable_wheel.h"
#include "framework/ui/ui_data.h"
#include "puzzle/pages/ui_game_win_page.h"

namespace Orvane {

// Holds the wheels side by side: the chosen one in the middle, the others to its left and
// right; only the chosen wheel's buttons show.
class GameWinTurnTable : public ABehaviour {
public:
    GameWinTurnTable() = default;
    GameWinTurnTable(const GameWinTurnTable& other);

    void Init();
    void SetType(int wheel, bool anim);
    void UpdateItemChild();
    ItemTurn* Wheel(int wheel) const;
    int Type() const { return type; }

    eng::Weak<eng::Transform> leftPoint;
    eng::Weak<eng::Transform> middlePoint;
    eng::Weak<eng::Transform> rightPoint;
    std::vector<eng::Weak<ItemTurn>> wheels;
    std::vector<eng::Weak<eng::GameObject>> btnGroups;
    float moveTime = 0.5f;

protected:
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    int type = 0;
    std::vector<eng::tween::Tween> moves;
};

// Page 2004: the two wheels with their tabs and arrows, one bar per wheel counting its spins
// towards its chest, and the chest that opens on the page when it is due.
class UIGameWinTurnTablePage : public UIGameWin {
public:
    UIGameWinTurnTablePage() = default;
    UIGameWinTurnTablePage(const UIGameWinTurnTablePage& other) : UIGameWin(other) {}

    static inline int Type = 0;
    static inline int MaxType = 1;
    static inline int State = 0;
    static inline std::function<void()> turntableSkip;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void SetType(int wheel, bool anim);
    void UpdateTopProgress(bool anim);
    void OnSkipBtn();
    GameWinTurnTable* Holder() const { return holder.Get(); }
    bool IsChestOpening() const { return chestOpening_; }
    int SkipTaps() const { return skipTaps; }

private:
    void OnRollStart();
    void OnRollRewardEnd();
    void UpdateArrows();
    void OpenChest();
    eng::Routine ChestRoutine(int wheel);
    void EndChest();

    std::vector<eng::Weak<eng::GameObject>> tabs;
    std::vector<eng::Weak<eng::ui::Image>> bars;
    std::vector<eng::Weak<eng::GameObject>> chests;
    eng::Weak<eng::GameObject> chestArea;
    eng::Weak<GameWinTurnTable> holder;
    eng::Weak<eng::GameObject> leftBtn;
    eng::Weak<eng::GameObject> rightBtn;
    eng::Weak<eng::GameObject> maskBtn;
    eng::Weak<eng::GameObject> maskBlock;
    std::shared_ptr<UIVo> vo;
    eng::tween::Tween barTween;
    eng::RoutineHandle chestRoutine;
    int skipTaps = 0;
    bool chestOpening_ = false;
    std::function<void()> chestShow_;
    eng::Weak<eng::GameObject> liftedChest_;
    eng::Weak<eng::Transform> chestParent_;
    glm::vec3 chestAt_{0.0f};
    bool blocked_ = false;
};

// The turntable page and its wheels, for the page manager and templates.
void RegisterTurntableComponents();

}  // namespace Orvane
