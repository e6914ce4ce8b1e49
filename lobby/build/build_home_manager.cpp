/*
 * Keeps up to three home models standing at the previous, current and next anchors, loads further
 * ones on demand and parks unused ones in a pool. Init finds the anchors and takes the controller,
 * so it has to run before the rest. Requests go through CreateOrLoadBHItem, which takes a home
 * from the pool or starts a load; Place then puts it into its slot and saves the centre home as
 * the selection. Because loads can finish later, slotTokens_ tells whether a slot still wants the
 * home that arrives.
 */
#include "lobby/build/build_home_manager.h"

#include <algorithm>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/save/shop_home_records.h"
#include "engine/anim/animation.h"
#include "engine/camera/camera.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/system/random.h"
#include "engine/template/template.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "lobby/build/build_home_area.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/build_home_item.h"

namespace Orvane {
namespace {

namespace tw = eng::tween;
using Events = GameGlobalEventConfig;
using GameConfig::BuildType;
using Quenra::Utils::QuenraLogger;

// Shared by both slides of a swipe, so the leaving and the arriving home come to rest together.
constexpr float kSwipeSeconds = 0.5f;

}  // namespace

// Copies the coin tuning values only. Slots, anchors, tokens and the controller keep their
// defaults, so a copy needs its own Init.
BuildHomeManager::BuildHomeManager(const BuildHomeManager& o)
    : ABehaviour(o), HomeSceneLink(), duration(o.duration), maxOffsetY(o.maxOffsetY), maxOffsetX(o.maxOffsetX),
      midHeight(o.midHeight), gN(o.gN) {}

void BuildHomeManager::Init(BuildHomeController* controller) {
    controller_ = controller;
    eng::Transform* t = GetGameObject()->GetTransform();
    anchors_[0] = t->Find("Root/Last");
    anchors_[1] = t->Find("Root/Current");
    anchors_[2] = t->Find("Root/Next");
    pool_ = t->Find("Pool");
    coinPool_ = t->Find("CoinPool");
    bgs_ = t->Find("Bgs");
    coinPoint_ = t->Find("CoinPoint");
    camera_ = GetGameObject()->GetComponentInChildren<eng::Camera>(true);
    // The camera starts switched off and is turned on by ShowHome. Homes are still loaded
    // meanwhile, and isInitHome_ keeps a repeated Init from requesting them again.
    CloseHome();
    if (!isInitHome_) InitHome();
}

void BuildHomeManager::InitHome() {
    isInitHome_ = true;
    BuildHomeController& homes = *controller_;
    const BuildType type = homes.CurBuildHomeType();
    // a saved selection that is no home of this kind falls back to the first unfinished one
    BuildHomeDataProess* selected = homes.GetProgressByGroup(homes.Data().CurSelectBuildId, type);
    const auto& table = GameConfig::ConfigData::game_build;
    if (selected != nullptr && (!table || !table->GetBuildMaxDic(type) || !table->GetBuildMaxDic(type)->Contains(selected->Group)))
        selected = nullptr;
    BuildHomeDataProess* current = homes.GetCurrentProssGroup();
    if (current == nullptr) {
        QuenraLogger::LogError("BuildHomeManager", "no home to show");
        return;
    }
    // An affordable current home wins over the saved selection. Otherwise the selection goes to
    // the centre and the current home is only preloaded: with home 1 saved and home 3 current but
    // too expensive, 1 is shown and 3 waits in the pool.
    const bool affordable = homes.IsCurHomeCanUpgrad(current);
    if (selected != nullptr && selected->Group != current->Group) CreateOrLoadBHItem(current->Group, current, kPoolSlot);
    Refresh3ByCurrentGroud(selected == nullptr || affordable ? current : selected);
}

void BuildHomeManager::ShowHome() {
    if (camera_ != nullptr) camera_->GetGameObject()->SetActive(true);
    isOnShow_ = true;
    isAutoRotating_ = false;
    // Restarts the idle wait, so the turn begins three seconds after the latest ShowHome at the
    // earliest.
    autoRotateStartTime_ = eng::Time::TimeSinceStart();
}

void BuildHomeManager::CloseHome() {
    if (camera_ != nullptr) camera_->GetGameObject()->SetActive(false);
    isOnShow_ = false;
}

// The neighbours are derived from the record's group and not from the centre slot, so they can be
// requested while the centre home is still loading. A null record leaves the slots as they are.
void BuildHomeManager::Refresh3ByCurrentGroud(BuildHomeDataProess* proess) {
    if (proess == nullptr) return;
    const BuildType type = controller_->CurBuildHomeType();
    CreateOrLoadBHItem(proess->Group, proess, static_cast<int>(Slot::Current));
    PlaceNeighbour(static_cast<int>(Slot::Last), proess->Group);
    PlaceNeighbour(static_cast<int>(Slot::Next), proess->Group);
    (void)type;
}

void BuildHomeManager::PlaceNeighbour(int slot, int group) {
    const auto& table = GameConfig::ConfigData::game_build;
    const BuildType type = controller_->CurBuildHomeType();
    const GameConfig::Game_BuildCfg* row =
        !table ? nullptr
               : (slot == static_cast<int>(Slot::Last) ? table->GetPreviousGroupConfig(group, type)
                                                       : table->GetNextGroupConfig(group, type));
    // The slot is emptied and its token raised before the early returns. At either end of the row
    // of homes the slot then stays null, which is what CheckLast, CheckNext and the click handlers
    // test, and a load still under way for it ends in the pool.
    ++slotTokens_[slot];
    slots_[slot] = nullptr;
    if (row == nullptr) return;
    BuildHomeDataProess* proess = controller_->GetProgressByGroup(row->group, type);
    if (proess == nullptr) return;
    CreateOrLoadBHItem(row->group, proess, slot);
}

// Only the pool is searched, so a home standing in a slot is not found and would be loaded a
// second time; JumpByGroup therefore pools its homes first. A pool request takes no token, since
// no slot waits for it.
void BuildHomeManager::CreateOrLoadBHItem(int group, BuildHomeDataProess* proess, int slot) {
    if (pool_ == nullptr) return;
    int token = 0;
    if (slot != kPoolSlot) token = ++slotTokens_[slot];
    for (BuildHomeItem* home : pool_->GetGameObject()->GetComponentsInChildren<BuildHomeItem>(true)) {
        if (home->BuildHomeDataProess() == nullptr || home->BuildHomeDataProess()->Group != group) continue;
        if (slot != kPoolSlot) Place(home, slot);
        return;
    }
    if (auto it = loading_.find(group); it != loading_.end()) {
        it->second = {slot, token};  // the load in flight serves the latest request
        return;
    }
    const auto& table = GameConfig::ConfigData::game_build;
    const BuildType type = controller_->CurBuildHomeType();
    const GameConfig::Game_BuildCfg* row = table ? table->GetConfigByStep({group, proess->BuildId}, type) : nullptr;
    if (row == nullptr) {
        QuenraLogger::LogError("BuildHomeManager", "no row for home " + std::to_string(group));
        return;
    }
    // Registered before the load starts, because the callback reads the request from here. Only
    // one load runs per group, and a later request just redirects it.
    loading_[group] = {slot, token};
    eng::Weak<BuildHomeManager> self(this);
    ResLoader::LoadBuildHomeItem(row->TemplateName, [self, group, proess, type](std::shared_ptr<eng::tmpl::Template> tmpl) {
        BuildHomeManager* scene = self.Get();
        if (scene == nullptr) return;
        // The target is read on arrival and not captured at the start, so a redirected load
        // reaches its newest slot. The entry is erased even when the template failed; otherwise
        // later requests for this group would wait for a load that has ended.
        const auto request = scene->loading_[group];
        scene->loading_.erase(group);
        if (tmpl == nullptr) {
            QuenraLogger::LogError("BuildHomeManager", "home template failed for home " + std::to_string(group));
            return;
        }
        eng::GameObject* go = tmpl->Instantiate(scene->pool_->GetGameObject());
        BuildHomeItem* home = go ? go->GetComponent<BuildHomeItem>() : nullptr;
        if (home == nullptr) {
            QuenraLogger::LogError("BuildHomeManager", "home template without its home for " + std::to_string(group));
            return;
        }
        home->GameInit(proess, type);
        go->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
        go->GetTransform()->SetLocalScale(glm::vec3(0.9f));
        // The background moves out of the home to its own parent, so it neither turns nor slides
        // with the anchors. Deactivating the home no longer hides it either, which is why
        // SetBackground must accompany each change of slot.
        if (eng::GameObject* bg = home->Background(); bg != nullptr && scene->bgs_ != nullptr) {
            bg->GetTransform()->SetParent(scene->bgs_, false);
            bg->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
            bg->GetTransform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        scene->homes_.push_back(home);
        const auto [slot, token] = request;
        // a slot asked for another home meanwhile: this one waits in the pool
        if (slot == kPoolSlot || scene->slotTokens_[slot] != token) {
            scene->ToPool(home);
            return;
        }
        scene->Place(home, slot);
    });
}

// All three slots hold active homes, but only the centre one shows its background and becomes the
// saved selection.
void BuildHomeManager::Place(BuildHomeItem* home, int slot) {
    eng::GameObject* go = home->GetGameObject();
    go->GetTransform()->SetParent(anchors_[slot], false);
    go->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
    go->SetActive(true);
    slots_[slot] = home;
    const bool current = slot == static_cast<int>(Slot::Current);
    SetBackground(home, current);
    if (current) UpdateCurSelectGroup(home->BuildHomeDataProess()->Group);
}

// Accepts null, because callers pass slots that may be empty. It leaves slots_ untouched, so the
// caller has to clear or reassign the slot afterwards.
void BuildHomeManager::ToPool(BuildHomeItem* home) {
    if (home == nullptr || pool_ == nullptr) return;
    home->GetGameObject()->GetTransform()->SetParent(pool_, false);
    home->GetGameObject()->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
    home->GetGameObject()->SetActive(false);
    SetBackground(home, false);
}

void BuildHomeManager::SetBackground(BuildHomeItem* home, bool shown) {
    if (eng::GameObject* bg = home->Background()) bg->SetActive(shown);
}

// Written to the save at once; InitHome reads this group back to choose the home it opens with.
void BuildHomeManager::UpdateCurSelectGroup(int group) {
    controller_->Data().CurSelectBuildId = group;
    controller_->Data().SaveData();
}

// The incoming slot must hold a home, which both click handlers check first. With homes 1, 2, 3 in
// the slots, a forward swipe pools 1, moves 2 to Last and 3 to the centre, and requests 4 for
// Next.
void BuildHomeManager::Swipe(Slot incoming, Slot outgoing) {
    const int in = static_cast<int>(incoming);
    const int out = static_cast<int>(outgoing);
    const int cur = static_cast<int>(Slot::Current);
    BuildHomeItem* arriving = slots_[in];
    ToPool(slots_[out]);
    PubSubManager::instance().Publish(Events::EventId_Home_Build_SwitchStart);
    BuildHomeItem* leaving = slots_[cur];
    if (leaving != nullptr) {
        // re-parented where it stands, then slides into its new slot
        leaving->GetGameObject()->GetTransform()->SetParent(anchors_[out], true);
        SetBackground(leaving, false);
        tw::LocalMove(leaving->GetGameObject()->GetTransform(), glm::vec3(0.0f), kSwipeSeconds);
    }
    // Keeping the world position while changing the parent leaves a local offset, and the tween
    // runs that offset down to zero. SwitchEnd hangs on this slide because the arriving home
    // exists for certain, while the centre may have been empty.
    arriving->GetGameObject()->GetTransform()->SetParent(anchors_[cur], true);
    SetBackground(arriving, true);
    tw::LocalMove(arriving->GetGameObject()->GetTransform(), glm::vec3(0.0f), kSwipeSeconds).OnComplete([] {
        PubSubManager::instance().Publish(Events::EventId_Home_Build_SwitchEnd);
    });
    // Makes loads still under way for these two slots outdated. Without it, a centre home that
    // arrives after the swipe would be placed on top of the one that just slid in.
    ++slotTokens_[out];
    ++slotTokens_[cur];
    slots_[out] = leaving;
    slots_[cur] = arriving;
    const int group = arriving->BuildHomeDataProess()->Group;
    UpdateCurSelectGroup(group);
    // The incoming slot still points at the home that moved to the centre; this clears it and asks
    // for the group beyond.
    PlaceNeighbour(in, group);
}

void BuildHomeManager::OnclickNext() {
    if (SlotHome(Slot::Next) == nullptr) return;
    Swipe(Slot::Next, Slot::Last);
    // Raised after the slots have changed, so a listener already finds the new home in the centre.
    if (OnCilckNextEvent) OnCilckNextEvent();
}

void BuildHomeManager::OnclickLast() {
    if (SlotHome(Slot::Last) == nullptr) return;
    Swipe(Slot::Last, Slot::Next);
}

// Pooling all three homes first lets the refresh reuse them: a jump from 1, 2, 3 to group 3 finds
// 3 and 2 in the pool and has only group 4 left to load. The raised tokens keep older loads out of
// the slots.
void BuildHomeManager::JumpByGroup(int group, BuildType type) {
    for (int s = 0; s < 3; ++s) {
        ToPool(slots_[s]);
        slots_[s] = nullptr;
        ++slotTokens_[s];
    }
    Refresh3ByCurrentGroud(controller_->GetProgressByGroup(group, type));
    PubSubManager::instance().Publish(Events::EventId_Home_Jump, group);
}

void BuildHomeManager::OnGmJumpByGroup(int group, BuildType type) {
    if (type == BuildType::TimeLimit) controller_->OnGmJumpTimeLimit(group);
    const auto& table = GameConfig::ConfigData::game_build;
    if (!table) return;
    // Clamps to the last group: asking for 5 when there are 3 gives 3. Homes 1 and 2 are then
    // recorded as finished with their reward taken, while home 3 is reset to step 0 with nothing
    // paid.
    const int target = std::min(group, table->GetMaxGroudByType(type));
    for (BuildHomeDataProess& e : controller_->GetBuildHomeDataProgress(type)) {
        const int last = table->GetMaxLevelByGroup(e.Group, type);
        e.CostMoney = 0;
        e.BuildIdCostMoneyDic.clear();
        if (e.Group < target) {
            e.BuildId = last;
            e.isComplete = 1;
            e.isGetReward = 1;
            // Only the last step of a finished home gets a paid amount, equal to its full cost;
            // the earlier steps have no entry after the clear above.
            if (const auto* row = table->GetConfigByStep({e.Group, last}, type))
                e.BuildIdCostMoneyDic[std::to_string(last)] = std::to_string(row->enableCost);
        } else {
            e.BuildId = 0;
            e.isComplete = 0;
            e.isGetReward = 0;
        }
    }
    controller_->Data().SaveData();
    JumpByGroup(target, type);
}

void BuildHomeManager::Update() {
    if (!isOnShow_ || isAutoRotating_) return;
    if (eng::Time::TimeSinceStart() - autoRotateStartTime_ >= 3.0) StartAutoRotate();
}

void BuildHomeManager::StartAutoRotate() {
    BuildHomeItem* current = SlotHome(Slot::Current);
    // Without a centre home no flag is set, so Update tries again on the next frame. The turn
    // belongs to the anchor and not to the home, so it is started once and carries on for
    // whichever home stands there.
    if (current == nullptr || rotationStarted_) return;
    isAutoRotating_ = true;
    rotationStarted_ = true;
    eng::Transform* anchor = Anchor(Slot::Current);
    const float speed = current->AutoRotateSpeed;
    // AutoRotateSpeed is used as a time in seconds. At 5, the anchor first turns to -10 degrees in
    // 2.5 seconds, then adds 20 degrees in 5 seconds to reach +10, and swings between the two from
    // there on.
    currentTween_ = tw::LocalRotate(anchor, {0.0f, -10.0f, 0.0f}, speed * 0.5f).SetEase(tw::Ease::Linear);
    currentTween_.OnComplete([this, anchor, speed] {
        currentTween_ = tw::LocalRotate(anchor, {0.0f, 20.0f, 0.0f}, speed, tw::RotateMode::LocalAxisAdd)
                            .SetEase(tw::Ease::Linear)
                            .SetLoops(-1, tw::LoopType::Yoyo);
    });
}

// Gives null while the centre slot is empty, for instance during its load.
BuildHomeDataProess* BuildHomeManager::CurrentEntry() {
    BuildHomeItem* current = SlotHome(Slot::Current);
    return current ? current->BuildHomeDataProess() : nullptr;
}

void BuildHomeManager::TriggerBounce(int step) {
    if (BuildHomeItem* current = SlotHome(Slot::Current)) current->TriggerBounce(step);
}

bool BuildHomeManager::HasArea(const std::string& parentName) {
    BuildHomeItem* current = SlotHome(Slot::Current);
    BuildHomeArea* area = current ? current->AreaNamed(parentName) : nullptr;
    // A part without fragments counts as absent, the same condition under which PlayCoinFlight
    // does nothing.
    return area != nullptr && !area->buildObjAndTXs.empty();
}

eng::Transform* BuildHomeManager::AreaPoint(const std::string& parentName) {
    BuildHomeItem* current = SlotHome(Slot::Current);
    BuildHomeArea* area = current ? current->AreaNamed(parentName) : nullptr;
    if (area == nullptr) return nullptr;
    eng::Transform* t = area->GetTransform();
    // Prefers the first child's transform and falls back to the part's own when it has no
    // children.
    return t->ChildCount() > 0 ? t->GetChild(0) : t;
}

void BuildHomeManager::PlayCoinFlight(const std::string& parentName) {
    BuildHomeItem* current = SlotHome(Slot::Current);
    BuildHomeArea* area = current ? current->AreaNamed(parentName) : nullptr;
    if (area == nullptr || area->buildObjAndTXs.empty()) return;
    eng::GameObject* first = area->buildObjAndTXs[0]->GetGameObject();
    eng::Transform* parent = first->GetTransform()->GetParent();
    // The coins aim at the first fragment, or at its parent when that parent carries an Animation.
    const bool animated = parent != nullptr && parent->GetGameObject()->GetComponent<eng::anim::Animation>() != nullptr;
    PlayCostCointAnim(animated ? parent : first->GetTransform());
}

void BuildHomeManager::UpdateProgress(int step) {
    if (BuildHomeItem* current = SlotHome(Slot::Current)) current->UpdateProgress(step);
}

void BuildHomeManager::WakeNextHome() {
    BuildHomeItem* next = SlotHome(Slot::Next);
    // Nothing happens when there is no later home or it is still loading.
    if (next == nullptr) return;
    next->RestoreOriginalColors();
    next->LoadRole();
    next->ShowNext(true, -1, false);
}

void BuildHomeManager::SetCameraSize(float size) {
    if (camera_ == nullptr) return;
    eng::Camera* cam = camera_;
    // Starts from the size the camera has at that moment, so a new call continues from wherever an
    // earlier zoom got to.
    tw::To<float>([cam] { return cam->OrthographicSize(); }, [cam](float v) { cam->SetOrthographicSize(v); }, size,
                  0.5f, cam);
}

void BuildHomeManager::ShowRedPoint(bool show) {
    if (BuildHomeItem* current = SlotHome(Slot::Current)) current->ShowOrHideredPoint(show);
}

// Calls `ready` at once for a pooled coin, or after the load for a new one. If the load fails or
// this view is gone by then, `ready` is not called.
void BuildHomeManager::GetOrCreateCoin(std::function<void(eng::GameObject*)> ready) {
    auto prepare = [](eng::GameObject* coin) {
        // Unparenting takes the coin out of the pool. Otherwise the next request in the same burst
        // would get the same first child again.
        coin->GetTransform()->SetParent(nullptr, true);
        coin->SetActive(true);
        return coin;
    };
    if (coinPool_ != nullptr && coinPool_->ChildCount() > 0) {
        ready(prepare(coinPool_->GetChild(0)->GetGameObject()));
        return;
    }
    eng::Weak<BuildHomeManager> self(this);
    ResLoader::LoadBuildHomeItem("BuildCoin", [self, prepare, ready = std::move(ready)](std::shared_ptr<eng::tmpl::Template> tmpl) {
        if (self.Get() == nullptr || tmpl == nullptr) return;
        if (eng::GameObject* coin = tmpl->Instantiate(nullptr)) ready(prepare(coin));
    });
}

void BuildHomeManager::PlayCostCointAnim(eng::Transform* endTransform) {
    const double now = eng::Time::RealTimeSinceStart();
    // Drops bursts that follow within a tenth of a second of real time: after one at 5.00, a tap
    // at 5.06 is ignored and one at 5.11 plays. The initial -1 lets the first burst through.
    if (lastPlayTimer_ >= 0.0 && now - lastPlayTimer_ <= 0.1) return;
    lastPlayTimer_ = now;
    glm::vec3 start = coinStart ? coinStart() : glm::vec3(0.0f);
    if (!coinStart && SlotHome(Slot::Current) != nullptr)
        start = Anchor(Slot::Current)->Position() + glm::vec3(0.0f, -10.0f, -10.0f);
    eng::Transform* end = endTransform != nullptr ? endTransform : coinPoint_;
    if (end == nullptr) return;
    // A coin may have to be loaded first, so both this view and the target are held weakly and
    // looked up again when it is ready.
    eng::Weak<BuildHomeManager> self(this);
    for (int i = 0; i < gN; ++i) {
        GetOrCreateCoin([self, start, end = eng::Weak<eng::Transform>(end)](eng::GameObject* coin) {
            BuildHomeManager* scene = self.Get();
            eng::Transform* target = end.Get();
            if (scene == nullptr || target == nullptr) return;
            eng::Transform* t = coin->GetTransform();
            t->SetPosition(start);
            t->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            const glm::vec3 from = start;
            const glm::vec3 to = target->Position();
            auto& rng = eng::random::Shared();
            const float offY = rng.Range(-scene->maxOffsetY, scene->maxOffsetY);
            const float offX = rng.Range(-scene->maxOffsetX, scene->maxOffsetX);
            // The middle point is the average of both ends, lifted by midHeight and scattered
            // sideways and in height. With the default values, a flight from height 0 to height 4
            // peaks between 12 and 14.
            const glm::vec3 mid((from.x + to.x) / 2 + offX, (from.y + to.y) / 2 + offY + scene->midHeight, (from.z + to.z) / 2);
            const float d = scene->duration;
            // Scaling the angle by the duration keeps the spin at 900 degrees a second however
            // long the flight lasts.
            tw::LocalRotate(t, {900.0f * d, 900.0f * d, 0.0f}, d, tw::RotateMode::LocalAxisAdd).SetEase(tw::Ease::Linear);
            tw::Path(t, {from, mid, to}, d, 10).SetEase(tw::Ease::Linear);
            // back to the pool after the whole seconds of the flight
            const float back = std::max(1.0f, static_cast<float>(static_cast<int>(d)));
            eng::Weak<eng::GameObject> weakCoin(coin);
            tw::DelayedCall(back, [self, weakCoin] {
                BuildHomeManager* s = self.Get();
                eng::GameObject* c = weakCoin.Get();
                if (s == nullptr || c == nullptr || s->coinPool_ == nullptr) return;
                // Back under coinPool_, the coin can be picked up again by GetOrCreateCoin.
                c->GetTransform()->SetParent(s->coinPool_, false);
                c->SetActive(false);
            });
        });
    }
}

void BuildHomeManager::DestroyView() {
    // when the whole world is torn down the controller may be gone before its scene
    if (BuildHomeController::HasInstance()) {
        BuildHomeController& homes = BuildHomeController::instance();
        // Unregisters only itself, so a different scene that has been set on the controller
        // meanwhile stays connected.
        if (homes.Scene() == this) homes.SetScene(nullptr);
    }
    controller_ = nullptr;
    ABehaviour::DestroyView();
}

}  // namespace Orvane
