/*
 * Shows the current round as two progress bars with boxes, a claim button, a hint text and the
 * round's role. InitEvent finds the child objects and measures the bars, InitView takes the page
 * data, and UpdateView then draws everything from the controller's state. Boxes are laid out anew
 * only when the round number changes; otherwise they are just refreshed. Each box object is named
 * after its row id, and that name is how later refreshes and clicks find it again.
 */
#include "events/seasonal/rebate/recharge_rebate_page.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/sdk/game_track_event.h"
#include "engine/anim/registration.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "framework/assets/res_loader.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_utils.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/bubble_item_reward.h"

namespace Orvane {
namespace {

using State = RechargeRebateController::AwardBoxState;

constexpr int kNextBoxText = 9800;
constexpr int kRoundClaimedText = 9801;

RechargeRebateController& R() { return RechargeRebateController::instance(); }

// Gives null for a missing root, child or component alike, so the page runs with parts of its
// layout absent as long as callers check.
template <typename T>
T* Find(eng::GameObject* root, const char* path) {
    eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

void SetActive(eng::GameObject* root, const char* path, bool on) {
    if (eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr) go->SetActive(on);
}

// Without a RectTransform the width is 0, which puts the boxes placed by it at x = 0.
float Width(eng::GameObject* go) {
    auto* rect = go != nullptr ? dynamic_cast<eng::ui::RectTransform*>(go->GetTransform()) : nullptr;
    return rect != nullptr ? rect->Size().x : 0.0f;
}

// Where value lies between from and to, not clamped: 5 between 3 and 8 gives 2 / 5 = 0.4. An empty
// or reversed range gives 0 and so avoids a division by zero.
float Share(int value, int from, int to) { return to > from ? static_cast<float>(value - from) / static_cast<float>(to - from) : 0.0f; }

void BoxSprite(eng::GameObject* box, const char* face, int boxId, bool open) {
    // The sprite may arrive after the box is gone, so the callback holds the image weakly and
    // checks it first.
    eng::Weak<eng::ui::Image> image(Find<eng::ui::Image>(box, face));
    Utils::LoadAwardBoxSprite(boxId, open, [image](std::shared_ptr<eng::assets::Sprite> sprite) {
        if (auto* img = image.Get(); img != nullptr && sprite != nullptr) img->SetSpriteName(sprite->Name());
    });
}

const GameConfig::Game_RechargeRebateCfg* RowOf(int id) {
    const auto& table = GameConfig::ConfigData::game_rechargerebate;
    return table ? table->GetById(id, false) : nullptr;
}

}  // namespace

// Finds a box by the name BuildBoxes gave it, upper bar first; null when neither group has it.
eng::GameObject* UIGiftRechargeRebatePage::Box(int id) const {
    for (const auto& group : {upGroup, downGroup}) {
        if (eng::GameObject* g = group.Get())
            if (eng::GameObject* box = g->FindChild(std::to_string(id))) return box;
    }
    return nullptr;
}

void UIGiftRechargeRebatePage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    bubble = root->FindChild("Panel/BubbleItemReward");
    // The bubble stays hidden until a box is clicked.
    if (auto* b = bubble.Get()) b->SetActive(false);
    upGroup = root->FindChild("Panel/Bar1/Boxes");
    downGroup = root->FindChild("Panel/Bar2/Boxes");
    upFill = Find<eng::ui::Image>(root, "Panel/Bar1/Fill");
    downFill = Find<eng::ui::Image>(root, "Panel/Bar2/Fill");
    claimBtn = root->FindChild("Panel/ClaimBtn");
    desc = Find<eng::ui::Text>(root, "Panel/Desc");
    roleHolder = root->FindChild("Panel/Role");
    if (auto* b = Find<AButton>(root, "Panel/CloseBtn")) b->SetClickCallback([this] { Close(); });
    // The view is refreshed from the claim's callback, so the boxes change after the reward page
    // and not at the click.
    if (auto* b = Find<AButton>(root, "Panel/ClaimBtn")) b->SetClickCallback([this] { R().ReceiveAward([this] { UpdateView(); }); });
    upWidth = Width(root->FindChild("Panel/Bar1"));
    downWidth = Width(root->FindChild("Panel/Bar2"));
}

void UIGiftRechargeRebatePage::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast gives null for data of another type, which leaves vo empty
    // instead of throwing.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    UpdateView();
    GameTrackEvent::TrackEvent("ChargeRewards");
}

