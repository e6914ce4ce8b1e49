/*
 * Declares the page that draws the kitchen's stages and passes its clicks to the controller. It
 * keeps no progress of its own, just handles to its widgets, the data it was opened with and a
 * flag for the end notice.
 */
#pragma once

#include <memory>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/text.h"
#include "events/seasonal/kitchen/sweet_kitchen_controller.h"
#include "framework/ui/ui_base.h"

namespace Orvane {

// The kitchen's stages on a bar in three thirds, the wins still needed and the theme's icon;
// one template per theme (the subclasses below).
class UIGiftSweetKitchenPage : public UIBase {
public:
    UIGiftSweetKitchenPage() = default;
    UIGiftSweetKitchenPage(const UIGiftSweetKitchenPage&) = default;

    // The x positions of the boxes, in stage order.
    static constexpr float kBoxX[3] = {175.0f, 338.0f, 523.0f};

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void UpdateView();
    void OnGoBtnClick();
    void OnClaimBtnClick();
    void OnClickBox(int stageId);
    eng::GameObject* Box(int stageId) const;

private:
    void BuildBoxes();
    void RefreshBox(eng::GameObject* box, const GameConfig::Game_SweetKitchenCfg& row) const;
    void StartEndTip();
    eng::Routine ActEndTip();

    // Null when the page was opened without this type of data, and again once Close has run its
    // callback.
    std::shared_ptr<UIGiftSweetKitchenPageVo> vo;
    // Weak, as the scene owns these objects; each use checks Get() for null first.
    eng::Weak<eng::GameObject> boxGroup, bubble, goBtn, claimBtn;
    eng::Weak<eng::ui::Text> desc;
    eng::Weak<eng::ui::Image> bar, icon;
    eng::Weak<eng::ui::CountdownLabel> countDown;
    // Set once the end notice has been started, until InitView clears it.
    bool isFinish = false;
};

// The subclasses add nothing: they give each theme a type to register under its own name.
class UIGiftSweetKitchenPage1 : public UIGiftSweetKitchenPage {};
class UIGiftSweetKitchenPage2 : public UIGiftSweetKitchenPage {};

void RegisterKitchenPageComponents();

}  // namespace Orvane
