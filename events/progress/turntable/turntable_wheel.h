#pragma once

#include <functional>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "events/progress/turntable/turntable_controller.h"
#include "framework/ui/a_behaviour.h"
#include "framework/widgets/a_button.h"
#include "shop/pages/purchase_prop.h"

namespace Orvane {


// One prize slot of a wheel: the prize's icon and count, greyed and marked once won this cycle.
class ItemTurnChild : public ABehaviour {
public:
    ItemTurnChild() = default;
    ItemTurnChild(const ItemTurnChild& other) = default;

    void Init(int cfgId, int wheel, int itemId, int count);
    void UpdateGray();
    int Type() const { return type; }
    int CfgId() const { return cfgId; }
    bool IsSelectedShown() const;

private:
    eng::Weak<eng::GameObject> selected;
    std::vector<eng::Weak<eng::ui::GreyEffect>> grays;
    int type = 0;
    int cfgId = 0;
};

// One wheel of eight prizes. A spin turns it to the prize the controller already granted,
// marks the slot, and after a short pause shows the reward page; two taps on the page skip.
class ItemTurn : public ABehaviour {
public:
    ItemTurn() = default;
    ItemTurn(const ItemTurn& other);

    void InitEvent() override;
    virtual void Init();
    virtual void OnEnter() {}
    virtual void UpdateGroupBtn(bool /*isInit*/) {}
    virtual void UpdateItemChild();
    virtual void Skip();

    // Spins through the controller and turns to what it gave; false when it refused.
    bool Collect(int multi, int collectType, SpinPrice price);
    // Turns to a spin already made (a bought one).
    bool Play(const TurntableCollectArgs& result);
    bool IsRolling() const { return rolling_; }
    float AngleZ() const;
    const std::vector<ItemTurnChild*>& Slots() const { return slots; }

    // from the template
    int type = 0;
    eng::Weak<eng::Transform> rotateTran;
    int RotateNumber = 4;
    float RotateSpeed = 1000.0f;
    float deceleration = 3.0f;
    float minSpeed = 50.0f;
    float surRotate = 720.0f;
    int All = 8;
    bool enblePrecise = true;

protected:
    void OnCloned(const eng::ObjectRemap& remap) override;
    void StartRoulette(int k);
    eng::Routine Roulette();
    void RunEndAction1();
    void RunEndAction2();

    std::vector<ItemTurnChild*> slots;
    const std::vector<const TurntableController::WheelRow*>* cfgs = nullptr;
    float degrees = 0;
    float curRotateSpeed = 0;
    int selectedIndex = 1;
    int collectNum = 0;
    float targetAngleZ = 0;
    std::function<void()> rollEndAction1;
    std::function<void()> rollEndAction2;
    eng::RoutineHandle rotating;
    bool rolling_ = false;
};

// Wheel 0: a free spin with the banked win points, else one for a universal card or a
// rewarded advertisement.
class ItemTurnNormal : public ItemTurn {
public:
    ItemTurnNormal() = default;
    ItemTurnNormal(const ItemTurnNormal& other) = default;

    void InitEvent() override;
    void Init() override;
    void UpdateGroupBtn(bool isInit) override;
    int State() const { return state; }

    void OnFreeBtn();
    void OnCardBtn();
    void OnAdBtn();

    eng::Weak<eng::ui::Text> descText;
    eng::Weak<AButton> cardBtn;
    eng::Weak<eng::ui::Text> cardText;
    eng::Weak<AButton> adBtn;
    eng::Weak<eng::ui::Text> adText;
    eng::Weak<AButton> freeBtn;
    eng::Weak<eng::ui::Text> freeText;
    eng::Weak<eng::GameObject> group;
    eng::Weak<eng::GameObject> middleClickBtn;
    eng::Weak<eng::GameObject> clickBtn;

private:
    int state = 0;
};

// Wheel 1: spun by buying shop row 6002. The purchase itself spins it; while this wheel is
// the one shown it turns to the prize, else the reward page shows on its own.
class ItemTurnSpecial : public ItemTurn {
public:
    static constexpr int shopConfigId = TurntableController::kPaidSpinShopId;

    ItemTurnSpecial() = default;
    ItemTurnSpecial(const ItemTurnSpecial& other) = default;

    void InitEvent() override;
    void Init() override;
    void OnEnter() override;
    void UpdateGroupBtn(bool isInit) override;
    int State() const { return state; }

    eng::Weak<eng::GameObject> buyGroup;
    eng::Weak<PurchaseProp> buyBtn;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int state = 0;
};

void RegisterTurntableWheelComponents();

}  // namespace Orvane
