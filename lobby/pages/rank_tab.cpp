/*
 * Fills the ranking tab with one cell per area and scrolls it to the player's own. On show the tab
 * rebuilds its data from RankingController, loads the skin atlas once if needed, and only then
 * hands the data to the scroller, since the cells draw their icons from that shared atlas. A cell
 * writes its texts and frames at once and pops its icons in one after another in a routine.
 * Enabled cells keep themselves in a static list and listen for skin, area and language changes,
 * so they update without the tab.
 */
#include "lobby/pages/rank_tab.h"

#include <algorithm>
#include <any>
#include <string>

#include "data/config/config_data.h"
#include "engine/assets/asset.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/core/lazy.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/system/random.h"
#include "engine/template/fields.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/effects/effects.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "lobby/pages/skin_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
// Text ids. The first text is a format that takes the rank; the other two are shown as they are.
constexpr int kRankText = 4007;
constexpr int kDayText = 4008;
constexpr int kTipText = 4009;

void SetText(const eng::Weak<eng::ui::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

void Show(const std::vector<eng::Weak<eng::GameObject>>& pair, bool own) {
    // Index 1 is the own area's look and index 0 the look of the others: with own true, 0 goes off
    // and 1 on. A widget that is gone is skipped.
    for (std::size_t i = 0; i < pair.size(); ++i)
        if (auto* go = pair[i].Get()) go->SetActive((i == 1) == own);
}

eng::ui::Image* ImageOf(eng::GameObject* go) {
    if (go == nullptr) return nullptr;
    if (auto* img = go->GetComponent<eng::ui::Image>()) return img;
    return go->GetComponentInChildren<eng::ui::Image>(true);
}

void SetSkinSprite(eng::ui::Image* image, const eng::assets::SpriteAtlas& atlas, const std::string& name) {
    if (image == nullptr) return;
    // A name the atlas doesn't have leaves the image with the sprite it had before.
    if (const auto sprite = atlas.GetSprite(name)) image->SetSpriteName(sprite->Name());
}

// Pops a transform from nothing to its full size.
void Pop(eng::Transform* t, float seconds) {
    if (t == nullptr) return;
    // An older tween would go on writing the scale against the new one, so it is killed first.
    // OutBack grows a little past full size before it settles at 1.
    eng::tween::Kill(t);
    t->SetLocalScale(glm::vec3(0.0f));
    eng::tween::Scale(t, 1.0f, seconds).SetEase(eng::tween::Ease::OutBack);
}

template <typename Effect>
void EnableEffect(eng::GameObject* go, bool on) {
    if (go == nullptr) return;
    if (auto* effect = go->GetComponent<Effect>()) effect->SetEnabled(on);
}

}  // namespace

// ---- cell ----

void HomeRankingItem::RegisterFields() {
    ENG_TEMPLATE_FIELD(HomeRankingItem, bgs);
    ENG_TEMPLATE_FIELD(HomeRankingItem, titles);
    ENG_TEMPLATE_FIELD(HomeRankingItem, rankText);
    ENG_TEMPLATE_FIELD(HomeRankingItem, dayText);
    ENG_TEMPLATE_FIELD(HomeRankingItem, nameText);
    ENG_TEMPLATE_FIELD(HomeRankingItem, numText);
    ENG_TEMPLATE_FIELD(HomeRankingItem, tipText);
    ENG_TEMPLATE_FIELD(HomeRankingItem, otherSkins);
    ENG_TEMPLATE_FIELD(HomeRankingItem, ownerSkinImage);
    ENG_TEMPLATE_FIELD(HomeRankingItem, talkTran);
    ENG_TEMPLATE_FIELD(HomeRankingItem, ownerBtn);
}

std::vector<HomeRankingItem*>& HomeRankingItem::HomeRankingItemList() {
    // Holds raw pointers to the enabled cells. A cell has to take itself out when it is disabled
    // or destroyed, or IsAreaShown would read a dead one.
    static eng::Lazy<std::vector<HomeRankingItem*>> list;
    return list.Get();
}

bool HomeRankingItem::IsAreaShown(int areaId) {
    const auto& list = HomeRankingItemList();
    return std::any_of(list.begin(), list.end(), [areaId](const HomeRankingItem* c) { return c->Id() == areaId; });
}

