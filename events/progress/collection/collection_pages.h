/*
 * Gives the two collecting events their screens: full pages, and the small components that sit
 * inside page templates as boxes, board rows, gift packs and a bonus bar. Scene objects are
 * referred to through eng::Weak handles, not owned. A page passes data down into its components,
 * and these call back through a std::function or ask the controllers. Pages that exist per theme
 * share one base class and differ by a numbered, empty subclass, which is opened by its class
 * name.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/lists/recycling_list.h"
#include "engine/ui/text.h"
#include "data/save/progress_event_records.h"
#include "framework/core/reward_info.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/bubble_item_reward.h"

// What the player sees of the two collection events: the personal page with its three
// boxes, the race's board of 50 and its intro, the two gift-pack pages, the gift button and
// the double-collect bar. The pages only read and call the two controllers.
namespace Orvane {

// One of the personal page's three boxes.
class CollectionBoxItem : public eng::Component {
public:
    CollectionBoxItem() = default;
    CollectionBoxItem(const CollectionBoxItem&) = default;

    // Zero-based and the same number the controller's box methods take: 0 to 2 here, so the box
    // with index 1 belongs to the second entry of the theme's targets.
    int index = 0;
    eng::Weak<AButton> button;
    eng::Weak<eng::GameObject> openTran;
    eng::Weak<eng::GameObject> closeTran;
    eng::Weak<eng::GameObject> lightTran;
    eng::Weak<eng::Transform> pointTran;
    eng::Weak<BubbleItemReward> bubbleItemReward;

    void Awake() override;
    void UpdateUI();
    void OnBtnClick();
};

// The event's gift-pack button: 1 the personal event, 2 the race.
class CollectionGiftBtn : public eng::Component {
public:
    CollectionGiftBtn() = default;
    CollectionGiftBtn(const CollectionGiftBtn&) = default;

    int giftIndex = 1;
    eng::Weak<AButton> giftBtn;
    eng::Weak<eng::ui::Image> giftImg;
    eng::Weak<eng::ui::Text> giftText;

    void Awake() override;
    void UpdateUI();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The countdown of the first double-collect item of `checkItemIds` that runs.
class ItemEndlessX2Bar : public eng::Component {
public:
    ItemEndlessX2Bar() = default;
    ItemEndlessX2Bar(const ItemEndlessX2Bar&) = default;

    std::vector<int> checkItemIds;
    eng::Weak<eng::GameObject> content;
    eng::Weak<eng::ui::CountdownLabel> countDownText;
    eng::Weak<eng::ui::Image> iconImg;

    void UpdateUI();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Shared body of both theme pages. It serves two phases: while the event runs it shows progress
// and the boxes, and in the reward phase the boxes reached but not yet claimed are paid out and a
// result dialog follows.
class UICollectionPersonalPage : public UIBase {
public:
    UICollectionPersonalPage() = default;
    UICollectionPersonalPage(const UICollectionPersonalPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    // Overriding this overload hides the base class's other Close overloads by C++ name lookup;
    // the using line above brings them back for callers.
    void Close() override;
    void UpdateUI();

private:
    void UpdateCountDown();
    void CheckActivityFinish();

    eng::Weak<eng::ui::Text> title, desc;
    eng::Weak<eng::ui::CountdownLabel> countdown;
    eng::Weak<eng::ui::Image> progress;
    std::vector<eng::Weak<CollectionBoxItem>> boxes;
    eng::Weak<eng::GameObject> collectBtn, startBtn;
    eng::Weak<CollectionGiftBtn> giftBtn;
    eng::Weak<ItemEndlessX2Bar> x2Bar;
    std::function<void()> onClosed;
    bool isFinish = false;
};
// The number is the theme id from the config: the personal controller builds the name as
// "UICollectionPersonalPage" plus the id, so theme 2 opens UICollectionPersonalPage2. A further
// theme needs its own class and template under the matching name.
class UICollectionPersonalPage1 : public UICollectionPersonalPage {};
class UICollectionPersonalPage2 : public UICollectionPersonalPage {};

// What the list hands to one row. Info is held by value, so a row shows the player as he stood
// when the data was built, and later changes to the save record need fresh rows.
struct CollectionRaceItemData {
    int Index = 0;
    CollectionRaceUserInfo Info;
    // Lets a row ask for its rewards to be shown without knowing the page; the signature is that
    // of UICollectionRacePage::ShowBubble.
    std::function<void(eng::Transform*, const std::vector<RewardInfo>&)> OnBoxAction;
};
// Adds nothing to the base context; it is there to fill the second template argument that the row
// and the list must agree on.
struct CollectionRaceContext : eng::ui::ListContext {};

// A board row; also the player's own row fixed below the board.
class CollectionRaceItem : public eng::ui::ListCell<CollectionRaceItemData, CollectionRaceContext> {
public:
    CollectionRaceItem() = default;
    CollectionRaceItem(const CollectionRaceItem&) = default;

    std::vector<eng::Weak<eng::GameObject>> bgs;
    // Four objects, of which the fourth carries rank4Text. A player ranked 50th gets that one,
    // with "50" in the text.
    std::vector<eng::Weak<eng::GameObject>> ranks;
    eng::Weak<eng::ui::Text> rank4Text;
    eng::Weak<eng::GameObject> skinFrameItem;
    eng::Weak<eng::ui::Image> skinImg;
    eng::Weak<eng::ui::Text> nameText;
    eng::Weak<eng::ui::Text> collectNumText;
    // Four objects as well, but a rank past twenty shows none of them.
    std::vector<eng::Weak<eng::GameObject>> boxs;
    eng::Weak<AButton> boxBtn;

    static void RegisterFields();
    void UpdateContent(const CollectionRaceItemData& itemData) override;
    void UpdateUI();
    void OnBoxBtnClick();
    // Reads 0 until the row has been given content, so 0 is no real rank.
    int Rank() const { return rank; }

protected:
    void Initialize() override;
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    CollectionRaceItemData data;
    bool hasData = false;
    bool isOwner = false;
    int rank = 0;
    std::vector<RewardInfo> rewardInfos;
};

// Gives the list template a plain class name, so that handles such as the page's board can refer
// to it.
class CollectionRaceScroller : public eng::ui::RecyclingList<CollectionRaceItemData, CollectionRaceContext> {
public:
    CollectionRaceScroller() = default;
    CollectionRaceScroller(const CollectionRaceScroller&) = default;
};

class UICollectionRacePage : public UIBase {
public:
    UICollectionRacePage() = default;
    UICollectionRacePage(const UICollectionRacePage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

private:
    void UpdateTime();
    void UpdateBtns();
    void CheckActivityFinish();
    void ShowBubble(eng::Transform* at, const std::vector<RewardInfo>& rewards);

    eng::Weak<eng::ui::CountdownLabel> countdown;
    eng::Weak<CollectionRaceScroller> board;
    // Same class as the rows of the board, but placed in the page template itself, so it stays in
    // view wherever the board is scrolled.
    eng::Weak<CollectionRaceItem> ownRow;
    eng::Weak<BubbleItemReward> bubble;
    eng::Weak<eng::GameObject> collectBtn, startBtn;
    eng::Weak<CollectionGiftBtn> giftBtn;
    eng::Weak<ItemEndlessX2Bar> x2Bar;
    std::vector<CollectionRaceItemData> rows;
    std::function<void()> onClosed;
    // Chosen by whoever opens the page: with 1 in the page's vo the start button is shown and the
    // collect button is hidden.
    int openIndex = 0;
    bool isFinish = false;
};
class UICollectionRacePage1 : public UICollectionRacePage {};
class UICollectionRacePage2 : public UICollectionRacePage {};

// Shown instead of the race page while the player has collected nothing.
class UICollectionRaceTipsPage : public UIBase {
public:
    UICollectionRaceTipsPage() = default;
    UICollectionRaceTipsPage(const UICollectionRaceTipsPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

private:
    eng::Weak<eng::ui::CountdownLabel> countdown;
    std::function<void()> onClosed;
};
class UICollectionRaceTipsPage1 : public UICollectionRaceTipsPage {};
class UICollectionRaceTipsPage2 : public UICollectionRaceTipsPage {};

// The one page here without a numbered subclass: both themes share it, and the controller opens it
// by this name without adding a theme id.
class UICollectionPersonalGiftPackPage : public UIBase {
public:
    UICollectionPersonalGiftPackPage() = default;
    UICollectionPersonalGiftPackPage(const UICollectionPersonalGiftPackPage&) = default;

    void InitEvent() override;
    void InitView() override;

private:
    void OnBuy();

    eng::Weak<eng::ui::CountdownLabel> countdown;
    eng::Weak<eng::ui::Text> priceText;
    std::string scene = "CollectionPersonalGift";
};

// One of the race's three packs.
class CollectionRaceGiftPackItem : public eng::Component {
public:
    CollectionRaceGiftPackItem() = default;
    CollectionRaceGiftPackItem(const CollectionRaceGiftPackItem&) = default;

    // One shop id for each packIndex from 0 to 2, so pack 1 goes with 11002. Adding a pack means
    // extending this array and the template together, since an index of 3 would read past the end.
    static constexpr int ShopIds[] = {11001, 11002, 11003};
    int packIndex = 0;
    std::vector<eng::Weak<eng::GameObject>> rewardItems;
    eng::Weak<AButton> buyBtn;
    eng::Weak<eng::ui::Text> buyText;
    std::string scene = "CollectionRaceGift";

    void Awake() override;
    void Init(std::function<void()> purchaseCB);
    void OnBuyBtnClick();

private:
    // Empty until Init supplies it. Calling an empty std::function throws, so it has to be set or
    // tested before use.
    std::function<void()> purchaseCB_;
};

class UICollectionRaceGiftPackPage : public UIBase {
public:
    UICollectionRaceGiftPackPage() = default;
    UICollectionRaceGiftPackPage(const UICollectionRaceGiftPackPage&) = default;

    void InitEvent() override;
    void InitView() override;

private:
    eng::Weak<eng::ui::CountdownLabel> countdown;
    std::vector<eng::Weak<CollectionRaceGiftPackItem>> packs;
};
// Unlike the personal event's pack page, this one has a class and a template for each theme.
class UICollectionRaceGiftPackPage1 : public UICollectionRaceGiftPackPage {};
class UICollectionRaceGiftPackPage2 : public UICollectionRaceGiftPackPage {};

// The pages, cells and widgets, for the page manager and templates.
void RegisterCollectionPageComponents();

}  // namespace Orvane
