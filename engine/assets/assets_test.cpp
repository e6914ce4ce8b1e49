#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/test_hooks.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/system/files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace eng;
using namespace eng::assets;

namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        teardown::RunAll();
        loop::Reset();
        log::SetStderr(false);
        std::random_device rd;
        base_ = fs::temp_directory_path() / ("assets_test_" + std::to_string(rd()));
        root_ = base_ / "root";
        fs::create_directories(root_);
        SetRoot(root_);
    }
    void TearDown() override {
        teardown::RunAll();
        loop::Reset();
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    void Write(const fs::path& rel, const std::string& text) const {
        auto path = root_ / rel;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop::Step(1.0f / 60.0f);
    }

    fs::path base_;
    fs::path root_;
};

TEST_F(AssetsTest, LoadCompletesInALaterFrameEvenWhenCached) {
    Write("Adr/Config/Table.json", R"({"game_x": []})");
    for (int round = 0; round < 2; ++round) {  // second round: the address is cached
        int calls = 0;
        auto handle = LoadAsync("Assets/Adr/Config/Table.json");
        handle.OnCompleted([&](const LoadHandle& h) {
            ++calls;
            EXPECT_EQ(h.GetStatus(), Status::Succeeded);
        });
        EXPECT_EQ(handle.GetStatus(), Status::None) << "round " << round;
        EXPECT_EQ(calls, 0);
        Step();
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(handle.GetStatus(), Status::Succeeded);
        auto text = handle.ResultAs<TextAsset>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), R"({"game_x": []})");
        EXPECT_EQ(text->Address(), "Assets/Adr/Config/Table.json");
    }
}

TEST_F(AssetsTest, LoadAskedFromACompletionWaitsForTheNextFrame) {
    Write("Adr/a.txt", "a");
    Write("Adr/b.txt", "b");
    LoadHandle second;
    auto first = LoadAsync("Assets/Adr/a.txt");
    first.OnCompleted([&](const LoadHandle&) { second = LoadAsync("Assets/Adr/b.txt"); });
    Step();
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(second.GetStatus(), Status::None);
    Step();
    EXPECT_EQ(second.GetStatus(), Status::Succeeded);
}

TEST_F(AssetsTest, CallbackAddedAfterCompletionRunsNextFrame) {
    Write("Adr/a.txt", "a");
    auto handle = LoadAsync("Assets/Adr/a.txt");
    Step();
    int calls = 0;
    handle.OnCompleted([&](const LoadHandle&) { ++calls; });
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetsTest, LatencyDelaysCompletionToTheNthFrame) {
    struct Case {
        int global;
        int perAddress;  // 0: none
        int expectedFrame;
    };
    const Case cases[] = {{0, 0, 1}, {1, 0, 1}, {3, 0, 3}, {3, 2, 2}, {1, 4, 4}};
    for (const auto& c : cases) {
        teardown::RunAll();
        loop::Reset();
        SetRoot(root_);
        Write("Adr/slow.txt", "s");
        test_hooks::SetLatencyFrames(c.global);
        if (c.perAddress != 0) test_hooks::SetLatencyFrames("Assets/Adr/slow.txt", c.perAddress);
        auto handle = LoadAsync("Assets/Adr/slow.txt");
        int frame = 0;
        while (!handle.IsDone() && frame < 10) {
            Step();
            ++frame;
        }
        EXPECT_EQ(frame, c.expectedFrame) << "global " << c.global << " per address " << c.perAddress;
        EXPECT_EQ(handle.GetStatus(), Status::Succeeded);
    }
}

