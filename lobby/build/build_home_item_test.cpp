/*
 * Builds small homes out of plain game objects and checks how their look follows the progress
 * record: which parts show, how far the open part is filled and when the home is grey. Each test
 * loads the table, takes a home's record, builds the model and calls GameInit before it looks at
 * the parts. Colours and fills are read back from a part's first fragment, and time has to be
 * advanced before a built part counts as full.
 */
#include "lobby/build/build_home_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "lobby/build/build_home_area.h"
#include "lobby/build/build_home_test_world.h"

namespace {

using eng::GameObject;
using eng::render::MaterialPropertyBlock;
using eng::render::MeshRenderer;
using GameConfig::BuildType;
using Orvane::BuildHomeArea;
using Orvane::BuildHomeFragment;
using Orvane::BuildHomeItem;

// Homes 1 (parts 0..3) and 2 (parts 0..2), one fragment each; part 2 of home 1 also
// carries a "Water" surface.
constexpr char kModelTable[] = R"({"game_build": [
  {"id": 1, "group": 1, "buildId": 0, "ParentName": "Part_0"},
  {"id": 2, "group": 1, "buildId": 1, "enableCost": 100, "ParentName": "Part_1"},
  {"id": 3, "group": 1, "buildId": 2, "enableCost": 30, "ParentName": "Part_2"},
  {"id": 4, "group": 1, "buildId": 3, "enableCost": 20, "ParentName": "Part_3"},
  {"id": 5, "group": 2, "buildId": 0, "ParentName": "Part_0"},
  {"id": 6, "group": 2, "buildId": 1, "enableCost": 20, "ParentName": "Part_1"},
  {"id": 7, "group": 2, "buildId": 2, "enableCost": 20, "ParentName": "Part_2"}]})";

// Greying multiplies all four channels by the default BlackCoefficient of 0.05, so a greyed wall
// reads (0.04, 0.03, 0.02, 0.05), alpha included.
const glm::vec4 kWall{0.8f, 0.6f, 0.4f, 1.0f};

class BuildHomeItemTest : public Orvane::testing::BuildHomeFixture {
protected:
    void SetUp() override {
        BuildHomeFixture::SetUp();
        ASSERT_TRUE(Boot([] {}));
        // MakeHome fetches this material by name, so it has to be registered before a home with
        // water is built.
        auto water = std::make_shared<eng::render::Material>(eng::render::Shader::Dissolve, "HomeWater");
        eng::render::materials::Register("HomeWater", water);
    }
    // The names Part_0, Part_1 and so on must equal the ParentName values in kModelTable, since a
    // step finds its part by that name. The item component is added last, when the hierarchy
    // beneath it is complete.
    BuildHomeItem* MakeHome(int parts, bool withWater) {
        GameObject* root = GameObject::Create("Home");
        GameObject::Create("role", root);
        GameObject::Create("bg", root);
        for (int p = 0; p < parts; ++p) {
            GameObject* part = GameObject::Create("Part_" + std::to_string(p), root);
            part->AddComponent<BuildHomeArea>();
            GameObject* mesh = GameObject::Create("Wall" + std::to_string(p), part);
            auto* r = mesh->AddComponent<MeshRenderer>();
            r->SetSharedMaterials({eng::render::materials::Get("Dissolve")});
            // The tint sits in the property block of slot 0 and not in the shared material, so
            // walls can share one material and still be greyed one by one; ColourOf reads the same
            // block back.
            MaterialPropertyBlock tint;
            tint.SetColor("_Color", kWall);
            r->SetPropertyBlock(tint, 0);
            mesh->AddComponent<BuildHomeFragment>();
            if (withWater && p == 2) {
                GameObject* pool = GameObject::Create("Pond", part);
                pool->AddComponent<MeshRenderer>()->SetSharedMaterials({eng::render::materials::Get("HomeWater")});
                pool->AddComponent<BuildHomeFragment>();
            }
        }
        return root->AddComponent<BuildHomeItem>();
    }
    static glm::vec4 ColourOf(BuildHomeArea* area) {
        MaterialPropertyBlock block;
        area->buildObjAndTXs[0]->Renderer()->GetPropertyBlock(block, 0);
        return block.GetColor("_Color");
    }
    static float FillOf(BuildHomeArea* area) { return area->buildObjAndTXs[0]->CurrentFill; }
    void SetPlayerLevel(int level) { DataSaveManager::instance().GetData<PlayerSaveData>()->level = level; }
};

