#include "puzzle/level/level_manager.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_id.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/camera/camera.h"
#include "engine/core/lazy.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/tween/transform_tweens.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/puzzle_looks.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/objects/win_stage.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

namespace {

struct Shared {
    LevelManager::ModelSource modelSource;
    LevelManager::CollectionInfoSource collectionInfos;
    LevelManager::CollectibleMaker collectibleMaker;
    std::function<int()> playerLevel;
    int levelId = 1;
    LevelType levelType = LevelType::Normal;
    eng::Transform* model = nullptr;
};

Shared& S() {
    static eng::Lazy<Shared> shared;
    return shared.Get();
}

void LoadFromAssets(const GameConfig::Game_LevelCfg& row, eng::Transform* parent, LevelManager::ModelCallback done,
                    bool& isLoading) {
    ResLoader::LoadLevel(
        row.template_path,
        [parent, done = std::move(done)](std::shared_ptr<eng::tmpl::Template> tmpl) {
            if (!tmpl) {
                QuenraLogger::LogError(LevelManager::TAG, "关卡模型加载失败");
                return;
            }
            done(tmpl->Instantiate(parent->GetGameObject()));
        },
        isLoading);
}

bool HiddenFunc(const char* name) {
    const auto& hidden = TeskConfig::data().HIDDEN_FUNC;
    return std::find(hidden.begin(), hidden.end(), name) != hidden.end();
}

const GameConfig::Game_Level_ItemCfg* ItemRow(int id) {
    auto& table = GameConfig::ConfigData::game_level_item;
    return table ? table->GetById(id) : nullptr;
}

int ColorPosition(const std::vector<MatchColorType>& list, MatchColorType c) {
    auto it = std::find(list.begin(), list.end(), c);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

}  // namespace

void LevelManager::SetModelSource(ModelSource source) { S().modelSource = std::move(source); }
void LevelManager::SetCollectionInfoSource(CollectionInfoSource source) { S().collectionInfos = std::move(source); }
void LevelManager::SetCollectibleMaker(CollectibleMaker maker) { S().collectibleMaker = std::move(maker); }
void LevelManager::SetLevelToPlay(int levelId, LevelType type) {
    S().levelId = levelId;
    S().levelType = type;
}
int LevelManager::PlayLevelId() { return S().levelId; }
void LevelManager::SetPlayerLevelSource(std::function<int()> source) { S().playerLevel = std::move(source); }
int LevelManager::PlayerLevel() {
    if (S().playerLevel) return S().playerLevel();
    return S().levelType == LevelType::Normal ? S().levelId : 1;
}
LevelType LevelManager::PlayLevelType() { return S().levelType; }
eng::Transform*& LevelManager::Model() { return S().model; }
int LevelManager::NailMovingNum() { return LevelGlobal::NailMovingNum(); }

eng::GameObject* LevelManager::LevelObj() const {
    return levelObj_ && levelObj_->IsAlive() ? levelObj_ : nullptr;
}

void LevelManager::Awake() {
    Model() = model;
    ItemObj::TurningModel() = model;
    if (!mainCamera) mainCamera = eng::Camera::Main();
}

void LevelManager::OnEnable() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Game_ItemObjChangeState, *this, PayloadHandler(this, &LevelManager::OnItemObjChangeState));
    bus.Register(Ev::EventId_Game_SetMatchObjUnlock, *this, PayloadHandler(this, &LevelManager::OnSetMatchObjUnlock));
    bus.Register(Ev::EventId_Game_MatchObjDestroy, *this, PlainHandler(this, &LevelManager::OnMatchObjDestroy));
    bus.Register(Ev::EventId_Game_PlaceNail, *this, PayloadHandler(this, &LevelManager::OnPlaceNail));
    bus.Register(Ev::EventId_Game_LevelRevived, *this, PayloadHandler(this, &LevelManager::OnLevelRevived));
    bus.Register(Ev::EventId_Game_SelectNail, *this, PayloadHandler(this, &LevelManager::OnSelectNailMsg));
    bus.Register(Ev::EventId_Game_UIStageComplete, *this, PlainHandler(this, &LevelManager::OnUIStageComplete));
    bus.Register(Ev::EventId_Game_DealWithRope, *this, PayloadHandler(this, &LevelManager::OnDealWithRope));
    bus.Register(Ev::EventId_Game_ResetRotateModel, *this, PlainHandler(this, &LevelManager::OnResetRotateModel));
    bus.Register(Ev::EventID_Item_Consume, *this, PayloadHandler(this, &LevelManager::OnItemConsume));
    InitShake();
}

void LevelManager::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    StopPreload();
}

// Counted while the driver is enabled, in a level or not; the next load clears it.
void LevelManager::OnItemConsume(const std::any& param) {
    if (const auto* args = std::any_cast<Module::Race::ItemConsumeArgs>(&param)) {
        LevelGlobal::AddItemUse(args->id, args->num);
    }
}

// ---- loading ----

void LevelManager::LoadLevel(int startType) {
    StartLoad(startType);
    ReportLevelStart(startType);
}

void LevelManager::LoadNonNormalLevel(int startType) {
    StartLoad(startType);
    ReportLevelStart(startType);
}

// The level flow hands over the player's level, the build group or the Easter level.
void LevelManager::ReportLevelStart(int startType) {
    GameTrackEvent::TrackEvent("Level_start", {{"level_id", S().levelId}, {"start_type", startType}});
    NimbetSDK::instance().SetLevelStart(S().levelId);
}

namespace {

// The first of a kind after start-up is timed from the stamp, once.
void TrackSinceStamp(const char* name, float& stamp) {
    if (stamp <= 0.0f) return;
    GameTrackEvent::TrackEvent(name, {{"time", static_cast<float>(eng::Time::RealTimeSinceStart()) - stamp}});
    stamp = -1.0f;
}

}  // namespace