TEST_F(AssetsTest, FailedLoadsReportInALaterFrameAndHoldNoReference) {
    Write("Adr/ok.txt", "fine");
    Write("Adr/data.bin", "??");
    std::ofstream(base_ / "secret.json") << "{}";
    fs::create_symlink(base_ / "secret.json", root_ / "Adr" / "outside.json");
    fs::create_directories(root_ / "Adr" / "Folder.json");
    test_hooks::FailAddress("Assets/Adr/ok.txt");

    const char* addresses[] = {
        "Assets/Adr/missing.json",          // no file
        "Assets/Adr/ok.txt",                // made to fail
        "Assets/Adr/data.bin",              // no loader for the kind
        "Assets/../secret.json",            // leaves the root
        "Assets/Adr/../../secret.json",     //
        "Assets/./Adr/ok.txt",              //
        "Assets/Adr//ok.txt",               // empty segment
        "Assets/Adr\\ok.txt",               // backslash
        "Adr/ok.txt",                       // not an asset address
        "/etc/passwd",                      // absolute
        "",                                 //
        "Assets/Adr/outside.json",          // a link out of the root
        "Assets/Adr/Folder.json",           // a folder, not a file
    };
    for (const char* address : addresses) {
        Status seen = Status::None;
        auto handle = LoadAsync(address);
        handle.OnCompleted([&](const LoadHandle& h) { seen = h.GetStatus(); });
        EXPECT_EQ(handle.GetStatus(), Status::None) << address;
        Step();
        EXPECT_EQ(seen, Status::Failed) << address;
        EXPECT_EQ(handle.Result(), nullptr) << address;
        EXPECT_FALSE(handle.Error().empty()) << address;
        EXPECT_EQ(RefCount(address), 0) << address;
        EXPECT_EQ(LoadNow(address), nullptr) << address;
    }
    test_hooks::FailAddress("Assets/Adr/ok.txt", false);
    auto again = LoadAsync("Assets/Adr/ok.txt");
    Step();
    EXPECT_EQ(again.GetStatus(), Status::Succeeded);
}

TEST_F(AssetsTest, ReferencesCountPerAddressAndTheLastReleaseUnloads) {
    Write("Adr/a.txt", "one");
    auto h1 = LoadAsync("Assets/Adr/a.txt");
    auto h2 = LoadAsync("Assets/Adr/a.txt");
    EXPECT_EQ(RefCount("Assets/Adr/a.txt"), 2);
    Step();
    EXPECT_TRUE(IsCached("Assets/Adr/a.txt"));
    EXPECT_EQ(h1.Result(), h2.Result());

    Release(h1);
    EXPECT_EQ(RefCount("Assets/Adr/a.txt"), 1);
    EXPECT_TRUE(IsCached("Assets/Adr/a.txt"));
    {
        LogCapture capture;
        Release(h1);  // twice: ignored
        EXPECT_TRUE(capture.Contains("released twice"));
    }
    EXPECT_EQ(RefCount("Assets/Adr/a.txt"), 1);
    Release(h2);
    EXPECT_EQ(RefCount("Assets/Adr/a.txt"), 0);
    EXPECT_FALSE(IsCached("Assets/Adr/a.txt"));

    // unloaded: the next load reads the file again
    Write("Adr/a.txt", "two");
    auto h3 = LoadAsync("Assets/Adr/a.txt");
    Step();
    EXPECT_EQ(h3.ResultAs<TextAsset>()->Text(), "two");
    EXPECT_EQ(h1.ResultAs<TextAsset>()->Text(), "one");  // earlier holders keep what they had
}

TEST_F(AssetsTest, ReleasingAPendingLoadCancelsItsCallbacks) {
    Write("Adr/a.txt", "a");
    int calls = 0;
    auto kept = LoadAsync("Assets/Adr/a.txt");
    auto dropped = LoadAsync("Assets/Adr/a.txt");
    dropped.OnCompleted([&](const LoadHandle&) { ++calls; });
    Release(dropped);
    EXPECT_EQ(RefCount("Assets/Adr/a.txt"), 1);
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kept.GetStatus(), Status::Succeeded);
    EXPECT_EQ(RefCount("Assets/Adr/a.txt"), 1);
}

TEST_F(AssetsTest, HandlesFromAnEarlierWorldDoNotTouchTheNextOne) {
    Write("Adr/a.txt", "a");
    auto old = LoadAsync("Assets/Adr/a.txt");
    Step();
    teardown::RunAll();
    loop::Reset();
    SetRoot(root_);
    auto fresh = LoadAsync("Assets/Adr/a.txt");
    Release(old);
    EXPECT_EQ(RefCount("Assets/Adr/a.txt"), 1);
    Step();
    EXPECT_EQ(fresh.GetStatus(), Status::Succeeded);
}

