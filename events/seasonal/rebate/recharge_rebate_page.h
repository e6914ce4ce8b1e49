#pragma once

#include <memory>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "events/seasonal/rebate/recharge_rebate_controller.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"

namespace Orvane {

// The round's boxes on two bars, the first three on the upper one; each stands where its
// purchase count falls on its bar. The round's role stands above them.
class UIGiftRechargeRebatePage : public UIBase {
public:
    UIGiftRechargeRebatePage() = default;
    UIGiftRechargeRebatePage(const UIGiftRechargeRebatePage&) = default;

    static constexpr int upBoxCnt = 3;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void UpdateView();
    void OnBoxClick(int id);
    eng::GameObject* Box(int id) const;
    float UpperFill() const;
    float LowerFill() const;

private:
    void BuildBoxes();
    void RefreshBox(eng::GameObject* box, int id) const;
    void ShowRole();

    std::shared_ptr<UIVo> vo;
    eng::Weak<eng::GameObject> bubble, upGroup, downGroup, claimBtn, roleHolder;
    eng::Weak<eng::ui::Image> upFill, downFill;
    eng::Weak<eng::ui::Text> desc;
    float upWidth = 0;
    float downWidth = 0;
    std::vector<const GameConfig::Game_RechargeRebateCfg*> roundCfg;
    int roundId = -1;
    int maxChargeCnt1 = 1;
    int maxChargeCnt2 = 1;
};

void RegisterRebatePageComponents();

}  // namespace Orvane