float UIGiftRechargeRebatePage::UpperFill() const {
    // With the upper bar ending at 3, a count of 2 fills two thirds; higher counts are clamped to
    // a full bar.
    return std::clamp(Share(R().RechargeCount(), 0, maxChargeCnt1), 0.0f, 1.0f);
}

float UIGiftRechargeRebatePage::LowerFill() const {
    const int paid = R().RechargeCount();
    // Stays empty until the upper bar is full. Between 3 and 8, a count of 5 fills 0.4.
    return paid > maxChargeCnt1 ? std::clamp(Share(paid, maxChargeCnt1, maxChargeCnt2), 0.0f, 1.0f) : 0.0f;
}

void UIGiftRechargeRebatePage::UpdateView() {
    roundCfg = R().GetCurRoundInfo();
    if (!roundCfg.empty()) {
        maxChargeCnt2 = roundCfg.back()->PayTime;
        // The upper bar ends at the third row's PayTime and the lower one at the last row's: 3 and
        // 8 for boxes at 1, 2, 3, 5 and 8. With three rows or fewer both ends are equal, and Share
        // then gives 0 for the lower bar.
        maxChargeCnt1 = roundCfg.size() > 2 ? roundCfg[2]->PayTime : roundCfg.back()->PayTime;
    }
    const bool claimable = R().IsCanGetAward();
    if (auto* d = desc.Get()) {
        // The hint and the claim button exclude each other; the hint tells either that the round
        // is claimed or how many purchases are missing.
        d->GetGameObject()->SetActive(!claimable);
        if (!claimable) {
            d->SetText(R().IsGetAllRoundAward() ? LanguageManager::GetLanguageTxt(kRoundClaimedText)
                                                : eng::CsFormat(LanguageManager::GetLanguageTxt(kNextBoxText), R().GetNextAwardVal()));
        }
    }
    if (auto* c = claimBtn.Get()) c->SetActive(claimable);
    if (auto* f = upFill.Get()) f->SetFillAmount(UpperFill());
    if (auto* f = downFill.Get()) f->SetFillAmount(LowerFill());
    // BuildBoxes refreshes each box it places, so the loop below is needed only when the round is
    // unchanged.
    if (R().RechargeRound() != roundId) {
        roundId = R().RechargeRound();
        BuildBoxes();
        return;
    }
    for (const auto* row : roundCfg)
        if (eng::GameObject* box = Box(row->id)) RefreshBox(box, row->id);
}

// Close and Open are opposites, while Light marks a box that can be claimed, which still shows as
// closed.
void UIGiftRechargeRebatePage::RefreshBox(eng::GameObject* box, int id) const {
    const State state = R().GetBoxState(id);
    SetActive(box, "Close", state != State::Claimed);
    SetActive(box, "Open", state == State::Claimed);
    SetActive(box, "Light", state == State::Claimable);
}

