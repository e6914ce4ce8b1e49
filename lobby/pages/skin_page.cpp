/*
 * Draws the player's profile page: a tab of play records, a tab with a scrolling grid of skins,
 * and the profile block with its name editor. UISkinPage finds its widgets by path and hands
 * SkinController's rows to the scroller; a row passes its ids on to its slots through Init. A tap
 * on an unlocked slot goes to SkinController, while slots and avatar redraw on the skin-change
 * event, so a slot that loses the mark needs no direct call. Typed names are filtered on every
 * change but reach ProfileController only in ConfirmEdit.
 */
#include "lobby/pages/skin_page.h"

#include <any>
#include <string>

#include "data/config/config_data.h"
#include "data/config/weekly_task_ports.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/assets/asset.h"
#include "engine/core/cs_format.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "framework/ui/ui_config.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/pages/name_filter.h"
#include "lobby/pages/page_widgets.h"
#include "lobby/pages/pages_ports.h"
#include "lobby/pages/profile_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using page_widgets::ButtonAt;
using page_widgets::TextAt;
constexpr int kSkinCountText = 6002;

SkinController& Skins() { return SkinController::instance(); }

void SetText(eng::ui::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

// The skin's icon from the skin atlas, once it arrives and while the image is there.
void LoadSkinIcon(eng::Weak<eng::ui::Image> image, std::string sprite) {
    // The weak handle and the sprite name are captured by value, because the atlas may arrive
    // after the caller has returned and its slot is gone.
    ResLoader::LoadSpriteAtlasSkin([image, sprite](std::shared_ptr<eng::assets::SpriteAtlas> atlas) {
        // A missing atlas or an unknown sprite name leaves the image with the sprite it had.
        if (auto* img = image.Get(); img != nullptr && atlas && atlas->GetSprite(sprite))
            img->SetSpriteName(atlas->GetSprite(sprite)->Name());
    });
}

}  // namespace

// ---- skin slot ----

// Its own children, looked up once: a slot is copied with its row, and each copy must
// reach its own icon and mark.
// A row may fill a slot before the slot has woken, so either comes first.
void SkinItemChild::FindParts() {
    // A set btn marks the lookup as done, so the later of InitEvent and Init does not search again
    // or set the click handler a second time.
    if (btn) return;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* o = go->FindChild("Icon")) icon = o->GetComponent<eng::ui::Image>();
    if (eng::GameObject* o = go->FindChild("Dress")) dressObj = o;
    btn = go->GetComponent<AButton>();
    if (btn) btn->SetClickCallback([this] { OnClick(); });
}

void SkinItemChild::InitEvent() {
    ABehaviour::InitEvent();
    FindParts();
}

// A slot hears skin changes only while enabled. What it misses while hidden is made up by Init,
// which SkinItem calls when it shows the slot again and which ends with UpdateDress.
void SkinItemChild::OnEnable() {
    PubSubManager::instance().Register(Ev::EventId_Skin_SetCurrentSkinId, *this,
                                       PlainHandler(this, &SkinItemChild::OnSkinChanged));
}

void SkinItemChild::OnDisable() { PubSubManager::instance().unRegister(GetInstanceId()); }

void SkinItemChild::OnSkinChanged() { UpdateDress(); }

