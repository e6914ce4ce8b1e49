#include "framework/bus/game_global_event_config.h"

#include <gtest/gtest.h>

#include <string_view>

namespace Orvane {
namespace {

using E = GameGlobalEventConfig;

TEST(GameGlobalEventConfig, IrregularIdsKeepTheirExactText) {
    struct Case {
        std::string_view constant;
        std::string_view text;
    };
    const Case cases[] = {
        {E::EventId_Purchease_NoAd_Success, "EventId_Purchease_NoAd_Success"},
        {E::EventId_ColsePopup, "EventId_ColsePopup"},
        {E::EventId_Home_PlayCoinCellect, "EventId_Home_PlayCoinCellect"},
        {E::EventId_Game_SphareObjNumChanged, "EventId_Game_SphareObjNumChanged"},
        {E::EventID_Pass_Upgrate, "EventID_Pass_Upgrate"},
        {E::EventID_Easter_UdpateGiftPage, "EventID_Easter_UdpateGiftPage"},
        {E::EventID_Easter_UpdateChanllenge, "EventID_Easter_UpdateChanllenge"},
        {E::UnlimitSupple_Openpage, "UnlimitSupple_Openpage"},
        {E::EventID_Home_UpdateBtn, "EventID_Home_UpdateBtn"},
        {E::EventId_Home_Build, "EventId_Home_Build"},
        {E::EventId_Game_5SecWithoutTouch, "EventId_Game_5SecWithoutTouch"},
        {E::RedPoint_Get, "RedPoint_Get"},
        {E::UIBase_OnRemove, "UIBase_OnRemove"},
        // the one id whose text is not its name
        {E::EventId_Guide_Easter4, "EventId_Guide_Easter3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.constant, c.text);
}

}  // namespace
}  // namespace Orvane