// each copy of the cell template reaches its own widgets
void HomeRankingItem::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void HomeRankingItem::Initialize() {
    // UpdateUI makes the button pressable on the own area's cell only.
    if (auto* b = ownerBtn.Get()) b->SetClickCallback([] { OpenPageByName("UISkinPage"); });
}

void HomeRankingItem::OnEnable() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Skin_SetCurrentSkinId, *this, PlainHandler(this, &HomeRankingItem::RefreshOwn));
    // The payload is ignored: RefreshOwn asks RankingController for the own area, which therefore
    // has to be changed before this event goes out.
    bus.Register(Ev::EventId_Home_ChangeArea, *this, PayloadHandler([this](const std::any&) { RefreshOwn(); }, this, 1));
    // A language change rewrites the texts alone, so the icons don't pop in again.
    bus.Register(Ev::EventId_Language_Update, *this, PlainHandler(this, &HomeRankingItem::WriteTexts));
    auto& list = HomeRankingItemList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void HomeRankingItem::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    auto& list = HomeRankingItemList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void HomeRankingItem::OnDestroy() {
    // a cell destroyed while enabled leaves the list too
    auto& list = HomeRankingItemList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool HomeRankingItem::IsOwnArea() const {
    return hasData_ && data.Info.id == RankingController::instance().GetOwnerAreaId();
}

void HomeRankingItem::RefreshOwn() {
    // the cell that stops being the own area's drops its look too
    if (hasData_ && (IsOwnArea() || shownOwn_)) UpdateUI();
}

void HomeRankingItem::UpdateContent(const HomeRankingItemData& itemData) {
    data = itemData;
    hasData_ = true;
    UpdateUI();
}

void HomeRankingItem::WriteTexts() {
    // A language event can arrive before the cell has been given its data.
    if (!hasData_) return;
    SetText(rankText, eng::CsFormat(LanguageManager::GetLanguageTxt(kRankText), data.Info.rank));
    SetText(nameText, LanguageManager::GetLanguageTxt(data.Info.languageId));
    SetText(numText, std::to_string(data.Info.passNum));
    SetText(dayText, LanguageManager::GetLanguageTxt(kDayText));
    SetText(tipText, LanguageManager::GetLanguageTxt(kTipText));
}

void HomeRankingItem::ClearTween() {
    if (auto* bubble = talkTran.Get()) {
        eng::tween::Kill(bubble->GetTransform());
        bubble->SetActive(false);
    }
    if (auto* icon = ownerSkinImage.Get()) eng::tween::Kill(icon->GetTransform());
    for (const auto& skin : otherSkins) {
        if (auto* img = ImageOf(skin.Get())) {
            eng::tween::Kill(img->GetTransform());
            // Hidden at scale 0 until the routine reaches them, so a reused cell doesn't show the
            // icons of its former area.
            img->GetTransform()->SetLocalScale(glm::vec3(0.0f));
        }
    }
}

void HomeRankingItem::UpdateUI() {
    // The old routine is stopped before the tweens are cleared; otherwise it could wake from a
    // wait and pop icons into a cell that already shows another area.
    eng::StopRoutine(iconRoutine_);
    iconRoutine_ = {};
    ClearTween();
    WriteTexts();
    const bool own = IsOwnArea();
    shownOwn_ = own;
    Show(bgs, own);
    Show(titles, own);
    // An inactive cell gets its texts and frames but starts no routine, leaves its button as it is
    // and publishes no update.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    iconRoutine_ = eng::StartRoutine(*this, IconRoutine());
    if (auto* b = ownerBtn.Get()) b->SetInteractable(own);
    PubSubManager::instance().Publish(Ev::EventId_Home_HomeRankingUpdate, std::any(Id()));
}

eng::Routine HomeRankingItem::IconRoutine() {
    // A copy of the shared pointer, so the atlas stays alive across the waits below.
    const std::shared_ptr<eng::assets::SpriteAtlas> atlas = TabPageRank::SkinAtlas();
    if (!atlas) co_return;
    auto& skins = SkinController::instance();
    for (const auto& skin : otherSkins) {
        eng::ui::Image* img = ImageOf(skin.Get());
        if (img == nullptr) continue;
        SetSkinSprite(img, *atlas, skins.GetRandomSkinIconPath());
        Pop(img->GetTransform(), 0.2f);
        // The wait is shorter than the 0.2 second pop, so the pops overlap. With three icons the
        // own one starts after about 0.15 to 0.3 seconds.
        co_await eng::WaitForSeconds(eng::random::Shared().Range(0.05f, 0.1f));
    }
    eng::ui::Image* icon = ownerSkinImage.Get();
    if (icon == nullptr) co_return;
    // Asked after the waits, so the icon follows the own area as it is at this moment.
    const bool own = IsOwnArea();
    if (own) {
        const auto* cfg = skins.CurrentSkinCfg();
        SetSkinSprite(icon, *atlas, cfg != nullptr ? cfg->icon_path : std::string());
        if (auto* bubble = talkTran.Get()) {
            bubble->SetActive(true);
            Pop(bubble->GetTransform(), 0.1f);
        }
    } else {
        SetSkinSprite(icon, *atlas, skins.GetRandomSkinIconPath());
        if (auto* bubble = talkTran.Get()) bubble->SetActive(false);
    }
    EnableEffect<eng::ui::ShineEffect>(icon->GetGameObject(), own);
    EnableEffect<eng::ui::ShadowEffect>(icon->GetGameObject(), own);
    Pop(icon->GetTransform(), 0.3f);
}

// ---- tab ----

std::shared_ptr<eng::assets::SpriteAtlas>& TabPageRank::SkinAtlas() {
    // One atlas for the tab and its cells, kept after the tab is gone so that the next show needs
    // no load.
    static eng::Lazy<std::shared_ptr<eng::assets::SpriteAtlas>> atlas;
    return atlas.Get();
}

void TabPageRank::InitEvent() {
    TabPage::InitEvent();
    PubSubManager::instance().Register(Ev::EventId_Home_MoveToTargetArea, *this,
                                       PayloadHandler(
                                           [this](const std::any& p) {
                                               // A payload that is not an int is ignored.
                                               if (const int* id = std::any_cast<int>(&p)) MoveToTargetArea(*id);
                                           },
                                           this, 1));
    if (eng::GameObject* o = GetGameObject()->FindChild("Scroll View")) scroller = o->GetComponent<HomeRankingScroller>();
}

void TabPageRank::OnTabPageShow() {
    TabPage::OnTabPageShow();
    // Rebuilt on every show, so ranks and pass numbers that changed meanwhile are picked up.
    rankingItemDatas.clear();
    for (const RankingAreaInfo& info : RankingController::instance().GetRankingAreaInfos())
        rankingItemDatas.push_back({info});
    if (SkinAtlas()) {
        InitScroller();
        return;
    }
    eng::Weak<TabPageRank> self(this);
    // The tab may be destroyed before the load ends, so the callback holds it weakly. The atlas is
    // kept either way; if the load brings null, the next show tries again.
    ResLoader::LoadSpriteAtlasSkin([self](std::shared_ptr<eng::assets::SpriteAtlas> atlas) {
        SkinAtlas() = std::move(atlas);
        if (TabPageRank* tab = self.Get()) tab->InitScroller();
    });
}

void TabPageRank::OnTabPageHide() { GetGameObject()->SetActive(false); }

void TabPageRank::InitScroller() {
    // The load may also end after the tab was hidden; the list is then left for the next show.
    if (scroller == nullptr || !IsActiveAndEnabled()) return;
    // The data goes in before the move, whose index counts in this same list.
    scroller->UpdateData(rankingItemDatas);
    const int area = RankingController::instance().GetOwnerAreaId();
    // With -1 there is no own area to go to, so the list starts at position 0.
    if (area == -1) {
        scroller->SetPosition(0.0f);
    } else {
        MoveToTargetArea(area);
    }
}

void TabPageRank::MoveToTargetArea(int id) {
    if (scroller == nullptr) return;
    const auto it = std::find_if(rankingItemDatas.begin(), rankingItemDatas.end(),
                                 [id](const HomeRankingItemData& d) { return d.Info.id == id; });
    // An id outside the list doesn't scroll. Otherwise its place is the index: with areas 4, 2, 7
    // in the list, id 7 scrolls to index 2 and puts it in the middle.
    if (it == rankingItemDatas.end()) return;
    scroller->ScrollTo(static_cast<int>(it - rankingItemDatas.begin()), kScrollSeconds, eng::tween::Ease::Linear,
                       eng::ui::ListAlignment::Middle);
}

}  // namespace Orvane