// Runs again whenever a recycled row is refilled, so it must overwrite what the slot showed for
// its previous skin.
void SkinItemChild::Init(int id) {
    FindParts();
    skinId_ = id;
    const auto& table = GameConfig::ConfigData::game_skin;
    // Null for an id the table does not know: the slot then loads no icon and OnClick does
    // nothing.
    cfg = table ? table->GetById(id) : nullptr;
    // A snapshot. The tint below and the check in OnClick keep using it until the next Init.
    isUnlock = Skins().IsUnlock(id);
    if (auto* img = icon.Get()) {
        // White is set as well as black, since a reused slot may still carry the silhouette tint
        // of a locked skin.
        img->SetColor(isUnlock ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        if (cfg != nullptr) LoadSkinIcon(icon, cfg->icon_path);
    }
    UpdateDress();
}

void SkinItemChild::UpdateDress() {
    // Id 0 means the slot was never filled; without this test it would show the mark whenever the
    // current skin id is 0 too.
    if (auto* mark = dressObj.Get()) mark->SetActive(skinId_ != 0 && Skins().CurrentSkinId() == skinId_);
}

void SkinItemChild::OnClick() {
    if (cfg == nullptr) return;
    if (!isUnlock) {
        OpenPageByName(UIConfig::UITipsPage, std::any(LanguageManager::GetLanguageTxt(cfg->unlock_desc_languageid)));
        return;
    }
    // Leaves before the report below, so tapping the dressed skin again adds no weekly progress.
    // With skin 6 dressed, a second tap on 6 ends here.
    if (Skins().CurrentSkinId() == skinId_) return;
    Skins().SetSkinId(skinId_);
    DataPorts::Get<WeeklyTaskReports>().AddTask(WeeklyTaskType::Personal, 1);
    UpdateDress();
}

// ---- row ----

void SkinItem::Initialize() {
    // The order of this list pairs slot i with row.Ids[i], so the order of the children decides
    // the order on screen.
    childs = GetGameObject()->GetComponentsInChildren<SkinItemChild>(true);
}

// A slot shows when its index lies inside the row and its id is above zero. A short row {7} and a
// padded row {7, 0, 0} therefore look the same: one slot shown, the others hidden. A hidden slot
// is not cleared and keeps its former id, so code reading slots must check that they are active.
void SkinItem::UpdateContent(const SkinItemData& row) {
    data = row;
    for (std::size_t i = 0; i < childs.size(); ++i) {
        const bool shown = i < row.Ids.size() && row.Ids[i] > 0;
        childs[i]->GetGameObject()->SetActive(shown);
        if (shown) childs[i]->Init(row.Ids[i]);
    }
}

// ---- profile ----

void ProfileView::InitEvent() {
    ABehaviour::InitEvent();
    // Only the avatar is bound to the event, as dressing a skin leaves the name and the other
    // profile fields alone.
    PubSubManager::instance().Register(Ev::EventId_Skin_SetCurrentSkinId, *this,
                                       PlainHandler(this, &ProfileView::UpdateHead));
    if (btnEdit) btnEdit->SetClickCallback([this] { ShowEditView(); });
    if (btnConfirm) btnConfirm->SetClickCallback([this] { ConfirmEdit(); });
    if (editClose) editClose->SetClickCallback([this] { HideEditView(); });
    if (auto* field = editName.Get())
        field->OnValueChanged().AddListener(eng::Delegate<void(std::string)>(
            [this](std::string text) { OneditChange(text); }, this, 1));
}

void ProfileView::OnEnable() { UpdateProfiew(); }

void ProfileView::UpdateProfiew() {
    UpdateHead();
    auto& profile = ProfileController::instance();
    SetText(userid.Get(), profile.UserId());
    SetText(country.Get(), profile.Country());
    SetText(registerT.Get(), profile.LoignT());
    SetText(curLev.Get(), std::to_string(profile.CurLev()));
}

void ProfileView::UpdateHead() {
    if (icon) LoadSkinIcon(icon, ProfileController::instance().Head());
}

void ProfileView::ShowEditView() {
    eng::GameObject* node = editNode.Get();
    if (node == nullptr) return;
    node->SetActive(true);
    node->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    if (eng::GameObject* panel = node->FindChild("Panel")) {
        eng::Transform* t = panel->GetTransform();
        // A tween still running from an earlier opening would overwrite the zero scale set next,
        // so it is stopped first.
        eng::tween::Kill(t);
        // The panel grows from nothing to full size in 0.2 s.
        t->SetLocalScale(glm::vec3(0.0f));
        eng::tween::Scale(t, 1.0f, 0.2f);
    }
    // Drops text left from an edit that was closed without confirming. The change is reported to
    // OneditChange, which brings the hint and the confirm button in line with the current name.
    if (auto* field = editName.Get()) field->SetText(ProfileController::instance().UserId());
}

void ProfileView::HideEditView() {
    if (auto* node = editNode.Get()) node->SetActive(false);
}

void ProfileView::ConfirmEdit() {
    // The field already holds filtered text, because OneditChange writes it back on each change.
    // The name is stored before UpdateProfiew, which reads it from the controller again.
    if (auto* field = editName.Get()) ProfileController::instance().SetUserId(field->GetText());
    HideEditView();
    UpdateProfiew();
}

// Typing "a !b" gives "ab" from the filter: the hint comes from that result, the field is
// rewritten to "ab", the nested call returns at once, and CheckValid then disables the button for
// a name that is too short.
void ProfileView::OneditChange(const std::string& text) {
    if (filtering_) return;  // putting the filtered text back reports a change of its own
    const NameFilter::Result r = NameFilter::Filter(text);
    SetText(txt_tips.Get(), r.hintLanguageId != 0 ? LanguageManager::GetLanguageTxt(r.hintLanguageId) : "");
    if (auto* field = editName.Get(); field != nullptr && field->GetText() != r.text) {
        // The flag must be up during SetText, as the nested call comes from inside it. Otherwise
        // the hint would be worked out a second time from the filtered text.
        filtering_ = true;
        field->SetText(r.text);
        filtering_ = false;
    }
    // Comes after the text is put back, since CheckValid reads the field and not the text passed
    // in.
    CheckValid();
}

void ProfileView::CheckValid() {
    auto* button = btnConfirm.Get();
    auto* field = editName.Get();
    if (button == nullptr || field == nullptr) return;
    const bool valid = NameFilter::Filter(field->GetText()).confirmEnabled;
    button->SetInteractable(valid);
    // Blocking and greying follow the same verdict, and both grey values are written either way so
    // that a valid name brings the colour back.
    if (auto* image = button->GetGameObject()->GetComponent<eng::ui::Image>()) {
        image->Effects().grey = !valid;
        image->Effects().greyFactor = valid ? 0.0f : 1.0f;
    }
}

// ---- page ----

void UISkinPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    closeBtn = ButtonAt(root, "Panel/CloseBtn");
    if (closeBtn) closeBtn->SetClickCallback([this] { Close(); });
    if (eng::GameObject* o = root->FindChild("Panel/SkinScroll")) skinScroll = o->GetComponent<SkinScroller>();
    achieveScroll = root->FindChild("Panel/AchieveScroll");
    skinInfo = root->FindChild("Panel/SkinInfo");
    skinProcess = TextAt(root, "Panel/SkinInfo/SkinProcess");
    eng::GameObject* level = achieveScroll ? achieveScroll->FindChild("Viewport/Content/LevelStats") : nullptr;
    eng::GameObject* general = achieveScroll ? achieveScroll->FindChild("Viewport/Content/GeneralStats") : nullptr;
    continueWin = TextAt(level, "ContinousWins/Val");
    firstTryWin = TextAt(level, "FirstTryWins/Val");
    winRate = TextAt(level, "WinRate/Val");
    building = TextAt(general, "Buildings/Val");
    continousLogin = TextAt(general, "ContinousLogin/Val");
    achineveBtnText = root->FindChild("Panel/Tab/AchieveBtn/Light/Text1");
    skinBtnText = root->FindChild("Panel/Tab/SkinBtn/Light/Text1");
    toggles.clear();
    if (eng::GameObject* tab = root->FindChild("Panel/Tab")) {
        for (int i = 0; i < tab->ChildCount(); ++i) {
            auto* toggle = tab->GetChild(i)->GetComponent<eng::ui::Toggle>();
            if (toggle == nullptr) continue;
            // Counts toggles, not children, so a child without a toggle does not shift the tabs:
            // toggle, label, toggle gives 0 and 1. ShowTab relies on the achievements toggle
            // coming first.
            const int index = static_cast<int>(toggles.size());
            toggle->OnValueChanged().AddListener(eng::Delegate<void(bool)>(
                [this, index](bool on) {
                    // The toggle being switched off reports a change too; only the one switched on
                    // selects a tab.
                    if (on) ShowTab(index);
                },
                this, static_cast<std::size_t>(index)));
            toggles.push_back(toggle);
        }
    }
}

