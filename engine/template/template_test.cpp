#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/weak.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/template/fields.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

std::vector<std::string>& Woken() {
    static std::vector<std::string> woken;
    return woken;
}

class Target : public Component {
public:
    int hits = 0;
    std::string lastArg;
    void Hit() { ++hits; }
    void HitWith(const std::string& arg) {
        ++hits;
        lastArg = arg;
    }

protected:
    void Awake() override { Woken().push_back(GetGameObject()->Name()); }
};

enum class Mode { Idle = 0, Run = 1, Fly = 2 };

struct Stage {
    float delay = 0.25f;
    PersistentEvent action;
};

class Holder : public Component {
public:
    int count = 7;
    std::int64_t big = 0;
    float speed = 1.5f;
    bool flag = true;
    std::string address = "Assets/Adr/default.png";
    glm::vec3 offset{1, 2, 3};
    glm::vec4 colour{1, 1, 1, 1};
    glm::quat turn{1, 0, 0, 0};
    Mode mode = Mode::Idle;
    std::vector<int> numbers{4, 5};
    Weak<GameObject> sibling;
    Weak<Target> target;
    std::vector<Weak<GameObject>> list;
    PersistentEvent onHit;
    std::vector<Stage> stages;

    bool siblingAtAwake = false;

protected:
    void Awake() override {
        siblingAtAwake = sibling.Get() != nullptr;
        Woken().push_back(GetGameObject()->Name());
    }
    void OnCloned(const ObjectRemap& remap) override { tmpl::RemapFields(*this, remap); }
};

// Fields of a base class reach every class derived from it.
class SpecialHolder : public Holder {
public:
    int extra = 0;
};

void RegisterTypes() {
    ComponentRegistry::Register<Target>("Target");
    ComponentRegistry::Register<Holder>("Holder");
    ComponentRegistry::Register<SpecialHolder>("SpecialHolder");
    ComponentRegistry::RegisterMethod<Target>("Hit", &Target::Hit);
    ComponentRegistry::RegisterMethod<Target>("HitWith", &Target::HitWith);
    using tmpl::Fields;
    ENG_TEMPLATE_FIELD(Holder, count);
    ENG_TEMPLATE_FIELD(Holder, big);
    ENG_TEMPLATE_FIELD(Holder, speed);
    ENG_TEMPLATE_FIELD(Holder, flag);
    ENG_TEMPLATE_FIELD(Holder, address);
    ENG_TEMPLATE_FIELD(Holder, offset);
    ENG_TEMPLATE_FIELD(Holder, colour);
    ENG_TEMPLATE_FIELD(Holder, turn);
    ENG_TEMPLATE_FIELD(Holder, mode);
    ENG_TEMPLATE_FIELD(Holder, numbers);
    ENG_TEMPLATE_FIELD(Holder, sibling);
    ENG_TEMPLATE_FIELD(Holder, target);
    ENG_TEMPLATE_FIELD(Holder, list);
    ENG_TEMPLATE_FIELD(Holder, onHit);
    ENG_TEMPLATE_FIELD(Holder, stages);
    ENG_TEMPLATE_FIELD(SpecialHolder, extra);
    Fields<Stage>::Add("delay", &Stage::delay);
    Fields<Stage>::Add("action", &Stage::action);
}

// A page-like tree: the root's Holder points at a sibling node and at a component.
constexpr const char* kPage = R"({
  "name": "Page", "layer": "UI",
  "components": [{"Holder": {
      "count": 3,
      "sibling": "Panel/Close",
      "target": "Panel/Close",
      "list": ["Panel", "#icon", "."],
      "onHit": [{"target": "Panel/Close:Target", "method": "Hit"},
                {"target": "Panel/Close", "method": "HitWith", "arg": "from page"}]}}],
  "children": [
    {"name": "Panel", "pos": [0, 10, 0], "children": [
      {"name": "Close", "rot": [0, 90, 0], "scale": 2, "components": ["Target"]},
      {"name": "Icon", "id": "icon", "active": false, "layer": "Default", "pos": [1, 2, 3]}]}]
})";

class TemplateTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Woken().clear();
        RegisterTypes();
    }

    static std::shared_ptr<tmpl::Template> Parse(const char* text) {
        std::string error;
        auto t = tmpl::Template::Parse(text, &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
};

TEST_F(TemplateTest, CopyHasTheTreePoseLayersAndActiveFlagsWritten) {
    auto t = Parse(kPage);
    ASSERT_NE(t, nullptr);
    GameObject* page = t->Instantiate();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name(), "Page");
    EXPECT_EQ(page->Layer(), layers::kUi);
    GameObject* panel = page->FindChild("Panel");
    GameObject* close = page->FindChild("Panel/Close");
    GameObject* icon = page->FindChild("Panel/Icon");
    ASSERT_TRUE(panel && close && icon);
    EXPECT_EQ(panel->Layer(), layers::kUi);  // a node without a layer takes its parent's
    EXPECT_EQ(icon->Layer(), layers::kDefault);
    EXPECT_EQ(panel->GetTransform()->LocalPosition(), glm::vec3(0, 10, 0));
    EXPECT_NEAR(close->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(close->GetTransform()->LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(close->ActiveInHierarchy());
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(icon->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TemplateTest, EachCopyPointsIntoItself) {
    auto t = Parse(kPage);
    ASSERT_NE(t, nullptr);
    GameObject* a = t->Instantiate();
    GameObject* b = t->Instantiate();
    ASSERT_TRUE(a && b);
    for (GameObject* copy : {a, b}) {
        auto* h = copy->GetComponent<Holder>();
        ASSERT_NE(h, nullptr);
        GameObject* close = copy->FindChild("Panel/Close");
        EXPECT_EQ(h->sibling.Get(), close);
        EXPECT_EQ(h->target.Get(), close->GetComponent<Target>());
        ASSERT_EQ(h->list.size(), 3u);
        EXPECT_EQ(h->list[0].Get(), copy->FindChild("Panel"));
        EXPECT_EQ(h->list[1].Get(), copy->FindChild("Panel/Icon"));
        EXPECT_EQ(h->list[2].Get(), copy);
        EXPECT_TRUE(h->siblingAtAwake) << "references are set before Awake";
    }
    EXPECT_NE(a->GetComponent<Holder>()->target.Get(), b->GetComponent<Holder>()->target.Get());
}

TEST_F(TemplateTest, EventCallsMethodsByNameOnTheCopysOwnTargets) {
    auto t = Parse(kPage);
    ASSERT_NE(t, nullptr);
    GameObject* a = t->Instantiate();
    GameObject* b = t->Instantiate();
    ASSERT_TRUE(a && b);
    a->GetComponent<Holder>()->onHit.Invoke();
    auto* targetA = a->FindChild("Panel/Close")->GetComponent<Target>();
    auto* targetB = b->FindChild("Panel/Close")->GetComponent<Target>();
    EXPECT_EQ(targetA->hits, 2);
    EXPECT_EQ(targetA->lastArg, "from page");
    EXPECT_EQ(targetB->hits, 0);

    // a target that is gone is skipped
    DestroyImmediate(a->FindChild("Panel/Close"));
    a->GetComponent<Holder>()->onHit.Invoke();
    EXPECT_EQ(targetB->hits, 0);
}

TEST_F(TemplateTest, FieldsMissingFromTheTemplateKeepTheConstructorValues) {
    auto t = Parse(R"({"components": [{"Holder": {"count": 3}}]})");
    ASSERT_NE(t, nullptr);
    auto* h = t->Instantiate()->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    const Holder fresh;
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->speed, fresh.speed);
    EXPECT_EQ(h->flag, fresh.flag);
    EXPECT_EQ(h->address, fresh.address);
    EXPECT_EQ(h->offset, fresh.offset);
    EXPECT_EQ(h->numbers, fresh.numbers);
    EXPECT_EQ(h->target.Get(), nullptr);
    EXPECT_TRUE(h->onHit.Empty());
}

TEST_F(TemplateTest, EveryKindOfFieldReadsItsCompactForm) {
    auto t = Parse(R"({"name": "Root", "components": [{"SpecialHolder": {
        "count": -4, "big": 9000000000, "speed": 2, "flag": false, "address": "Assets/Adr/x.png",
        "offset": [0.5, 0, -1], "colour": "#FF000080", "turn": [0, 0, 0, 2], "mode": 2, "numbers": [],
        "extra": 11,
        "stages": [{"delay": 1.5, "action": {"method": "Hit", "target": "T"}}, {}]}}],
      "children": [{"name": "T", "components": ["Target"]}]})");
    ASSERT_NE(t, nullptr);
    GameObject* root = t->Instantiate();
    ASSERT_NE(root, nullptr);
    auto* h = root->GetComponent<SpecialHolder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, -4);
    EXPECT_EQ(h->big, 9000000000LL);
    EXPECT_EQ(h->speed, 2.0f);
    EXPECT_FALSE(h->flag);
    EXPECT_EQ(h->address, "Assets/Adr/x.png");
    EXPECT_EQ(h->offset, glm::vec3(0.5f, 0, -1));
    EXPECT_NEAR(h->colour.r, 1.0f, 1e-6f);
    EXPECT_NEAR(h->colour.g, 0.0f, 1e-6f);
    EXPECT_NEAR(h->colour.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(h->turn.w, 1.0f, 1e-6f);  // normalised
    EXPECT_EQ(h->mode, Mode::Fly);
    EXPECT_TRUE(h->numbers.empty());
    EXPECT_EQ(h->extra, 11);
    ASSERT_EQ(h->stages.size(), 2u);
    EXPECT_EQ(h->stages[0].delay, 1.5f);
    EXPECT_EQ(h->stages[1].delay, Stage{}.delay);
    h->stages[0].action.Invoke();
    EXPECT_EQ(root->FindChild("T")->GetComponent<Target>()->hits, 1);
}

