#pragma once

namespace Orvane {

// Every message id of the bus. Ids are matched as exact strings, odd spellings
// and "EventId_" against "EventID_" included, so always publish and subscribe
// through these constants.
//
// Payloads travel in a std::any: none when no payload is noted; numbers, bools and
// enumeration values boxed as exactly that type; texts as std::string; an "array"
// as std::vector<std::any> in the order given; a record made for the message by
// value; an object that lives on (scene object, config row, page data) as a pointer.
struct GameGlobalEventConfig {
    static constexpr char EventId_InitGame[] = "EventId_InitGame";
    // neither published nor subscribed
    static constexpr char EventId_ReceiveTesk[] = "EventId_ReceiveTesk";
    // neither published nor subscribed
    static constexpr char EventId_Vibrate[] = "EventId_Vibrate";
    static constexpr char EventId_ScreenBlock[] = "EventId_ScreenBlock";
    static constexpr char EventId_ScreenUnblock[] = "EventId_ScreenUnblock";
    static constexpr char EventId_SaveAllData[] = "EventId_SaveAllData";
    // bool: true restarts the background music (when music is on), false pauses it
    static constexpr char EventId_ChangeBGMState[] = "EventId_ChangeBGMState";
    // std::string: clip name of a sound played once ("ButtonClick", "popups", ...)
    static constexpr char EventId_PlayAudio[] = "EventId_PlayAudio";
    // AudioConfig::AudioData {path: clip name, loopCount}
    static constexpr char EventId_PlayAudioLoop[] = "EventId_PlayAudioLoop";
    static constexpr char EventId_NewDaily[] = "EventId_NewDaily";
    static constexpr char EventId_SetServerTime[] = "EventId_SetServerTime";
    // std::string: new title of the generic pop-up page
    static constexpr char EventId_ChangePopupTitle[] = "EventId_ChangePopupTitle";
    // neither published nor subscribed
    static constexpr char EventId_CoinsChange[] = "EventId_CoinsChange";
    static constexpr char EventId_TopBarReturn[] = "EventId_TopBarReturn";
    // neither published nor subscribed
    static constexpr char EventId_Purchease_NoAd_Success[] = "EventId_Purchease_NoAd_Success";
    static constexpr char EventId_ColsePopup[] = "EventId_ColsePopup";
    // float: start-up progress 0 to 1
    static constexpr char EventId_Loading_SetProgress[] = "EventId_Loading_SetProgress";
    static constexpr char EventId_Language_Update[] = "EventId_Language_Update";
    // std::string: the player name
    static constexpr char EventId_Profile_UpdateUserId[] = "EventId_Profile_UpdateUserId";
    // int: the player's new area id
    static constexpr char EventId_Home_ChangeArea[] = "EventId_Home_ChangeArea";
    // int: the player's own area id
    static constexpr char EventId_Home_MoveToTargetArea[] = "EventId_Home_MoveToTargetArea";
    // int: id of the ranking row shown, -1 for none
    static constexpr char EventId_Home_HomeRankingUpdate[] = "EventId_Home_HomeRankingUpdate";
    // int: the build group just advanced
    static constexpr char EventId_Home_Build[] = "EventId_Home_Build";
    // int: the build group moved to
    static constexpr char EventId_Home_Jump[] = "EventId_Home_Jump";
    // neither published nor subscribed
    static constexpr char EventId_Home_Update_LimitBuild[] = "EventId_Home_Update_LimitBuild";
    static constexpr char EventId_Home_GetReward[] = "EventId_Home_GetReward";
    static constexpr char EventId_Home_PlayCoinCellect[] = "EventId_Home_PlayCoinCellect";
    static constexpr char EventID_Home_UpdateBtn[] = "EventID_Home_UpdateBtn";
    static constexpr char EventID_Home_ChangeBuildType[] = "EventID_Home_ChangeBuildType";
    static constexpr char EventID_Home_StopProcedure[] = "EventID_Home_StopProcedure";
    static constexpr char EventID_Home_PlayProcedure[] = "EventID_Home_PlayProcedure";
    static constexpr char EventId_Home_Build_SwitchStart[] = "EventId_Home_Build_SwitchStart";
    static constexpr char EventId_Home_Build_SwitchEnd[] = "EventId_Home_Build_SwitchEnd";
    // int: skin id just unlocked
    static constexpr char EventId_Skin_SetUnlock[] = "EventId_Skin_SetUnlock";
    // int: skin id now worn
    static constexpr char EventId_Skin_SetCurrentSkinId[] = "EventId_Skin_SetCurrentSkinId";
    // int: id of the album picture unlocked
    static constexpr char EventId_Collect_SetUnlock[] = "EventId_Collect_SetUnlock";
    static constexpr char EventId_Collect_ItemChildUpdate[] = "EventId_Collect_ItemChildUpdate";
    // NailObj*: the tapped nail
    static constexpr char EventId_Game_SelectNail[] = "EventId_Game_SelectNail";
    // NailObj*: a nail of a broken item, to be placed
    static constexpr char EventId_Game_PlaceNail[] = "EventId_Game_PlaceNail";
    static constexpr char EventId_Game_SphareObjNumChanged[] = "EventId_Game_SphareObjNumChanged";
    // array {ItemObj*, ItemObjState, its config row}
    static constexpr char EventId_Game_ItemObjChangeState[] = "EventId_Game_ItemObjChangeState";
    // the level's map item id -> true of the items unlocked so far
    static constexpr char EventId_Game_ItemObjUnlock[] = "EventId_Game_ItemObjUnlock";
    static constexpr char EventId_Game_ItemObjHide[] = "EventId_Game_ItemObjHide";
    static constexpr char EventId_Game_LevelStartPrevious[] = "EventId_Game_LevelStartPrevious";
    static constexpr char EventId_Game_LevelStart[] = "EventId_Game_LevelStart";
    // bool: the level driver's pause flag (true pauses, false resumes)
    static constexpr char EventId_Game_LevelPause[] = "EventId_Game_LevelPause";
    static constexpr char EventId_Game_LevelWin[] = "EventId_Game_LevelWin";
    static constexpr char EventId_Game_LevelWinEnd[] = "EventId_Game_LevelWinEnd";
    static constexpr char EventId_Game_BuildLevelWin[] = "EventId_Game_BuildLevelWin";
    static constexpr char EventId_Game_EasterLevelWin[] = "EventId_Game_EasterLevelWin";
    // FailType
    static constexpr char EventId_Game_LevelFail[] = "EventId_Game_LevelFail";
    static constexpr char EventId_Game_LevelRestart[] = "EventId_Game_LevelRestart";
    // array {ReviveType, FailType (always 1)}
    static constexpr char EventId_Game_LevelRevive[] = "EventId_Game_LevelRevive";
    // ReviveType: how the revive was paid
    static constexpr char EventId_Game_LevelRevived[] = "EventId_Game_LevelRevived";
    static constexpr char EventId_Game_LevelNext[] = "EventId_Game_LevelNext";
    // LevelExitType (None, Win, Fail, Exit)
    static constexpr char EventId_Game_LevelExit[] = "EventId_Game_LevelExit";
    static constexpr char EventId_Game_LevelLoaded[] = "EventId_Game_LevelLoaded";
    static constexpr char EventId_Game_ResetRotateModel[] = "EventId_Game_ResetRotateModel";
    static constexpr char EventId_Game_UIStageComplete[] = "EventId_Game_UIStageComplete";
    // CollectionInfo {id, templatePath} of the collectible tapped
    static constexpr char EventId_Game_LevelCollectionAdd[] = "EventId_Game_LevelCollectionAdd";
    // CollectionInfo of the collectible tapped
    static constexpr char EventId_Game_LevelCollectionUpdate[] = "EventId_Game_LevelCollectionUpdate";
    static constexpr char EventId_Game_LevelRandomGiftBox[] = "EventId_Game_LevelRandomGiftBox";
    static constexpr char EventId_Game_CheckIsShowBanner[] = "EventId_Game_CheckIsShowBanner";
    // array {NailObj* whose rope is hidden, bool: also select the rope's other nails}
    static constexpr char EventId_Game_DealWithRope[] = "EventId_Game_DealWithRope";
    // array {int box position, glm::vec3 world position of it}
    static constexpr char EventId_Game_SetMatchObjLock[] = "EventId_Game_SetMatchObjLock";
    // int: box position (lock id) unlocked
    static constexpr char EventId_Game_SetMatchObjUnlock[] = "EventId_Game_SetMatchObjUnlock";
    // int: box position unlocked by a revive
    static constexpr char EventId_Game_ReviveSetMatchObjUnlock[] = "EventId_Game_ReviveSetMatchObjUnlock";
    static constexpr char EventId_Game_UpdateMatchObjNum[] = "EventId_Game_UpdateMatchObjNum";
    static constexpr char EventId_Game_MatchObjDestroy[] = "EventId_Game_MatchObjDestroy";
    static constexpr char EventId_Game_UpdateLayerItem[] = "EventId_Game_UpdateLayerItem";
    // PropType
    static constexpr char EventId_Game_ClickProp[] = "EventId_Game_ClickProp";
    // PropUseInfo {propType, consumeAction: called once the prop is used}
    static constexpr char EventId_Game_UseProp[] = "EventId_Game_UseProp";
    // array {bool show, std::string text (empty when hiding)}
    static constexpr char EventId_Game_SetBottomText[] = "EventId_Game_SetBottomText";
    static constexpr char EventId_Game_UsePropBreakItem[] = "EventId_Game_UsePropBreakItem";
    static constexpr char EventId_Game_UpdateProp[] = "EventId_Game_UpdateProp";
    // glm::vec3: the shake force
    static constexpr char EventId_Game_ShakeForce[] = "EventId_Game_ShakeForce";
    // array of 3 floats: shake duration, multiplier, limit
    static constexpr char EventId_Game_SetShakeInfo[] = "EventId_Game_SetShakeInfo";
    static constexpr char EventId_Game_GuideShakeComplete[] = "EventId_Game_GuideShakeComplete";
    static constexpr char EventId_Game_5SecWithoutTouch[] = "EventId_Game_5SecWithoutTouch";
    static constexpr char EventId_In_CleanMode[] = "EventId_In_CleanMode";
    static constexpr char EventId_Out_CleanMode[] = "EventId_Out_CleanMode";
    static constexpr char EventId_Byte_LeftBarEnter[] = "EventId_Byte_LeftBarEnter";
    static constexpr char EventId_Byte_LeftBarUpdate[] = "EventId_Byte_LeftBarUpdate";
    // GuideType
    static constexpr char EventId_Guide_Start[] = "EventId_Guide_Start";
    // GuideType
    static constexpr char EventId_Guide_Complete[] = "EventId_Guide_Complete";
    static constexpr char EventId_Guide_Exit[] = "EventId_Guide_Exit";
    static constexpr char EventId_Guide_Continue[] = "EventId_Guide_Continue";
    // its text is "EventId_Guide_Easter3": always use the constant
    static constexpr char EventId_Guide_Easter4[] = "EventId_Guide_Easter3";
    // Game_ShopCfg*: the row to buy
    static constexpr char Pay_ToPay[] = "Pay_ToPay";
    // EventCall {code: 200 success or 0 failure, msg, data: the purchase record}
    static constexpr char Pay_PayFinish[] = "Pay_PayFinish";
    // array of ShopPayItem {product, formPrice, priceAmountMicros}
    static constexpr char Pay_ShopPayList[] = "Pay_ShopPayList";
    // array of PayInfo {productId, purchaseTime, quantity, purchaseToken}
    static constexpr char Pay_ShopPurchase[] = "Pay_ShopPurchase";
    // int: shop row id of the purchase whose reward pages ended
    static constexpr char EventId_Reward_DequeueRewardQueueEnd[] = "EventId_Reward_DequeueRewardQueueEnd";
    static constexpr char Shop_InfoUpDate[] = "Shop_InfoUpDate";
    // Game_ShopCfg*: the row bought (or whose subscription ended)
    static constexpr char Shop_BuyCharge[] = "Shop_BuyCharge";
    static constexpr char Shop_BuySuccess[] = "Shop_BuySuccess";
    static constexpr char Festival_Hide[] = "Festival_Hide";
    static constexpr char EventID_Update_Festival[] = "EventID_Update_Festival";
    // neither published nor subscribed
    static constexpr char OnclickMatchObjUnlock[] = "OnclickMatchObjUnlock";
    // neither published nor subscribed
    static constexpr char OnclickPropItem[] = "OnclickPropItem";
    // neither published nor subscribed
    static constexpr char OnclickRevive[] = "OnclickRevive";
    static constexpr char TabPageHome_HideFinger[] = "TabPageHome_HideFinger";
    static constexpr char UnlimitSupple_Openpage[] = "UnlimitSupple_Openpage";
    static constexpr char WinningStreakCharge_Openpage[] = "WinningStreakCharge_Openpage";
    static constexpr char RechargeRebate_Openpage[] = "RechargeRebate_Openpage";
    static constexpr char SweetKitchen_Openpage[] = "SweetKitchen_Openpage";
    // UIData*: the page shown
    static constexpr char UIBase_OnView[] = "UIBase_OnView";
    // UIData*: the page closed
    static constexpr char UIBase_OnRemove[] = "UIBase_OnRemove";
    // int: item id whose count changed
    static constexpr char EventID_Item_UpdateNum[] = "EventID_Item_UpdateNum";
    // ItemConsumeArgs {id: item id, num: count used}
    static constexpr char EventID_Item_Consume[] = "EventID_Item_Consume";
    // neither published nor subscribed
    static constexpr char EventID_Turntable_Collect[] = "EventID_Turntable_Collect";
    static constexpr char EventID_Turntable_RollStart[] = "EventID_Turntable_RollStart";
    static constexpr char EventID_Turntable_RollRewardStart[] = "EventID_Turntable_RollRewardStart";
    static constexpr char EventID_Turntable_RollRewardEnd[] = "EventID_Turntable_RollRewardEnd";
    static constexpr char EventID_Update_FestivalPage[] = "EventID_Update_FestivalPage";
    // Event {key: badge Key, has, id, transform}
    static constexpr char RedPoint_Set[] = "RedPoint_Set";
    static constexpr char RedPoint_Add[] = "RedPoint_Add";
    // not a bus message: the request id of the badge query in CallSubManager
    static constexpr char RedPoint_Get[] = "RedPoint_Get";
    static constexpr char RedPoint_Update[] = "RedPoint_Update";
    // WeeklyTaskCollectInfo {index, startTran, collectCB, completeCb}
    static constexpr char EventID_WeeklyTask_TaskCollect[] = "EventID_WeeklyTask_TaskCollect";
    static constexpr char EventID_WeeklyTask_UpdateBoxProgress[] = "EventID_WeeklyTask_UpdateBoxProgress";
    // RaceUserCompleteArgs {id, rank}
    static constexpr char EventID_Race_UserComplete[] = "EventID_Race_UserComplete";
    static constexpr char EventID_Race_Complete[] = "EventID_Race_Complete";
    static constexpr char EventID_Race_Join[] = "EventID_Race_Join";
    static constexpr char EventID_Race_UpdateRank[] = "EventID_Race_UpdateRank";
    static constexpr char EventID_StreakAct_Join[] = "EventID_StreakAct_Join";
    // neither published nor subscribed
    static constexpr char EventID_BoatRace_UserComplete[] = "EventID_BoatRace_UserComplete";
    // neither published nor subscribed
    static constexpr char EventID_BoatRace_Complete[] = "EventID_BoatRace_Complete";
    // neither published nor subscribed
    static constexpr char EventID_BoatRace_Join[] = "EventID_BoatRace_Join";
    // neither published nor subscribed
    static constexpr char EventID_BoatRace_UpdateRank[] = "EventID_BoatRace_UpdateRank";
    // int: the new pass level
    static constexpr char EventID_Pass_Upgrate[] = "EventID_Pass_Upgrate";
    static constexpr char EventID_Pass_UnlockUI[] = "EventID_Pass_UnlockUI";
    static constexpr char EventID_Pass_GetAllReward[] = "EventID_Pass_GetAllReward";
    static constexpr char EventID_CollectionPersonal_CollectReward[] =
        "EventID_CollectionPersonal_CollectReward";
    static constexpr char EventID_CollectionRace_CollectReward[] = "EventID_CollectionRace_CollectReward";
    static constexpr char EventID_Easter_UpdateExchange[] = "EventID_Easter_UpdateExchange";
    static constexpr char EventID_Easter_UdpateGiftPage[] = "EventID_Easter_UdpateGiftPage";
    static constexpr char EventID_Easter_UpdateChanllenge[] = "EventID_Easter_UpdateChanllenge";
};

}  // namespace Orvane
