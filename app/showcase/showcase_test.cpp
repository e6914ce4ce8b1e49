/*
 * Checks what would be drawn by reading the Frame that BuildFrame fills, without comparing pixels.
 * The UI tests set the screen size first, build their objects, then update the canvases or step
 * some frames before they take the frame. They rely on its layout: a quad is four vertices and six
 * indices, and fx.x above 0.5 marks text. The last test draws nothing and instead looks up the
 * sprite names it finds in the template and config files.
 */
#include "app/showcase/showcase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/particle_system.h"
#include "engine/assets/assets.h"
#include "engine/render/frame.h"
#include "engine/render/sprites.h"
#include "engine/scene/game_object.h"
#include "engine/system/screen.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// Starts the base fixture and then registers the components, so a test body can build objects at
// once. UiDrawCalls adds up the batches of the UI passes alone, which keeps scene batches out of a
// page's limit.
class ShowcaseTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        showcase::RegisterAll();
    }
    static int UiDrawCalls(const eng::render::Frame& f) {
        int n = 0;
        for (const auto& p : f.passes) n += p.ui ? static_cast<int>(p.batches.size()) : 0;
        return n;
    }
};

// Forty plates and 150 nails would far exceed 48 calls if objects were drawn one by one, so the
// limit holds only while they are batched.
TEST_F(ShowcaseTest, ALevelSizedSceneTakesAFewDrawCalls) {
    showcase::BuildLevelScene({40, 150, 7});
    eng::render::Frame f;
    eng::render::BuildFrame(f);
    // sky, nails of every colour, see-through plates, boxes, the home part
    EXPECT_LE(f.DrawCalls(), 48);
    // A lower bound as well, since a frame with hardly any geometry would also pass the limit on
    // calls.
    EXPECT_GT(f.sceneIndices.size(), 150u * 100u);
}

TEST_F(ShowcaseTest, APageDrawsInAFewDozenCallsWithTextOnIt) {
    eng::screen::SetSize(720, 1280);
    std::string error;
    ASSERT_NE(showcase::BuildPage(showcase::kShowcasePage, &error), nullptr) << error;
    // No frames are stepped in this test, so the canvases are updated by hand before the frame is
    // built.
    eng::ui::UpdateCanvases();
    eng::render::Frame f;
    eng::render::BuildFrame(f);
    EXPECT_GT(UiDrawCalls(f), 0);
    EXPECT_LE(UiDrawCalls(f), 36);
    size_t glyphQuads = 0;
    // This counts vertices, despite the name. The division by four below turns them into quads, so
    // at least 61 glyphs, or 244 vertices, are needed.
    for (const auto& v : f.uiVertices) glyphQuads += v.fx.x > 0.5f ? 1 : 0;
    EXPECT_GT(glyphQuads / 4, 60u);  // the four language rows and the labels
}

// One image of 600 by 400 is drawn twice, first sliced and then as a quarter of a radial fill. It
// is alone on its canvas, so all UI vertices in the frame belong to it.
TEST_F(ShowcaseTest, SlicedImagesKeepTheirCornersAndRadialFillsCoverTheirShare) {
    eng::screen::SetSize(1080, 1920);
    auto* canvasGo = eng::GameObject::CreateWith<eng::ui::RectTransform>("Canvas");
    canvasGo->AddComponent<eng::ui::Canvas>();
    auto* imgGo = eng::GameObject::CreateWith<eng::ui::RectTransform>("Panel", canvasGo);
    auto* rt = static_cast<eng::ui::RectTransform*>(imgGo->GetTransform());
    rt->SetSizeDelta({600, 400});
    auto* img = imgGo->AddComponent<eng::ui::Image>();
    img->SetSpriteName("Common/panel");
    img->SetType(eng::ui::ImageType::Sliced);
    eng::ui::UpdateCanvases();
    eng::render::Frame f;
    eng::render::BuildFrame(f);
    // Three columns by three rows of pieces, four vertices each. This must hold before vertices 0
    // and 2 are read as opposite corners of the first piece.
    ASSERT_EQ(f.uiVertices.size(), 9u * 4u);
    // the lower-left corner piece stays the border's size in design units (1080 wide screen: 1 unit = 1 px)
    glm::vec3 a = f.uiVertices[0].position, c = f.uiVertices[2].position;
    eng::render::sprites::Frame fr;
    ASSERT_TRUE(eng::render::sprites::Find("Common/panel", fr));
    EXPECT_NEAR(c.x - a.x, fr.border.x, 0.01f);
    EXPECT_NEAR(c.y - a.y, fr.border.y, 0.01f);

    img->SetType(eng::ui::ImageType::Filled);
    img->SetFillMethod(eng::ui::FillMethod::Radial360);
    img->SetFillAmount(0.25f);
    // Fills the same frame again, so the sliced vertices must not remain, or the area below would
    // come out too large.
    eng::render::BuildFrame(f);
    float area = 0;
    for (size_t i = 0; i < f.uiIndices.size(); i += 3) {
        glm::vec3 p = f.uiVertices[f.uiIndices[i]].position, q = f.uiVertices[f.uiIndices[i + 1]].position,
                  r = f.uiVertices[f.uiIndices[i + 2]].position;
        // Half the length of the cross product is the triangle's area. The quad lies flat, so z is
        // enough, and the absolute value makes the winding irrelevant.
        area += std::abs(glm::cross(q - p, r - p).z) * 0.5f;
    }
    // A quarter of 240000 is 60000, with 2400 allowed either way.
    EXPECT_NEAR(area, 600.0f * 400.0f * 0.25f, 600.0f * 400.0f * 0.01f);
}

