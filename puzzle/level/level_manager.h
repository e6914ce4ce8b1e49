#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "data/config/level_type.h"
#include "engine/assets/assets.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "puzzle/objects/collection_obj.h"
#include "puzzle/objects/color_nail_did.h"
#include "puzzle/state/match_types.h"

namespace GameConfig {
struct Game_LevelCfg;
}
namespace eng {
class Camera;
class GameObject;
class Transform;
namespace render {
class SpriteRenderer;
}
namespace rope {
class Rope;
}
}  // namespace eng

namespace Orvane {

class ItemObj;
class MatchObj;
class NailObj;
class SpareObj;

// The level driver: turns a level row into a playable puzzle and runs it. One
// component for the whole run; every start, restart and next level loads anew.
class LevelManager : public eng::Component {
public:
    static constexpr const char* TAG = "Level";
    static constexpr int kBoxPositions = 4;
    static constexpr float kTapSeconds = 0.2f;
    static constexpr float kTapMoveSquared = 20.0f;
    static constexpr float kLossRecheckSeconds = 0.5f;
    static constexpr int kFramesPerDeferredAction = 3;

    // Where the level model comes from: it calls back with the model made under
    // `parent` (the asset loader by default). Tests and tools put their own here.
    using ModelCallback = std::function<void(eng::GameObject* model)>;
    using ModelSource = std::function<void(const GameConfig::Game_LevelCfg& row, eng::Transform* parent,
                                           ModelCallback done, bool& isLoading)>;
    static void SetModelSource(ModelSource source);
    // The level in play, as the level flow sets it before a load.
    static void SetLevelToPlay(int levelId, LevelType type);
    // The collectibles the running events want in this level (personal collection
    // first, then the race); the events install it. Without it nothing is placed.
    using CollectionInfoSource = std::function<std::vector<CollectionInfo>()>;
    static void SetCollectionInfoSource(CollectionInfoSource source);
    // Makes a collectible's object from its template path (the asset loader by default).
    using CollectibleMaker = std::function<void(const std::string& templatePath, ModelCallback done)>;
    static void SetCollectibleMaker(CollectibleMaker maker);
    static int PlayLevelId();
    static LevelType PlayLevelType();
    // The player's level, which the auto-turn and the in-level gift go by (a build or
    // Easter level hands over its own id). The level flow installs it; without it a
    // normal level's id stands for the player's level, and other kinds count as level 1.
    static void SetPlayerLevelSource(std::function<int()> source);
    static int PlayerLevel();

    // Scene references, set by the driver's builder.
    eng::Transform* root = nullptr;
    eng::Transform* model = nullptr;
    eng::Transform* top = nullptr;
    std::array<eng::Transform*, kBoxPositions> matchObjPoints{};
    eng::Transform* cacheParent = nullptr;
    SpareObj* spareObj = nullptr;
    eng::Transform* hidePlace = nullptr;
    eng::Transform* prop2Effect = nullptr;
    eng::Transform* collectionParent = nullptr;
    // the full-screen picture behind the model
    eng::render::SpriteRenderer* bgSp = nullptr;
    eng::Camera* mainCamera = nullptr;
    static constexpr float kBgScale = 1.74f;
    static constexpr float kBgScalePad = 1.95f;
    // the Christmas festival's picture, in place of the level's own
    static constexpr const char* kChristmasBg = "bg_guanqia_sd";

