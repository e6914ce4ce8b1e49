// The level driver's set-up: loading a level, colouring its nails and boxes, leaving it.

#include "puzzle/level/level_manager.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/config/tesk_config.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/assets/asset.h"
#include "engine/loop/time.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/tween/transform_tweens.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/ui/open_page.h"
#include "framework/ui/ui_config.h"
#include "puzzle/level/level_framing.h"
#include "puzzle/level/level_manager_state.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/puzzle_looks.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;
using level_detail::S;
using level_detail::TrackSinceStamp;

namespace {

// The default ModelSource, which StartLoad uses when the state supplies none of its own. The
// template is instantiated under `parent` and the new object handed to `done`; `isLoading` is
// passed on by reference, so StartLoad can read it once the call returns.
void LoadFromAssets(const GameConfig::Game_LevelCfg& row, eng::Transform* parent, LevelManager::ModelCallback done,
                    bool& isLoading) {
    ResLoader::LoadLevel(
        row.template_path,
        [parent, done = std::move(done)](std::shared_ptr<eng::tmpl::Template> tmpl) {
            // A failed load ends here with a log line: `done` is not called, so nothing is
            // installed.
            if (!tmpl) {
                QuenraLogger::LogError(LevelManager::TAG, "关卡模型加载失败");
                return;
            }
            done(tmpl->Instantiate(parent->GetGameObject()));
        },
        isLoading);
}

// True when the config lists `name` among the hidden functions; the match is exact, case included.
bool HiddenFunc(const char* name) {
    const auto& hidden = TeskConfig::data().HIDDEN_FUNC;
    return std::find(hidden.begin(), hidden.end(), name) != hidden.end();
}

// Null both when the item table has not been loaded and when a loaded table has no such id, so
// callers need a single check.
const GameConfig::Game_Level_ItemCfg* ItemRow(int id) {
    auto& table = GameConfig::ConfigData::game_level_item;
    return table ? table->GetById(id) : nullptr;
}

}  // namespace

// ---- loading ----

void LevelManager::LoadLevel(int startType) {
    // The start is reported as soon as the load has been requested; the model may still be on its
    // way.
    StartLoad(startType);
    ReportLevelStart(startType);
}

// Takes the same steps as LoadLevel. What sets the kinds apart is `S().levelType`, which StartLoad
// reads to pick the table, so it has to be set before this call.
void LevelManager::LoadNonNormalLevel(int startType) {
    StartLoad(startType);
    ReportLevelStart(startType);
}

// The level flow hands over the player's level, the build group or the Easter level.
void LevelManager::ReportLevelStart(int startType) {
    GameTrackEvent::TrackEvent("Level_start", {{"level_id", S().levelId}, {"start_type", startType}});
    NimbetSDK::instance().SetLevelStart(S().levelId);
}


// Not waited for: the level plays on over the last picture until the new one is in.
void LevelManager::LoadBg() {
    const std::string name = UIConfig::IsFestivalOpen(FestivalType::Christmas) ? kChristmasBg : levelCfg_->bg_path;
    // The picture can arrive after the scene has gone, so the callback holds the renderer weakly.
    // A failed load gives no sprite and leaves the present picture up.
    ResLoader::LoadBg(name, [bg = eng::Weak<eng::render::SpriteRenderer>(bgSp)](
                                const std::shared_ptr<eng::assets::Sprite>& sprite) {
        if (!bg || !sprite) return;
        // drawn about its middle, where the camera looks
        bg->SetPicture(std::make_shared<eng::assets::Sprite>(sprite->Name(), sprite->GetTexture(), sprite->Rect(),
                                                             glm::vec2(0.5f)));
    });
}

