/*
 * Lets reward page tests run against small in-memory tables. SetUp fills the item and box tables,
 * builds the page world, registers the components and then initialises the item controller. A test
 * opens a page, calls Settle to step frames until the reward page is ready, and reads the outcome
 * through Cells, Held and ends. The tables are static and outlive the fixture, so TearDown empties
 * them again.
 */
#pragma once

#include <any>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/anim/registration.h"
#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/widget_registration.h"
#include "shop/rewards/rewards_registration.h"
#include "shop/rewards/ui_reward_page.h"

namespace Orvane::reward_testing {

// Stars, cards, coins, a prop, endless energy and the two timed double-collect items.
inline constexpr char kItems[] = R"({"game_itemprop":[
  {"id":1,"type":1,"icon_path":"icon_item_star","icon_reward_path":"icon_item_star_big"},
  {"id":3,"type":1,"icon_path":"icon_item_card","icon_reward_path":"icon_item_card_big"},
  {"id":4,"type":1,"icon_path":"icon_item_coin","icon_reward_path":"icon_item_coin_big"},
  {"id":6,"type":3,"icon_path":"icon_item_hammer","icon_reward_path":"icon_item_hammer_big"},
  {"id":7,"type":3,"icon_path":"icon_item_magnet","icon_reward_path":"icon_item_magnet_big"},
  {"id":8,"type":3,"icon_path":"icon_item_slot","icon_reward_path":"icon_item_slot_big"},
  {"id":9,"type":4,"icon_path":"icon_item_energy_inf","icon_reward_path":"icon_item_energy_inf_big"},
  {"id":10,"type":1,"icon_path":"icon_item_pig","icon_reward_path":"icon_item_pig_big"},
  {"id":1100,"type":4,"icon_path":"icon_item_collect_x2","icon_reward_path":"icon_item_collect_x2_big"}]})";

// A box id without a row here, such as 2, makes the reward page fall back to row 1. Row 3 names an
// effect object that the page looks up below its root.
inline constexpr char kBoxes[] = R"({"game_rewardbox":[
  {"id":1,"BoxOpen":"box_open_1","BoxClose":"box_close_1","EffectPath":""},
  {"id":3,"BoxOpen":"box_open_3","BoxClose":"box_close_3","EffectPath":"Effect/Pass"}]})";

// The reward page from its shipped template over the page manager, with an inventory.
class RewardWorld : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Both tables are filled before the item controller is initialised and before a page can
        // open, since pages look up their rows as they open.
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        GameConfig::ConfigData::game_rewardbox =
            GameConfig::BuildReader<GameConfig::Game_RewardBoxCfgReader>(kBoxes);
        world.Build(true);
        RegisterWidgetComponents();
        RegisterLanguageComponents();
        eng::anim::RegisterComponents();
        RegisterRewardComponents();
        ItemController::instance().Init();
        PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Reward_DequeueRewardQueueEnd, 4242,
                                           PayloadHandler([this](const std::any& p) {
                                               // Keeps the int of each event in order of arrival,
                                               // so a test can check both how often it came and its
                                               // value. A payload of another type makes any_cast
                                               // throw.
                                               ends.push_back(std::any_cast<int>(p));
                                           }, this, 1));
    }
    void TearDown() override {
        GameConfig::ConfigData::game_itemprop.reset();
        GameConfig::ConfigData::game_rewardbox.reset();
        AppFixture::TearDown();
    }

    static UIRewardPage* Page() {
        return dynamic_cast<UIRewardPage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIRewardPage)));
    }
    static bool Shown() { return UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UIRewardPage)); }
    // Until the page shows and its opening has run out.
    bool Settle() {
        if (!StepUntil([] { return Shown(); }, 120)) return false;
        // The page is showing by now, so Page() is used without a null check. The close button
        // appears in the same step that starts the last cell's animation, so that animation may
        // still be running on return.
        return StepUntil([] { return Page()->IsCloseButtonShown(); }, 240);
    }
    // The ids and count texts of the cells shown.
    static std::vector<std::string> Cells() {
        std::vector<std::string> out;
        for (RewardItem* cell : Page()->ShowList()) {
            eng::GameObject* go = cell->GetGameObject();
            // The active branch decides which text is read. A plain cell of id 4 with the text
            // "x5" gives "4 x5"; a doubled cell of id 9 with the text "30m" gives "9 double 30m".
            const bool doubled = go->FindChild("Content/Endlessx2")->ActiveSelf();
            auto* text = go->FindChild(doubled ? "Content/Endlessx2/Text" : "Content/Num")->GetComponent<eng::ui::Text>();
            out.push_back(std::to_string(cell->Info().id) + (doubled ? " double " : " ") + text->GetText());
        }
        return out;
    }
    static int Held(int id) { return ItemController::instance().GetItemCount(id); }

    testing::PageWorld world;
    std::vector<int> ends;
};

}  // namespace Orvane::reward_testing
