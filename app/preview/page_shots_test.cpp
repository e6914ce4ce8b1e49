#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/preview/page_preview.h"
#include "app/showcase/showcase.h"
#include "data/config/config_data.h"
#include "engine/core/cs_format.h"
#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "engine/scene/game_object.h"
#include "engine/system/screen.h"
#include "engine/testing/worlds/hidden_gl_window.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/pages/game_page_services.h"
#include "data/config/level_rows.h"
#include "puzzle/pages/game_layer_item.h"
#include "puzzle/pages/prop_type.h"
#include "puzzle/pages/ui_game_revive_page.h"
#include "puzzle/pages/ui_game_start_page.h"

// Every in-game page drawn in each of the four languages, in one process and one GL
// context: the picture is not blank, every label shows text inside its rect, no
// label's text runs out of its rect and no two labels' texts overlap. A label's
// pixels are what changes when that label alone is made see-through, so the checks
// follow the templates. Needs a display (CI runs Xvfb); without one they are skipped.
namespace Orvane {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// One row per page and state. A page added later gets its row here.
struct PageShot {
    const char* name;  // letters and digits: part of the test and file names
    const char* page;  // the page's name in the page registry
    std::function<std::any()> payload = [] { return std::any(); };
    // Changes to the neutral services before the page opens.
    std::function<void(GamePageServices&)> services = [](GamePageServices&) {};
    // Runs on the open page before it settles and is drawn (what a level's start sends,
    // a text the page's code picks at random).
    std::function<void(eng::GameObject*)> adjust = [](eng::GameObject*) {};
};

std::any PropOffer(PropType type) {
    auto vo = std::make_shared<UIGamePropPageVo>();
    vo->propType = type;
    vo->itemId = PropItemId(type);
    if (type == PropType::UnlockBox) vo->param = 2;
    return vo;
}

std::any Revive(ReviveType type) {
    auto vo = std::make_shared<UIGameRevivePageVo>();
    vo->reviveType = type;
    vo->failType = FailType::Fail;
    return vo;
}

std::any Fail(int streakLevel) {
    auto vo = std::make_shared<UIGameFailPageVo>();
    vo->failType = FailType::Fail;
    vo->lastWinningStreakLv = streakLevel;
    return vo;
}

void InStreak(GamePageServices& s) {
    s.isWinningStreakUnlocked = [] { return true; };
    s.winningStreakLv = [] { return 3; };
    s.streakInActivity = [] { return true; };
    s.streakProgressValStr = [] { return std::string("3/5"); };
}

// The streak fail page shows one of two tips at random; each gets its row.
std::function<void(eng::GameObject*)> StreakTip(int textId) {
    return [textId](eng::GameObject* page) {
        if (eng::GameObject* desc = page->FindChild("Panel/Desc"))
            if (auto* text = desc->GetComponent<eng::ui::Text>()) text->SetText(LanguageManager::GetLanguageTxt(textId));
    };
}

// The win page after its entrance and fly-in; the level line as after winning level 12.
void WinSettled(eng::GameObject* page) {
    for (int i = 0; i < 60 * 5; ++i) eng::loop::Step(1.0f / 60.0f);
    if (eng::GameObject* level = page->FindChild("Panel/Content/Level"))
        if (auto* text = level->GetComponent<eng::ui::Text>())
            text->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(42), 12));
}

// A hard level's start page: the hint beside the start label.
void HardLevel(eng::GameObject* page) {
    if (eng::GameObject* tip = page->FindChild("Panel/StartBtn/Tips2")) tip->SetActive(true);
    if (eng::GameObject* label = page->FindChild("Panel/StartBtn/Text")) {
        eng::Transform* t = label->GetTransform();
        t->SetLocalPosition({UIGameStartPage::kLabelShiftX, t->LocalPosition().y, 0.0f});
    }
}

// The bar's props show their counts once the level is set up.
void PropsUpdated(eng::GameObject*) { PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_UpdateProp); }

// A level of three layers: two markers under the title, the first one filled.
void ThreeLayers(eng::GameObject* page) {
    PropsUpdated(page);
    GameConfig::Game_LevelCfg row;
    row.info_scale = "x|1.0|1.1";
    if (eng::GameObject* layers = page->FindChild("GameLayerItem"))
        if (auto* item = layers->GetComponent<GameLayerItem>()) item->Init(&row);
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_UpdateLayerItem);
    for (int i = 0; i < 70; ++i) eng::loop::Step(1.0f / 60.0f);
}