void LevelManager::StartLoad(int startType) {
    (void)startType;
    // Raising the number first makes every callback from an earlier load stale: InstallModel and
    // the preload callback both compare the number they captured with this one.
    const int generation = ++loadGeneration_;
    StopPreload();
    DropLossReCheck();
    closingBoxes_ = 0;
    leftFrame_ = eng::Time::FrameCount();
    // The old model goes before the new row is looked up, so the state reset below has no live
    // items or nails left from the last play.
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
    // Has to come before the row's `info_angle` is applied further down, or the reset would wipe
    // out the level's starting turn.
    ResetRotate();
    frameActionQueue_.clear();
    clearPending_ = false;
    frameNum_ = 0;
    if (prop2Effect) prop2Effect->GetGameObject()->SetActive(false);
    if (top && top->ChildCount() > 0) top->GetChild(0)->GetGameObject()->SetActive(true);

    const int id = S().levelId;
    // Normal levels are looked up by id alone; the other kinds also need their type, because each
    // has its own table.
    levelCfg_ = S().levelType == LevelType::Normal ? GlobalConfig::GetLevelCfg(id)
                                                   : GlobalConfig::GetNonNormalLevelCfg(id, S().levelType);
    if (!levelCfg_ && !GlobalConfig::LevelCfgs().empty()) {
        // a level must still be played: the first row stands in for one the tables lack
        levelCfg_ = GlobalConfig::LevelCfgs().front();
        QuenraLogger::LogError(TAG, fmt::format("没有关卡配置：{0}，改用关卡 {1}", id, levelCfg_->id));
    }
    // Still null only when there was no first row to fall back on. Leaving here means no
    // background, scale or model is requested.
    if (!levelCfg_) {
        QuenraLogger::LogError(TAG, fmt::format("没有关卡配置：{0}", id));
        return;
    }
    const auto& angle = levelCfg_->info_angle;
    // The turn goes on the holder `model`, not on the level object, whose own rotation
    // InstallModel sets to zero. With fewer than three angles the holder stays as ResetRotate left
    // it.
    if (model && angle.size() >= 3) model->SetLocalEulerAngles({angle[0], angle[1], angle[2]});
    GlobalConfig::Level_RotateStrength() = levelCfg_->rotate_strength;
    LoadBg();

    // "x|<scale>|<zoom>-<id>,<id>|..."
    levelScale_ = 1.0f;
    std::vector<ScaleSetting> layers;
    std::vector<std::string> parts;
    {
        std::string part;
        // The extra "|" closes the last part, which would otherwise stay in `part` and be lost.
        // "x|1.2|0.8-3,4|1.5" gives "x", "1.2", "0.8-3,4" and "1.5".
        for (char ch : levelCfg_->info_scale + "|") {
            if (ch == '|') {
                parts.push_back(part);
                part.clear();
            } else {
                part += ch;
            }
        }
    }
    // With the parts "x", "1.2", "0.8-3,4" and "1.5", `levelScale_` becomes 1.2 and two layers
    // follow: zoom 0.8 with ids 3 and 4, then zoom 1.5 with no ids. The first part is not read,
    // and an empty part is skipped.
    try {
        if (parts.size() >= 2 && !parts[1].empty()) levelScale_ = std::stof(parts[1]);
        for (std::size_t i = 2; i < parts.size(); ++i) {
            if (parts[i].empty()) continue;
            auto dash = parts[i].find('-');
            ScaleSetting layer;
            // Without a dash `substr` takes the whole part, so a layer may be a bare zoom.
            layer.defaultScale = std::stof(parts[i].substr(0, dash));
            if (dash != std::string::npos) {
                // The added comma flushes the last id, just as the added "|" does for the parts.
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
        // `stof` and `stoi` throw on text that is no number or out of range. One bad layer drops
        // them all, but a `levelScale_` already read is kept.
        QuenraLogger::LogError(TAG, "info_scale 配置错误：" + levelCfg_->info_scale);
        layers.clear();
    }
    LevelGlobal::InitScale(std::move(layers));

    // Must be set before `source` is called: a model that is already held can arrive inside the
    // call, and InstallModel destroys one that nobody waits for.
    waitingForModel_ = true;
    isLoading_ = false;
    ModelSource source = S().modelSource ? S().modelSource : ModelSource(&LoadFromAssets);
    // the driver may go with its scene before the model arrives: then the model goes too
    eng::Weak<LevelManager> self(this);
    source(
        *levelCfg_, model,
        [self, generation](eng::GameObject* obj) {
            if (auto* driver = self.Get()) {
                driver->InstallModel(obj, generation);
            } else if (obj) {
                eng::Destroy(obj);
            }
        },
        isLoading_);
    // a model held from the last load arrives at once and needs no loading screen
    if (isLoading_ && !loadingSceneOpen_) {
        loadingSceneOpen_ = true;
        ShowLoadingScene(true);
    }
}

void LevelManager::ShowLoadingScene(bool open) { SetLoadingSceneOpen(open); }

// The next level of the kind in play, once per run; a new load or an exit stops it.
void LevelManager::StartPreload() {
    // Called from FinishLoad, so the download of the next level does not compete with the model of
    // the current one. It fetches the dependencies only; nothing is instantiated.
    const LevelType kind = S().levelType;
    const int next = (kind == LevelType::Normal ? PlayerLevel() : S().levelId) + 1;
    auto& done = preLoaded_[static_cast<std::size_t>(kind)];
    if (std::find(done.begin(), done.end(), next) != done.end()) return;
    std::size_t rows = GlobalConfig::LevelCfgs().size();
    if (kind == LevelType::Build) rows = GlobalConfig::BuildLevelCfgs().size();
    if (kind == LevelType::Easter) rows = GlobalConfig::EasterLevelCfgs().size();
    // Row counts stand for the highest level number: with 50 rows and level 50 in play, `next` is
    // 51 and there is nothing to fetch.
    if (static_cast<int>(rows) < next) return;
    const GameConfig::Game_LevelCfg* row =
        kind == LevelType::Normal ? GlobalConfig::GetLevelCfg(next) : GlobalConfig::GetNonNormalLevelCfg(next, kind);
    if (!row) return;
    preHandle_ = eng::assets::DownloadDependencies(ResLoader::LevelAddress(row->template_path));
    const int generation = loadGeneration_;
    preHandle_.OnCompleted([this, generation, kind, next](const eng::assets::Operation& op) {
        // A newer load or an exit has already released this handle, and `preHandle_` may by now
        // belong to another download, so a stale callback must not touch it.
        if (generation != loadGeneration_) return;
        if (op.GetStatus() == eng::assets::Status::Succeeded) {
            // Only a success is remembered, so a failed download is tried again the next time this
            // level is due.
            preLoaded_[static_cast<std::size_t>(kind)].push_back(next);
            QuenraLogger::LogWarning("预加载关卡完毕：", std::to_string(next));
        }
        // The handle is released after a failure as well as after a success.
        StopPreload();
    });
}

void LevelManager::StopPreload() {
    if (!preHandle_.IsValid()) return;
    eng::assets::Release(preHandle_);
    // An empty handle makes a second StopPreload return at once instead of releasing the same
    // operation twice.
    preHandle_ = eng::assets::Operation();
}

// Takes ownership of the arriving model: it either becomes `levelObj_`, which ClearAllObj later
// destroys, or is destroyed here. `waitingForModel_` stays true until FinishLoad completes the
// set-up.
void LevelManager::InstallModel(eng::GameObject* obj, int generation) {
    if (!obj) return;
    // If load 4 is followed by load 5 before its model arrives, that model carries generation 4
    // and is dropped, while the one for 5 passes.
    if (generation != loadGeneration_ || !waitingForModel_) {
        // the load it belonged to was abandoned: it must not sit over the next level
        QuenraLogger::LogWarning(TAG, "丢弃过期的关卡模型：" + obj->Name());
        eng::Destroy(obj);
        return;
    }
    eng::Transform* t = obj->GetTransform();
    // The parent is set without keeping the world pose, and the local position, scale and rotation
    // are then written outright, so nothing of the template's own root pose survives.
    t->SetParent(model, false);
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalScale(glm::vec3(levelScale_));
    t->SetLocalEulerAngles(glm::vec3(0.0f));
    // Centring comes last, once the scale and rotation it works with are final.
    level_framing::CentreModel(*obj);
    levelObj_ = obj;
    modelScale_ = levelScale_;
    const auto& info = GlobalConfig::Scale_Info();
    // A shorter list leaves the zoom step and speed at their previous values.
    if (info.size() >= 2) {
        modelScaleStep_ = info[0];
        scaleSpeed_ = info[1];
    }
}

// Second half of a load, to be run once InstallModel has set `levelObj_`, which is used here
// without a check. The order matters: items are collected, then coloured, and only then are nails,
// boxes and ropes built from them.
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
            // Reads each nail's colour and shape, so this loop has to follow AssignColors.
            LevelGlobal::EnqueueMatchSlot(nail->ColorType, nail->ShapeType);
        }
    }
    // Needs the item rows that AssignColors gave to the items; an item without a row is passed
    // over.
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
    // Closes the screen only if StartLoad opened it, and only after the loaded event has gone out,
    // so listeners have run before the level is uncovered.
    if (loadingSceneOpen_) {
        loadingSceneOpen_ = false;
        ShowLoadingScene(false);
    }
}

