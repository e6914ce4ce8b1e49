#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/cancellation.h"
#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/text.h"
#include "framework/core/reward_info.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"

namespace Orvane {

// The chain's six cards: only the first can be claimed. A claim is granted and the chain
// moved before its reward page shows; when that page closes, candies fly into the bar, the
// cards shift one place and a full bar opens the box.
class UIGiftUnlimitSupplyPage : public UIBase {
public:
    UIGiftUnlimitSupplyPage() = default;
    UIGiftUnlimitSupplyPage(const UIGiftUnlimitSupplyPage&) = default;

    static constexpr std::array<glm::vec2, 6> AwardPosAry = {
        glm::vec2{0, 0}, glm::vec2{362, 0}, glm::vec2{362, -323}, glm::vec2{0, -323}, glm::vec2{0, -646},
        glm::vec2{362, -646}};
    static constexpr glm::vec3 CandyAniPos = {-86, 200, 0};
    static constexpr glm::vec3 CandyAniSmallScale = {0.5f, 0.5f, 0};
    static constexpr float kClickReleaseSeconds = 5.0f;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnFreeBtnClick(int cardIndex);
    void OnBuyBtnClick(int cardIndex);
    void OnCloseBtnClick();
    bool IsCanClick() const { return isCanClick; }
    bool IsAnimating() const { return animating.IsRunning(); }
    eng::GameObject* Card(int index) const;

private:
    void InitAwardNode();
    void UpdateView();
    void UpdateProgress(bool isAnima);
    void UpdateAwardItem(int childIndex, eng::GameObject* card);
    // Played when a claim's reward page closed: the chain was already moved with the grant.
    void AfterGetAawrd();
    eng::Routine ClaimAnimation();
    eng::Routine BoxRoutine();
    void OnRewardQueueEnd(const std::any& payload);
    void ClosePageView();
    bool RefuseClick(int cardIndex);

    std::string curScene = "UnlimitSupplyCharge";
    bool isCanClick = true;
    std::shared_ptr<UIVo> vo;
    eng::Weak<eng::GameObject> candyGroup, candyIcon, awardGroup, maskBlock, box, boxLight;
    eng::Weak<eng::ui::Text> progressText;
    eng::Weak<eng::ui::Image> progressBar;
    eng::Weak<eng::ui::CountdownLabel> countDown;
    eng::RoutineHandle animating;
    eng::tween::Tween clickRelease;
    eng::CancellationTokenSource showing;
};

void RegisterSupplyPageComponents();

}  // namespace Orvane