TEST_F(AssetsTest, AtlasAliasesShareOneFileAndOneCacheEntry) {
    Write("Adr/Atlas/Items.atlas", R"({"sprites": [
        {"name": "coin", "rect": [0, 0, 32, 16]},
        {"name": "gem", "rect": [32, 0, 8, 8], "pivot": [0, 1], "border": [1, 2, 3, 4]}]})");
    Write("Adr/Atlas/Items.png", "PNGBYTES");
    auto a = LoadAsync("Assets/Adr/Atlas/Items.spriteatlasv2");
    auto b = LoadAsync("Assets/Adr/Atlas/Items.atlas");
    EXPECT_EQ(RefCount("Assets/Adr/Atlas/Items.spriteatlas"), 2);
    EXPECT_EQ(KindOfAddress("Assets/Adr/Atlas/Items.spriteatlasv2"), Kind::Atlas);
    Step();
    auto atlas = a.ResultAs<SpriteAtlas>();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas, b.ResultAs<SpriteAtlas>());
    EXPECT_EQ(atlas->SpriteCount(), 2);
    EXPECT_EQ(atlas->GetTexture()->Bytes(), "PNGBYTES");
    auto coin = atlas->GetSprite("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Rect(), glm::vec4(0, 0, 32, 16));
    EXPECT_EQ(coin->Pivot(), glm::vec2(0.5f, 0.5f));
    auto gem = atlas->GetSprite("gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->Pivot(), glm::vec2(0, 1));
    EXPECT_EQ(gem->Border(), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(gem->GetTexture(), atlas->GetTexture());
    EXPECT_EQ(atlas->GetSprite("nothing"), nullptr);
}

TEST_F(AssetsTest, BrokenAtlasesFailToLoad) {
    const char* atlases[] = {
        R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1]}]})",       // picture missing
        R"(not json)",                                                 //
        R"({"picture": "../x.png", "sprites": []})",                   // picture outside
        R"({"picture": "P.png", "sprites": [{"name": "a"}]})",         // no rect
        R"({"picture": "P.png", "sprites": [{"name": "a", "rect": [0, 0, 1, 1]},
                                            {"name": "a", "rect": [0, 0, 1, 1]}]})",  // named twice
        R"({"picture": "Link.png", "sprites": []})",                   // picture linked from outside
    };
    Write("Adr/P.png", "p");
    Write("x.png", "x");
    std::ofstream(base_ / "secret.png") << "secret";
    fs::create_symlink(base_ / "secret.png", root_ / "Adr" / "Link.png");
    for (const char* text : atlases) {
        Write("Adr/Broken.atlas", text);
        auto h = LoadAsync("Assets/Adr/Broken.atlas");
        Step();
        EXPECT_EQ(h.GetStatus(), Status::Failed) << text;
        EXPECT_FALSE(h.Error().empty()) << text;
    }
}

TEST_F(AssetsTest, PicturesLoadAsTextureOrSpriteAndClipsKeepTheirBytes) {
    Write("Adr/Texture/Bg/bg1.jpg", "JPEG");
    Write("Adr/Audio/Sound/Button.ogg", "OGG");
    auto picture = LoadAsync("Assets/Adr/Texture/Bg/bg1.jpg");
    auto clip = LoadAsync("Assets/Adr/Audio/Sound/Button.ogg");
    Step();
    auto texture = picture.ResultAs<Texture>();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Format(), "jpg");
    EXPECT_EQ(texture->Bytes(), "JPEG");
    auto sprite = picture.ResultAs<Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(sprite->Pivot(), glm::vec2(0.0f));
    EXPECT_EQ(picture.ResultAs<SpriteAtlas>(), nullptr);

    auto audio = clip.ResultAs<AudioClip>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->Format(), "ogg");
    EXPECT_EQ(audio->Bytes(), "OGG");
    EXPECT_EQ(audio->Name(), "Button");
}

// The smallest headers that carry a size: a PNG's IHDR, and a JPEG's start of frame after
// an application segment (baseline and progressive).
std::string PngHeader(int w, int h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
    }
    return b;
}
std::string JpegHeader(int w, int h, char frameMarker) {
    std::string b("\xff\xd8\xff\xe0\x00\x04" "ab", 8);
    b += std::string("\xff", 1) + frameMarker + std::string("\x00\x0b\x08", 3);
    for (int v : {h, w}) {
        b.push_back(static_cast<char>((v >> 8) & 0xff));
        b.push_back(static_cast<char>(v & 0xff));
    }
    return b + std::string("\x01\x01\x11\x00", 4);
}