void LevelManager::StartLoad(int startType) {
    (void)startType;
    const int generation = ++loadGeneration_;
    StopPreload();
    DropLossReCheck();
    closingBoxes_ = 0;
    leftFrame_ = eng::Time::FrameCount();
    ClearAllObj();
    // a replay has the same item rows: fallen ones of the last play must not unlock plates
    unlockItemObjDic_.clear();
    LevelGlobal::Clear();
    userTouchTimer_ = 0.0f;
    inGamePassTime_ = 0.0f;
    isShowRandomGift_ = false;
    isStageComplete_ = false;
    isPlayScale_ = false;
    isBreakItem_ = false;
    isAutoRotate_ = false;
    ResetRotate();
    frameActionQueue_.clear();
    clearPending_ = false;
    frameNum_ = 0;
    if (prop2Effect) prop2Effect->GetGameObject()->SetActive(false);
    if (top && top->ChildCount() > 0) top->GetChild(0)->GetGameObject()->SetActive(true);

    const int id = S().levelId;
    levelCfg_ = S().levelType == LevelType::Normal ? GlobalConfig::GetLevelCfg(id)
                                                   : GlobalConfig::GetNonNormalLevelCfg(id, S().levelType);
    if (!levelCfg_ && !GlobalConfig::LevelCfgs().empty()) {
        // a level must still be played: the first row stands in for one the tables lack
        levelCfg_ = GlobalConfig::LevelCfgs().front();
        QuenraLogger::LogError(TAG, fmt::format("没有关卡配置：{0}，改用关卡 {1}", id, levelCfg_->id));
    }
    if (!levelCfg_) {
        QuenraLogger::LogError(TAG, fmt::format("没有关卡配置：{0}", id));
        return;
    }
    const auto& angle = levelCfg_->info_angle;
    if (model && angle.size() >= 3) model->SetLocalEulerAngles({angle[0], angle[1], angle[2]});
    GlobalConfig::Level_RotateStrength() = levelCfg_->rotate_strength;

    // "x|<scale>|<zoom>-<id>,<id>|..."
    levelScale_ = 1.0f;
    std::vector<ScaleSetting> layers;
    std::vector<std::string> parts;
    {
        std::string part;
        for (char ch : levelCfg_->info_scale + "|") {
            if (ch == '|') {
                parts.push_back(part);
                part.clear();
            } else {
                part += ch;
            }
        }
    }
    try {
        if (parts.size() >= 2 && !parts[1].empty()) levelScale_ = std::stof(parts[1]);
        for (std::size_t i = 2; i < parts.size(); ++i) {
            if (parts[i].empty()) continue;
            auto dash = parts[i].find('-');
            ScaleSetting layer;
            layer.defaultScale = std::stof(parts[i].substr(0, dash));
            if (dash != std::string::npos) {
                std::string ids = parts[i].substr(dash + 1) + ",";
                std::string num;
                for (char ch : ids) {
                    if (ch == ',') {
                        if (!num.empty()) layer.settingList.push_back(std::stoi(num));
                        num.clear();
                    } else {
                        num += ch;
                    }
                }
            }
            layers.push_back(std::move(layer));
        }
    } catch (const std::exception&) {
        QuenraLogger::LogError(TAG, "info_scale 配置错误：" + levelCfg_->info_scale);
        layers.clear();
    }
    LevelGlobal::InitScale(std::move(layers));

    waitingForModel_ = true;
    isLoading_ = false;
    ModelSource source = S().modelSource ? S().modelSource : ModelSource(&LoadFromAssets);
    source(
        *levelCfg_, model, [this, generation](eng::GameObject* obj) { InstallModel(obj, generation); }, isLoading_);
    // a model held from the last load arrives at once and needs no loading screen
    if (isLoading_ && !loadingSceneOpen_) {
        loadingSceneOpen_ = true;
        ShowLoadingScene(true);
    }
}

void LevelManager::ShowLoadingScene(bool open) {
    if (auto& scene = LevelController::Services().loadingScene) {
        scene(open);
    } else {
        QuenraLogger::LogWarning(TAG, "no loading screen service");
    }
}

// The next level of the kind in play, once per run; a new load or an exit stops it.
void LevelManager::StartPreload() {
    const LevelType kind = S().levelType;
    const int next = (kind == LevelType::Normal ? PlayerLevel() : S().levelId) + 1;
    auto& done = preLoaded_[static_cast<std::size_t>(kind)];
    if (std::find(done.begin(), done.end(), next) != done.end()) return;
    std::size_t rows = GlobalConfig::LevelCfgs().size();
    if (kind == LevelType::Build) rows = GlobalConfig::BuildLevelCfgs().size();
    if (kind == LevelType::Easter) rows = GlobalConfig::EasterLevelCfgs().size();
    if (static_cast<int>(rows) < next) return;
    const GameConfig::Game_LevelCfg* row =
        kind == LevelType::Normal ? GlobalConfig::GetLevelCfg(next) : GlobalConfig::GetNonNormalLevelCfg(next, kind);
    if (!row) return;
    preHandle_ = eng::assets::DownloadDependencies(ResLoader::LevelAddress(row->template_path));
    const int generation = loadGeneration_;
    preHandle_.OnCompleted([this, generation, kind, next](const eng::assets::Operation& op) {
        if (generation != loadGeneration_) return;
        if (op.GetStatus() == eng::assets::Status::Succeeded) {
            preLoaded_[static_cast<std::size_t>(kind)].push_back(next);
            QuenraLogger::LogWarning("预加载关卡完毕：", std::to_string(next));
        }
        StopPreload();
    });
}

void LevelManager::StopPreload() {
    if (!preHandle_.IsValid()) return;
    eng::assets::Release(preHandle_);
    preHandle_ = eng::assets::Operation();
}

void LevelManager::InstallModel(eng::GameObject* obj, int generation) {
    if (!obj) return;
    if (generation != loadGeneration_ || !waitingForModel_) {
        // the load it belonged to was abandoned: it must not sit over the next level
        QuenraLogger::LogWarning(TAG, "丢弃过期的关卡模型：" + obj->Name());
        eng::Destroy(obj);
        return;
    }
    eng::Transform* t = obj->GetTransform();
    t->SetParent(model, false);
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalScale(glm::vec3(levelScale_));
    t->SetLocalEulerAngles(glm::vec3(0.0f));
    levelObj_ = obj;
    modelScale_ = levelScale_;
    const auto& info = GlobalConfig::Scale_Info();
    if (info.size() >= 2) {
        modelScaleStep_ = info[0];
        scaleSpeed_ = info[1];
    }
}

