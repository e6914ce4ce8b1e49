#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/game_object.h"

// One page world for the tests and the benchmark: the UI frame from its template,
// the page manager initialised on it, and page templates written into a scratch
// asset root at the registry's addresses.
namespace Orvane::testing {

class PageWorld {
public:
    // Registers the UI classes, builds the frame and inits the page manager. Call
    // after the world was reset (AppFixture::SetUp or eng::testing::FreshWorld).
    // With realAssets the pages come from the asset root as it is (drawn pages need
    // the atlases), and nothing is written.
    void Build(bool realAssets = false);
    ~PageWorld();

    // Writes a template for the page id's address: a full-screen root with a
    // "Panel" child, carrying `children` (JSON node texts joined by commas) under it.
    void WritePage(int id, const std::string& panelChildren = "");
    void WriteFile(const std::string& address, const std::string& text);

    eng::GameObject* frame = nullptr;
    std::filesystem::path root;

private:
    void MakeScratchRoot();
};

}  // namespace Orvane::testing