const std::vector<PageShot>& Rows() {
    static const std::vector<PageShot> rows = {
        {"Game", UIConfig::UIGamePage, [] { return std::any(); }, [](GamePageServices&) {}, PropsUpdated},
        {"GameLayers", UIConfig::UIGamePage, [] { return std::any(); }, [](GamePageServices&) {}, ThreeLayers},
        {"Pause", UIConfig::UIGamePausePage},
        {"PropSlot", UIConfig::UIGamePropPage, [] { return PropOffer(PropType::AddSpareSlot); }},
        {"PropHammer", UIConfig::UIGamePropPage, [] { return PropOffer(PropType::BreakItem); }},
        {"PropMagnet", UIConfig::UIGamePropPage, [] { return PropOffer(PropType::ClearNail); }},
        {"PropBox", UIConfig::UIGamePropPage, [] { return PropOffer(PropType::UnlockBox); }},
        {"ReviveBox", UIConfig::UIGameRevivePage, [] { return Revive(ReviveType::UnlockMatchObj); }},
        {"ReviveMagnet", UIConfig::UIGameRevivePage, [] { return Revive(ReviveType::ClearNail); }},
        {"ReviveStreak", UIConfig::UIGameRevivePage, [] { return Revive(ReviveType::UnlockMatchObj); }, InStreak},
        {"Fail", UIConfig::UIGameFailPage, [] { return Fail(0); }},
        {"StreakFailTip1", UIConfig::UIGameFailPage_WinningStreak, [] { return Fail(3); }, InStreak, StreakTip(5022)},
        {"StreakFailTip2", UIConfig::UIGameFailPage_WinningStreak, [] { return Fail(3); }, InStreak, StreakTip(5023)},
        {"Win", UIConfig::UIGameWinPage, [] { return std::any(); }, [](GamePageServices&) {}, WinSettled},
        {"Start", UIConfig::UIGameStartPage},
        {"StartHard", UIConfig::UIGameStartPage, [] { return std::any(); }, [](GamePageServices&) {}, HardLevel},
    };
    return rows;
}

// What the pages ask of the game while nothing else runs: a mid-game player.
GamePageServices NeutralServices() {
    GamePageServices s;
    s.getItemCount = [](int id) { return id == kItemBreakItem ? 2 : 0; };
    s.useItem = [](int, int, const std::string&) { return false; };
    s.addItem = [](int, int, const std::string&) {};
    s.getItemUseCount = [](int) { return 1; };
    s.levelIdFromLevelType = [] { return 12; };
    s.levelId = [] { return 12; };
    s.isNormalLevel = [] { return true; };
    s.isBuildLevel = [] { return false; };
    s.isNotAD = [] { return true; };
    s.bannerInfo = [] { return std::vector<int>{}; };
    s.hideBanner = [] {};
    s.isGuiding = [] { return false; };
    s.addReviveCount = [] { return 2; };
    s.isShowGuide = [](int) { return false; };
    s.hasPurchasedAnyItem = [] { return false; };
    s.isWinningStreakUnlocked = [] { return false; };
    s.streakInActivity = [] { return false; };
    s.updateStreakFailSign = [](bool) {};
    s.trackEvent = [](std::string, std::vector<std::pair<std::string, int>>) {};
    return s;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // rows top first
    bool Same(const Picture& o, size_t i) const {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(rgba[i * 4 + c] - o.rgba[i * 4 + c]) > 24) return false;
        }
        return true;
    }
};

Picture Draw() {
    eng::render::RenderFrame();
    Picture p;
    if (auto* b = eng::render::CurrentBackend()) b->ReadPixels(p.w, p.h, p.rgba);
    return p;
}

bool SavePng(const Picture& p, const std::filesystem::path& path) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.data()), p.w, p.h, 32, p.w * 4,
                                           SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr) return false;
    bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A box in picture pixels, rows top first; empty while x0 > x1.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Empty() const { return x0 > x1 || y0 > y1; }
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool Contains(int x, int y, int slack) const {
        return x >= x0 - slack && x <= x1 + slack && y >= y0 - slack && y <= y1 + slack;
    }
    int OverlapArea(const Box& o) const {
        int w = std::min(x1, o.x1) - std::max(x0, o.x0) + 1;
        int h = std::min(y1, o.y1) - std::max(y0, o.y0) + 1;
        return w > 0 && h > 0 ? w * h : 0;
    }
};

