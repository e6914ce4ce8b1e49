/*
 * Shows the level album as a recycling list of two-picture rows. Opening the page stores the
 * locked picture's id in the shared LockId, fills the list, scrolls it and runs the play action;
 * closing resets the id and runs the close action. Each picture works out its own look from the
 * collect controller and LockId, and does so again when the item update event is published. LockId
 * must therefore be set before the rows are filled, and changing it later needs that event to be
 * seen.
 */
#include "lobby/pages/collect_page.h"

#include <any>
#include <string>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/game_manager.h"
#include "engine/assets/asset.h"
#include "engine/core/cs_format.h"
#include "engine/core/teardown.h"
#include "engine/scene/transform.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/payload.h"
#include "lobby/pages/page_widgets.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/state/puzzle_ports.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using page_widgets::ButtonAt;
using page_widgets::TextAt;
constexpr int kCountText = 6002;
constexpr float kRaisedForStrip = 90.0f;

}  // namespace

// ---- picture ----

void CollectItemChild::FindParts() {
    // Once both parts are found, later calls return at once, so a cell reused for other levels
    // does not search again.
    if (icon && text) return;
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* o = go->FindChild("Icon")) icon = o->GetComponent<eng::ui::Image>();
    if (eng::GameObject* o = go->FindChild("Name")) text = o->GetComponent<eng::ui::Text>();
}

// Registered only while enabled, so a hidden picture gets no update events; Init redraws it when
// its row is filled again.
void CollectItemChild::OnEnable() {
    PubSubManager::instance().Register(Ev::EventId_Collect_ItemChildUpdate, *this,
                                       PlainHandler(this, &CollectItemChild::UpdateUI));
}

void CollectItemChild::OnDisable() { PubSubManager::instance().unRegister(GetInstanceId()); }

void CollectItemChild::Init(int id) {
    FindParts();
    cfg = GlobalConfig::GetLevelCfg(id);
    if (cfg != nullptr) UpdateUI();
}

int CollectItemChild::Id() const { return cfg != nullptr ? cfg->id : -1; }

void CollectItemChild::UpdateUI() {
    if (cfg == nullptr) return;
    // A level already in the record still shows as locked while LockId names it, which lets the
    // page open before the reveal.
    isUnlock = CollectController::instance().IsUnlock(cfg->id) && cfg->id != UICollectPage::LockId();
    if (auto* label = text.Get()) label->SetText(LanguageManager::GetLanguageTxt(cfg->language_id));
    if (auto* img = icon.Get()) {
        img->SetColor(isUnlock ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        // The atlas may arrive after the picture is gone, so the callback holds a weak reference
        // and a copy of the sprite name.
        eng::Weak<eng::ui::Image> image(img);
        const std::string sprite = cfg->icon_path;
        ResLoader::LoadSpriteAtlasCollect([image, sprite](std::shared_ptr<eng::assets::SpriteAtlas> atlas) {
            if (auto* i = image.Get(); i != nullptr && atlas && atlas->GetSprite(sprite))
                i->SetSpriteName(atlas->GetSprite(sprite)->Name());
        });
    }
}

// ---- row ----

void CollectItem::Initialize() { childs = GetGameObject()->GetComponentsInChildren<CollectItemChild>(true); }

void CollectItem::UpdateContent(const CollectItemData& itemData) {
    data = itemData;
    for (std::size_t i = 0; i < childs.size(); ++i) {
        // An id of 0 hides its slot. Init is skipped then, so a hidden picture in a reused cell
        // keeps the level it showed before.
        const bool shown = i < itemData.Ids.size() && itemData.Ids[i] > 0;
        childs[i]->GetGameObject()->SetActive(shown);
        if (shown) childs[i]->Init(itemData.Ids[i]);
    }
}

// ---- page ----

int& UICollectPage::LockId() {
    // The initializer runs once, at the first call, and registers a teardown step that puts the id
    // back to -1.
    static int lockId = [] {
        eng::teardown::Register([] { LockId() = -1; });
        return -1;
    }();
    return lockId;
}

void UICollectPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    for (const char* path : {"Panel/CloseBtn", "Panel/BackBtn"})
        if (AButton* b = ButtonAt(root, path)) b->SetClickCallback([this] { Close(); });
    if (AButton* share = ButtonAt(root, "Panel/ShareBtn")) share->SetClickCallback([] { NimbetSDK::instance().Share(); });
    desc = TextAt(root, "Panel/Text");
    if (eng::GameObject* o = root->FindChild("Panel/Scroll View")) scroller = o->GetComponent<CollectScroller>();
    panel = root->FindChild("Panel");
    giftSlot = root->FindChild("Panel/GiftBottomContainer");
}