TEST_F(TemplateTest, ReferenceFormsPickObjectsAndComponents) {
    struct Case {
        const char* target;
        const char* expectObject;  // path of the Holder's "sibling" field, "." for the root
    };
    const Case cases[] = {{".", "."}, {"A", "A"}, {"A/B", "A/B"}, {"#b", "A/B"}, {"#bt", "A/B"}, {"A/B:Target", "A/B"}};
    for (const auto& c : cases) {
        std::string text = std::string(R"({"name": "R", "components": [{"Holder": {"sibling": ")") + c.target +
                           R"("}}], "children": [{"name": "A", "children": [
                {"name": "B", "id": "b", "components": [{"Target": {"$id": "bt"}}]}]}]})";
        std::string error;
        auto t = tmpl::Template::Parse(text, &error);
        ASSERT_NE(t, nullptr) << error;
        GameObject* root = t->Instantiate(nullptr, &error);
        ASSERT_NE(root, nullptr) << c.target << ": " << error;
        GameObject* expected = std::string(c.expectObject) == "." ? root : root->FindChild(c.expectObject);
        EXPECT_EQ(root->GetComponent<Holder>()->sibling.Get(), expected) << c.target;
    }
}

TEST_F(TemplateTest, ClassInAReferenceMatchesEitherNameOfAClassRegisteredTwice) {
    ComponentRegistry::Register<Target>("Goal");  // the same class under a second name
    for (const char* name : {"Target", "Goal"}) {
        std::string text = std::string(R"({"components": [{"Holder": {"target": ".:)") + name + R"("}}, ")" + name +
                           R"("]})";
        std::string error;
        auto t = tmpl::Template::Parse(text, &error);
        ASSERT_NE(t, nullptr) << error;
        GameObject* root = t->Instantiate(nullptr, &error);
        ASSERT_NE(root, nullptr) << name << ": " << error;
        EXPECT_EQ(root->GetComponent<Holder>()->target.Get(), root->GetComponent<Target>()) << name;
    }
}

