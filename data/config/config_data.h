#pragma once

#include <functional>
#include <memory>

#include "data/config/build_cfg_reader.h"
#include "data/config/config_readers.h"
#include "data/config/gift_pack_cfg_reader.h"
#include "data/config/pass_cfg_reader.h"

// X(row type, ConfigData field) for the 38 tables, in load order.
#define GAME_CONFIG_TABLES(X)                                  \
    X(Game_BuildLevelCfg, game_buildlevel)                     \
    X(Game_BuildCfg, game_build)                               \
    X(Game_CollectionPersonalCfg, game_collectionpersonal)     \
    X(Game_CollectionRaceRewardCfg, game_collectionracereward) \
    X(Game_CollectionRaceRuleCfg, game_collectionracerule)     \
    X(Game_CollectionRaceCfg, game_collectionrace)             \
    X(Game_ConstCfg, game_const)                               \
    X(Game_DailySignCfg, game_dailysign)                       \
    X(Game_EasterExchangCfg, game_easterexchang)               \
    X(Game_EasterLevelRewardCfg, game_easterlevelreward)       \
    X(Game_EasterLevelCfg, game_easterlevel)                   \
    X(Game_EasterProgressCfg, game_easterprogress)             \
    X(Game_EasterStreakRewardCfg, game_easterstreakreward)     \
    X(Game_FestivalShopCfg, game_festivalshop)                 \
    X(Game_GiftPackCfg, game_giftpack)                         \
    X(Game_ItemPropCfg, game_itemprop)                         \
    X(Game_LanguageCfg, game_language)                         \
    X(Game_Level_ItemCfg, game_level_item)                     \
    X(Game_LevelCfg, game_level)                               \
    X(Game_PassShopCfg, game_passshop)                         \
    X(Game_PassCfg, game_pass)                                 \
    X(Game_RaceRewardCfg, game_racereward)                     \
    X(Game_RaceRuleCfg, game_racerule)                         \
    X(Game_RandomGiftBoxCfg, game_randomgiftbox)               \
    X(Game_RankingCfg, game_ranking)                           \
    X(Game_RechargeRebateCfg, game_rechargerebate)             \
    X(Game_RewardBoxCfg, game_rewardbox)                       \
    X(Game_ShopCfg, game_shop)                                 \
    X(Game_SkinCfg, game_skin)                                 \
    X(Game_SweetKitchenRoundCfg, game_sweetkitchenround)       \
    X(Game_SweetKitchenCfg, game_sweetkitchen)                 \
    X(Game_TurntableBoxCfg, game_turntablebox)                 \
    X(Game_TurntableCfg, game_turntable)                       \
    X(Game_UnlimitSupplyCfg, game_unlimitsupply)               \
    X(Game_UserFakeCfg, game_userfake)                         \
    X(Game_WeeklyTaskNewCfg, game_weeklytasknew)               \
    X(Game_WeeklyTaskRewardCfg, game_weeklytaskreward)         \
    X(Game_WeeklyTaskCfg, game_weeklytask)

namespace GameConfig {

// The 38 tables for the whole run. Each field is null until its file has arrived.
class ConfigData {
public:
#define GAME_CONFIG_FIELD(Row, field) static inline std::unique_ptr<Row##Reader> field;
    GAME_CONFIG_TABLES(GAME_CONFIG_FIELD)
#undef GAME_CONFIG_FIELD

    static constexpr int kTableCount = 38;

    // Starts the loads in order and calls `action` once the last table is stored. A table
    // whose file is missing or broken arrives empty (logged with its file name), so the
    // action always comes. With every table already in, `action` runs at once.
    static void Step1(std::function<void()> action);

    // Tables still outstanding.
    static int OutstandingCount();

private:
    static void Step1ConfigCheck();
};

}  // namespace GameConfig