TEST_F(ShowcaseTest, AnImageWithoutASpriteDrawsWhiteBesideSpritesAndText) {
    // a plain rect's quad spans uv 0..1: in a batch with an atlas page bound it would show the whole page
    eng::screen::SetSize(720, 1280);
    auto* canvasGo = eng::GameObject::CreateWith<eng::ui::RectTransform>("Canvas");
    canvasGo->AddComponent<eng::ui::Canvas>();
    struct Child {
        const char* sprite;  // null: plain
        bool text;
    };
    // Plain images stand between sprites and right after the text, the places where a batch could
    // wrongly carry on with the texture of its neighbour.
    const Child children[] = {{"Common/panel", false}, {nullptr, false}, {"Common/panel", false},
                              {nullptr, true},        {nullptr, false}, {"Common/panel", false}};
    for (const Child& c : children) {
        auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("Child", canvasGo);
        static_cast<eng::ui::RectTransform*>(go->GetTransform())->SetSizeDelta({200, 80});
        if (c.text) {
            auto* t = go->AddComponent<eng::ui::Text>();
            t->SetText("Ab");
            continue;
        }
        auto* img = go->AddComponent<eng::ui::Image>();
        if (c.sprite != nullptr) img->SetSpriteName(c.sprite);
    }
    eng::ui::UpdateCanvases();
    eng::render::Frame f;
    eng::render::BuildFrame(f);
    eng::render::sprites::Frame panel;
    ASSERT_TRUE(eng::render::sprites::Find("Common/panel", panel));
    int plainQuads = 0, spriteQuads = 0;
    for (const auto& p : f.passes) {
        for (const auto& b : p.batches) {
            // Steps one quad at a time: i is its first corner and i + 2 the opposite one.
            for (std::uint32_t i = b.first; i < b.first + b.count; i += 6) {
                const auto& v = f.uiVertices[f.uiIndices[i]];
                if (v.fx.x > 0.5f) continue;  // glyphs read their own page
                // Only a quad that spans the full 0 to 1 range counts as plain, as a sprite covers
                // just its own part of the atlas page. The exact comparison works because floats
                // hold 0 and 1 exactly.
                bool plain = v.uv == glm::vec2(0, 1) && f.uiVertices[f.uiIndices[i + 2]].uv == glm::vec2(1, 0);
                if (plain) {
                    ++plainQuads;
                    EXPECT_EQ(b.texture, 0u) << "plain quad drawn from a texture";
                } else {
                    ++spriteQuads;
                    EXPECT_EQ(b.texture, panel.texture);
                }
            }
        }
    }
    // The exact counts match the children above, two plain and three with a sprite. They also stop
    // the test from passing when the loops meet no quads.
    EXPECT_EQ(plainQuads, 2);
    EXPECT_EQ(spriteQuads, 3);
}

