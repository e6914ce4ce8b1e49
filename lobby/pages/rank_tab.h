#pragma once

#include <memory>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/recycling_list.h"
#include "engine/ui/text.h"
#include "framework/widgets/a_button.h"
#include "lobby/home/tab_page.h"
#include "lobby/pages/ranking_controller.h"

namespace eng::assets {
class SpriteAtlas;
}

namespace Orvane {

struct HomeRankingItemData {
    RankingAreaInfo Info;
};

struct HomeRankingContext : eng::ui::ListContext {};

// One ranked area: its rank, name and passes of the day, with skin faces popping in.
// The player's own area wears its own ground and title, the dressed skin and a bubble.
class HomeRankingItem : public eng::ui::ListCell<HomeRankingItemData, HomeRankingContext> {
public:
    HomeRankingItem() = default;
    HomeRankingItem(const HomeRankingItem&) = default;

    std::vector<eng::Weak<eng::GameObject>> bgs;     // [0] another area, [1] the own one
    std::vector<eng::Weak<eng::GameObject>> titles;  // the same
    eng::Weak<eng::ui::Text> rankText;
    eng::Weak<eng::ui::Text> dayText;
    eng::Weak<eng::ui::Text> nameText;
    eng::Weak<eng::ui::Text> numText;
    eng::Weak<eng::ui::Text> tipText;
    std::vector<eng::Weak<eng::GameObject>> otherSkins;  // each holds an image
    eng::Weak<eng::ui::Image> ownerSkinImage;
    eng::Weak<eng::GameObject> talkTran;
    eng::Weak<AButton> ownerBtn;

    static void RegisterFields();
    // The cells enabled now.
    static std::vector<HomeRankingItem*>& HomeRankingItemList();
    static bool IsAreaShown(int areaId);

    void UpdateContent(const HomeRankingItemData& itemData) override;
    void UpdateUI();
    // The row's area id, -1 without data.
    int Id() const { return hasData_ ? data.Info.id : -1; }
    bool IsOwnArea() const;
    bool IsIconRoutineRunning() const { return iconRoutine_.IsRunning(); }

protected:
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    void WriteTexts();
    void ClearTween();
    void RefreshOwn();
    eng::Routine IconRoutine();

    HomeRankingItemData data;
    bool hasData_ = false;
    bool shownOwn_ = false;
    eng::RoutineHandle iconRoutine_;
};

class HomeRankingScroller : public eng::ui::RecyclingList<HomeRankingItemData, HomeRankingContext> {
public:
    HomeRankingScroller() = default;
    HomeRankingScroller(const HomeRankingScroller&) = default;
};

// The lobby's third tab: today's ranking of areas as a recycling list, scrolled to the
// player's own area.
class TabPageRank : public TabPage {
public:
    static constexpr float kScrollSeconds = 0.2f;

    TabPageRank() = default;
    TabPageRank(const TabPageRank& o) : TabPage(o) {}

    // The skin atlas, loaded once and shared by every cell; null until it arrives.
    static std::shared_ptr<eng::assets::SpriteAtlas>& SkinAtlas();

    void InitEvent() override;
    void OnTabPageShow() override;
    void OnTabPageHide() override;
    void MoveToTargetArea(int id);
    HomeRankingScroller* Scroller() const { return scroller; }
    const std::vector<HomeRankingItemData>& RankingItemDatas() const { return rankingItemDatas; }

private:
    void InitScroller();

    HomeRankingScroller* scroller = nullptr;
    std::vector<HomeRankingItemData> rankingItemDatas;
};

}  // namespace Orvane