TEST_F(AssetsTest, PicturesKnowTheirSizeFromTheirHeader) {
    struct Case {
        const char* file;
        std::string bytes;
        glm::ivec2 size;
    };
    const Case cases[] = {
        {"Adr/Texture/Bg/a.png", PngHeader(540, 960), {540, 960}},
        {"Adr/Texture/Bg/b.jpg", JpegHeader(1080, 1920, '\xc0'), {1080, 1920}},
        {"Adr/Texture/Bg/c.jpg", JpegHeader(300, 20, '\xc2'), {300, 20}},
        {"Adr/Texture/Bg/d.jpg", "JPEG", {0, 0}},                            // not a picture at all
        {"Adr/Texture/Bg/e.jpg", JpegHeader(64, 64, '\xc0').substr(0, 14), {0, 0}},  // cut short
    };
    for (const Case& c : cases) {
        Write(c.file, c.bytes);
        auto handle = LoadAsync(std::string("Assets/") + c.file);
        Step();
        auto texture = handle.ResultAs<Texture>();
        ASSERT_NE(texture, nullptr) << c.file;
        EXPECT_EQ(glm::ivec2(texture->Width(), texture->Height()), c.size) << c.file;
        auto sprite = handle.ResultAs<Sprite>();
        ASSERT_NE(sprite, nullptr) << c.file;
        EXPECT_EQ(sprite->Rect(), glm::vec4(0.0f, 0.0f, glm::vec2(c.size))) << c.file;
    }
}