TEST_F(TemplateTest, BadTemplatesAreReportedAndLeaveNothingBehind) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"{not json", "not JSON"},
        {R"(42)", "node object"},
        {R"({"pos": [1, 2]})", "\"pos\""},
        {R"({"layer": "Nowhere"})", "Nowhere"},
        {R"({"layer": 4294967301})", "\"layer\""},  // would wrap round to layer 5
        {R"({"children": [{"id": "x"}, {"id": "x"}]})", "used twice"},
        {R"({"components": [{"A": {}, "B": {}}]})", "a component is"},
        {R"({"components": ["Nobody"]})", "Nobody"},
        {R"({"name": "R", "components": [{"Holder": {"count": "many"}}]})", "R: Holder.count: expected a whole number"},
        {R"({"components": [{"Holder": {"count": 1.5}}]})", "whole number"},
        {R"({"components": [{"Holder": {"count": 3000000000}}]})", "out of range"},
        {R"({"components": [{"Holder": {"flag": 1}}]})", "true or false"},
        {R"({"components": [{"Holder": {"offset": [1, "x", 2]}}]})", "[x, y, z]"},
        {R"({"components": [{"Holder": {"colour": "#12"}}]})", "colour"},
        {R"({"components": [{"Holder": {"sibling": "No/Such"}}]})", "No/Such"},
        {R"({"components": [{"Holder": {"target": "."}}]})", "no component of the field's type"},
        {R"({"components": [{"Holder": {"target": ".:Holder"}}]})", "field's type"},
        {R"({"components": [{"Holder": {"target": ".:Target"}}]})", "no Target on"},
        {R"({"components": [{"Holder": {"target": "#h:Target"}}, {"Target": {}}, {"Holder": {"$id": "h"}}]})",
         "not a Target"},
        {R"({"components": [{"Holder": {"sibling": "#ghost"}}]})", "ghost"},
        {R"({"components": [{"Holder": {"onHit": [{"target": "."}]}}]})", "method"},
        {R"({"components": [{"Holder": {"onHit": {"method": "Hit", "arg": 3}}}]})", "arg"},
        {R"({"components": [{"Holder": {"stages": [{"delay": "soon"}]}}]})", "stages.delay"},
    };
    for (const auto& c : cases) {
        int before = scene::ObjectCount();
        std::string error;
        auto t = tmpl::Template::Parse(c.text, &error);
        GameObject* made = t ? t->Instantiate(nullptr, &error) : nullptr;
        EXPECT_EQ(made, nullptr) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(scene::ObjectCount(), before) << c.text;
        EXPECT_TRUE(Woken().empty()) << c.text;
    }
}

TEST_F(TemplateTest, TextNestedTooDeepIsRefusedInsteadOfOverflowingTheStack) {
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    constexpr int kDeep = 20000;
    const std::string deepChildren =
        repeat(R"({"name": "N", "children": [)", kDeep) + "{}" + repeat("]}", kDeep);
    const std::string deepField =
        R"({"components": [{"Holder": {"numbers": )" + repeat("[", kDeep) + repeat("]", kDeep) + "}}]}";
    const std::string deepEvent = R"({"components": [{"Holder": {"onHit": {"method": "Hit", "arg": )" +
                                  repeat("{\"a\": ", kDeep) + "1" + repeat("}", kDeep) + "}}}]}";
    for (const std::string* text : {&deepChildren, &deepField, &deepEvent}) {
        std::string error;
        EXPECT_EQ(tmpl::Template::Parse(*text, &error), nullptr);
        EXPECT_NE(error.find("deep"), std::string::npos) << error.substr(0, 200);
    }

    // a tree far deeper than any page still builds
    constexpr int kNodes = 100;
    auto t = Parse((repeat(R"({"name": "N", "children": [)", kNodes) + R"({"name": "Leaf"})" + repeat("]}", kNodes))
                       .c_str());
    ASSERT_NE(t, nullptr);
    GameObject* root = t->Instantiate();
    ASSERT_NE(root, nullptr);
    std::string path;
    for (int i = 1; i < kNodes; ++i) path += "N/";
    EXPECT_NE(root->FindChild(path + "Leaf"), nullptr);
}

TEST_F(TemplateTest, UnknownFieldsAndNodeKeysAreOnlyWarnings) {
    auto t = Parse(R"({"colour_typo": 1, "components": [{"Holder": {"cuont": 2}}]})");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->Instantiate(), nullptr);
    EXPECT_TRUE(Log().Contains("cuont"));
    EXPECT_TRUE(Log().Contains("colour_typo"));
}

TEST_F(TemplateTest, CopyWakesInsideInstantiateParentsFirstOnlyWhenActive) {
    auto t = Parse(R"({"name": "Top", "components": ["Target"], "children": [
        {"name": "Mid", "components": ["Target"], "children": [{"name": "Leaf", "components": ["Target"]}]},
        {"name": "Off", "active": false, "components": ["Target"]}]})");
    ASSERT_NE(t, nullptr);
    GameObject* top = t->Instantiate();
    EXPECT_EQ(Woken(), (std::vector<std::string>{"Top", "Mid", "Leaf"}));

    Woken().clear();
    GameObject* parked = GameObject::Create("Parked");
    parked->SetActive(false);
    t->Instantiate(parked);
    EXPECT_TRUE(Woken().empty());
    parked->SetActive(true);
    EXPECT_EQ(Woken(), (std::vector<std::string>{"Top", "Mid", "Leaf"}));
    (void)top;
}