// Decides the colour of every box, then initialises the items. With two or more entries in
// `match_colors_rd` the boxes are shuffled and nail colours dealt from them; otherwise
// `match_indexs` picks box colours from a shuffled palette and the items are initialised without a
// colour list.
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
                // There is no early exit, so of several items with the same name the last one is
                // taken. A missing row matches nothing and ends the walk below.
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
            // `run` counts repeats, not boxes: the second box of a colour makes it 1 and the third
            // makes it 2, so two in a row are allowed. For 1,1,1,2 the third box is swapped with
            // the fourth, giving 1,1,2,1.
            run += 1;
            if (run < 2) continue;
            QuenraLogger::LogWarning("格子颜色连续两个相同，随机从后面抽取一个");
            if (i + 1 >= boxes.size()) continue;
            // Takes the nearest later box of another colour. If there is none, the run stays as it
            // is, since earlier boxes are not disturbed.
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
        // Three nails for each box keeps the colours in balance: boxes 1,1,2 give a pool of six 1s
        // and three 2s, which is then shuffled.
        for (MatchColorType c : boxes) pool.insert(pool.end(), 3, c);
        pool = Utils::RandomSortList(pool);
        LevelGlobal::InitLevel(row.id, matchColorList_, matchColorTypeList_);
        // Shared by all items, so each one continues in the pool where the one before stopped.
        // Once the pool is used up, an item gets a shorter or empty list.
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
        // Entries count from 1. With the shuffled palette 5,2,7 the entries 1,1,3 give boxes
        // 5,5,7. An entry outside the palette ends the list, and the boxes before it stay.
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
        // One absent item is enough: if item 7 waits for 3 and 9 and only 3 is in the level, 7 is
        // unlocked at once, without waiting for 3.
        for (int id : item->ItemCfg()->previousIds) {
            if (present.count(id)) continue;
            // it would wait for ever for an item that is not in the level
            QuenraLogger::LogError(TAG, fmt::format("前置物品不在关卡中：{0} 等待 {1}，直接解锁", item->ItemCfg()->id, id));
            item->ForceUnlock();
            break;
        }
    }
}