TEST_F(ShowcaseTest, ParticlesOnAPageDrawAmongItsGraphics) {
    eng::screen::SetSize(720, 1280);
    std::string error;
    eng::GameObject* page = showcase::BuildPage(showcase::kShowcasePage, &error);
    ASSERT_NE(page, nullptr) << error;
    // Gives the emitter time to spawn particles before the frame is taken.
    StepFrames(30);
    auto* ps = page->FindChild("Panel/Play/Sparkles")->GetComponent<eng::anim::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // With no live particles the comparison at the end would be 0 against 0 and prove nothing.
    ASSERT_GT(ps->ParticleCount(), 3);
    eng::render::Frame f;
    eng::render::BuildFrame(f);
    eng::render::sprites::Frame dot;
    ASSERT_TRUE(eng::render::sprites::Find("Common/particle", dot));
    // each live particle is one quad showing the soft dot
    size_t dotQuads = 0;
    for (size_t i = 0; i < f.uiVertices.size(); i += 4) {
        // Turns the first vertex's u into a texel column, to compare it with the left edge of the
        // dot's rect within half a texel. Text is left out because its coordinates belong to
        // another page and could match by chance.
        float u = f.uiVertices[i].uv.x * dot.textureSize.x;
        if (u >= dot.rect.x - 0.5f && u <= dot.rect.x + 0.5f && f.uiVertices[i].fx.x < 0.5f) ++dotQuads;
    }
    EXPECT_EQ(dotQuads, static_cast<size_t>(ps->ParticleCount()));
}

// Every sprite a template or a config table names must resolve to an atlas frame.
std::set<std::string> NamedSprites() {
    // A set, so a sprite named in many places is checked once.
    std::set<std::string> names;
    auto root = eng::assets::Root() / "Adr";
    // Matches the JSON field with or without spaces around the colon and captures the value.
    std::regex spriteField(R"re("sprite"\s*:\s*"([^"]+)")re");
    // Matches sprite tags inside text, either with name= and a quote or with a bare = and no
    // quote. The optional backslash is there because quotes inside a JSON string are escaped in
    // the raw file.
    std::regex inlineTag(R"re(<sprite(?: name=\\?"|=)([^"\\>]+))re");
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "Template", ec)) {
        if (e.path().extension() != ".template") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        // Templates are searched as raw text, not parsed, so a name is found at whatever depth it
        // stands. The match iterators point into this string, which must outlive them.
        std::string text = ss.str();
        for (const std::regex* re : {&spriteField, &inlineTag}) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator(); ++it) {
                names.insert((*it)[1].str());
            }
        }
    }
    // config fields whose values are sprite names shown by the pages
    const std::pair<const char*, const char*> fields[] = {
        {"Game_BuildCfg", "icon"}, {"Game_LevelCfg", "icon_path"}, {"Game_BuildLevelCfg", "icon_path"},
        {"Game_EasterLevelCfg", "icon_path"}, {"Game_EasterLevelCfg", "levelIconName"},
        {"Game_CollectionPersonalCfg", "IconPath"}, {"Game_CollectionRaceCfg", "IconPath"},
        {"Game_ItemPropCfg", "icon_path"}, {"Game_ItemPropCfg", "icon_reward_path"}, {"Game_ShopCfg", "Pic"},
        {"Game_SkinCfg", "icon_path"}, {"Game_SweetKitchenRoundCfg", "IconPath"}, {"Game_WeeklyTaskCfg", "Icon"},
        {"Game_WeeklyTaskNewCfg", "Icon"}, {"Game_TurntableCfg", "IconPath"}, {"Game_TurntableBoxCfg", "IconPath"},
        {"Game_GiftPackCfg", "Pic"}, {"Game_PassCfg", "NIconPath"}, {"Game_PassCfg", "GIconPath"}};
    for (const auto& [table, field] : fields) {
        std::ifstream in(root / "Config" / (std::string(table) + ".json"));
        // With exceptions turned off, a missing or malformed file gives a discarded value. That is
        // not an object, so the table is skipped.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object()) continue;
        for (const auto& [key, rows] : doc.items()) {
            for (const auto& row : rows) {
                // The order matters: reading an absent key from a const row is undefined, so
                // contains comes first, and the type is checked before get. Empty values name no
                // sprite and are passed over.
                if (row.contains(field) && row[field].is_string() && !row[field].get<std::string>().empty()) {
                    names.insert(row[field].get<std::string>());
                }
            }
        }
    }
    return names;
}

TEST_F(ShowcaseTest, EverySpriteNamedByTemplatesAndConfigResolves) {
    auto names = NamedSprites();
    // Unreadable files are skipped silently, so this floor catches a scan that found next to
    // nothing.
    EXPECT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        // Each name must pass both the UI's resolver and the atlas lookup. These are EXPECT
        // checks, so one run reports all the names that fail.
        EXPECT_TRUE(eng::ui::ResolveSprite(name) != nullptr) << name;
        eng::render::sprites::Frame fr;
        EXPECT_TRUE(eng::render::sprites::Find(name, fr)) << name;
        EXPECT_GT(fr.textureSize.x, 0.0f) << name;
    }
}

}  // namespace
