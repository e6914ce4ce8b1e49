#include "data/items/item_seams.h"

#include <fmt/format.h>

#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"

namespace Orvane {
namespace {

struct Installed {
    std::function<void(int)> skinUnlock;
    std::function<void()> winningStreakAddMax;
    std::function<std::string(bool)> personalPath;
    std::function<std::string(bool)> racePath;
};

Installed& Seams() {
    static eng::Lazy<Installed> seams;
    return seams.Get();
}

}  // namespace

void ItemSeams::SetSkinUnlock(std::function<void(int)> unlock) {
    Seams().skinUnlock = std::move(unlock);
}
void ItemSeams::SetWinningStreakAddMax(std::function<void()> addMax) {
    Seams().winningStreakAddMax = std::move(addMax);
}
void ItemSeams::SetCollectionPersonalImgPath(std::function<std::string(bool)> path) {
    Seams().personalPath = std::move(path);
}
void ItemSeams::SetCollectionRaceImgPath(std::function<std::string(bool)> path) {
    Seams().racePath = std::move(path);
}

void ItemSeams::SkinUnlock(int skinId) {
    if (!Seams().skinUnlock) {
        eng::log::Info(fmt::format("items: no skin controller installed to unlock skin {0}", skinId));
        return;
    }
    eng::Guarded("skin unlock", [&] { Seams().skinUnlock(skinId); });
}

void ItemSeams::WinningStreakAddMax() {
    if (!Seams().winningStreakAddMax) {
        eng::log::Info("items: no winning streak installed to fill");
        return;
    }
    eng::Guarded("winning streak fill", Seams().winningStreakAddMax);
}

std::string ItemSeams::CollectionPersonalImgPath(bool isBig) {
    if (!Seams().personalPath) {
        eng::log::Info("items: no personal collection installed for its icon");
        return {};
    }
    return eng::Guarded(
        "collection icon", [&] { return Seams().personalPath(isBig); }, std::string());
}

std::string ItemSeams::CollectionRaceImgPath(bool isBig) {
    if (!Seams().racePath) {
        eng::log::Info("items: no collection race installed for its icon");
        return {};
    }
    return eng::Guarded(
        "collection race icon", [&] { return Seams().racePath(isBig); }, std::string());
}

}  // namespace Orvane