void LevelManager::FinishLoad() {
    waitingForModel_ = false;
    TrackSinceStamp("Time_level", GlobalConfig::LastLoadingTime_ShowLevel());
    StartPreload();
    itemObjs_ = levelObj_->GetComponentsInChildren<ItemObj>();
    AssignColors();
    colorNailDid_.Clear();
    nailObjs_.clear();
    for (ItemObj* item : itemObjs_) {
        for (NailObj* nail : item->GetAllNailObj()) {
            colorNailDid_.TryAddNailObj(nail);
            nailObjs_.emplace_back(nail);
            LevelGlobal::EnqueueMatchSlot(nail->ColorType, nail->ShapeType);
        }
    }
    UnlockItemsWaitingForAbsentItems();
    InitMatchObj();
    if (spareObj) spareObj->Init();
    InitRopeDict();
    isPause_ = false;
    isComplete_ = false;
    isBreakItem_ = false;
    LevelGlobal::NailMovingNum() = 0;
    LevelGlobal::InitNail(static_cast<int>(nailObjs_.size()), static_cast<int>(matchColorList_->size()),
                          *matchColorList_);
    if (S().levelType == LevelType::Normal) {
        std::vector<NailObj*> nails;
        for (const auto& nail : nailObjs_) nails.push_back(nail.Get());
        StartSpawnCollection(nails);
    }
    // real time, as the win's pass time and the start-up stamps are taken
    GlobalConfig::LastPassTime() = static_cast<float>(eng::Time::RealTimeSinceStart());
    PubSubManager::instance().Publish(Ev::EventId_Game_LevelLoaded);
    if (loadingSceneOpen_) {
        loadingSceneOpen_ = false;
        ShowLoadingScene(false);
    }
}

void LevelManager::AssignColors() {
    const auto& row = *levelCfg_;
    matchColorList_ = std::make_shared<std::vector<MatchColorType>>();
    matchColorTypeList_ = std::make_shared<std::vector<MatchColorType>>();
    const bool randomColor = row.random_color == 1;
    // each item row in order with its item; the first row without one stops the walk
    auto forEachItem = [this, &row](const std::function<void(const GameConfig::Game_Level_ItemCfg*, ItemObj*)>& fn) {
        for (int id : row.nail_ids) {
            const auto* cfg = ItemRow(id);
            ItemObj* found = nullptr;
            for (ItemObj* item : itemObjs_) {
                if (cfg && item->GetGameObject()->Name() == cfg->name) found = item;
            }
            if (!found) {
                QuenraLogger::LogError(TAG, fmt::format("读取ItemCfg配置错误：id:{0} name:{1}", id, cfg ? cfg->name : ""));
                return;
            }
            fn(cfg, found);
        }
    };
    if (row.match_colors_rd.size() >= 2) {
        std::vector<int> shuffled = Utils::RandomSortList(row.match_colors_rd);
        auto& boxes = *matchColorList_;
        for (int c : shuffled) boxes.push_back(static_cast<MatchColorType>(c));
        MatchColorType previous = MatchColorType::None;
        int run = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i] != previous) {
                previous = boxes[i];
                run = 0;
                continue;
            }
            run += 1;
            if (run < 2) continue;
            QuenraLogger::LogWarning("格子颜色连续两个相同，随机从后面抽取一个");
            if (i + 1 >= boxes.size()) continue;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (boxes[j] != boxes[i]) {
                    std::swap(boxes[i], boxes[j]);
                    previous = boxes[i];
                    run = 0;
                    break;
                }
            }
        }
        std::vector<MatchColorType> pool;
        for (MatchColorType c : boxes) pool.insert(pool.end(), 3, c);
        pool = Utils::RandomSortList(pool);
        LevelGlobal::InitLevel(row.id, matchColorList_, matchColorTypeList_);
        std::size_t at = 0;
        forEachItem([&](const GameConfig::Game_Level_ItemCfg* cfg, ItemObj* item) {
            std::vector<MatchColorType> colors;
            for (std::size_t k = 0; k < item->GetAllNailObj().size() && at < pool.size(); ++k) colors.push_back(pool[at++]);
            item->InitRandom(cfg, colors, randomColor);
        });
        QuenraLogger::LogWarning(TAG, "》》》关卡颜色全随机逻辑");
        return;
    }
    std::vector<int> paletteInts = Utils::RandomSortList(row.match_colors);
    palette_ = std::make_shared<std::vector<MatchColorType>>();
    for (int c : paletteInts) palette_->push_back(static_cast<MatchColorType>(c));
    for (int entry : row.match_indexs) {
        int index = entry - 1;
        if (index < 0 || index >= static_cast<int>(palette_->size())) {
            QuenraLogger::LogError(TAG, fmt::format("配置错误，颜色溢出 level：{0}", row.id));
            break;
        }
        matchColorList_->push_back((*palette_)[static_cast<std::size_t>(index)]);
    }
    LevelGlobal::InitLevel(row.id, matchColorList_, palette_);
    forEachItem([randomColor](const GameConfig::Game_Level_ItemCfg* cfg, ItemObj* item) { item->Init(cfg, randomColor); });
    QuenraLogger::LogWarning(TAG, "》》》关卡颜色常规逻辑");
}

void LevelManager::UnlockItemsWaitingForAbsentItems() {
    std::set<int> present;
    for (ItemObj* item : itemObjs_) {
        if (item->ItemCfg()) present.insert(item->ItemCfg()->id);
    }
    for (ItemObj* item : itemObjs_) {
        if (!item->ItemCfg() || item->IsNailUnlock()) continue;
        for (int id : item->ItemCfg()->previousIds) {
            if (present.count(id)) continue;
            // it would wait for ever for an item that is not in the level
            QuenraLogger::LogError(TAG, fmt::format("前置物品不在关卡中：{0} 等待 {1}，直接解锁", item->ItemCfg()->id, id));
            item->ForceUnlock();
            break;
        }
    }
}

void LevelManager::InitRopeDict() {
    ropesDir_.clear();
    auto ropes = GetGameObject()->GetComponentsInChildren<eng::rope::Rope>();
    if (HiddenFunc("chain")) {
        for (auto* rope : ropes) rope->GetGameObject()->SetActive(false);
        return;
    }
    for (auto* rope : ropes) {
        // a model's rope draws its chain unless it brings a look of its own
        if (!rope->GetGameObject()->GetComponent<ChainLook>()) rope->GetGameObject()->AddComponent<ChainLook>();
        std::vector<NailObj*> nails;
        for (const auto& target : rope->Attachments()) {
            if (auto* t = target.Get()) {
                if (auto* nail = t->GetGameObject()->GetComponent<NailObj>()) nails.push_back(nail);
            }
        }
        ropesDir_.emplace_back(rope, std::move(nails));
    }
}

