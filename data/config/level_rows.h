#pragma once

// Rows of the level, item, text, skin, ranking, fake-name, reward-box and sign-in tables.
// Every member of a row file reads into the field of the same name; a member a row
// leaves out reads as 0, "" or empty.

#include <string>
#include <string_view>
#include <vector>

#include "data/config/i_config.h"
#include "engine/json/fields.h"

namespace GameConfig {

struct Game_LevelCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_LevelCfg";
    std::string name;
    int language_id = 0;
    std::string template_path;
    std::vector<int> nail_ids;
    std::vector<int> match_indexs;
    std::vector<int> match_colors;
    std::vector<int> match_colors_rd;
    std::string bg_path;
    std::string icon_path;
    std::string info_scale;
    std::vector<float> info_angle;
    float rotate_strength = 0.0f;
    int random_color = 0;
    std::vector<int> box_weights;
    int isUseweight = 0;
    int difficult = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_LevelCfg, ::IConfig, name, language_id, template_path, nail_ids, match_indexs,
                        match_colors, match_colors_rd, bg_path, icon_path, info_scale, info_angle,
                        rotate_strength, random_color, box_weights, isUseweight, difficult)

struct Game_BuildLevelCfg : public Game_LevelCfg {
    static constexpr std::string_view kRowTypeName = "Game_BuildLevelCfg";
    int group = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_BuildLevelCfg, Game_LevelCfg, group)

struct Game_EasterLevelCfg : public Game_LevelCfg {
    static constexpr std::string_view kRowTypeName = "Game_EasterLevelCfg";
    std::string levelIconName;
};
ENG_JSON_FIELDS_DERIVED(Game_EasterLevelCfg, Game_LevelCfg, levelIconName)

struct Game_Level_ItemCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_Level_ItemCfg";
    std::string name;
    std::string bp;
    int num = 0;
    std::vector<int> colorIndexs;
    std::vector<int> previousIds;
};
ENG_JSON_FIELDS_DERIVED(Game_Level_ItemCfg, ::IConfig, name, bp, num, colorIndexs, previousIds)

struct Game_ConstCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_ConstCfg";
    std::vector<int> spareSlot_info;
    std::vector<float> rotate_info;
    std::vector<float> scale_info;
    std::vector<float> hingeJoint_info;
    std::vector<int> pass_last_info;
    std::vector<int> unlimitsupple_box_awrd;
    std::vector<int> banner_info;
    std::vector<int> streak_activity_awrd;
    std::vector<int> easter_login_awrd;
};
ENG_JSON_FIELDS_DERIVED(Game_ConstCfg, ::IConfig, spareSlot_info, rotate_info, scale_info, hingeJoint_info,
                        pass_last_info, unlimitsupple_box_awrd, banner_info, streak_activity_awrd,
                        easter_login_awrd)

struct Game_ItemPropCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_ItemPropCfg";
    std::string define;
    std::string name;
    int n_language_id = 0;
    std::string desc;
    int d_language_id = 0;
    int type = 0;
    std::string param;
    std::string icon_path;
    std::string icon_reward_path;
    int unShow = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_ItemPropCfg, ::IConfig, define, name, n_language_id, desc, d_language_id, type,
                        param, icon_path, icon_reward_path, unShow)

struct Game_LanguageCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_LanguageCfg";
    std::string chs;
    std::string chs_t;
    std::string eng;
    std::string jpn;
    std::string tips;
};
ENG_JSON_FIELDS_DERIVED(Game_LanguageCfg, ::IConfig, chs, chs_t, eng, jpn, tips)

struct Game_SkinCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_SkinCfg";
    std::string name;
    int unlock_type = 0;
    int unlock_param = 0;
    std::string unlock_desc;
    int unlock_desc_languageid = 0;
    std::string desc;
    std::string icon_path;
    std::string TemplateName;
    std::string scale;
};
ENG_JSON_FIELDS_DERIVED(Game_SkinCfg, ::IConfig, name, unlock_type, unlock_param, unlock_desc,
                        unlock_desc_languageid, desc, icon_path, TemplateName, scale)

struct Game_RankingCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_RankingCfg";
    std::string name;
    int language_id = 0;
    int rate = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_RankingCfg, ::IConfig, name, language_id, rate)

struct Game_UserFakeCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_UserFakeCfg";
    std::string Name1;
    std::string Name2;
};
ENG_JSON_FIELDS_DERIVED(Game_UserFakeCfg, ::IConfig, Name1, Name2)

struct Game_RewardBoxCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_RewardBoxCfg";
    std::string bp;
    std::string BoxOpen;
    std::string BoxClose;
    std::string EffectPath;
};
ENG_JSON_FIELDS_DERIVED(Game_RewardBoxCfg, ::IConfig, bp, BoxOpen, BoxClose, EffectPath)

struct Game_DailySignCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_DailySignCfg";
    int day = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    std::string BP;
};
ENG_JSON_FIELDS_DERIVED(Game_DailySignCfg, ::IConfig, day, RewardType, RewardAmount, BP)

}  // namespace GameConfig
