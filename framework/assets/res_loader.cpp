#include "framework/assets/res_loader.h"

#include <map>
#include <utility>

#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "framework/assets/adr_res_manager.h"
#include "framework/core/quenra_logger.h"

using AdrRes::AdrResManager;
using Quenra::Utils::QuenraLogger;

namespace {

struct State {
    std::string cacheLevelObjPath;
    std::shared_ptr<eng::tmpl::Template> cacheLevelObj;
    std::shared_ptr<eng::assets::Sprite> bgSprite;
    eng::assets::LoadHandle bgHandle;
    ResLoader::SpriteCallback bgCallBack;
    std::map<GiftBottomType, std::string> giftBottomTemplateDic{
        {GiftBottomType::Large, "Assets/Adr/Template/UI/GiftPack/Bottom/GiftBottomLarge.template"},
        {GiftBottomType::Short, "Assets/Adr/Template/UI/GiftPack/Bottom/GiftBottomShort.template"}};
    std::map<int, std::string> tabPageTemplateDic{
        {0, "Assets/Adr/Template/UI/Home/TabPage/TabPageShop.template"},
        {1, "Assets/Adr/Template/UI/Home/TabPage/TabPageHome.template"},
        {2, "Assets/Adr/Template/UI/Home/TabPage/TabPageRank.template"}};
};

State& S() {
    static std::unique_ptr<State> state;
    if (!state) {
        state = std::make_unique<State>();
        eng::teardown::Register([] {
            if (state && state->bgHandle.IsValid()) eng::assets::Release(state->bgHandle);
            state.reset();
        });
    }
    return *state;
}

template <typename T>
void LoadAs(const std::string& address, std::function<void(std::shared_ptr<T>)> callBack) {
    AdrResManager::LoadAssetAsync(
        address, [callBack = std::move(callBack)](const std::shared_ptr<eng::assets::Asset>& asset) {
            if (callBack) callBack(std::dynamic_pointer_cast<T>(asset));
        });
}

void LoadTemplate(const std::string& address, ResLoader::TemplateCallback callBack) {
    eng::tmpl::RegisterTemplateKind();
    LoadAs<eng::tmpl::Template>(address, std::move(callBack));
}

void LoadAtlas(const char* name, ResLoader::AtlasCallback callBack) {
    LoadAs<eng::assets::SpriteAtlas>(std::string("Assets/Adr/Atlas/") + name + ".atlas", std::move(callBack));
}

const char* const kSkinAtlas = "Assets/Adr/Atlas/Skin.atlas";

}  // namespace

