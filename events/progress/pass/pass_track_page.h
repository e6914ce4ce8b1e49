/*
 * Splits a scrolling reward list into three levels: the page owns the vector of row data, a row
 * component owns one entry, and each of its two reward cells owns another. Data travels downwards
 * by value through the SetData methods, so a change in the page's vector reaches a visible row or
 * cell after it is handed over again. Scene objects are held through weak references, which leaves
 * their lifetime to the scene. The page also implements the animation interface, whose steps are
 * awaitable tasks, and a virtual theme number separates its two variants.
 */
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/config/progress_event_rows.h"
#include "data/save/progress_event_records.h"
#include "engine/anim/skeleton.h"
#include "engine/async/routine.h"
#include "engine/async/task.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/lists/dynamic_scroll_view.h"
#include "engine/ui/text.h"
#include "events/progress/pass/pass_page_vo.h"
#include "events/progress/pass/pass_track_anims.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"

// The pass track page: a head row, one row per level of the theme with its free and paid
// reward cells, and the bank row; the board above shows the current row's bar. Every showing
// applies the staged points with the page's animations.
namespace Orvane {

enum class PSIType { None = 0, Head = 1, Body = 2, End = 3 };

// One list row. The entry is looked up by theme and level: rows are rebuilt by an activation.
struct PassScrollItemData {
    PSIType type = PSIType::None;
    // A bare pointer that owns nothing: the config row must outlive every copy of this struct. It
    // is null in a default-made row, so test it before reading.
    const GameConfig::Game_PassCfg* GamePassCfg = nullptr;
    int theme = 0;
    int level = 0;
    // The row's entry in the record; null when none was made.
    const ::PassProgress* PassProgress() const;
};

class UIPassRewardItem : public eng::Component {
public:
    // Has to be spelled out, because declaring the copy constructor below stops the language from
    // supplying a default one.
    UIPassRewardItem() = default;
    // Copies member by member, so a fresh clone starts with its source's widget references and row
    // data; OnCloned receives the remap from source objects to cloned ones.
    UIPassRewardItem(const UIPassRewardItem&) = default;

    eng::Weak<eng::ui::Image> RewardItem;
    eng::Weak<eng::ui::Text> Number;
    eng::Weak<eng::GameObject> Mask;
    eng::Weak<eng::GameObject> State;
    eng::Weak<eng::GameObject> Tips;
    eng::Weak<eng::anim::SkeletonGraphic> Lock;
    eng::Weak<eng::GameObject> Shine;
    eng::Weak<eng::ui::Text> button_text;
    bool IsN = true;

    void SetData(const PassScrollItemData& data);
    void RefreshUIByData();
    void ShowTips();
    void CloseTips(bool isNow);
    void ShowUnlock();
    void PlayRewardUnlock();
    void Reset();
    bool IsTipsShowing() const { return isTipsShowing; }
    // The cell whose tip is open, shared by every cell.
    static std::deque<eng::Weak<UIPassRewardItem>>& TipsQueue();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // A new widget reference added to this class needs handling here too, or a clone would go on
    // pointing at the source's widget.
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    bool Owned() const;
    bool Claimed() const;
    void Marker(const char* name, bool on);
    eng::Routine UnlockAfter(float seconds);

    // The cell's own copy, so resizing or rebuilding the page's vector cannot leave it dangling.
    // The record entry is still fetched afresh through PassProgress().
    PassScrollItemData data_;
    bool isTipsShowing = false;
    bool isShowTip = false;
};

// One component type serves the level rows and the bank row, so it carries the widgets of both;
// Data().type tells which kind a given instance is showing.
class PassItem : public eng::Component {
public:
    PassItem() = default;
    PassItem(const PassItem&) = default;

    eng::Weak<eng::ui::Image> Bg;
    eng::Weak<eng::GameObject> Progress_Z;
    eng::Weak<eng::GameObject> Progress_X;
    eng::Weak<eng::ui::Image> zProgress;
    eng::Weak<eng::ui::Image> xProgress;
    eng::Weak<eng::GameObject> Target;
    eng::Weak<eng::GameObject> target_finish;
    eng::Weak<eng::GameObject> little_target;
    eng::Weak<eng::ui::Text> targetText;
    eng::Weak<eng::GameObject> board;
    eng::Weak<UIPassRewardItem> DRewardItem;
    eng::Weak<UIPassRewardItem> HRewardBg;
    eng::Weak<eng::ui::Text> bank_coin_text;
    eng::Weak<eng::ui::Image> bank_progress;
    eng::Weak<eng::ui::Text> bank_progress_text;
    eng::Weak<AButton> bankBtn;
    eng::Weak<eng::anim::SkeletonGraphic> borkLock;
    eng::Weak<eng::ui::Text> bankTips;
    eng::Weak<eng::GameObject> BoardObject;
    eng::Weak<eng::ui::LayoutGroup> layout;
    eng::Weak<eng::ui::Text> Bank_TEXT;
    int Index = 0;