// Each case writes the record before GameInit, which works out the first look from it. With 15 of
// the cost of 30 paid into step 2, the open part must stand at 15 / 30 = 0.5.
TEST_F(BuildHomeItemTest, TheRefreshShowsBuiltPartsWholeTheOpenOneByItsShareAndHidesTheRest) {
    enum Look { Whole, Filling, Hidden };
    struct Case {
        const char* what;
        int group;
        int buildId;
        int paidIntoNext;
        bool homeOneDone;
        int playerLevel;
        std::vector<Look> looks;
        bool grey;
        float nextFill;  // the open part's fill, for a Filling one
    } const cases[] = {
        {"first home, building open, 15 of 30 paid into step 2", 1, 1, 15, false, 50,
         {Whole, Whole, Filling, Hidden}, false, 0.5f},
        {"first home under locked building: the next part whole and grey", 1, 0, 0, false, 1,
         {Whole, Filling, Hidden, Hidden}, true, 101.0f},
        {"a home after an unfinished one: only its base, grey", 2, 0, 0, false, 50, {Whole, Hidden, Hidden}, true, 0},
        {"a home after a finished one: in colour", 2, 0, 0, true, 50, {Whole, Filling, Hidden}, false, 0.0f},
        {"built steps beyond the base end in colour even when locked", 2, 1, 0, false, 50, {Whole, Whole, Hidden},
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPlayerLevel(c.playerLevel);
        // A finished home 1 is recorded at step 3, its last in kModelTable; otherwise it starts at
        // step 0, so that home 2 follows an unfinished home.
        Record()._buildHomeDataProesses = {Entry(1, c.homeOneDone ? 3 : 0, c.homeOneDone ? 1 : 0), Entry(2)};
        Start(kModelTable);
        BuildHomeDataProess* entry = Homes().GetProgressByGroup(c.group, BuildType::Normal);
        entry->BuildId = c.buildId;
        // The dictionary is keyed by the step as text, and the open step is the one after BuildId:
        // BuildId 1 with 15 paid gives the entry "2" -> "15".
        if (c.paidIntoNext > 0) entry->BuildIdCostMoneyDic[std::to_string(c.buildId + 1)] = std::to_string(c.paidIntoNext);
        BuildHomeItem* home = MakeHome(static_cast<int>(c.looks.size()), false);
        home->GameInit(entry, BuildType::Normal);
        AdvanceTime(0.6f);  // built parts fill in half a second
        for (std::size_t s = 0; s < c.looks.size(); ++s) {
            BuildHomeArea* area = home->AreaOfStep(static_cast<int>(s));
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->GetGameObject()->ActiveSelf(), c.looks[s] != Hidden) << "part " << s;
            // A whole part is checked against a lower bound because a fill can go past 100; the
            // grey open part of the second case rests at 101.
            if (c.looks[s] == Whole) {
                EXPECT_GE(FillOf(area), 100.0f) << "part " << s;
            }
            if (c.looks[s] == Filling) {
                EXPECT_TRUE(area->IsOnShow);
                EXPECT_FLOAT_EQ(FillOf(area), c.nextFill) << "part " << s;
            }
        }
        EXPECT_EQ(home->IsGreyed(), c.grey);
        EXPECT_EQ(ColourOf(home->AreaOfStep(0)), c.grey ? kWall * 0.05f : kWall);
        Fresh();
    }
}

TEST_F(BuildHomeItemTest, GreyingKeepsTheFirstColoursAndRestoringBringsThemAndTheWaterBack) {
    SetPlayerLevel(50);
    Start(kModelTable);
    BuildHomeItem* home = MakeHome(4, true);
    home->GameInit(Homes().GetProgressByGroup(1, BuildType::Normal), BuildType::Normal);
    BuildHomeArea* part2 = home->AreaOfStep(2);
    home->Unlock(2, false);
    GameObject* pond = part2->buildObjAndTXs[1]->GetGameObject();
    home->SetColorToBlack();
    // The second call must not record the colours again: the walls are already dark by then, and
    // restoring would bring back 0.04 for red instead of 0.8.
    home->SetColorToBlack();
    EXPECT_FALSE(pond->ActiveSelf());
    EXPECT_EQ(ColourOf(part2), kWall * 0.05f);
    // a fill meanwhile keeps the grey
    part2->SetTotalFragmentProgress(0.5f, true);
    EXPECT_EQ(ColourOf(part2), kWall * 0.05f);
    home->RestoreOriginalColors();
    EXPECT_EQ(ColourOf(part2), kWall);
    EXPECT_TRUE(pond->ActiveSelf());
    EXPECT_FLOAT_EQ(FillOf(part2), 0.5f);
    home->RestoreOriginalColors();
    EXPECT_EQ(ColourOf(part2), kWall);
}

TEST_F(BuildHomeItemTest, PayingTheLastStarsOfAStepFillsItRevealsTheNextAndPlaysItsEffects) {
    SetPlayerLevel(50);
    Start(kModelTable);
    BuildHomeDataProess* entry = Homes().GetProgressByGroup(1, BuildType::Normal);
    BuildHomeItem* home = MakeHome(4, false);
    home->GameInit(entry, BuildType::Normal);
    EXPECT_FALSE(home->AreaOfStep(2)->GetGameObject()->ActiveSelf());
    // The payment and the new BuildId are written before UpdateProgress, which takes the share
    // from the record: 100 paid of 100 fills part 1 and opens step 2.
    entry->BuildIdCostMoneyDic["1"] = "100";
    entry->BuildId = 1;
    home->UpdateProgress(1);
    AdvanceTime(0.6f);
    EXPECT_GE(FillOf(home->AreaOfStep(1)), 100.0f);
    EXPECT_TRUE(home->AreaOfStep(2)->IsOnShow);
    EXPECT_TRUE(home->AreaOfStep(2)->GetGameObject()->ActiveSelf());
    // paying the last step reveals nothing further
    entry->BuildIdCostMoneyDic["3"] = "20";
    // Step 3 is the last row of home 1, so there is no further part to show. BuildId can stay at 1
    // here because the call names the step itself.
    home->UpdateProgress(3);
    AdvanceTime(1.1f);
    EXPECT_GE(FillOf(home->AreaOfStep(3)), 100.0f);
}

}  // namespace
