#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/teardown.h"
#include "engine/input/inject.h"
#include "engine/loop/loop.h"
#include "engine/scene/component_registry.h"
#include "engine/template/template.h"
#include "engine/ui/font.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/lists/recycling_list.h"
#include "engine/ui/registration.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {
namespace {

// The page's own component: what its button and tabs call by name.
class PageProbe : public Component {
public:
    PageProbe() = default;
    PageProbe(const PageProbe&) = default;
    void OnPlay() { ++plays; }
    void OnTab(const std::string& tab) { tabs += tab; }
    int plays = 0;
    std::string tabs;
};

struct Entry {
    std::string title;
};

class ProbeCell : public ListCell<Entry> {
public:
    ProbeCell() = default;
    ProbeCell(const ProbeCell&) = default;
    void Initialize() override { label = GetGameObject()->FindChild("Label")->GetComponent<Text>(); }
    void UpdateContent(const Entry& e) override { label->SetText(e.title); }
    Text* label = nullptr;
};

class ProbeList : public RecyclingList<Entry> {
public:
    ProbeList() = default;
    ProbeList(const ProbeList&) = default;
};

std::string ReadFile(const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PageFromTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        teardown::RunAll();
        loop::Reset();
        SetScreenSize({1080, 1920});
        fonts::SetDefault(std::make_shared<FixedAdvanceFont>(20.0f, 40.0f));
        RegisterComponents();
        RegisterListComponents();
        ComponentRegistry::Register<PageProbe>("PageProbe");
        ComponentRegistry::RegisterMethod<PageProbe>("OnPlay", &PageProbe::OnPlay);
        ComponentRegistry::RegisterMethod<PageProbe>("OnTab", &PageProbe::OnTab);
        ComponentRegistry::Register<ProbeCell>("ProbeCell");
        ComponentRegistry::Register<ProbeList>("ProbeList");
        RecyclingList<Entry>::RegisterFields();
    }
    void TearDown() override {
        teardown::RunAll();
        loop::Reset();
    }
    static void Frame() { loop::Step(1.0f / 60.0f); }
    static glm::vec2 At(glm::vec2 design) { return glm::vec2(540, 960) + design; }
};

TEST_F(PageFromTemplate, TapsAButtonSwitchesTabsAndScrollsARecyclingList) {
    std::string error;
    auto page = tmpl::Template::Parse(ReadFile("engine/ui/lists/testdata/small_page.template"), &error);
    ASSERT_TRUE(page) << error;
    GameObject* root = page->Instantiate(nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    auto* probe = root->GetComponent<PageProbe>();
    auto* list = root->FindChild("Scroll View")->GetComponent<ProbeList>();
    std::vector<Entry> entries;
    for (int i = 0; i < 30; ++i) entries.push_back({"item " + std::to_string(i)});
    list->UpdateData(entries);
    Frame();

    // the title's escape breaks the line; the text is laid out as data for drawing
    auto* title = root->FindChild("Title")->GetComponent<Text>();
    EXPECT_EQ(title->Layout().lineWidth.size(), 2u);

    // a tap on the button runs the listener the template wired
    input::InjectTouchBegin(0, At({0, 600}));
    input::InjectTouchEnd(0, At({0, 600}));
    Frame();
    Frame();
    EXPECT_EQ(probe->plays, 1);

    // the tabs were laid out side by side by their group; tapping B turns A off first
    input::InjectTouchBegin(0, At({150, 400}));
    input::InjectTouchEnd(0, At({150, 400}));
    Frame();
    Frame();
    EXPECT_EQ(probe->tabs, "AB");
    EXPECT_TRUE(root->FindChild("Tabs/TabB")->GetComponent<Toggle>()->IsOn());

    // 800 high view, 200 a row: rows 0..3 are in view, in four cells
    auto visibleTitles = [&] {
        std::set<std::string> out;
        GameObject* content = root->FindChild("Scroll View/Viewport/Content");
        for (int i = 0; i < content->ChildCount(); ++i) {
            GameObject* cell = content->GetChild(i);
            if (cell->ActiveSelf()) out.insert(cell->GetComponent<ProbeCell>()->label->GetText());
        }
        return out;
    };
    EXPECT_EQ(visibleTitles(), (std::set<std::string>{"item 0", "item 1", "item 2", "item 3"}));
    int cellsBefore = list->CellCount();

    input::InjectTouchBegin(0, At({0, -300}));
    Frame();
    for (int y = 20; y <= 1020; y += 50) {
        input::InjectTouchMove(0, At({0, -300.0f + y}));
        Frame();
    }
    input::InjectTouchEnd(0, At({0, 720}));
    Frame();
    EXPECT_NEAR(list->ScrollOffset(), 1000, 1);
    EXPECT_EQ(visibleTitles(), (std::set<std::string>{"item 5", "item 6", "item 7", "item 8"}));
    EXPECT_LE(list->CellCount(), cellsBefore + 1);
    EXPECT_EQ(probe->plays, 1);  // the drag over the list clicked nothing
}

}  // namespace
}  // namespace eng::ui