std::string PathOf(const eng::GameObject* go, const eng::GameObject* root) {
    std::string path;
    for (const eng::Transform* t = go->GetTransform(); t != nullptr && t->GetGameObject() != root; t = t->GetParent()) {
        path = t->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

bool Under(const eng::GameObject* go, const eng::GameObject* root) {
    for (const eng::Transform* t = go->GetTransform(); t != nullptr; t = t->GetParent()) {
        if (t->GetGameObject() == root) return true;
    }
    return false;
}

// A label as drawn: its rect on the picture and the pixels only it changes.
struct Label {
    std::string path;
    std::string text;
    Box rect;
    Box ink;
    int inside = 0;
    int outside = 0;
};

class PageShotTest : public ::testing::TestWithParam<std::tuple<int, int>> {
public:
    static void SetUpTestSuite() {
        win_ = std::make_unique<eng::testing::HiddenGlWindow>("page shots", kWidth, kHeight);
        if (win_->gl == nullptr) return;

        eng::testing::FreshWorld();
        showcase::RegisterAll();
        world_ = std::make_unique<testing::PageWorld>();
        world_->Build(true);
        preview::RegisterGamePages();
        eng::screen::SetSize(kWidth, kHeight);
        eng::render::SetBackend(eng::render::MakeGlBackend());
        bool loaded = false;
        GameConfig::ConfigData::Step1([&] { loaded = true; });
        for (int i = 0; i < 600 && !loaded; ++i) eng::loop::Step(1.0f / 60.0f);
        ready_ = loaded;

        const char* keep = std::getenv("GAME_PAGE_SHOTS_DIR");
        keepShots_ = keep != nullptr && *keep != '\0';
        dir_ = keepShots_ ? std::filesystem::path(keep)
                          : std::filesystem::temp_directory_path() / ("page_shots_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }

    static void TearDownTestSuite() {
        world_.reset();
        if (win_ && win_->gl != nullptr) {
            eng::testing::FreshWorld();
            eng::render::SetBackend(nullptr);
        }
        win_.reset();
        // the pictures stay for looking at when something failed
        std::error_code ec;
        if (!keepShots_ && !failed_ && !dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

protected:
    void SetUp() override {
        if (!win_ || win_->gl == nullptr) GTEST_SKIP() << "no display";
        ASSERT_TRUE(ready_) << "the config tables did not load";
    }
    void TearDown() override {
        if (HasFailure()) failed_ = true;
    }

    static std::unique_ptr<eng::testing::HiddenGlWindow> win_;
    static std::unique_ptr<testing::PageWorld> world_;
    static bool ready_, keepShots_, failed_;
    static std::filesystem::path dir_;
};

std::unique_ptr<eng::testing::HiddenGlWindow> PageShotTest::win_;
std::unique_ptr<testing::PageWorld> PageShotTest::world_;
bool PageShotTest::ready_ = false;
bool PageShotTest::keepShots_ = false;
bool PageShotTest::failed_ = false;
std::filesystem::path PageShotTest::dir_;

// The labels of the page's draw list that show text, each with the pixels that change
// when it alone turns see-through.
std::vector<Label> MeasureLabels(const eng::GameObject* page, const Picture& full) {
    std::vector<eng::ui::DrawItem> items;
    std::vector<eng::ui::UiElement> scratch;
    eng::ui::BuildDrawList(items, scratch);
    std::vector<Label> labels;
    std::vector<eng::ui::Text*> texts;
    for (const eng::ui::DrawItem& d : items) {
        if (d.kind != eng::ui::DrawKind::Text || d.graphic == nullptr || d.text == nullptr) continue;
        if (d.text->runs.empty() || d.color.a < 0.1f) continue;
        auto* text = const_cast<eng::ui::Text*>(dynamic_cast<const eng::ui::Text*>(d.graphic));
        if (text == nullptr || !Under(text->GetGameObject(), page)) continue;
        Label l;
        l.path = PathOf(text->GetGameObject(), page);
        l.text = text->GetText();
        for (const glm::vec3& c : d.corners) {
            glm::vec2 s = eng::ui::WorldToScreenPoint(d.camera, c);
            l.rect.Add(static_cast<int>(std::lround(s.x)), full.h - 1 - static_cast<int>(std::lround(s.y)));
        }
        labels.push_back(l);
        texts.push_back(text);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        const glm::vec4 colour = texts[i]->Color();
        texts[i]->SetColor({colour.r, colour.g, colour.b, 0.0f});
        const Picture without = Draw();
        texts[i]->SetColor(colour);
        Label& l = labels[i];
        // outlines and anti-aliasing reach a little past the glyph boxes
        const int slack = 3;
        for (int y = 0; y < full.h; ++y) {
            for (int x = 0; x < full.w; ++x) {
                const size_t p = static_cast<size_t>(y) * full.w + x;
                if (full.Same(without, p)) continue;
                l.ink.Add(x, y);
                if (l.rect.Contains(x, y, slack)) ++l.inside;
                else ++l.outside;
            }
        }
    }
    return labels;
}

TEST_P(PageShotTest, ThePageShowsItsLabelsInsideTheirRects) {
    const PageShot& row = Rows()[static_cast<size_t>(std::get<0>(GetParam()))];
    const int language = std::get<1>(GetParam());
    const std::filesystem::path png = dir_ / (std::string(row.name) + "_" + std::to_string(language) + ".png");
    SCOPED_TRACE("picture: " + png.string());

    const int id = UIConfig::GetId(row.page);
    ASSERT_GT(id, 0) << row.page;
    GamePageServices services = NeutralServices();
    row.services(services);
    SetGamePageServices(services);
    LanguageManager::SetLanguageId(language);
    UIManager::instance().ShowView(id, row.payload());
    UIBase* page = UIManager::instance().GetUI(id);
    ASSERT_NE(page, nullptr) << row.page << " did not open";
    for (int i = 0; i < 2; ++i) eng::loop::Step(1.0f / 60.0f);
    row.adjust(page->GetGameObject());
    for (int i = 0; i < 30; ++i) eng::loop::Step(1.0f / 60.0f);

    const Picture full = Draw();
    ASSERT_EQ(full.w, kWidth);
    ASSERT_EQ(full.h, kHeight);
    ASSERT_TRUE(SavePng(full, png));
    const std::vector<Label> labels = MeasureLabels(page->GetGameObject(), full);
    UIManager::instance().DestroyView(id);

    // not blank: the page covers a good part of the black screen in many colours
    size_t lit = 0;
    std::set<int> colours;
    for (size_t i = 0; i < full.rgba.size(); i += 4) {
        const int r = full.rgba[i], g = full.rgba[i + 1], b = full.rgba[i + 2];
        if (r + g + b > 60) ++lit;
        colours.insert(r / 16 * 256 + g / 16 * 16 + b / 16);
    }
    EXPECT_GT(lit, full.rgba.size() / 4 / 10) << "the picture is nearly black";
    EXPECT_GT(colours.size(), 24u) << "the picture has too few colours";
    EXPECT_FALSE(labels.empty()) << "no label shows text";

    for (const Label& l : labels) {
        SCOPED_TRACE(l.path + " \"" + l.text + "\"");
        EXPECT_GE(l.inside, 12) << "no text pixels inside the label's rect";
        EXPECT_LE(l.outside, std::max(4, l.inside / 50)) << "text runs out of the label's rect [" << l.rect.x0 << ","
                                                          << l.rect.y0 << " - " << l.rect.x1 << "," << l.rect.y1
                                                          << "], drawn [" << l.ink.x0 << "," << l.ink.y0 << " - "
                                                          << l.ink.x1 << "," << l.ink.y1 << "]";
    }
    for (size_t a = 0; a < labels.size(); ++a) {
        for (size_t b = a + 1; b < labels.size(); ++b) {
            EXPECT_EQ(labels[a].ink.OverlapArea(labels[b].ink), 0)
                << "the texts of " << labels[a].path << " and " << labels[b].path << " overlap";
        }
    }
}

std::string ShotName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return std::string(Rows()[static_cast<size_t>(std::get<0>(info.param))].name) + "_" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageShotTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(Rows().size())), ::testing::Range(0, 4)),
                         ShotName);

}  // namespace
}  // namespace Orvane
