#pragma once

// The level-play test fixture: the driver built in code over the fixture levels,
// with the level messages recorded as they are delivered.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/config/global_config.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"

namespace Orvane {

class LevelPlayTest : public eng::testing::AppFixture {
protected:
    using Ev = GameGlobalEventConfig;

    // Plays level `id` of `levels` (the fixture dozen by default) up to the first tap.
    void Start(int id, std::vector<FixtureLevel> levels = FixtureLevels(), int spareSlots = 5) {
        installed_ = InstallFixtureLevels(levels);
        GlobalConfig::DefaultSpareSlotNum() = spareSlots;
        GlobalConfig::MaxSpareSlotNum() = 7;
        ASSERT_TRUE(Boot([this] { mgr_ = BuildLevelDriver(); }));
        for (const char* msg : {Ev::EventId_Game_LevelLoaded, Ev::EventId_Game_SetMatchObjLock,
                                Ev::EventId_Game_LevelRevive, Ev::EventId_Game_LevelWin,
                                Ev::EventId_Game_ReviveSetMatchObjUnlock, Ev::EventId_Game_UpdateLayerItem}) {
            Record(msg);
        }
        Load(id);
    }
    void Load(int id) {
        LevelManager::SetLevelToPlay(id, LevelType::Normal);
        mgr_->LoadLevel(0);
        StepFrames(2);
        PubSubManager::instance().Publish(Ev::EventId_Game_UIStageComplete);
        StepFrames(1);
    }
    void Record(const char* msg) {
        std::string id = msg;
        PubSubManager::instance().Register(
            msg, 424242,
            PayloadHandler([this, id](const std::any& p) { seen_[id].push_back(p); }, this,
                           std::hash<std::string>{}(id)));
    }
    int Seen(const char* msg) { return static_cast<int>(seen_[msg].size()); }
    NailObj* Nail(int item, int nail) {
        return mgr_->ItemObjs()[static_cast<std::size_t>(item)]
            ->GetAllNailObj()[static_cast<std::size_t>(nail)];
    }
    // A tap that passed the touch rules: the driver's routing and chain release.
    void Tap(NailObj* nail) {
        if (!mgr_->IsCanSelectNail(nail)) return;
        mgr_->SelectNail(nail, false, true);
        mgr_->DealWithRope(std::vector<std::any>{eng::Weak<NailObj>(nail), true});
    }
    // The first item whose colour has no box standing.
    int UnboxedItem() {
        for (int i = 0; i < static_cast<int>(mgr_->ItemObjs().size()); ++i) {
            bool boxed = false;
            for (MatchObj* box : mgr_->MatchObjs())
                boxed = boxed || (box && box->ColorType() == Nail(i, 0)->ColorType);
            if (!boxed) return i;
        }
        ADD_FAILURE() << "every colour has a box";
        return 0;
    }
    void Settle(float seconds = 2.5f) { AdvanceTime(seconds); }
    // Leaves the level in play by a restart of level `id`, or by an exit.
    void Leave(bool restart, int id) {
        if (restart) {
            Load(id);
        } else {
            mgr_->LevelExit();
        }
    }
    // Every level load from now on waits for its model: the loads' callbacks go to `pending`.
    static void HoldModels(std::vector<LevelManager::ModelCallback>& pending) {
        LevelManager::SetModelSource([&pending](const GameConfig::Game_LevelCfg&, eng::Transform*,
                                                LevelManager::ModelCallback done, bool& isLoading) {
            isLoading = true;
            pending.push_back(std::move(done));
        });
    }
    // A fresh world for the next case of a loop.
    void Fresh() {
        TearDown();
        SetUp();
        seen_.clear();
    }

    LevelManager* mgr_ = nullptr;
    std::shared_ptr<void> installed_;
    std::map<std::string, std::vector<std::any>> seen_;
};

}  // namespace Orvane