void UISkinPage::InitView() {
    UIBase::InitView();
    if (skinScroll != nullptr) {
        // The row order is settled here at opening. Dressing a skin later moves the mark but does
        // not sort the grid again.
        skinScroll->UpdateData(Skins().GridRows());
        skinScroll->SetPosition(0.0f);
    }
    // The toggles are matched to the stored tab silently, so their listeners do not run; the
    // ShowTab call after the loop switches the panels once.
    for (std::size_t i = 0; i < toggles.size(); ++i)
        toggles[i]->SetIsOnWithoutNotify(static_cast<int>(i) == curTabType);
    ShowTab(curTabType);
    const int total = static_cast<int>(Skins().CfgList().size());
    // The unlocked count comes before the total in the language text, as in "Unlocked 2/7".
    SetText(skinProcess, eng::CsFormat(LanguageManager::GetLanguageTxt(kSkinCountText), Skins().CurUnlockCount(), total));
    WriteStats();
}

void UISkinPage::WriteStats() {
    const auto& player = *DataSaveManager::instance().GetData<PlayerSaveData>();
    SetText(continueWin, std::to_string(player.max_win_streak));
    SetText(firstTryWin, std::to_string(player.level_win_cnt));
    SetText(continousLogin, std::to_string(player.continuous_login_day));
    SetText(building, std::to_string(BuildHomeController::instance().GetCompleteBuildCnt()));
    // One win in three plays reads "33.33%", and a player without plays gets "100%".
    SetText(winRate, SkinController::WinRateText(player.level_win_cnt, player.level_play_cnt));
}

// Index 0 is the achievements tab and any other index shows the skins. The index is kept in
// curTabType, from which InitView restores the tab.
void UISkinPage::ShowTab(int index) {
    curTabType = index;
    const bool achievements = index == 0;
    page_widgets::Show(achieveScroll, achievements);
    page_widgets::Show(achineveBtnText, achievements);
    if (skinScroll != nullptr) skinScroll->GetGameObject()->SetActive(!achievements);
    page_widgets::Show(skinInfo, !achievements);
    page_widgets::Show(skinBtnText, !achievements);
}

}  // namespace Orvane