void LevelManager::ClearAllObj() {
    ClearAllCollection();
    if (levelObj_ && levelObj_->IsAlive()) eng::DestroyImmediate(levelObj_);
    levelObj_ = nullptr;
    itemObjs_.clear();
    nailObjs_.clear();
    ropesDir_.clear();
    focusItemObj_ = nullptr;
    if (spareObj) spareObj->ClearObj();
    if (cacheParent) {
        for (int i = cacheParent->ChildCount() - 1; i >= 0; --i) {
            eng::DestroyImmediate(cacheParent->GetChild(i)->GetGameObject());
        }
    }
    for (auto it = hidePlaceNailObjs_.rbegin(); it != hidePlaceNailObjs_.rend(); ++it) {
        if ((*it)->IsAlive()) eng::DestroyImmediate((*it)->GetGameObject());
    }
    hidePlaceNailObjs_.clear();
}

void LevelManager::LevelExit() {
    ++loadGeneration_;
    waitingForModel_ = false;
    StopPreload();
    loadingSceneOpen_ = false;  // the way out shows its own loading screen until the lobby is up
    DropLossReCheck();
    closingBoxes_ = 0;
    leftFrame_ = eng::Time::FrameCount();
    if (model) eng::tween::Kill(model);
    ClearAllObj();
    isPause_ = true;
    if (top && top->ChildCount() > 0) top->GetChild(0)->GetGameObject()->SetActive(false);
}

// ---- event collectibles ----

void LevelManager::StartSpawnCollection(const std::vector<NailObj*>& nails) {
    if (!S().collectionInfos) {
        QuenraLogger::Log(TAG, "收集活动未接入，不放收集物");
        return;
    }
    std::deque<CollectionInfo> queue;
    for (const CollectionInfo& info : S().collectionInfos()) queue.push_back(info);
    if (queue.empty()) return;
    const int generation = loadGeneration_;
    for (NailObj* nail : Utils::RandomSortList(nails)) {
        if (queue.empty()) break;
        if (!nail || nail->RaySphere(true)) continue;
        const CollectionInfo info = queue.front();
        queue.pop_front();
        auto& pool = collectionObjPoolDic_[info.id];
        // objects destroyed with their nail leave the pool
        std::erase_if(pool, [](const eng::Weak<eng::GameObject>& o) { return !o; });
        eng::GameObject* reuse = nullptr;
        for (const auto& o : pool) {
            if (!o->ActiveSelf()) reuse = o.Get();
        }
        if (reuse) {
            CollectionObjInit(reuse, info, nail);
        } else {
            eng::Weak<NailObj> weakNail(nail);
            auto made = [this, info, weakNail, generation](eng::GameObject* obj) {
                if (!obj) return;
                if (generation != loadGeneration_ || !weakNail) {
                    eng::Destroy(obj);
                    return;
                }
                if (collectionParent) obj->GetTransform()->SetParent(collectionParent, false);
                collectionObjPoolDic_[info.id].emplace_back(obj);
                CollectionObjInit(obj, info, weakNail.Get());
            };
            if (S().collectibleMaker) {
                S().collectibleMaker(info.templatePath, made);
            } else {
                ResLoader::LoadItemCollect(info.templatePath, [made](std::shared_ptr<eng::tmpl::Template> tmpl) {
                    if (tmpl) made(tmpl->Instantiate());
                });
            }
        }
        QuenraLogger::Log(fmt::format("收集物创建----{0}----{1}", info.id, info.templatePath));
    }
}

void LevelManager::CollectionObjInit(eng::GameObject* obj, const CollectionInfo& info, NailObj* nail) {
    auto* collect = obj->GetComponent<CollectionObj>();
    if (!collect) collect = obj->AddComponent<CollectionObj>();
    obj->SetActive(true);
    eng::Transform* t = obj->GetTransform();
    t->SetParent(nail->GetTransform()->GetParent(), true);
    collect->Init(info, collectionParent);
    t->SetUp(nail->GetTransform()->Forward());
    t->SetPosition(nail->rayPoint->Position() - t->Up() * 0.15f * nail->rayPoint->LossyScale().x);
    t->SetLocalScale(nail->GetTransform()->LocalScale());
    t->SetParent(nail->GetTransform(), true);
}

void LevelManager::ClearAllCollection() {
    for (auto& [id, pool] : collectionObjPoolDic_) {
        std::erase_if(pool, [](const eng::Weak<eng::GameObject>& o) { return !o; });
        for (const auto& o : pool) {
            o->SetActive(false);
            if (collectionParent) o->GetTransform()->SetParent(collectionParent, true);
        }
    }
}

// ---- box row ----

MatchObj* LevelManager::MakeBox(eng::Transform* parent) {
    MatchObj* match = MatchObj::Build(parent);
    match->GetGameObject()->SetActive(true);
    return match;
}

bool LevelManager::IsLiveBox(int i) const {
    MatchObj* box = matchObjs_[static_cast<std::size_t>(i)];
    return box && box->IsAlive() && !box->IsDestroy();
}

void LevelManager::InitMatchObj() {
    matchObjUnlocks_ = {true, true, false, false};
    for (auto& box : matchObjs_) {
        if (box && box->IsAlive()) eng::DestroyImmediate(box->GetGameObject());
        box = nullptr;
    }
    for (int i = 0; i < kBoxPositions; ++i) {
        if (matchObjUnlocks_[static_cast<std::size_t>(i)]) continue;
        std::vector<std::any> payload{i, matchObjPoints[static_cast<std::size_t>(i)]->Position()};
        PubSubManager::instance().Publish(Ev::EventId_Game_SetMatchObjLock, std::move(payload));
    }
    *matchColorTypeList_ = *matchColorList_;
    if (levelCfg_->match_colors_rd.size() < 2) {
        // regular mode: the palette stays the level's colour reference
        LevelGlobal::InitLevel(levelCfg_->id, matchColorList_, palette_);
    }
    curMatchColorTypeNum_ = 0;
    maxMatchColorTypeNum_ = curMatchObjNum_ = static_cast<int>(matchColorTypeList_->size());
    QuenraLogger::LogWarning(TAG, fmt::format("最大颜色队列：{0}", maxMatchColorTypeNum_));
    UpdateMatchObj(false, true);
}