TEST_F(TemplateTest, LiveCopiesRemapThroughTheFieldTable) {
    auto t = Parse(kPage);
    ASSERT_NE(t, nullptr);
    GameObject* original = t->Instantiate();
    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->sibling.Get(), copy->FindChild("Panel/Close"));
    EXPECT_EQ(h->target.Get(), copy->FindChild("Panel/Close")->GetComponent<Target>());
    h->onHit.Invoke();
    EXPECT_EQ(copy->FindChild("Panel/Close")->GetComponent<Target>()->hits, 2);
    EXPECT_EQ(original->FindChild("Panel/Close")->GetComponent<Target>()->hits, 0);
}

TEST_F(TemplateTest, NodeReadersTakeTheirKeyBeforeComponentsArrive) {
    int seenComponents = -1;
    float width = 0;
    tmpl::RegisterNodeReader("rect", [&](GameObject& node, const tmpl::Json& v, tmpl::ReadContext& ctx) {
        seenComponents = node.ComponentCount();
        if (!v.contains("size")) return ctx.Fail("a rect needs a size");
        width = v["size"][0].get<float>();
    });
    auto t = Parse(R"({"rect": {"size": [300, 40]}, "components": ["Target"]})");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->Instantiate(), nullptr);
    EXPECT_EQ(seenComponents, 1);  // the transform only
    EXPECT_EQ(width, 300.0f);

    std::string error;
    auto bad = tmpl::Template::Parse(R"({"name": "N", "rect": {}})");
    EXPECT_EQ(bad->Instantiate(nullptr, &error), nullptr);
    EXPECT_NE(error.find("N rect: a rect needs a size"), std::string::npos) << error;
}

class TemplateAssetTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("template_test_" + std::to_string(rd()));
        assets::SetRoot(root_);
    }
    void TearDown() override {
        TemplateTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        auto path = root_ / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::filesystem::path root_;
};

TEST_F(TemplateAssetTest, TemplateFilesLoadByAddressAndBuildScenes) {
    Write("Adr/Template/Levels/L1.template",
          R"([{"name": "Level", "components": [{"Holder": {"address": "Assets/Adr/Atlas/Box.spriteatlasv2"}}]},
              {"name": "Light"}])");
    Write("Adr/Atlas/Box.atlas", R"({"sprites": []})");
    Write("Adr/Atlas/Box.png", "png");
    Write("Adr/Template/Broken.template", R"({"pos": "here"})");

    auto handle = assets::LoadAsync("Assets/Adr/Template/Levels/L1.template");
    auto broken = assets::LoadAsync("Assets/Adr/Template/Broken.template");
    StepFrames(1);
    auto t = handle.ResultAs<tmpl::Template>();
    ASSERT_NE(t, nullptr) << handle.Error();
    EXPECT_EQ(t->RootCount(), 2);
    EXPECT_EQ(t->Address(), "Assets/Adr/Template/Levels/L1.template");
    EXPECT_EQ(broken.GetStatus(), assets::Status::Failed);
    EXPECT_NE(broken.Error().find("\"pos\""), std::string::npos);

    // the atlas it names is one of its dependencies
    auto download = assets::DownloadDependencies("Assets/Adr/Template/Levels/L1.template");
    EXPECT_TRUE(StepUntil([&] { return download.IsDone(); }, 10));
    EXPECT_EQ(download.GetStatus(), assets::Status::Succeeded) << download.Error();
    std::filesystem::remove(root_ / "Adr/Atlas/Box.atlas");
    auto missing = assets::DownloadDependencies("Assets/Adr/Template/Levels/L1.template");
    EXPECT_TRUE(StepUntil([&] { return missing.IsDone(); }, 10));
    EXPECT_EQ(missing.GetStatus(), assets::Status::Failed);

    tmpl::RegisterTemplateScene("Level1", "Assets/Adr/Template/Levels/L1.template");
    ASSERT_TRUE(Boot("Level1"));
    EXPECT_NE(GameObject::Find("Level"), nullptr);
    EXPECT_NE(GameObject::Find("Light"), nullptr);
}