    // Returns a reference into this row, so its contents change when the row is given other data;
    // copy it to keep a value.
    const PassScrollItemData& Data() const { return data_; }
    void SetData(const PassScrollItemData& data);
    void ShowUnlock();
    void PlayRewardUnlock();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    eng::Routine UnlockBank();
    PassScrollItemData data_;
};

class UIPassPage : public UIBase, public PassTrackAnims {
public:
    UIPassPage() = default;
    UIPassPage(const UIPassPage&) = default;
    ~UIPassPage() override;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    // Declaring this override hides the other Close overloads of the base, which is why the
    // using-declaration above brings them back.
    void Close() override;

    void OnAnimPlay(bool isOnplay) override;
    // The record is taken by reference, so the caller keeps it alive until the returned task has
    // finished.
    eng::Task<> PlayAddProgressAnim(const ::PassProgress& progress, int rate) override;
    eng::Task<> PlayUpgrateAnim(int Level, int maxLevel) override;
    eng::Task<> ScrollDownOrUp() override;
    // The text is taken by value, so the task can hold its own string after the caller's has gone.
    eng::Task<> UpdateboardProgress(float targetValue, std::string text);

    void RefreshActiveAndUpgrade();
    void RefreshShowByData();
    void GenerateDatas();
    void RefreshUI();
    void OnPassTimeChane();
    void UpdateLevelText(int level);
    void OpenPassTips();
    void OpenPassShopUI();
    void CheckActivityFinish();

    // The vector's size is the row count, so valid indices run from 0 to one less; an empty vector
    // gives 0.
    int ItemCountFunc() const { return static_cast<int>(passDatas.size()); }
    glm::vec2 ItemSizeFunc(int index) const;
    void UpdateFunc(int index, eng::GameObject* row);
    PassItem* GetPassItem(eng::GameObject* row);
    void SortChildren(bool isTrue);

    // The reference and any iterators from it must not be kept across a rebuild of the rows.
    const std::vector<PassScrollItemData>& Rows() const { return passDatas; }
    bool IsMaskShown() const;

protected:
    // The variants differ by this number alone: the base and UIPassPage1 give 1, UIPassPage2 gives
    // 2. During base construction a virtual call still reaches the base version, so read it after
    // construction.
    virtual int ThemeId() const { return 1; }
    void Update() override;

private:
    eng::Routine PlayUnlock();
    eng::Routine HideMaskLater();
    eng::GameObject* RowShowing(int level) const;
    void Label(const std::string& name, const std::string& text);

    eng::Weak<eng::ui::Text> timeText;
    eng::Weak<eng::ui::DynamicScrollView> scrollView;
    eng::Weak<eng::GameObject> srContent;
    eng::Weak<eng::ui::Image> boardProgress;
    eng::Weak<eng::ui::Text> boardProgressText;
    eng::Weak<eng::GameObject> effect_Passfish;
    eng::Weak<eng::ui::Text> boardLevelText;
    eng::Weak<eng::GameObject> Activate;
    eng::Weak<eng::GameObject> Upgrade;
    eng::Weak<eng::GameObject> animMask;
    std::vector<PassScrollItemData> passDatas;
    std::map<std::string, eng::Weak<eng::ui::Text>> textsCatch;
    // Keyed by address with weak values: the cache does not keep a row's component alive. A key
    // may outlast its object, so check the value and never dereference the key by itself.
    std::map<eng::GameObject*, eng::Weak<PassItem>> passItemsCatch;
    std::shared_ptr<UIPassPageVo> vo;
    std::int64_t remainingPassTime = 0;
    int timeTicket_ = 0;
    int refreshTicket_ = 0;
    int buyTicket_ = 0;
    eng::RoutineHandle maskRoutine_;
};

class UIPassPage1 : public UIPassPage {
public:
    UIPassPage1() = default;
    UIPassPage1(const UIPassPage1&) = default;
};

class UIPassPage2 : public UIPassPage {
public:
    UIPassPage2() = default;
    UIPassPage2(const UIPassPage2&) = default;

protected:
    int ThemeId() const override { return 2; }
};

}  // namespace Orvane