void LevelManager::UpdateMatchObj(bool leftToRigth, bool isUseWeigh) {
    for (int i = 0; i < kBoxPositions; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        MatchObj* standing = matchObjs_[ui];
        if (!matchObjUnlocks_[ui] || (standing && standing->IsAlive()) || matchColorTypeList_->empty()) continue;
        MatchColorType color;
        auto& list = *matchColorTypeList_;
        if (isUseWeigh && levelCfg_->isUseweight == 1) {
            color = MatchColorByWeighCfg(true);
            list.erase(std::find(list.begin(), list.end(), color));
            QuenraLogger::Log(fmt::format("还有{0}个", list.size()));
        } else {
            color = list.front();
            list.erase(list.begin());
        }
        MatchObj* box = MakeBox(matchObjPoints[ui]);
        std::vector<MatchSoltInfo> slots;
        for (int k = 0; k < 3; ++k) slots.emplace_back(LevelGlobal::DequeueMatchSlot(color));
        box->Init(color, std::move(slots));
        matchObjs_[ui] = box;
        eng::Transform* bt = box->GetTransform();
        if (leftToRigth) {
            bt->SetLocalPosition({-3.0f * static_cast<float>(i) - 10.0f, 0.0f, -1.0f});
            const int generation = loadGeneration_;
            eng::tween::LocalMove(bt, glm::vec3(0.0f), 0.3f).SetTarget(box).OnComplete([this, generation] {
                if (generation != loadGeneration_) return;
                AddFrameAction([this] { UpdateSpareObj(); });
                AddFrameAction([this] { UpdateHidePlace(); });
            });
        } else {
            bt->SetLocalPosition(glm::vec3(0.0f));
        }
        curMatchColorTypeNum_ += 1;
        QuenraLogger::LogWarning(TAG, fmt::format("生成一个盒子，颜色:{0} 颜色序号:{1} 第：{2}个", static_cast<int>(color),
                                                  ColorPosition(LevelGlobal::MatchColorTypeList(), color),
                                                  curMatchColorTypeNum_));
    }
}

MatchColorType LevelManager::MatchColorByWeighCfg(bool isBiggest) {
    (void)isBiggest;
    const auto& w = levelCfg_->box_weights;
    auto weight = [&w](std::size_t i) { return i < w.size() ? w[i] : 0; };
    const std::vector<NailObj*> noNails;
    const std::vector<NailObj*>* spare = spareObj ? spareObj->GetNailObjs() : nullptr;
    const std::vector<NailObj*>& S0 = spare ? *spare : noNails;
    const std::vector<NailObj*>& H = hidePlaceNailObjs_;
    std::vector<std::pair<MatchColorType, int>> weights;
    for (const auto& [color, onModel] : colorNailDid_.NailObjDic()) {
        if (onModel.empty() && S0.empty() && H.empty()) continue;
        bool boxed = false;
        for (int i = 0; i < kBoxPositions; ++i) boxed = boxed || (IsLiveBox(i) && matchObjs_[static_cast<std::size_t>(i)]->ColorType() == color);
        const int c = static_cast<int>(color);
        std::string text;
        int total = 0;
        if (!boxed) {
            int ready = 0;
            total = weight(0);
            text += fmt::format("颜色 {0}: 基础权重 {1}\n", c, weight(0));
            for (NailObj* nail : onModel) {
                if (!nail->RaySphere(false)) {
                    total += weight(1);
                    ready += 1;
                    text += fmt::format("颜色 {0}: 可以点击的权重 {1}，当前总权重 {2}\n", c, weight(1), total);
                } else {
                    total += weight(2);
                    text += fmt::format("颜色 {0}: 不可以点击的权重 {1}，当前总权重 {2}\n", c, weight(2), total);
                }
            }
            for (NailObj* nail : H) {
                if (nail->ColorType != color) continue;
                total += weight(1);
                ready += 1;
                text += fmt::format("颜色 {0}: 隐藏栏中的权重 {1}，当前总权重 {2}\n", c, weight(1), total);
            }
            for (NailObj* nail : S0) {
                if (nail->ColorType != color) continue;
                total += weight(1);
                ready += 1;
                text += fmt::format("颜色 {0}: 备选栏中的权重 {1}，当前总权重 {2}\n", c, weight(1), total);
            }
            if (ready >= 3) {
                total += weight(3);
                text += fmt::format("颜色 {0}: 大于3可消除权重 {1}，当前总权重 {2}\n", c, weight(3), total);
            }
        }
        text += fmt::format("最终计算,颜色 {0} 的权重为 {1}\n", c, total);
        QuenraLogger::Log(text);
        weights.emplace_back(color, total);
    }
    int best = INT_MIN;
    MatchColorType result = MatchColorType::None;
    for (const auto& [color, total] : weights) {
        if (total > best) {
            best = total;
            result = color;
        }
    }
    const auto& list = *matchColorTypeList_;
    if (std::find(list.begin(), list.end(), result) != list.end()) {
        QuenraLogger::Log(fmt::format("选了颜色 {0} 权重为 {1}", static_cast<int>(result), best));
        return result;
    }
    QuenraLogger::Log("应该不再生成这个颜色的盒子了，为什么还计算出来？检查！");
    return list.front();
}

void LevelManager::CheckMatchObj(MatchObj* obj) {
    if (!obj || !obj->IsAlive() || obj->IsDestroy() || !obj->IsFull() || obj->IsNailMoveing()) return;
    for (auto& box : matchObjs_) {
        if (box == obj) {
            box = nullptr;
            break;
        }
    }
    const int generation = loadGeneration_;
    closingBoxes_ += 1;
    obj->PlayDestroy([this, generation] {
        if (generation == loadGeneration_) UpdateMatchObj(true, true);
    });
}

void LevelManager::OnMatchObjDestroy() {
    // a box of a level left meanwhile (exit, restart) must neither count here nor win
    if (closingBoxes_ <= 0) {
        QuenraLogger::LogWarning(TAG, "离开关卡后盒子才消失，不计");
        return;
    }
    closingBoxes_ -= 1;
    curMatchObjNum_ -= 1;
    CheckWin();
}

void LevelManager::OnSetMatchObjUnlock(const std::any& param) {
    const int* index = std::any_cast<int>(&param);
    if (!index || *index < 0 || *index >= kBoxPositions) return;
    matchObjUnlocks_[static_cast<std::size_t>(*index)] = true;
    UpdateMatchObj(true, false);
}

void LevelManager::UpdateSpareObj() {
    if (!spareObj) return;
    const auto* held = spareObj->GetNailObjs();
    if (!held) return;
    // a copy, as the loop takes nails out of the row; kept, so a landing does not allocate
    std::vector<NailObj*>& nails = spareNailsCopy_;
    nails = *held;
    for (auto it = nails.rbegin(); it != nails.rend(); ++it) {
        if (!AnyBoxTakes(*it)) continue;
        spareObj->RemoveNail(*it);
        SelectNail(*it, false, false);
    }
}

