/*
 * Describes the profile page as nested widgets: the page holds a scroller, the scroller recycles
 * rows, a row fills its slots, and a separate view shows the profile with its name editor. Data
 * travels downwards as skin ids, a SkinItemData per row and one id per slot. Slots and the profile
 * view keep weak handles to their widgets, while the page keeps plain pointers that it looks up in
 * InitEvent.
 */
#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/lists/recycling_list.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/ui/a_behaviour.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "lobby/pages/skin_controller.h"

namespace GameConfig {
// A forward declaration is enough, since the slot only keeps a pointer to the entry.
struct Game_SkinCfg;
}

namespace Orvane {

// Adds nothing to the base: the rows share no state, but the list templates need a context type.
struct SkinContext : eng::ui::ListContext {};

// One skin of the grid: its icon (a black silhouette while locked) and the dressed mark.
class SkinItemChild : public ABehaviour {
public:
    SkinItemChild() = default;
    SkinItemChild(const SkinItemChild&) = default;

    eng::Weak<eng::ui::Image> icon;
    eng::Weak<eng::GameObject> dressObj;
    eng::Weak<AButton> btn;

    void InitEvent() override;
    void Init(int id);
    void UpdateDress();
    void OnClick();
    // Still gives the former id after the slot is hidden, and 0 before the first Init.
    int SkinId() const { return skinId_; }
    bool IsUnlocked() const { return isUnlock; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindParts();
    void OnSkinChanged();
    // Borrowed from the config table, never freed here; null before Init and for an unknown id.
    const GameConfig::Game_SkinCfg* cfg = nullptr;
    bool isUnlock = false;
    int skinId_ = 0;
};

// A row of three skins.
class SkinItem : public eng::ui::ListCell<SkinItemData, SkinContext> {
public:
    SkinItem() = default;
    SkinItem(const SkinItem&) = default;
    void UpdateContent(const SkinItemData& row) override;
    const std::vector<SkinItemChild*>& Childs() const { return childs; }

protected:
    void Initialize() override;

private:
    // Filled by Initialize, which must run before UpdateContent or no slot is drawn. The row does
    // not own the slots.
    std::vector<SkinItemChild*> childs;
    SkinItemData data;
};

class SkinScroller : public eng::ui::RecyclingList<SkinItemData, SkinContext> {
public:
    SkinScroller() = default;
    SkinScroller(const SkinScroller&) = default;
};

// The player's face: avatar, name with its editor, area, first month and level.
class ProfileView : public ABehaviour {
public:
    ProfileView() = default;
    ProfileView(const ProfileView&) = default;

    eng::Weak<eng::ui::Image> icon;
    // ProfileView never looks up its own widgets, so whoever builds the view must set these
    // handles. An empty one just leaves its part of the view out.
    eng::Weak<eng::ui::Text> userid, country, registerT, curLev, txt_tips;
    eng::Weak<eng::GameObject> editNode;
    eng::Weak<eng::ui::InputField> editName;
    eng::Weak<AButton> btnConfirm, btnEdit, editClose;

    void InitEvent() override;
    void UpdateProfiew();
    void UpdateHead();
    void ShowEditView();
    void HideEditView();
    void ConfirmEdit();
    void OneditChange(const std::string& text);
    void CheckValid();

protected:
    void OnEnable() override;

private:
    // True only while OneditChange writes the filtered text back into the field.
    bool filtering_ = false;
};

// Achievements and skins on two tabs; the tab last chosen stays for the next opening.
class UISkinPage : public UIBase {
public:
    UISkinPage() = default;
    // Copies the base part only. The widget pointers of the source belong to its own object tree,
    // so the copy starts with nulls, no toggles and tab 0, and finds its own children in
    // InitEvent.
    UISkinPage(const UISkinPage& o) : UIBase(o) {}

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void ShowTab(int index);
    int CurTabType() const { return curTabType; }
    SkinScroller* SkinList() const { return skinScroll; }
    const std::vector<eng::ui::Toggle*>& Toggles() const { return toggles; }

private:
    void WriteStats();

    AButton* closeBtn = nullptr;
    SkinScroller* skinScroll = nullptr;
    eng::GameObject* achieveScroll = nullptr;
    eng::GameObject* skinInfo = nullptr;
    // The position in this list is the tab index passed to ShowTab.
    std::vector<eng::ui::Toggle*> toggles;
    // Not reset by InitView, which is how the chosen tab outlives closing the page.
    int curTabType = 0;
    eng::ui::Text* skinProcess = nullptr;
    eng::ui::Text* continueWin = nullptr;
    eng::ui::Text* firstTryWin = nullptr;
    eng::ui::Text* winRate = nullptr;
    eng::ui::Text* building = nullptr;
    eng::ui::Text* continousLogin = nullptr;
    eng::GameObject* achineveBtnText = nullptr;
    eng::GameObject* skinBtnText = nullptr;
};

}  // namespace Orvane
