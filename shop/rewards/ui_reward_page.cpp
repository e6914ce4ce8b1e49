/*
 * Shows rewards flying out of an opening chest. InitView merges the payload's rewards by id, fills
 * pooled cells and starts the Opening routine, which plays the chest clips, sends out the cells
 * one by one and then shows the close button. Update counts presses, and the second one that
 * counts calls Skip, which stops the routine and brings up the end state at once. Text, cells and
 * button are handled in both Opening and Skip, so a change to the end state belongs in both.
 */
#include "shop/rewards/ui_reward_page.h"

#include <algorithm>
#include <utility>

#include "data/config/config_data.h"
#include "engine/anim/animation.h"
#include "engine/assets/asset.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/scene/world.h"
#include "framework/assets/res_loader.h"
#include "shop/rewards/page_children.h"
#include "framework/bus/play_audio.h"

namespace Orvane {
namespace {

using reward_pages::Child;
using reward_pages::ChildComponent;
using reward_pages::SetActive;

// An unknown id uses row 1: with rows 1 and 3, id 2 gives row 1. Null means there is no table or
// no row 1 either, and ShowBox then sets no chest sprites and shows no effect.
const GameConfig::Game_RewardBoxCfg* BoxRow(int boxId) {
    auto& table = GameConfig::ConfigData::game_rewardbox;
    if (!table) return nullptr;
    if (const auto* row = table->GetById(boxId, false)) return row;
    return table->GetById(1);
}

void SetChestSprite(const eng::Weak<eng::ui::Image>& image, const eng::assets::SpriteAtlas& atlas,
                    const std::string& name) {
    auto* img = image.Get();
    if (img == nullptr) return;
    // The atlas is asked for the bare name, while the image gets it with the Reward/ prefix. A
    // name the atlas lacks leaves the image unchanged.
    if (atlas.GetSprite(name)) {
        img->SetSpriteName("Reward/" + name);
        img->SetNativeSize();
    }
}

}  // namespace

void UIRewardPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    boxAnim = ChildComponent<eng::anim::Animation>(root, "Panel/Box");
    point = Child(root, "Panel/Point");
    btnObj = Child(root, "Panel/Btn");
    btn = ChildComponent<AButton>(root, "Panel/Btn");
    boxOpen = ChildComponent<eng::ui::Image>(root, "Panel/Box/Content/Box/BoxOpen");
    boxClose = ChildComponent<eng::ui::Image>(root, "Panel/Box/Content/Box/BoxClose");
    chestFx = Child(root, "Panel/Box/Content/Fx/effect_ui_chest");
    cellTemplate = Child(root, "Panel/Group/RewardItem");
    groupObj = Child(root, "Panel/Group");
    desc = ChildComponent<eng::ui::Text>(root, "Panel/Desc");
    SetActive(cellTemplate, false);
    if (auto* b = btn.Get()) b->SetClickCallback([this] { Close(); });
}

// Reuses the first inactive cell and copies the template only when none is free: after an opening
// with 3 ids, one with 5 makes 2 more. The caller must activate a reused cell before asking for
// the next, or it gets the same one again.
RewardItem* UIRewardPage::TakeCell() {
    for (const auto& cell : rewardItemList) {
        if (auto* item = cell.Get(); item && !item->GetGameObject()->ActiveSelf()) return item;
    }
    eng::GameObject* tmpl = cellTemplate.Get();
    if (tmpl == nullptr) return nullptr;
    eng::GameObject* copy = eng::Instantiate(*tmpl, groupObj.Get());
    if (copy == nullptr) return nullptr;
    copy->SetActive(true);
    auto* item = copy->GetComponent<RewardItem>();
    if (item == nullptr) item = copy->AddComponent<RewardItem>();
    rewardItemList.emplace_back(item);
    return item;
}