bool LevelManager::AnyBoxTakes(const NailObj* nail) const {
    for (int i = 0; i < kBoxPositions; ++i) {
        if (!IsLiveBox(i)) continue;
        const MatchObj* box = matchObjs_[static_cast<std::size_t>(i)];
        if (box->IsMatch(nail->ColorType, nail->ShapeType) && !box->IsFull()) return true;
    }
    return false;
}

void LevelManager::UpdateHidePlace() {
    std::vector<NailObj*> nails = hidePlaceNailObjs_;
    for (auto it = nails.rbegin(); it != nails.rend(); ++it) {
        if (!AnyBoxTakes(*it)) continue;
        hidePlaceNailObjs_.erase(std::find(hidePlaceNailObjs_.begin(), hidePlaceNailObjs_.end(), *it));
        SelectNail(*it, false, false);
    }
}

void LevelManager::AddFrameAction(std::function<void()> action) { frameActionQueue_.push_back(std::move(action)); }

void LevelManager::DeferredTick() {
    if (++frameNum_ < kFramesPerDeferredAction) return;
    frameNum_ = 0;
    if (frameActionQueue_.empty() || IsNailMoving()) return;
    auto action = std::move(frameActionQueue_.front());
    frameActionQueue_.pop_front();
    action();
}

// ---- routing ----

bool LevelManager::IsCanSelectNail(NailObj* nailObj) {
    if (!nailObj->CheckIsCanSelect()) return false;
    auto [rope, others] = CheckIsInRope(nailObj);
    if (!rope || others.empty()) return true;
    for (NailObj* other : others) {
        if (other->RaySphere(true)) return false;
    }
    return true;
}

std::pair<eng::rope::Rope*, std::vector<NailObj*>> LevelManager::CheckIsInRope(NailObj* nailObj) {
    for (auto& [rope, nails] : ropesDir_) {
        if (!rope->IsAlive() || !rope->GetGameObject()->ActiveInHierarchy()) continue;
        if (std::find(nails.begin(), nails.end(), nailObj) == nails.end()) continue;
        std::vector<NailObj*> others;
        for (NailObj* n : nails) {
            if (n && n != nailObj) others.push_back(n);
        }
        return {rope, std::move(others)};
    }
    return {nullptr, {}};
}

void LevelManager::OnDealWithRope(const std::any& param) {
    if (!IsFromLevelLeft()) DealWithRope(param);
}

void LevelManager::DealWithRope(const std::any& obj) {
    const auto* args = std::any_cast<std::vector<std::any>>(&obj);
    if (!args || args->size() < 2) return;
    NailObj* const* nail = std::any_cast<NailObj*>(&(*args)[0]);
    const bool* release = std::any_cast<bool>(&(*args)[1]);
    if (!nail || !release) return;
    auto [rope, others] = CheckIsInRope(*nail);
    if (!rope) return;
    rope->GetGameObject()->SetActive(false);
    if (!*release) return;
    // a partner that already left with another chain keeps its place: routing it again
    // would reserve a second slot for it and leave its first one for ever
    for (NailObj* other : others) {
        if (other->State() == NailObjState::None) SelectNail(other, false, false);
    }
}

void LevelManager::ItemObjSelectNail(NailObj* nail) {
    for (ItemObj* item : itemObjs_) {
        if (item->SelectNail(nail)) return;
    }
}

void LevelManager::SelectNail(NailObj* nailObj, bool isPlace, bool isUser) {
    if (!nailObj || !nailObj->IsAlive()) return;
    if (isUser) {
        Utils::PlayAudio("DingziClick01");
        if (!IsCanSelectNail(nailObj)) return;
        TrackSinceStamp("Time_click", GlobalConfig::LastLoadingTime_TouchNail());
    }
    tempMatchObjList_.clear();
    for (int i = 0; i < kBoxPositions; ++i) {
        if (IsLiveBox(i)) tempMatchObjList_.push_back(matchObjs_[static_cast<std::size_t>(i)]);
    }
    // fullest first; equal counts keep left to right (an insertion sort of four boxes is stable
    // and, unlike std::stable_sort, takes no buffer from the heap)
    auto& boxes = tempMatchObjList_;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        for (std::size_t j = i; j > 0 && boxes[j]->NailNum() > boxes[j - 1]->NailNum(); --j) {
            std::swap(boxes[j], boxes[j - 1]);
        }
    }
    auto& bus = PubSubManager::instance();
    const int generation = loadGeneration_;
    // a chain can pull a nail off a plate still locked, whose nails are hidden: it shows as it leaves
    auto show = [nailObj] { nailObj->GetGameObject()->SetActive(true); };
    MatchResult result;
    for (MatchObj* box : tempMatchObjList_) {
        if (!box->AddNail(nailObj, result)) continue;
        nailObj->SetState(NailObjState::InMatch);
        show();
        ItemObjSelectNail(nailObj);
        bus.Publish(Ev::EventId_Game_SelectNail, nailObj);
        nailObj->PlayMove(result.TargetTran, [this, box, generation] {
            if (generation != loadGeneration_) return;
            CheckMatchObj(box);
            CheckFail();
            Utils::PlayAudio("DingziBox");
        });
        return;
    }
    if (isPlace) {
        nailObj->SetState(NailObjState::InHide);
        show();
        bus.Publish(Ev::EventId_Game_SelectNail, nailObj);
        // its landing runs the loss test too: one skipped while it flew would never run again
        nailObj->PlayMove(hidePlace, [this, generation] {
            if (generation == loadGeneration_) CheckFail();
        });
        hidePlaceNailObjs_.push_back(nailObj);
        QuenraLogger::LogWarning(fmt::format("进入隐藏栏：{0}", static_cast<int>(nailObj->ColorType)));
        return;
    }
    if (!spareObj || spareObj->IsFull() || !spareObj->AddNail(nailObj, result)) return;
    nailObj->SetState(NailObjState::InSpare);
    show();
    ItemObjSelectNail(nailObj);
    bus.Publish(Ev::EventId_Game_SelectNail, nailObj);
    nailObj->PlayMove(result.TargetTran, [this, generation] {
        if (generation != loadGeneration_) return;
        CheckFail();
        Utils::PlayAudio("DingziBar");
    });
}

// The bus hands a message over on the next frame. One about a nail or a plate that was
// sent before a load or an exit names an object of the level left (destroyed with it, its
// address perhaps already reused by the next level): it is dropped unread. Nothing of a new
// level sends these before its game page has opened, two frames after the load at the least.
bool LevelManager::IsFromLevelLeft() const {
    if (eng::Time::FrameCount() > leftFrame_ + 1) return false;
    QuenraLogger::LogWarning(TAG, "离开关卡前的消息，不处理");
    return true;
}