TEST_F(AssetsTest, RegisteredLoadersTakeTheirExtensionAndTheirFailuresAreReported) {
    struct Upper final : Asset {
        explicit Upper(std::string t) : Asset(Kind::Unknown), text(std::move(t)) {}
        std::string text;
    };
    RegisterLoader(".upper", Kind::Unknown, [](const LoadRequest& r, std::string& error) -> std::shared_ptr<Asset> {
        if (r.bytes == "throw") throw std::runtime_error("boom");
        if (r.bytes.empty()) {
            error = "empty";
            return nullptr;
        }
        std::string t = r.bytes;
        for (auto& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return std::make_shared<Upper>(t);
    });
    Write("Adr/a.upper", "abc");
    Write("Adr/b.upper", "throw");
    Write("Adr/c.upper", "");
    auto a = LoadAsync("Assets/Adr/a.upper");
    auto b = LoadAsync("Assets/Adr/b.upper");
    auto c = LoadAsync("Assets/Adr/c.upper");
    Step();
    ASSERT_NE(a.ResultAs<Upper>(), nullptr);
    EXPECT_EQ(a.ResultAs<Upper>()->text, "ABC");
    EXPECT_EQ(b.GetStatus(), Status::Failed);
    EXPECT_NE(b.Error().find("boom"), std::string::npos);
    EXPECT_EQ(c.GetStatus(), Status::Failed);
    EXPECT_EQ(c.Error(), "empty");
}

TEST_F(AssetsTest, AThrowingCallbackIsLoggedAndOthersStillRun) {
    Write("Adr/a.txt", "a");
    LogCapture capture;
    bool second = false;
    auto h = LoadAsync("Assets/Adr/a.txt");
    h.OnCompleted([](const LoadHandle&) { throw std::runtime_error("bad holder"); });
    h.OnCompleted([&](const LoadHandle&) { second = true; });
    Step();
    EXPECT_TRUE(second);
    EXPECT_TRUE(capture.Contains("bad holder"));
}

TEST_F(AssetsTest, PreDownloadWalksDependenciesOneFilePerFrame) {
    // a tiny kind whose files list the addresses they need, one a line
    RegisterLoader(
        ".needs", Kind::Text,
        [](const LoadRequest& r, std::string&) -> std::shared_ptr<Asset> { return std::make_shared<TextAsset>(r.bytes); },
        [](const LoadRequest& r) {
            std::vector<std::string> out;
            std::string line;
            std::istringstream in(r.bytes);
            while (std::getline(in, line)) {
                if (!line.empty()) out.push_back(line);
            }
            return out;
        });
    Write("Adr/top.needs", "Assets/Adr/mid.needs\nAssets/Adr/leaf.txt\n");
    Write("Adr/mid.needs", "Assets/Adr/leaf.txt\n");
    Write("Adr/leaf.txt", "leaf");

    auto op = DownloadDependencies("Assets/Adr/top.needs");
    EXPECT_EQ(op.GetStatus(), Status::None);
    std::vector<float> percents;
    while (!op.IsDone() && percents.size() < 10) {
        Step();
        percents.push_back(op.PercentComplete());
    }
    EXPECT_EQ(op.GetStatus(), Status::Succeeded) << op.Error();
    ASSERT_EQ(percents.size(), 3u);  // top, mid, leaf (once)
    EXPECT_FLOAT_EQ(percents[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(percents[1], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(percents[2], 1.0f);
    EXPECT_FALSE(IsCached("Assets/Adr/top.needs"));  // a download is not a load

    fs::remove(root_ / "Adr" / "leaf.txt");
    auto missing = DownloadDependencies("Assets/Adr/top.needs");
    Step(5);
    EXPECT_EQ(missing.GetStatus(), Status::Failed);
    EXPECT_NE(missing.Error().find("Assets/Adr/leaf.txt"), std::string::npos);
}

TEST_F(AssetsTest, AnAssetThatCannotBeReadSaysWhatFailed) {
    fs::create_directories(root_ / "Adr" / "Folder.json");
    fs::create_directories(root_ / "Adr");
    ASSERT_EQ(mkfifo((root_ / "Adr" / "Pipe.json").c_str(), 0600), 0);
    Write("Adr/Locked.json", "{}");
    fs::permissions(root_ / "Adr" / "Locked.json", fs::perms::none);
    struct Case {
        const char* address;
        const char* said;
    };
    std::vector<Case> cases = {
        {"Assets/Adr/Missing.json", "no such file"},
        {"Assets/Adr/Folder.json", "a folder"},
        {"Assets/Adr/Pipe.json", "not a regular file"},
    };
    if (geteuid() != 0) cases.push_back({"Assets/Adr/Locked.json", "Permission denied"});  // root reads it anyway
    for (const auto& c : cases) {
        auto handle = LoadAsync(c.address);
        Step();
        EXPECT_EQ(handle.GetStatus(), Status::Failed) << c.address;
        EXPECT_NE(handle.Error().find(c.said), std::string::npos) << c.address << ": " << handle.Error();
        EXPECT_NE(handle.Error().find(c.address), std::string::npos) << handle.Error();
        std::string error;
        EXPECT_EQ(LoadNow(c.address, &error), nullptr);
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

TEST_F(AssetsTest, ALinkSwappedOrMadeJustBeforeTheOpenCannotLeadOutOfTheRoot) {
    Write("Adr/Inside.json", R"({"inside": 1})");
    std::ofstream(base_ / "Secret.json") << R"({"secret": 1})";
    fs::create_symlink(root_ / "Adr" / "Inside.json", root_ / "Adr" / "Swapped.json");
    struct Case {
        const char* address;
        fs::path link;
    };
    const Case cases[] = {
        {"Assets/Adr/Swapped.json", root_ / "Adr" / "Swapped.json"},  // looked at while it led inside
        {"Assets/Adr/Later.json", root_ / "Adr" / "Later.json"},      // not there when looked for
    };
    for (const auto& c : cases) {
        // the link changes between every look at the name and the open
        files::test_hooks::SetBeforeOpen([&](const fs::path&) {
            std::error_code ec;
            fs::remove(c.link, ec);
            fs::create_symlink(base_ / "Secret.json", c.link);
        });
        std::string error;
        EXPECT_EQ(LoadNow(c.address, &error), nullptr) << c.address;
        EXPECT_NE(error.find("out of the root"), std::string::npos) << error;
        auto handle = LoadAsync(c.address);
        Step();
        EXPECT_EQ(handle.GetStatus(), Status::Failed) << c.address;
        EXPECT_EQ(handle.Result(), nullptr);
        files::test_hooks::SetBeforeOpen(nullptr);
    }
}

TEST_F(AssetsTest, PreDownloadOfAnAtlasNeedsItsPicture) {
    Write("Adr/Atlas/Items.atlas", R"({"sprites": []})");
    Write("Adr/Atlas/Shop.atlas", R"({"picture": "Sheet.png", "sprites": []})");
    Write("Adr/Atlas/Items.png", "p");
    Write("Adr/Atlas/Sheet.png", "p");
    for (const char* atlas : {"Assets/Adr/Atlas/Items.spriteatlasv2", "Assets/Adr/Atlas/Shop.atlas"}) {
        auto present = DownloadDependencies(atlas);
        Step(3);
        EXPECT_EQ(present.GetStatus(), Status::Succeeded) << atlas << ": " << present.Error();
    }
    fs::remove(root_ / "Adr/Atlas/Items.png");
    fs::remove(root_ / "Adr/Atlas/Sheet.png");
    const std::pair<const char*, const char*> missing[] = {
        {"Assets/Adr/Atlas/Items.spriteatlasv2", "Assets/Adr/Atlas/Items.png"},
        {"Assets/Adr/Atlas/Shop.atlas", "Assets/Adr/Atlas/Sheet.png"}};
    for (const auto& [atlas, picture] : missing) {
        auto op = DownloadDependencies(atlas);
        Step(3);
        EXPECT_EQ(op.GetStatus(), Status::Failed) << atlas;
        EXPECT_NE(op.Error().find(picture), std::string::npos) << op.Error();
    }
}

TEST_F(AssetsTest, CatalogueOperationsCompleteLaterAndFailWhenMadeTo) {
    test_hooks::SetCatalogUpdate({{"remote", {"Assets/Adr/a.txt", "Assets/Adr/b.txt"}}});
    test_hooks::SetDownloadSize("Assets/Adr/a.txt", 100);
    test_hooks::SetDownloadSize("Assets/Adr/b.txt", 20);

    auto init = Initialize();
    auto check = CheckForCatalogUpdates();
    auto update = UpdateCatalogs({"remote"});
    auto size = GetDownloadSize({"Assets/Adr/a.txt", "Assets/Adr/b.txt", "Assets/Adr/c.txt"});
    for (const auto* op : {&init, &check, &update, &size}) EXPECT_FALSE(op->IsDone());
    Step();
    for (const auto* op : {&init, &check, &update, &size}) EXPECT_EQ(op->GetStatus(), Status::Succeeded);
    EXPECT_EQ(check.Catalogs(), std::vector<std::string>{"remote"});
    ASSERT_EQ(update.Locators().size(), 1u);
    EXPECT_EQ(update.Locators()[0].keys.size(), 2u);
    EXPECT_EQ(size.DownloadSize(), 120);
    EXPECT_TRUE(ClearDownloadCache());

    const test_hooks::OperationKind kinds[] = {test_hooks::OperationKind::Initialize,
                                            test_hooks::OperationKind::CleanBundleCache,
                                            test_hooks::OperationKind::CheckForCatalogUpdates};
    for (auto kind : kinds) test_hooks::FailOperation(kind, "disk gone");
    for (const auto& op : {Initialize(), CleanBundleCache(), CheckForCatalogUpdates()}) {
        std::string seen;
        op.OnCompleted([&](const Operation& o) { seen = o.Error(); });
        Step();
        EXPECT_EQ(op.GetStatus(), Status::Failed);
        EXPECT_EQ(seen, "disk gone");
    }
}

TEST_F(AssetsTest, RootDefaultsToTheEnvironmentSetting) {
    SetRoot({});
    const char* env = std::getenv("GAME_ASSET_ROOT");
    if (env != nullptr && *env != '\0') {
        EXPECT_EQ(Root(), fs::path(env));
    } else {
        EXPECT_EQ(Root(), fs::current_path() / "assets");
    }
    EXPECT_EQ(ResolveAddress("Assets/Adr/Config/Game_LevelCfg.json"), Root() / "Adr/Config/Game_LevelCfg.json");
    EXPECT_EQ(ResolveAddress("Assets/Adr/Atlas/Box.spriteatlasv2"), Root() / "Adr/Atlas/Box.atlas");
}

}  // namespace
