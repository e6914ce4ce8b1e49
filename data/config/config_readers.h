#pragma once

// The readers of the tables that have no lookups of their own.

#include "data/config/level_rows.h"
#include "data/config/progress_event_rows.h"
#include "data/config/seasonal_event_rows.h"
#include "data/config/shop_rows.h"
#include "data/config/table_reader.h"

namespace GameConfig {

GAME_CONFIG_READER(Game_BuildLevelCfg, game_buildlevel)
GAME_CONFIG_READER(Game_CollectionPersonalCfg, game_collectionpersonal)
GAME_CONFIG_READER(Game_CollectionRaceRewardCfg, game_collectionracereward)
GAME_CONFIG_READER(Game_CollectionRaceRuleCfg, game_collectionracerule)
GAME_CONFIG_READER(Game_CollectionRaceCfg, game_collectionrace)
GAME_CONFIG_READER(Game_ConstCfg, game_const)
GAME_CONFIG_READER(Game_DailySignCfg, game_dailysign)
GAME_CONFIG_READER(Game_EasterExchangCfg, game_easterexchang)
GAME_CONFIG_READER(Game_EasterLevelRewardCfg, game_easterlevelreward)
GAME_CONFIG_READER(Game_EasterLevelCfg, game_easterlevel)
GAME_CONFIG_READER(Game_EasterProgressCfg, game_easterprogress)
GAME_CONFIG_READER(Game_EasterStreakRewardCfg, game_easterstreakreward)
GAME_CONFIG_READER(Game_FestivalShopCfg, game_festivalshop)
GAME_CONFIG_READER(Game_ItemPropCfg, game_itemprop)
GAME_CONFIG_READER(Game_LanguageCfg, game_language)
GAME_CONFIG_READER(Game_Level_ItemCfg, game_level_item)
GAME_CONFIG_READER(Game_LevelCfg, game_level)
GAME_CONFIG_READER(Game_PassShopCfg, game_passshop)
GAME_CONFIG_READER(Game_RaceRewardCfg, game_racereward)
GAME_CONFIG_READER(Game_RaceRuleCfg, game_racerule)
GAME_CONFIG_READER(Game_RandomGiftBoxCfg, game_randomgiftbox)
GAME_CONFIG_READER(Game_RankingCfg, game_ranking)
GAME_CONFIG_READER(Game_RechargeRebateCfg, game_rechargerebate)
GAME_CONFIG_READER(Game_RewardBoxCfg, game_rewardbox)
GAME_CONFIG_READER(Game_ShopCfg, game_shop)
GAME_CONFIG_READER(Game_SkinCfg, game_skin)
GAME_CONFIG_READER(Game_SweetKitchenRoundCfg, game_sweetkitchenround)
GAME_CONFIG_READER(Game_SweetKitchenCfg, game_sweetkitchen)
GAME_CONFIG_READER(Game_TurntableBoxCfg, game_turntablebox)
GAME_CONFIG_READER(Game_TurntableCfg, game_turntable)
GAME_CONFIG_READER(Game_UnlimitSupplyCfg, game_unlimitsupply)
GAME_CONFIG_READER(Game_UserFakeCfg, game_userfake)
GAME_CONFIG_READER(Game_WeeklyTaskNewCfg, game_weeklytasknew)
GAME_CONFIG_READER(Game_WeeklyTaskRewardCfg, game_weeklytaskreward)
GAME_CONFIG_READER(Game_WeeklyTaskCfg, game_weeklytask)
GAME_CONFIG_READER(Game_BoatRaceRuleCfg, game_boatracerule)
GAME_CONFIG_READER(Game_BoatRaceRewardCfg, game_boatracereward)

}  // namespace GameConfig