void ResLoader::LoadSpriteAtlasBox(AtlasCallback callBack) {
    LoadAtlas("Box", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasBuild(AtlasCallback callBack) {
    LoadAtlas("Build", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasCollect(AtlasCallback callBack) {
    LoadAtlas("Collect", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasSkin(AtlasCallback callBack) {
    LoadAtlas("Skin", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasItemProp(AtlasCallback callBack) {
    LoadAtlas("Items", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasShop(AtlasCallback callBack) {
    LoadAtlas("ShopItem", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasReward(AtlasCallback callBack) {
    LoadAtlas("Reward", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasCollection(AtlasCallback callBack) {
    LoadAtlas("Collection", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasFestivalItem(AtlasCallback callBack) {
    LoadAtlas("FestivalItems", std::move(callBack));
}
void ResLoader::LoadSpriteAtlasEasterIcon(AtlasCallback callBack) {
    LoadAtlas("EasterIcon", std::move(callBack));
}
void ResLoader::ReleaseSpriteAtlasSkin() {
    AdrResManager::Release(kSkinAtlas);
}

void ResLoader::LoadHomeBtn(const std::string& assetPath, TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/UI/Home/Btn/" + assetPath + ".template", std::move(callBack));
}

void ResLoader::LoadTabPage(int pageIndex, TemplateCallback callBack) {
    const auto& dic = S().tabPageTemplateDic;
    auto it = dic.find(pageIndex);
    if (it == dic.end()) {
        QuenraLogger::LogError(TAG, fmt::format("找不到{0} TabPage ！", pageIndex));
        if (callBack) callBack(nullptr);
        return;
    }
    LoadTemplate(it->second, std::move(callBack));
}

void ResLoader::LoadGiftBottom(GiftBottomType bottomType, TemplateCallback callBack) {
    const auto& dic = S().giftBottomTemplateDic;
    auto it = dic.find(bottomType);
    if (it == dic.end()) {
        const char* name = bottomType == GiftBottomType::None ? "None" : nullptr;
        QuenraLogger::LogError(
            TAG, fmt::format("找不到{0}类型预制体！",
                             name ? std::string(name) : std::to_string(static_cast<int>(bottomType))));
        if (callBack) callBack(nullptr);
        return;
    }
    LoadTemplate(it->second, std::move(callBack));
}

std::string ResLoader::LevelAddress(const std::string& template_path) {
    return "Assets/Adr/Template/" + template_path + ".template";
}

void ResLoader::LoadLevel(const std::string& template_path, TemplateCallback callBack, bool& isLoading) {
    State& s = S();
    const std::string address = LevelAddress(template_path);
    if (address == s.cacheLevelObjPath && s.cacheLevelObj) {
        isLoading = false;
        if (callBack) callBack(s.cacheLevelObj);
        return;
    }
    if (!s.cacheLevelObjPath.empty()) {
        s.cacheLevelObj = nullptr;
        AdrResManager::Release(s.cacheLevelObjPath);
    }
    s.cacheLevelObjPath = address;
    isLoading = true;
    eng::tmpl::RegisterTemplateKind();
    AdrResManager::LoadAssetAsync(
        address, [address, callBack = std::move(callBack)](const std::shared_ptr<eng::assets::Asset>& asset) {
            State& now = S();
            if (now.cacheLevelObjPath != address) {
                // another level was asked for while this one loaded: give it back unseen, so the
                // held model always matches the held path, and answer null so a caller waiting on
                // this request is not left waiting for ever
                AdrResManager::Release(address);
                if (callBack) callBack(nullptr);
                return;
            }
            now.cacheLevelObj = std::dynamic_pointer_cast<eng::tmpl::Template>(asset);
            if (callBack) callBack(now.cacheLevelObj);
        });
}

void ResLoader::Load3DRole(const std::string& template_path, TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/Role/" + template_path + ".template", std::move(callBack));
}

void ResLoader::Release3DRole(const std::string& template_path) {
    AdrResManager::Release("Assets/Adr/Template/Role/" + template_path + ".template");
}

void ResLoader::LoadMatchObj(TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/Levels/Match/MatchObj.template", std::move(callBack));
}

void ResLoader::LoadLevelMgr(TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/LevelManager.template", std::move(callBack));
}

void ResLoader::LoadBuildHomeMgr(TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/BuildHomeManager.template", std::move(callBack));
}

void ResLoader::LoadBuildHomeItem(const std::string& template_path, TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/BuildHome/" + template_path + ".template", std::move(callBack));
}

void ResLoader::LoadItemCollect(const std::string& template_path, TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/Levels/ItemCollect/" + template_path + ".template",
                 std::move(callBack));
}

void ResLoader::LoadFestivalItemTemplate(const std::string& template_path, TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/FestivalTemplate/" + template_path + ".template", std::move(callBack));
}

void ResLoader::LoadSkeletonTemplate(const std::string& template_path, TemplateCallback callBack) {
    LoadTemplate("Assets/Adr/Template/" + template_path, std::move(callBack));
}

void ResLoader::LoadAudio(const std::string& AudioName, ClipCallback callBack) {
    LoadAs<eng::assets::AudioClip>("Assets/Adr/Audio/" + AudioName + ".ogg", std::move(callBack));
}

void ResLoader::LoadBg(const std::string& pathName, SpriteCallback callBack) {
    S().bgCallBack = std::move(callBack);
    eng::assets::LoadHandle handle = eng::assets::LoadAsync("Assets/Adr/Texture/Bg/" + pathName + ".jpg");
    handle.OnCompleted([](const eng::assets::LoadHandle& done) {
        State& s = S();
        const auto sprite = done.ResultAs<eng::assets::Sprite>();
        if (done.GetStatus() != eng::assets::Status::Succeeded || !sprite) {
            QuenraLogger::LogWarning(
                TAG, std::string("背景家装失败：") + eng::assets::StatusName(done.GetStatus()));
            eng::assets::Release(done);
            return;
        }
        if (s.bgHandle.IsValid()) eng::assets::Release(s.bgHandle);
        s.bgHandle = done;
        s.bgSprite = sprite;
        auto callBack = std::move(s.bgCallBack);
        s.bgCallBack = nullptr;
        if (callBack) callBack(sprite);
    });
}

std::shared_ptr<eng::tmpl::Template> ResLoader::CachedLevel() {
    return S().cacheLevelObj;
}
std::string ResLoader::CachedLevelPath() {
    return S().cacheLevelObjPath;
}
std::shared_ptr<eng::assets::Sprite> ResLoader::HeldBg() {
    return S().bgSprite;
}