void UICollectPage::InitView() {
    UIBase::InitView();
    const auto* vo = PayloadAs<UICollectPageVo>(Data());
    // Set before UpdateData, because pictures compare their id with it while they are being
    // filled.
    LockId() = vo != nullptr ? vo->lockId : -1;
    onCloseAction = vo != nullptr ? vo->onCloseAction : nullptr;
    const std::vector<CollectItemData> rows = CollectController::Rows();
    if (scroller != nullptr) scroller->UpdateData(rows);
    auto& album = CollectController::instance();
    if (desc != nullptr)
        desc->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(kCountText), album.GetShownUnlockNum(),
                                    album.GetMaxNum()));
    if (LockId() >= 1 && vo != nullptr && vo->onPlayAction) {
        int row = -1;
        for (const CollectItemData& r : rows)
            if (r.Ids[0] == LockId() || r.Ids[1] == LockId()) row = r.Index;
        // With levels 1 to 7, lock 6 finds row 2 ({5, 6}) and centres it. Locks 1 to 4, or an id
        // in no row, start from the top.
        if (LockId() >= 5 && row >= 0 && scroller != nullptr) {
            scroller->JumpTo(row, eng::ui::ListAlignment::Middle);
        } else if (scroller != nullptr) {
            scroller->SetPosition(0.0f);
        }
        // Runs after the list has been positioned, not before.
        vo->onPlayAction();
    } else if (scroller != nullptr) {
        scroller->SetPosition(0.0f);
    }
    const GameManager* game = GameManager::Instance();
    const bool strip = game != nullptr && game->procedureState == ProcedureState::Game &&
                       LevelController::instance().IsGiftBottomShow(false);
    page_widgets::Show(giftSlot, strip);
    if (strip) PuzzlePorts::Get<GiftBottomStrip>().Init(giftSlot, "Win_1");
    if (panel != nullptr) {
        eng::Transform* t = panel->GetTransform();
        const glm::vec3 p = t->LocalPosition();
        // The height is set outright, 90 with the strip and 0 without, so opening the page
        // repeatedly does not add up.
        t->SetLocalPosition({p.x, strip ? kRaisedForStrip : 0.0f, p.z});
    }
}

void UICollectPage::Close() {
    UIBase::Close();
    if (giftSlot != nullptr) PuzzlePorts::Get<GiftBottomStrip>().Remove(giftSlot);
    LockId() = -1;
    // The action is moved into a local, so it does not run out of the page's own member, and
    // LockId is already -1 when it starts.
    if (auto action = std::move(onCloseAction)) action();
}

// Searches only rows that have a cell at the moment. The active check matters because a hidden
// slot can still hold the id of an earlier row. When nothing matches, the result is the zero
// vector along with a logged warning, so callers cannot tell it from a picture at the origin.
glm::vec3 UICollectPage::GetLockItemPos() const {
    if (scroller != nullptr) {
        for (int row = 0; row < scroller->DataCount(); ++row)
            if (eng::GameObject* cell = scroller->CellFor(row))
                for (CollectItemChild* child : cell->GetComponent<CollectItem>()->Childs())
                    if (child->GetGameObject()->ActiveSelf() && child->Id() == LockId())
                        return child->GetTransform()->Position();
    }
    Quenra::Utils::QuenraLogger::LogWarning("找不到LockId:" + std::to_string(LockId()));
    return glm::vec3(0.0f);
}

}  // namespace Orvane