void UIGiftRechargeRebatePage::BuildBoxes() {
    // Each bar counts its own boxes, because the index among its children starts at 0 in both.
    int upper = 0;
    int lower = 0;
    for (std::size_t i = 0; i < roundCfg.size(); ++i) {
        const bool up = static_cast<int>(i) < upBoxCnt;
        eng::GameObject* group = (up ? upGroup : downGroup).Get();
        // The first child is the model for further boxes, so a group without children cannot be
        // filled and its rows are passed over.
        if (group == nullptr || group->GetTransform()->ChildCount() == 0) continue;
        const int index = up ? upper++ : lower++;
        eng::Transform* t = group->GetTransform();
        // Existing children are reused first, and a copy of the first is made only when they run
        // out. A later, shorter round therefore keeps its spare objects.
        if (index >= t->ChildCount()) eng::Instantiate(*t->GetChild(0)->GetGameObject(), group);
        eng::GameObject* box = t->GetChild(index)->GetGameObject();
        const auto* row = roundCfg[i];
        box->SetName(std::to_string(row->id));
        box->SetActive(true);
        glm::vec3 p = box->GetTransform()->LocalPosition();
        // The box sits where the fill will reach it: a lower box at 5 between 3 and 8 stands at
        // 0.4 of that bar's width.
        p.x = up ? Share(row->PayTime, 0, maxChargeCnt1) * upWidth : Share(row->PayTime, maxChargeCnt1, maxChargeCnt2) * downWidth;
        box->GetTransform()->SetLocalPosition(p);
        BoxSprite(box, "Close", row->BoxId, false);
        BoxSprite(box, "Open", row->BoxId, true);
        RefreshBox(box, row->id);
        if (auto* count = Find<eng::ui::Text>(box, "Count/Text")) count->SetText(std::to_string(row->PayTime));
        const int id = row->id;
        // Set again on each build, since a reused box must answer with its new row id.
        if (auto* b = box->GetComponent<AButton>()) b->SetClickCallback([this, id] { OnBoxClick(id); });
    }
    if (eng::GameObject* g = downGroup.Get()) {
        // Hides lower boxes this round did not use, such as those left over from a longer one.
        for (int i = lower; i < g->GetTransform()->ChildCount(); ++i) g->GetTransform()->GetChild(i)->GetGameObject()->SetActive(false);
    }
    ShowRole();
}

// The role of the round: a child of that name when the holder has one, else its template.
void UIGiftRechargeRebatePage::ShowRole() {
    eng::GameObject* holder = roleHolder.Get();
    if (holder == nullptr) return;
    const std::string name = fmt::format("Round{0}", roundId);
    eng::Transform* t = holder->GetTransform();
    // All roles are hidden first, so the previous round's role goes even if the new one has yet to
    // load.
    for (int i = 0; i < t->ChildCount(); ++i) t->GetChild(i)->GetGameObject()->SetActive(false);
    if (eng::GameObject* role = holder->FindChild(name)) {
        role->SetActive(true);
        return;
    }
    eng::Weak<eng::GameObject> weakHolder(holder);
    const int round = roundId;
    ResLoader::LoadSkeletonTemplate("Role/RechargeRebate/" + name + ".template", [this, weakHolder, round, name](std::shared_ptr<eng::tmpl::Template> tmpl) {
        eng::GameObject* h = weakHolder.Get();
        // The load may finish late. The role is made only if the holder still exists, the template
        // arrived, the page is still on the same round and no earlier load has already added a
        // role of that name.
        if (h == nullptr || tmpl == nullptr || round != roundId || h->FindChild(name) != nullptr) return;
        if (eng::GameObject* made = tmpl->Instantiate(h)) {
            made->SetName(name);
            made->GetTransform()->SetLocalPosition(glm::vec3{0});
        }
    });
}

void UIGiftRechargeRebatePage::OnBoxClick(int id) {
    const auto* row = RowOf(id);
    eng::GameObject* box = Box(id);
    auto* b = bubble.Get() != nullptr ? bubble.Get()->GetComponent<BubbleItemReward>() : nullptr;
    if (row == nullptr || box == nullptr || b == nullptr) return;
    // The bubble previews the row's rewards whatever the box's state, and a click claims nothing.
    const auto rewards = Utils::GetRewardInfo(row->RewardType, row->RewardAmount).value_or(std::vector<RewardInfo>{});
    b->Play(rewards, box->GetTransform()->Position() + glm::vec3{0, 0.5f, 0});
}

void UIGiftRechargeRebatePage::Close() {
    UIBase::Close();
    // Clearing vo before the call makes OnClosed run at most once, even if Close is entered again,
    // while held keeps the data alive until the callback returns.
    if (auto held = std::exchange(vo, nullptr); held && held->OnClosed) held->OnClosed();
}

void RegisterRebatePageComponents() {
    eng::anim::RegisterComponents();  // the rounds' roles
    eng::ComponentRegistry::Register<UIGiftRechargeRebatePage>("UIGiftRechargeRebatePage");
}

}  // namespace Orvane
