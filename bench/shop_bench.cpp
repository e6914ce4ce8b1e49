#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "data/config/config_data.h"
#include "data/config/language_texts.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/anim/registration.h"
#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/render/sprites.h"
#include "engine/template/template.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/font.h"
#include "engine/ui/lists/carousel.h"
#include "engine/ui/lists/list_registration.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/widgets/widget_registration.h"
#include "shop/pages/shop_pages_registration.h"
#include "shop/pages/shop_part_item_cell.h"
#include "shop/pages/tab_page_shop.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/rewards_registration.h"

// The lobby's shop tab over the shipped shop, item and language tables: its six sections
// built and shown the first time, shown again after the tab was away, and a frame of the
// shown tab while its two carousels slide.
namespace {

using namespace Orvane;

constexpr float kFrame = 1.0f / 60.0f;
constexpr char kTab[] = "Assets/Adr/Template/UI/Home/TabPage/TabPageShop.template";

std::string Table(const char* file) {
    std::ifstream in(std::string(SHOP_BENCH_ASSETS) + "/Adr/Config/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct World {
    testing::PageWorld pages;
    TabPageShop* tab = nullptr;

    World() {
        eng::testing::FreshWorld();
        eng::assets::SetRoot(SHOP_BENCH_ASSETS);
        eng::ui::fonts::SetDefault(std::make_shared<eng::ui::FixedAdvanceFont>(12.0f, 24.0f));
        using namespace GameConfig;
        ConfigData::game_shop = BuildReader<Game_ShopCfgReader>(Table("Game_ShopCfg.json"));
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(Table("Game_ItemPropCfg.json"));
        ConfigData::game_language = BuildReader<Game_LanguageCfgReader>(Table("Game_LanguageCfg.json"));
        InstallLanguageTexts();
        LanguageManager::SetLanguageId(2);
        pages.Build(true);
        eng::ui::RegisterListComponents();
        eng::ui::RegisterEffectComponents();
        eng::render::sprites::InstallResolver();
        eng::anim::RegisterComponents();
        RegisterWidgetComponents();
        RegisterLanguageComponents();
        RegisterRewardComponents();
        RegisterShopPageComponents();
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
        // the starter pack and the first upgrade pack: the top carousel holds two cards
        ShopController::instance().UpdateUpgradeShops();
    }
    ~World() {
        GameConfig::ConfigData::game_shop.reset();
        GameConfig::ConfigData::game_itemprop.reset();
        GameConfig::ConfigData::game_language.reset();
        eng::testing::FreshWorld();
    }

    // The tab read from its template, built and shown: every section filled.
    bool Open() {
        auto t = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(kTab));
        eng::GameObject* go = t != nullptr ? t->Instantiate(pages.frame) : nullptr;
        tab = go != nullptr ? go->GetComponent<TabPageShop>() : nullptr;
        if (tab == nullptr) return false;
        tab->InitEvent();
        tab->OnTabPageShow();
        eng::loop::Step(kFrame);
        return tab->Frames().size() == 6;
    }
    void Hide() {
        tab->OnTabPageHide();
        tab->OnTabPageHideFinish();
        eng::loop::Step(kFrame);
    }
    void Show() {
        tab->OnTabPageShow();
        eng::loop::Step(kFrame);
    }
    std::vector<eng::ui::CarouselBase*> Carousels() const {
        return tab->GetGameObject()->GetComponentsInChildren<eng::ui::CarouselBase>(false);
    }
};

double PerIteration(std::uint64_t count, const benchmark::State& state) {
    return static_cast<double>(count) / static_cast<double>(state.iterations());
}

// The tab built, shown and left a second to settle; false (and the benchmark skipped) when it
// did not build.
bool OpenSettled(World& world, benchmark::State& state) {
    if (!world.Open()) {
        state.SkipWithError("the shop tab did not build its six sections");
        return false;
    }
    for (int i = 0; i < 60; ++i) eng::loop::Step(kFrame);
    return true;
}

// Cold: the first showing of a run: the template read, the six frames and their sections made.
void BM_ShopTabOpenCold(benchmark::State& state) {
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        const auto before = bench::AllocationCount();
        state.ResumeTiming();
        const bool built = world->Open();
        state.PauseTiming();
        allocs += bench::AllocationCount() - before;
        if (!built) {
            state.SkipWithError("the shop tab did not build its six sections");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_open"] = PerIteration(allocs, state);
}
BENCHMARK(BM_ShopTabOpenCold)->Iterations(10)->Unit(benchmark::kMillisecond);

// Warm: the tab shown again after another tab was chosen: its sections only refresh.
void BM_ShopTabOpenWarm(benchmark::State& state) {
    World world;
    if (!OpenSettled(world, state)) return;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Hide();
        const auto before = bench::AllocationCount();
        state.ResumeTiming();
        world.Show();
        state.PauseTiming();
        allocs += bench::AllocationCount() - before;
        state.ResumeTiming();
    }
    state.counters["allocs_per_open"] = PerIteration(allocs, state);
}
BENCHMARK(BM_ShopTabOpenWarm)->Iterations(50)->Unit(benchmark::kMillisecond);

// One frame of the shown tab while the starter and the horizontal carousels slide: each is
// sent on to its next card as soon as it rests, so every frame measured moves them.
void BM_ShopTabFrameCarouselsMoving(benchmark::State& state) {
    World world;
    if (!OpenSettled(world, state)) return;
    const std::vector<eng::ui::CarouselBase*> carousels = world.Carousels();
    if (carousels.size() != 2) {
        state.SkipWithError("the tab does not show its two carousels");
        return;
    }
    std::vector<float> last(carousels.size(), -1.0f);
    int moving = 0;
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        for (std::size_t i = 0; i < carousels.size(); ++i) {
            auto* c = carousels[i];
            if (c->Position() == last[i]) c->ScrollToIndex((c->CurrentIndex() + 1) % c->Count());
            last[i] = c->Position();
        }
        eng::loop::Step(kFrame);
        for (std::size_t i = 0; i < carousels.size(); ++i) moving += carousels[i]->Position() != last[i] ? 1 : 0;
    }
    state.counters["allocs_per_frame"] = PerIteration(bench::AllocationCount() - before, state);
    state.counters["carousels_moving"] = PerIteration(static_cast<std::uint64_t>(moving), state);
}
BENCHMARK(BM_ShopTabFrameCarouselsMoving)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