// Pairs each rope with the nails it is attached to. When "chain" is hidden the ropes are switched
// off and `ropesDir_` stays empty.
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
        // Attachments that have gone or carry no nail are skipped; a rope left with no nails still
        // gets its entry.
        for (const auto& target : rope->Attachments()) {
            if (auto* t = target.Get()) {
                if (auto* nail = t->GetGameObject()->GetComponent<NailObj>()) nails.push_back(nail);
            }
        }
        ropesDir_.emplace_back(rope, std::move(nails));
    }
}

// Used both before a load and on the way out. Objects are destroyed at once rather than at the end
// of the frame, so searches through the children, such as the one in InitRopeDict, cannot find
// remains of the last level.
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
        // Walks backwards because each destroyed child leaves the parent at once and would shift
        // the indexes of those after it.
        for (int i = cacheParent->ChildCount() - 1; i >= 0; --i) {
            eng::DestroyImmediate(cacheParent->GetChild(i)->GetGameObject());
        }
    }
    for (auto it = hidePlaceNailObjs_.rbegin(); it != hidePlaceNailObjs_.rend(); ++it) {
        // Some of these nails may already have gone with the level object or the cache above,
        // hence the check.
        if ((*it)->IsAlive()) eng::DestroyImmediate((*it)->GetGameObject());
    }
    hidePlaceNailObjs_.clear();
}

void LevelManager::LevelExit() {
    // A model or preload still under way now counts as stale: InstallModel destroys the model when
    // it arrives, and the preload callback returns without doing anything.
    ++loadGeneration_;
    waitingForModel_ = false;
    StopPreload();
    loadingSceneOpen_ = false;  // the way out shows its own loading screen until the lobby is up
    DropLossReCheck();
    closingBoxes_ = 0;
    leftFrame_ = eng::Time::FrameCount();
    // Tweens on the holder are stopped here because ClearAllObj destroys the level object but
    // leaves `model` in place.
    if (model) eng::tween::Kill(model);
    ClearAllObj();
    // Stays paused until the next FinishLoad clears it.
    isPause_ = true;
    if (top && top->ChildCount() > 0) top->GetChild(0)->GetGameObject()->SetActive(false);
}

}  // namespace Orvane