TEST_F(TemplateAssetTest, FileNestedTooDeepFailsToLoadAndItsPreDownloadStillEnds) {
    constexpr int kDeep = 20000;
    Write("Adr/Template/Deep.template", R"({"components": [{"Holder": {"numbers": )" + std::string(kDeep, '[') +
                                            std::string(kDeep, ']') + "}}]}");
    auto load = assets::LoadAsync("Assets/Adr/Template/Deep.template");
    auto download = assets::DownloadDependencies("Assets/Adr/Template/Deep.template");
    EXPECT_TRUE(StepUntil([&] { return load.IsDone() && download.IsDone(); }, 10));
    EXPECT_EQ(load.GetStatus(), assets::Status::Failed);
    EXPECT_NE(load.Error().find("deep"), std::string::npos) << load.Error();
}

TEST_F(TemplateAssetTest, APreDownloadNeedsEveryAddressTheTextNamesAndNothingElse) {
    // values at any depth are needed; a key that looks like an address, a string elsewhere
    // or text that is no template names nothing
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> needed;
    };
    const Case cases[] = {
        {"nested",
         R"([{"name": "L", "components": [{"Holder": {"address": "Assets/Adr/Gone/A.png",
              "list": [["Assets/Adr/Gone/B.png"], {"deep": {"x": "Assets/Adr/Gone/C.png"}}]}}]},
             {"name": "Assets/Adr/Gone/D.png"}])",
         {"Assets/Adr/Gone/A.png", "Assets/Adr/Gone/B.png", "Assets/Adr/Gone/C.png", "Assets/Adr/Gone/D.png"}},
        {"keys and other strings", R"({"Assets/Adr/Gone/Key.png": "Adr/Gone/E.png", "n": 1.5, "b": true})", {}},
        {"no JSON", R"({"name": "Assets/Adr/Gone/F.png", )", {}},
        {"too deep", "{\"a\": \"Assets/Adr/Gone/G.png\", \"b\": " + std::string(600, '[') + std::string(600, ']') + "}",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("Adr/Template/Needs.template", c.text);
        auto download = assets::DownloadDependencies("Assets/Adr/Template/Needs.template");
        EXPECT_TRUE(StepUntil([&] { return download.IsDone(); }, 20));
        if (c.needed.empty()) {
            EXPECT_EQ(download.GetStatus(), assets::Status::Succeeded) << download.Error();
            continue;
        }
        EXPECT_EQ(download.GetStatus(), assets::Status::Failed);
        for (const std::string& address : c.needed) EXPECT_NE(download.Error().find(address), std::string::npos) << address;
        EXPECT_EQ(download.Error().find("Key.png"), std::string::npos);
    }
}

TEST_F(TemplateAssetTest, SceneLoadsByTemplateAddressAndRefusesWhatIsNoTemplate) {
    Write("Adr/Template/Home.template", R"({"name": "HomeRoot", "children": [{"name": "Camera"}]})");
    Write("Adr/Config/Table.json", "{}");
    std::string error;
    EXPECT_FALSE(tmpl::LoadTemplateScene("Assets/Adr/Template/None.template", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(tmpl::LoadTemplateScene("Assets/Adr/Config/Table.json", &error));
    EXPECT_FALSE(scene::LoadPending());

    GameObject::Create("OldScene");
    ASSERT_TRUE(tmpl::LoadTemplateScene("Assets/Adr/Template/Home.template", &error)) << error;
    EXPECT_EQ(GameObject::Find("HomeRoot"), nullptr);  // applied at the end of the frame
    StepFrames(1);
    EXPECT_NE(GameObject::Find("HomeRoot/Camera"), nullptr);
    EXPECT_EQ(GameObject::Find("OldScene"), nullptr);
    EXPECT_EQ(scene::ActiveSceneName(), "Assets/Adr/Template/Home.template");

    // a registered scene whose file went away builds nothing and says why
    std::filesystem::remove(root_ / "Adr/Template/Home.template");
    tmpl::RegisterTemplateScene("Gone", "Assets/Adr/Template/Home.template");
    ASSERT_TRUE(scene::LoadScene("Gone"));
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("HomeRoot"), nullptr);
    EXPECT_TRUE(Log().Contains("Assets/Adr/Template/Home.template cannot be read"));
}

}  // namespace
}  // namespace eng
