#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/template/template.h"

// Gift-pack strip kinds.
enum class GiftBottomType { None = 0, Large = 1, Short = 2 };

// The address book of the game's assets: each loader builds an address under "Assets/Adr/"
// and hands the asset back as its kind (null when the file holds another kind). Everything
// but the background is a hand-out of AdrResManager.
class ResLoader {
public:
    static constexpr const char* TAG = "Res";

    using AtlasCallback = std::function<void(std::shared_ptr<eng::assets::SpriteAtlas>)>;
    using TemplateCallback = std::function<void(std::shared_ptr<eng::tmpl::Template>)>;
    using ClipCallback = std::function<void(std::shared_ptr<eng::assets::AudioClip>)>;
    using SpriteCallback = std::function<void(std::shared_ptr<eng::assets::Sprite>)>;

    static void LoadSpriteAtlasBox(AtlasCallback callBack);
    static void LoadSpriteAtlasBuild(AtlasCallback callBack);
    static void LoadSpriteAtlasCollect(AtlasCallback callBack);
    static void LoadSpriteAtlasSkin(AtlasCallback callBack);
    static void LoadSpriteAtlasItemProp(AtlasCallback callBack);
    static void LoadSpriteAtlasShop(AtlasCallback callBack);
    static void LoadSpriteAtlasReward(AtlasCallback callBack);
    static void LoadSpriteAtlasCollection(AtlasCallback callBack);
    static void LoadSpriteAtlasFestivalItem(AtlasCallback callBack);
    static void LoadSpriteAtlasEasterIcon(AtlasCallback callBack);
    static void ReleaseSpriteAtlasSkin();

    static void LoadHomeBtn(const std::string& assetPath, TemplateCallback callBack);
    // 0 shop, 1 home, 2 rank; another index is logged and answers null at once.
    static void LoadTabPage(int pageIndex, TemplateCallback callBack);
    // Large or Short; another type is logged and answers null at once.
    static void LoadGiftBottom(GiftBottomType bottomType, TemplateCallback callBack);
    // One level model is held at a time: the same path answers at once from it (isLoading
    // false); another path gives the held one back before loading the new one. A request
    // whose model was still loading when another path was asked for is answered with null.
    static void LoadLevel(const std::string& template_path, TemplateCallback callBack, bool& isLoading);
    // The asset address of a level model's template path.
    static std::string LevelAddress(const std::string& template_path);
    static void Load3DRole(const std::string& template_path, TemplateCallback callBack);
    static void Release3DRole(const std::string& template_path);
    static void LoadMatchObj(TemplateCallback callBack);
    static void LoadLevelMgr(TemplateCallback callBack);
    static void LoadBuildHomeMgr(TemplateCallback callBack);
    static void LoadBuildHomeItem(const std::string& template_path, TemplateCallback callBack);
    static void LoadItemCollect(const std::string& template_path, TemplateCallback callBack);
    static void LoadFestivalItemTemplate(const std::string& template_path, TemplateCallback callBack);
    // The path carries its own folder and extension.
    static void LoadSkeletonTemplate(const std::string& template_path, TemplateCallback callBack);

    static void LoadAudio(const std::string& AudioName, ClipCallback callBack);
    // One background is held at a time, outside the hand-out counting; a later request
    // replaces the callback still waiting.
    static void LoadBg(const std::string& pathName, SpriteCallback callBack);

    // The level model held now, and its address.
    static std::shared_ptr<eng::tmpl::Template> CachedLevel();
    static std::string CachedLevelPath();
    static std::shared_ptr<eng::assets::Sprite> HeldBg();
};
