#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/lists/recycling_list.h"
#include "framework/ui/ui_base.h"
#include "lobby/build/fs_build_home_item.h"

namespace eng {
class Transform;
namespace ui {
class Text;
class Toggle;
}  // namespace ui
}  // namespace eng

namespace Orvane {

class AButton;

// The recycling list of home rows.
class FSBuildHomeScroller : public eng::ui::RecyclingList<FSBuildHomeItemData, FSBuildHomeContext> {
public:
    FSBuildHomeScroller() = default;
    FSBuildHomeScroller(const FSBuildHomeScroller&) = default;

    void UpdateData(std::vector<FSBuildHomeItemData> items) {
        Context().ItemsCount = static_cast<int>(items.size());
        RecyclingList::UpdateData(std::move(items));
    }
    // The cell showing row `index`, when it is in view.
    FSBuildHomeItem* CellAt(int index) const;
};

// The home list: the normal homes and the time-limited ones on two tabs, each row with
// its action and its bonus level, and the start button of the next level.
class UIHomeShowPage : public UIBase {
public:
    using BuildType = GameConfig::BuildType;
    static constexpr float kLonelyRowPosition = 0.22f;

    UIHomeShowPage() = default;
    UIHomeShowPage(const UIHomeShowPage& o) : UIBase(o) {}

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;

    void OnTabSelected(BuildType type);
    // The level button of the row of the first normal home, or null when that row is
    // not shown.
    AButton* GetGuideButton() const;
    FSBuildHomeScroller* NormalList() const { return FsBuildHomeScroller; }
    FSBuildHomeScroller* TimeLimitList() const { return FsBuildTimeLimitHomeScroller; }
    const std::vector<eng::ui::Toggle*>& Toggles() const { return toggles; }

    static constexpr int tabTypeAry[2] = {1, 0};

protected:
    void Update() override;

private:
    void UpdateTabState();
    void BindNormalRows();
    void BindTimeLimitRows();
    void OnStart();

    FSBuildHomeScroller* FsBuildHomeScroller = nullptr;
    FSBuildHomeScroller* FsBuildTimeLimitHomeScroller = nullptr;
    AButton* closeBtn = nullptr;
    AButton* startBtn = nullptr;
    eng::ui::Text* titletext = nullptr;
    eng::ui::Text* continuetext = nullptr;
    eng::ui::Text* limitTimeText = nullptr;
    eng::ui::Text* limitTimeTextLight = nullptr;
    eng::ui::Text* classicsText = nullptr;
    eng::ui::Text* classicsTextLight = nullptr;
    eng::Transform* tabTrans = nullptr;
    std::vector<eng::ui::Toggle*> toggles;
    std::vector<FSBuildHomeItemData> timeLimitItemDataList;
    const BuildHomeDataProess* boundEntries_ = nullptr;
    std::size_t boundCount_ = 0;
    int boundLimitVersion_ = -1;
    float limitPadding_ = 0.0f;
    bool isInit = false;
    // the delayed step of the latest showing; an older one does nothing
    int showing_ = 0;
};

}  // namespace Orvane