    static eng::Transform*& Model();
    static int NailMovingNum();
    static bool IsNailMoving() { return NailMovingNum() > 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void LoadLevel(int startType);
    void LoadNonNormalLevel(int startType);
    void LevelExit();
    void Pause(bool pause) { isPause_ = pause; }
    eng::render::SpriteRenderer* GetbgSp() const { return bgSp; }
    bool IsGuidePause() const { return isPause_ || isComplete_ || isBreakItem_; }

    // Routing and rules.
    void SelectNail(NailObj* nailObj, bool isPlace, bool isUser);
    bool IsCanSelectNail(NailObj* nailObj);
    std::pair<eng::rope::Rope*, std::vector<NailObj*>> CheckIsInRope(NailObj* nailObj);
    void DealWithRope(const std::any& obj);
    void CheckFail();
    void CheckWin();
    void SendWinEvent();
    // Box row.
    void UpdateMatchObj(bool leftToRigth, bool isUseWeigh);
    MatchColorType MatchColorByWeighCfg(bool isBiggest);
    void CheckMatchObj(MatchObj* obj);
    void UpdateSpareObj();
    void UpdateHidePlace();
    void AddFrameAction(std::function<void()> action);
    // Props and revive.
    void UsePropAddSpareSlot();
    void UsePropBreakItem() { isBreakItem_ = true; }
    void CancelPropBreakItem() { isBreakItem_ = false; }
    void UsePropClearNail();
    void LevelRevived(ReviveType reviveType);
    bool IsSpareObjMaxSlot() const;
    int GetSpareObjRemain() const;
    int GetSpareObjNum() const;

    // Turning, zoom and shake.
    void UpdateRotate();
    void UpdateRotateLerp();
    void FullModelScale(float scaleDelta);
    void ResetRotate();
    void InitShake();
    void UpdateShake(float x, float y, float z);
    bool IsTouchMove() const;
    // Exactly one touch and no turn in progress: a turn would start.
    bool IsTouchDown() const;
    void ResetSlerpRotate();
    glm::vec2 GetTouchPosition() const;
    float LastTouchRotateDeltaX() const { return lastTouchRotateDeltaX_; }
    float ModelScale() const { return modelScale_; }

    // Event collectibles.
    void StartSpawnCollection(const std::vector<NailObj*>& nails);
    void CollectionObjInit(eng::GameObject* obj, const CollectionInfo& info, NailObj* nail);
    void ClearAllCollection();

    // Read by tests, tools and pages.
    bool IsComplete() const { return isComplete_; }
    bool IsPause() const { return isPause_; }
    bool IsStageComplete() const { return isStageComplete_; }
    bool IsBreakItem() const { return isBreakItem_; }
    ItemObj* FocusItemObj() const;
    eng::GameObject* LevelObj() const;
    const std::vector<ItemObj*>& ItemObjs() const { return itemObjs_; }
    // Every nail of the level in model order; a nail gone with its box tests as absent.
    const std::vector<eng::Weak<NailObj>>& NailObjs() const { return nailObjs_; }
    const std::array<MatchObj*, kBoxPositions>& MatchObjs() const { return matchObjs_; }
    const std::array<bool, kBoxPositions>& MatchObjUnlocks() const { return matchObjUnlocks_; }
    const std::vector<MatchColorType>& ColorsToCome() const { return *matchColorTypeList_; }
    const std::vector<NailObj*>& HidePlaceNailObjs() const { return hidePlaceNailObjs_; }
    int CurMatchObjNum() const { return curMatchObjNum_; }
    const ColorNailDid& ColorIndex() const { return colorNailDid_; }
    const GameConfig::Game_LevelCfg* LevelCfg() const { return levelCfg_; }
    // Levels of the kind whose model was pre-downloaded in this run.
    const std::vector<int>& PreLoadedList(LevelType type) const { return preLoaded_[static_cast<std::size_t>(type)]; }

private:
    void ClearAllObj();
    void StartLoad(int startType);
    void ShowLoadingScene(bool open);
    void StartPreload();
    void StopPreload();
    void ReportLevelStart(int startType);
    void LoadBg();
    void DropLossReCheck();
    void InstallModel(eng::GameObject* obj, int generation);
    void FinishLoad();
    void AssignColors();
    void InitMatchObj();
    void InitRopeDict();
    void UnlockItemsWaitingForAbsentItems();
    MatchObj* MakeBox(eng::Transform* parent);
    bool IsLiveBox(int i) const;
    bool AnyBoxTakes(const NailObj* nail) const;
    bool IsFromLevelLeft() const;
    void ItemObjSelectNail(NailObj* nail);
    void TapStep();
    void AddFocusItemMesh(ItemObj* itemObj);
    void removeFocusItemMesh();
    void HammerStep();
    void DeferredTick();
    void OnItemObjChangeState(const std::any& param);
    void OnSetMatchObjUnlock(const std::any& param);
    void OnMatchObjDestroy();
    void OnPlaceNail(const std::any& param);
    void OnSelectNailMsg(const std::any& param);
    void OnLevelRevived(const std::any& param);
    void OnUIStageComplete();
    void OnItemConsume(const std::any& param);
    void OnDealWithRope(const std::any& param);
    void OnResetRotateModel();
    void TurnModel(float xMovement);
    void ClearSpareRow();

    // level state
    const GameConfig::Game_LevelCfg* levelCfg_ = nullptr;
    eng::GameObject* levelObj_ = nullptr;
    std::vector<ItemObj*> itemObjs_;
    std::vector<eng::Weak<NailObj>> nailObjs_;
    float levelScale_ = 1.0f;
    float modelScale_ = 1.0f;
    ColorNailDid colorNailDid_;
    std::vector<std::pair<eng::rope::Rope*, std::vector<NailObj*>>> ropesDir_;
    bool isPause_ = true;
    bool isComplete_ = false;
    bool isBreakItem_ = false;
    bool isStageComplete_ = false;
    bool isPlayScale_ = false;
    bool isLoading_ = false;
    bool waitingForModel_ = false;
    bool loadingSceneOpen_ = false;  // opened by a load that had to wait for its model
    // the next level's model is pre-downloaded while this one is played
    eng::assets::Operation preHandle_;
    std::array<std::vector<int>, 3> preLoaded_;  // by level kind
    bool clearPending_ = false;  // the clear bar waits for a flight to end
    // every load and every exit moves it on: late model arrivals and pending
    // decisions of an abandoned level see a stale value and drop themselves
    int loadGeneration_ = 0;
    std::int64_t leftFrame_ = -2;  // the frame of the last load or exit
    // box row
    std::array<bool, kBoxPositions> matchObjUnlocks_{true, true, false, false};
    std::array<MatchObj*, kBoxPositions> matchObjs_{};
    std::shared_ptr<std::vector<MatchColorType>> matchColorList_ = std::make_shared<std::vector<MatchColorType>>();
    std::shared_ptr<std::vector<MatchColorType>> matchColorTypeList_ =
        std::make_shared<std::vector<MatchColorType>>();
    std::shared_ptr<std::vector<MatchColorType>> palette_ = std::make_shared<std::vector<MatchColorType>>();
    int curMatchColorTypeNum_ = 0;
    int maxMatchColorTypeNum_ = 0;
    int curMatchObjNum_ = 0;
    int closingBoxes_ = 0;  // full boxes of this level still on their way out
    std::deque<std::function<void()>> frameActionQueue_;
    int frameNum_ = 0;
    std::vector<NailObj*> hidePlaceNailObjs_;
    std::vector<MatchObj*> tempMatchObjList_;
    std::vector<NailObj*> spareNailsCopy_;
    // taps
    double touchLastTime_ = 0.0;
    glm::vec2 lastTouchPos_{0.0f};
    eng::Weak<ItemObj> focusItemObj_;
    float userTouchTimer_ = 0.0f;
    float userTouchDuration_ = 5.0f;
    float inGamePassTime_ = 0.0f;
    bool isShowRandomGift_ = false;
    eng::tween::Tween failTween_;
    // turning and zoom
    bool isTouchRotate_ = false;
    float touchLastPosx_ = 0.0f, touchLastPosy_ = 0.0f;
    float touchRotateDeltaX_ = 0.0f, touchRotateDeltaY_ = 0.0f;
    float lastTouchRotateDeltaX_ = 0.0f, lastTouchRotateDeltaY_ = 0.0f;
    float testRatio_ = 2.0f;
    float testMinRotateSpeed_ = 10.0f;
    float testMaxRotateSpeed_ = 100.0f;
    bool rotateFlag_ = false;
    bool isAutoRotate_ = false;
    float autoRotateTimer_ = 0.0f;
    float autoRotateSpeed_ = 5.0f;
    bool isTouchScale_ = false;
    float lastTouchScaleDis_ = 0.0f;
    float scaleSpeed_ = 0.1f;
    float modelScaleStep_ = 0.2f;
    // shake
    bool isShakeOpen_ = false;
    float shakeDuration_ = 0.5f, shakeMulti_ = 300.0f, shakeLimited_ = 500.0f, shakeMax_ = 1500.0f;
    float shakeTimer_ = 0.0f;
    glm::vec3 lastVector_{0.0f};
    std::map<int, bool> unlockItemObjDic_;
    // every collectible made in this run, by event id, reused from level to level
    std::map<int, std::vector<eng::Weak<eng::GameObject>>> collectionObjPoolDic_;  // item rows of fallen items
};

}  // namespace Orvane