void UIRewardPage::InitView() {
    UIBase::InitView();
    const auto* payload = std::any_cast<std::shared_ptr<UIRewardPageVo>>(&Data());
    if (payload == nullptr || *payload == nullptr) {
        Close();
        return;
    }
    vo = *payload;
    shown_ = true;
    if (opening_) opening_.Stop();
    if (auto* d = desc.Get()) d->GetGameObject()->SetActive(false);
    // Hiding a cell is what returns it to the pool that TakeCell searches.
    for (const auto& cell : rewardItemList) {
        if (auto* item = cell.Get()) item->GetGameObject()->SetActive(false);
    }
    showList.clear();
    rewardInfoDic.clear();

    // one cell per item, in the order each first appears
    std::vector<int> order;
    // As id and count, {4, 10}, {1, 2}, {4, 5} become 15 of id 4 and then 2 of id 1. The other
    // fields come from the first entry of an id.
    for (const RewardInfo& info : vo->infos) {
        auto [it, added] = rewardInfoDic.try_emplace(info.id, info);
        if (added) {
            order.push_back(info.id);
        } else {
            it->second.count += info.count;
        }
    }
    for (std::size_t i = 0; i < order.size() && static_cast<int>(i) < kMaxCells; ++i) {
        RewardItem* cell = TakeCell();
        if (cell == nullptr) break;
        cell->GetGameObject()->SetActive(true);
        cell->Init(rewardInfoDic[order[i]]);
        // At scale zero the cell takes its place in the group but stays unseen until Opening or
        // Skip animates it.
        cell->Content()->SetLocalScale(glm::vec3(0.0f));
        showList.push_back(cell);
    }

    SetActive(btnObj, false);
    enterTimer = eng::Time::RealTimeSinceStart();
    clickNum = 0;
    boxCfg = BoxRow(vo->boxId);
    ShowBox();
    if (vo->openCB) vo->openCB();
    opening_ = eng::StartRoutine(*this, Opening());
    OnDepthChanged();
    Utils::PlayAudio("Reward");
}

void UIRewardPage::ShowBox() {
    // The effect of the last opening goes off first, since this box may name another object or
    // none.
    SetActive(lastFx, false);
    lastFx = nullptr;
    const bool withFx = boxCfg != nullptr && !boxCfg->EffectPath.empty();
    if (withFx) {
        lastFx = Child(GetGameObject(), boxCfg->EffectPath.c_str());
        SetActive(lastFx, true);
    }
    SetActive(chestFx, withFx);
    if (boxCfg == nullptr) return;
    auto self = eng::Weak<UIRewardPage>(this);
    const std::string open = boxCfg->BoxOpen, close = boxCfg->BoxClose;
    ResLoader::LoadSpriteAtlasReward([self, open, close](std::shared_ptr<eng::assets::SpriteAtlas> atlas) {
        if (!self || atlas == nullptr || !self->boxOpen || !self->boxClose) return;
        SetChestSprite(self->boxClose, *atlas, close);
        SetChestSprite(self->boxOpen, *atlas, open);
    });
}

void UIRewardPage::PlayClip(const char* name) {
    if (auto* anim = boxAnim.Get()) anim->Play(name);
}

eng::Routine UIRewardPage::Opening() {
    PlayClip("RewardBox_Down");
    Utils::PlayAudio("Chest_jump");
    co_await eng::WaitForSeconds(downTime);
    Utils::PlayAudio("Chest_open");
    PlayClip("RewardBox_Open");
    co_await eng::WaitForSeconds(openTime);
    if (auto* d = desc.Get()) {
        d->SetText(vo->descVal);
        d->GetGameObject()->SetActive(!vo->descVal.empty());
    }
    Utils::PlayAudio("Reward");
    const glm::vec3 from = point ? point->GetTransform()->Position() : glm::vec3(0.0f);
    for (std::size_t i = 0; i < showList.size(); ++i) {
        // The pause falls between cells, not before the first: three cells start at 0, 1 and 2
        // intervals.
        if (i > 0) co_await eng::WaitForSeconds(moveIntervTime);
        showList[i]->Content()->SetPosition(from);
        showList[i]->PlayContentAnim(moveTime);
    }
    SetActive(btnObj, true);
}

void UIRewardPage::Update() {
    if (!shown_ || clickNum >= 2) return;
    if (!eng::input::PrimaryPointer().pressedThisFrame) return;
    // Presses too soon after opening are not counted, so quick taps carried over from the page
    // before do not skip this one.
    if (eng::Time::RealTimeSinceStart() - enterTimer < kSkipAfterSeconds) return;
    if (++clickNum == 2) Skip();
}

void UIRewardPage::Skip() {
    if (opening_) opening_.Stop();
    PlayClip("RewardBox_Done");
    // The stopped routine may not have reached its text, cells or button, so each is brought to
    // its end state here.
    if (vo) {
        if (auto* d = desc.Get()) {
            d->SetText(vo->descVal);
            d->GetGameObject()->SetActive(!vo->descVal.empty());
        }
    }
    for (RewardItem* cell : showList) cell->PlayContentAnimImmediate();
    SetActive(btnObj, true);
}

bool UIRewardPage::IsCloseButtonShown() const { return btnObj && btnObj->ActiveSelf(); }

void UIRewardPage::Close() {
    // Stops Update from counting presses on a closed page.
    shown_ = false;
    if (opening_) opening_.Stop();
    UIBase::Close();
    // the page is closed first: a close action may show the next page in it
    auto shown = std::move(vo);
    // The local owns the payload during the call and vo is already empty, so a second Close does
    // not repeat the callback, and reopening this page from it keeps the new payload.
    if (shown && shown->closeCB) shown->closeCB();
}

}  // namespace Orvane