void LevelManager::OnPlaceNail(const std::any& param) {
    if (IsFromLevelLeft()) return;
    if (auto* nail = std::any_cast<NailObj*>(&param)) SelectNail(*nail, true, false);
}

void LevelManager::OnSelectNailMsg(const std::any& param) {
    if (IsFromLevelLeft()) return;
    if (auto* nail = std::any_cast<NailObj*>(&param)) colorNailDid_.TryRemoveNailObj(*nail);
}

void LevelManager::OnItemObjChangeState(const std::any& param) {
    if (IsFromLevelLeft()) return;
    const auto* args = std::any_cast<std::vector<std::any>>(&param);
    if (!args || args->size() < 3) return;
    const auto* state = std::any_cast<ItemObjState>(&(*args)[1]);
    const auto* row = std::any_cast<const GameConfig::Game_Level_ItemCfg*>(&(*args)[2]);
    if (!state || *state != ItemObjState::Break || !row || !*row) return;
    const int id = (*row)->id;
    if (unlockItemObjDic_.count(id)) {
        QuenraLogger::LogWarning(fmt::format("解锁相同id了！！！ {0}", id));
    } else {
        unlockItemObjDic_[id] = true;
    }
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_Game_ItemObjUnlock, unlockItemObjDic_);
    auto& layers = LevelGlobal::ScaleSettingList();
    for (auto& layer : layers) {
        auto it = std::find(layer.settingList.begin(), layer.settingList.end(), id);
        if (it == layer.settingList.end()) continue;
        layer.settingList.erase(it);
        if (!layer.settingList.empty() || layer.defaultScale <= 0.0f) return;
        if (LevelObj()) {
            isPlayScale_ = true;
            eng::tween::Scale(levelObj_->GetTransform(), glm::vec3(layer.defaultScale), 1.0f)
                .OnComplete([this] { isPlayScale_ = false; });
        }
        modelScale_ = layer.defaultScale;
        const int generation = loadGeneration_;
        eng::tween::DelayedCall(
            0.1f,
            [this, generation] {
                if (generation != loadGeneration_) return;
                PubSubManager::instance().Publish(Ev::EventId_Game_ItemObjHide);
                if (!cacheParent) return;
                for (int i = 0; i < cacheParent->ChildCount(); ++i) {
                    cacheParent->GetChild(i)->GetGameObject()->SetActive(false);
                }
            },
            true, this);
        bus.Publish(Ev::EventId_Game_UpdateLayerItem);
        return;
    }
}

void LevelManager::OnUIStageComplete() {
    userTouchTimer_ = 0.0f;
    isStageComplete_ = true;
    isAutoRotate_ = PlayerLevel() > 1;
}

// ---- loss and win ----

// Leaving the level drops a pending re-check, but never the screen block it holds.
void LevelManager::DropLossReCheck() {
    if (!failTween_.IsActive()) return;
    failTween_.Kill();
    PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
}

void LevelManager::CheckFail() {
    // a clear already paid for empties the row: its landing must not be judged a loss first
    if (isComplete_ || clearPending_ || IsNailMoving() || !spareObj || !spareObj->IsFull()) return;
    isComplete_ = true;
    ReviveType kind = ReviveType::ClearNail;
    for (bool open : matchObjUnlocks_) {
        if (!open) kind = ReviveType::UnlockMatchObj;
    }
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_ScreenBlock);
    const int generation = loadGeneration_;
    failTween_ = eng::tween::DelayedCall(
        kLossRecheckSeconds,
        [this, kind, generation] {
            auto& b = PubSubManager::instance();
            b.Publish(Ev::EventId_ScreenUnblock);
            if (generation != loadGeneration_) return;
            UpdateSpareObj();
            if (spareObj->IsFull()) {
                b.Publish(Ev::EventId_Game_LevelRevive, std::vector<std::any>{kind, FailType::Fail});
            } else {
                isComplete_ = false;
            }
        },
        true, this);
}

void LevelManager::CheckWin() {
    if (isComplete_ || IsNailMoving() || curMatchObjNum_ > 0 || !matchColorTypeList_->empty()) return;
    for (int i = 0; i < kBoxPositions; ++i) {
        MatchObj* box = matchObjs_[static_cast<std::size_t>(i)];
        if (box && box->IsAlive()) return;
    }
    isComplete_ = true;
    auto* stage = GetGameObject()->GetComponentInChildren<WinStage>();
    if (!stage) {
        SendWinEvent();
        return;
    }
    // leaving the level (exit, restart, next) moves the generation on: the stage's
    // win must not be booked over the lobby or the restarted level
    const int generation = loadGeneration_;
    stage->PlayEnd([this, generation] {
        if (generation == loadGeneration_) SendWinEvent();
    });
}

void LevelManager::SendWinEvent() {
    auto& bus = PubSubManager::instance();
    switch (S().levelType) {
        case LevelType::Normal: bus.Publish(Ev::EventId_Game_LevelWin); break;
        case LevelType::Build: bus.Publish(Ev::EventId_Game_BuildLevelWin); break;
        case LevelType::Easter: bus.Publish(Ev::EventId_Game_EasterLevelWin); break;
    }
    bus.Publish(Ev::EventId_Game_UpdateLayerItem);
}

// ---- props and revive ----

void LevelManager::UsePropAddSpareSlot() {
    if (spareObj) spareObj->AddSlot();
}

void LevelManager::ClearSpareRow() {
    const auto* held = spareObj ? spareObj->GetNailObjs() : nullptr;
    if (!held || held->empty()) return;
    std::vector<NailObj*> nails = *held;
    for (NailObj* nail : nails) {
        if (nail->State() == NailObjState::InSpare) spareObj->RemoveNail(nail);
        SelectNail(nail, true, false);
    }
    Utils::PlayAudio("PropClean");
}

void LevelManager::UsePropClearNail() {
    // a nail still flying into the row cannot take a new target: clear once none flies
    if (IsNailMoving()) {
        clearPending_ = true;
        AddFrameAction([this] { UsePropClearNail(); });
        return;
    }
    clearPending_ = false;
    ClearSpareRow();
}

void LevelManager::OnLevelRevived(const std::any& param) {
    if (const auto* kind = std::any_cast<ReviveType>(&param)) LevelRevived(*kind);
}

