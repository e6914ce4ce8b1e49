#pragma once

#include "data/config/build_cfg_reader.h"
#include "data/config/level_rows.h"
#include "engine/core/weak.h"
#include "engine/ui/lists/recycling_list.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/home_list_rows.h"

namespace eng {
class GameObject;
namespace ui {
class GreyEffect;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace Orvane {

class AButton;

// The context the home list's cells share.
struct FSBuildHomeContext : eng::ui::ListContext {
    int ItemsCount = 0;
};

// One row of the home list: icon, name, progress, one action button and the button of
// the home's bonus build level. `buildType` comes from the row template.
class FSBuildHomeItem : public eng::ui::ListCell<FSBuildHomeItemData, FSBuildHomeContext> {
public:
    using BuildType = GameConfig::BuildType;

    FSBuildHomeItem() = default;
    FSBuildHomeItem(const FSBuildHomeItem&) = default;

    int buildType = 0;

    void UpdateContent(const FSBuildHomeItemData& itemData) override;
    void UpdateUI();
    BuildType Type() const { return static_cast<BuildType>(buildType); }
    const FSBuildHomeItemData& RowData() const { return data_; }
    // What the row shows now (for the page's tutorial and the tests).
    const HomeRowState& State() const { return state_; }
    AButton* LevelStartBtn() const { return levelStartBtn_; }
    AButton* ActionButton(HomeRowAction action) const;

protected:
    void Initialize() override;
    void OnEnable() override;
    // The facts of this row's home, for the row rules.
    virtual HomeRowFacts Facts(int group);
    virtual void BindCfg();
    virtual void OnObtain() {}
    virtual void OnCannotObtain() {}
    void ClosePage();

    FSBuildHomeItemData data_;
    GameConfig::Game_BuildCfg* cfg_ = nullptr;
    GameConfig::Game_LevelCfg* buildLevelCfg_ = nullptr;
    HomeRowState state_;

    eng::ui::Image* homeIcon_ = nullptr;
    eng::ui::GreyEffect* homeIconEffect_ = nullptr;
    eng::ui::Text* titleText_ = nullptr;
    eng::ui::Text* progressText_ = nullptr;
    eng::ui::Image* progress_ = nullptr;
    eng::GameObject* progressParent_ = nullptr;
    eng::GameObject* btns_ = nullptr;
    AButton* rewardBtn_ = nullptr;
    AButton* jianzaoBtn_ = nullptr;
    AButton* chakanBtn_ = nullptr;
    eng::GameObject* wejiesuo_ = nullptr;
    AButton* huode_ = nullptr;
    AButton* weiHuode_ = nullptr;
    eng::ui::Text* jiangli_ = nullptr;
    eng::ui::Text* chakan_ = nullptr;
    eng::ui::Text* weijiesuo_ = nullptr;
    eng::ui::Text* jianzao_ = nullptr;
    eng::ui::Text* huodeText_ = nullptr;
    eng::ui::Text* weiHuodeText_ = nullptr;
    eng::GameObject* levelBtn_ = nullptr;
    AButton* levelLockBtn_ = nullptr;
    AButton* levelStartBtn_ = nullptr;
    AButton* levelPassBtn_ = nullptr;
    eng::ui::Text* levelLockText_ = nullptr;
    eng::ui::Text* levelStartText_ = nullptr;
    eng::ui::Text* levelPassText_ = nullptr;

private:
    void OnBuildOrView();
};

// A row of the time-limited list: a home not obtained yet shows how to obtain it.
class FSBuildLimitHomeItem : public FSBuildHomeItem {
public:
    FSBuildLimitHomeItem() { buildType = static_cast<int>(BuildType::TimeLimit); }
    FSBuildLimitHomeItem(const FSBuildLimitHomeItem&) = default;

    bool isUnLock = false;
    bool isHaveBuild = false;
    bool isTimeLimitUnlock = false;

protected:
    HomeRowFacts Facts(int group) override;
    void BindCfg() override;
    void OnObtain() override;
    void OnCannotObtain() override;
};

}  // namespace Orvane
