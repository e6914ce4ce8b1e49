#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/level_scene.h"
#include "engine/testing/worlds/hidden_gl_window.h"
#include "data/startup/game_manager.h"
#include "engine/camera/camera.h"
#include "engine/render/render.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/system/random.h"
#include "engine/system/screen.h"
#include "engine/testing/app_fixture.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"

#if defined(__SANITIZE_ADDRESS__)
#define GAME_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_LSAN 1
#endif
#endif
#ifdef GAME_LSAN
#include <sanitizer/lsan_interface.h>
#endif

// The level screen drawn by the GLES 3 backend into a hidden window: nails show their
// colours where they stand, boxes theirs. Needs a display (CI runs Xvfb); skipped without.
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

eng::testing::HiddenGlWindow& Window() {
    // one context for every case: making one costs more than a frame
    static eng::testing::HiddenGlWindow w("level", kWidth, kHeight);
    return w;
}

class LevelScreenshotTest : public eng::testing::AppFixture {
protected:
    // The GL driver keeps what it allocates until it is unloaded, unnamed, at exit: that is
    // not ours to report (the same scenes run headless under the leak checker in the puzzle tests).
    // The window is made here too, the first time, so the leak checker is off before it.
    void SetUp() override {
#ifdef GAME_LSAN
        __lsan_disable();
#endif
        // a skip here ends the case before its body; one inside Play() would not
        if (Window().gl == nullptr) GTEST_SKIP() << "no display: set DISPLAY or install Xvfb (scripts/test starts it)";
        AppFixture::SetUp();
        made_ = true;
    }
    void TearDown() override {
        if (made_) AppFixture::TearDown();  // a skipped case made nothing
#ifdef GAME_LSAN
        __lsan_enable();
#endif
    }
    // Call through ASSERT_NO_FATAL_FAILURE: a failed load must end the case, not only this helper.
    void Play(int level, std::vector<int> taps) {
        // the palette is shuffled at each load: one seed, one picture
        eng::random::Seed(5);
        ASSERT_TRUE(Boot([this, level, taps] { scene_ = desktop::StartLevelScene(level, taps); }));
        ASSERT_NE(scene_.driver, nullptr);
        eng::screen::SetSize(kWidth, kHeight);
        eng::render::SetBackend(eng::render::MakeGlBackend());
        ASSERT_TRUE(StepUntil([this] { return scene_.player->Done(); }, 900));
        AdvanceTime(1.2f);  // the last flight lands and the boxes settle
        ASSERT_TRUE(eng::render::CurrentBackend()->ReadPixels(w_, h_, rgba_));
    }
    glm::vec3 At(glm::vec2 screen) const {  // screen points count from the bottom left
        const int x = std::clamp(static_cast<int>(screen.x), 0, w_ - 1);
        const int y = std::clamp(h_ - 1 - static_cast<int>(screen.y), 0, h_ - 1);
        const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * w_ + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    glm::vec2 Screen(glm::vec3 world) const {
        return glm::vec2(scene_.driver->mainCamera->WorldToScreenPoint(world));
    }
    // The hue of a pixel matches a colour when their chroma agree, whatever the light did
    // to their brightness: how far apart the two are once each is scaled to its brightest channel.
    static float Unlike(glm::vec3 seen, glm::vec3 meant) {
        const float a = std::max({seen.r, seen.g, seen.b}), b = std::max({meant.r, meant.g, meant.b});
        if (a <= 0.0f || b <= 0.0f) return 1.0f;
        const glm::vec3 d = seen / a - meant / b;
        return std::max({std::abs(d.r), std::abs(d.g), std::abs(d.b)});
    }
    // The best match within a few pixels of a point: lines and rims cross some of them.
    float NearestUnlike(glm::vec2 screen, glm::vec3 meant, int reach = 3) const {
        float best = 1.0f;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) best = std::min(best, Unlike(At(screen + glm::vec2(dx, dy)), meant));
        }
        return best;
    }
    static glm::vec3 NailColour(Orvane::MatchColorType c) {
        return glm::vec3((*Orvane::GameManager::NailMaterialSet().GetNailColors(static_cast<int>(c)))[0]);
    }
    // A point of the box's body below its slots, clear of the holes and the gloss.
    static glm::vec3 BoxBody(const Orvane::MatchObj* box) {
        return box->bgSprite->GetTransform()->Position() + glm::vec3(0.0f, -0.28f, 0.0f);
    }

    desktop::LevelScene scene_;
    bool made_ = false;
    int w_ = 0, h_ = 0;
    std::vector<std::uint8_t> rgba_;
};

TEST_F(LevelScreenshotTest, TheBoardShowsEveryNailAndEveryBoxInItsColour) {
    ASSERT_NO_FATAL_FAILURE(Play(desktop::kEveryLookLevel, {}));
    std::set<int> colours;
    for (std::size_t i = 0; i < rgba_.size(); i += 4 * 53) colours.insert(rgba_[i] / 16 * 256 + rgba_[i + 1] / 16 * 16 + rgba_[i + 2] / 16);
    EXPECT_GT(colours.size(), 30u) << "not a blank screen";
    int nails = 0;
    for (Orvane::ItemObj* item : scene_.driver->ItemObjs()) {
        for (Orvane::NailObj* nail : item->GetAllNailObj()) {
            // the ice shell and the padlock's plate cover theirs
            if (!nail->GetGameObject()->ActiveInHierarchy() || nail->nailType == Orvane::NailType::Ice) continue;
            const glm::vec2 at = Screen(nail->GetTransform()->Position());
            EXPECT_LT(NearestUnlike(at, NailColour(nail->ColorType)), 0.2f)
                << "nail of colour " << static_cast<int>(nail->ColorType) << " at " << at.x << ", " << at.y;
            ++nails;
        }
    }
    EXPECT_GE(nails, 12);
    int boxes = 0;
    for (const Orvane::MatchObj* box : scene_.driver->MatchObjs()) {
        if (box == nullptr) continue;
        const glm::vec2 at = Screen(BoxBody(box));
        EXPECT_LT(NearestUnlike(at, NailColour(box->ColorType())), 0.2f)
            << "box of colour " << static_cast<int>(box->ColorType()) << " at " << at.x << ", " << at.y;
        ++boxes;
    }
    EXPECT_EQ(boxes, 2) << "two open positions";
}

TEST_F(LevelScreenshotTest, NailsTakenShowInTheirBoxAndTheirHolesShowWhereTheyWere) {
    // the first box takes the star plate's colour: its first two nails go there
    ASSERT_NO_FATAL_FAILURE(Play(desktop::kEveryLookLevel, {12, 13}));
    const Orvane::MatchObj* first = scene_.driver->MatchObjs()[0];
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->NailNum(), 2);
    for (const auto& slot : first->SlotInfoList()) {
        if (slot.currentNailObj == nullptr) continue;
        const glm::vec2 at = Screen(slot.currentNailObj->GetTransform()->Position());
        EXPECT_LT(NearestUnlike(at, NailColour(first->ColorType()), 1), 0.2f) << "in its slot at " << at.x << ", " << at.y;
    }
    Orvane::ItemObj* star = scene_.driver->ItemObjs()[4];
    const glm::vec2 hole = Screen(star->GetTransform()->Find("Dingzi01")->Position());
    EXPECT_GT(NearestUnlike(hole, NailColour(first->ColorType()), 1), 0.2f) << "the nail has left its hole";
}

}  // namespace