void LevelManager::LevelRevived(ReviveType reviveType) {
    if (reviveType == ReviveType::ClearNail) {
        UsePropClearNail();
    } else if (reviveType == ReviveType::UnlockMatchObj) {
        int locked = -1;
        for (int i = 0; i < kBoxPositions && locked < 0; ++i) {
            if (!matchObjUnlocks_[static_cast<std::size_t>(i)]) locked = i;
        }
        const auto* held = spareObj ? spareObj->GetNailObjs() : nullptr;
        auto& list = *matchColorTypeList_;
        if (locked >= 0 && held && !held->empty() && !list.empty()) {
            MatchColorType c = held->back()->ColorType;
            auto it = std::find(list.begin(), list.end(), c);
            if (list.front() != c && it != list.end()) std::iter_swap(list.begin(), it);
            PubSubManager::instance().Publish(Ev::EventId_Game_ReviveSetMatchObjUnlock, locked);
        }
    }
    isComplete_ = false;
    ResetRotate();
}

bool LevelManager::IsSpareObjMaxSlot() const { return spareObj && spareObj->IsMaxSlot(); }
int LevelManager::GetSpareObjRemain() const { return spareObj ? spareObj->RemainNum() : 0; }
int LevelManager::GetSpareObjNum() const { return spareObj ? spareObj->Num() : 0; }

// ---- the frame ----

void LevelManager::Update() {
    if (waitingForModel_ && LevelObj()) FinishLoad();
    if (isPause_ || isComplete_ || !isStageComplete_) return;
    const float dt = eng::Time::DeltaTime();
    inGamePassTime_ += dt;
    const auto& gift = TeskConfig::data().INGAME_RANDOM_GIFT;
    if (!isShowRandomGift_ && gift.size() >= 2 && inGamePassTime_ >= static_cast<float>(gift[1]) &&
        PlayerLevel() >= gift[0]) {
        isShowRandomGift_ = true;
        PubSubManager::instance().Publish(Ev::EventId_Game_LevelRandomGiftBox);
        QuenraLogger::Log("弹出礼包");
    }
    userTouchTimer_ += dt;
    if (userTouchTimer_ >= userTouchDuration_) {
        userTouchTimer_ = 0.0f;
        PubSubManager::instance().Publish(Ev::EventId_Game_5SecWithoutTouch);
    }
    UpdateRotate();
    const glm::vec3 g = eng::input::Acceleration();
    UpdateShake(g.x, g.y, g.z);
    if (eng::input::TouchCount() > 1) return;
    if (isBreakItem_) {
        HammerStep();
        return;
    }
    TapStep();
}

void LevelManager::TapStep() {
    const eng::input::Pointer pointer = eng::input::PrimaryPointer();
    eng::physics::RaycastHit hit;
    if (pointer.pressedThisFrame) {
        userTouchTimer_ = 0.0f;
        if (!eng::input::IsPointerOverUi()) {
            touchLastTime_ = eng::Time::UnscaledTimeSinceStart();
            if (mainCamera && eng::physics::Raycast(mainCamera->ScreenPointToRay(pointer.position), hit)) {
                ItemObj* item = hit.gameObject ? hit.gameObject->GetComponent<ItemObj>() : nullptr;
                if (item) focusItemObj_ = item;
            }
            lastTouchPos_ = pointer.position;
        }
    }
    if (pointer.releasedThisFrame) {
        focusItemObj_ = nullptr;
        const glm::vec2 moved = pointer.position - lastTouchPos_;
        bool tap = !eng::input::IsPointerOverUi() &&
                   eng::Time::UnscaledTimeSinceStart() - touchLastTime_ <= static_cast<double>(kTapSeconds) &&
                   glm::dot(moved, moved) < kTapMoveSquared && mainCamera &&
                   eng::physics::Raycast(mainCamera->ScreenPointToRay(pointer.position), hit);
        if (tap && hit.gameObject) {
            if (auto* collect = hit.gameObject->GetComponent<CollectionObj>()) {
                collect->OnClick();
                return;
            }
        }
        NailObj* nail = tap && hit.gameObject ? hit.gameObject->GetComponent<NailObj>() : nullptr;
        if (nail && nail->State() == NailObjState::None) {
            if (!IsCanSelectNail(nail)) return;
            SelectNail(nail, false, true);
            DealWithRope(std::vector<std::any>{nail, true});
            NimbetSDK::instance().Vibrate(30);
        }
    }
    DeferredTick();
}

void LevelManager::HammerStep() {
    const eng::input::Pointer pointer = eng::input::PrimaryPointer();
    if (pointer.pressedThisFrame) {
        touchLastTime_ = eng::Time::UnscaledTimeSinceStart();
        return;
    }
    if (!pointer.releasedThisFrame) return;
    focusItemObj_ = nullptr;
    if (eng::Time::UnscaledTimeSinceStart() - touchLastTime_ > static_cast<double>(kTapSeconds) ||
        eng::input::IsPointerOverUi()) {
        return;
    }
    eng::physics::RaycastHit hit;
    if (!mainCamera || !eng::physics::Raycast(mainCamera->ScreenPointToRay(pointer.position), hit) || !hit.gameObject) {
        return;
    }
    ItemObj* item = hit.gameObject->GetComponent<ItemObj>();
    if (!item) {
        if (auto* nail = hit.gameObject->GetComponent<NailObj>()) item = nail->GetItemObj();
    }
    if (!item) return;
    if (!item->IsCanBreak() || !item->IsNailUnlock()) {
        // the tips page explains why; the hammer stays armed
        QuenraLogger::Log(TAG, item->IsCanBreak() ? "物品未解锁" : "物品不能敲碎");
        const int text = item->IsCanBreak() ? 10 : 68;
        if (auto& open = LevelController::Services().openPage) {
            open(UIConfig::UITipsPage, std::any(LanguageManager::GetLanguageTxt(text)));
        } else {
            QuenraLogger::LogWarning(TAG, "no page service: the hammer tip is not shown");
        }
        return;
    }
    item->BreakItem();
    isBreakItem_ = false;
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_Game_SetBottomText, std::vector<std::any>{false, std::string()});
    bus.Publish(Ev::EventId_Game_UsePropBreakItem);
    if (prop2Effect && mainCamera) {
        prop2Effect->SetPosition(hit.point - 20.0f * mainCamera->GetTransform()->Forward());
        prop2Effect->GetGameObject()->SetActive(false);
        prop2Effect->GetGameObject()->SetActive(true);
    }
}

}  // namespace Orvane
