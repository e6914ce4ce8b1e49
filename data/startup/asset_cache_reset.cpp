/*
 * Clears cached assets when the stored engine version differs from the build's, and separately
 * updates the catalogues and downloads what they need. Each asynchronous step is started from the
 * completion callback of the one before it, so the callbacks hold copies of whatever they use. In
 * the reset, a failure to delete a folder, clean the bundles or initialise ends the chain with
 * false. The catalogue update reports no result: its callback runs after failures as well.
 */
#include "data/startup/asset_cache_reset.h"

#include <filesystem>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/system/paths.h"

namespace Orvane {
namespace {

namespace assets = eng::assets;

bool Failed(const assets::Operation& op) {
    return op.GetStatus() != assets::Status::Succeeded;
}

// The locators still to download, one after the other.
void DownloadLocators(const std::shared_ptr<std::vector<assets::Locator>>& locators, std::size_t index,
                      const std::function<void()>& done) {
    // Past the last locator the chain is finished; an empty list arrives here at once.
    if (index >= locators->size()) {
        if (done) done();
        return;
    }
    const std::vector<std::string> keys = (*locators)[index].keys;
    // The [=] copies what the reference parameters refer to: the shared_ptr keeps the list alive
    // and done stays callable after this function has returned.
    assets::GetDownloadSize(keys).OnCompleted([=](const assets::Operation& size) {
        if (Failed(size)) {
            eng::log::Error(fmt::format("download size failed: {0}", size.Error()));
            // A failed size query ends the whole chain and leaves the later locators alone,
            // whereas a failed download below still moves on to the next one.
            if (done) done();
            return;
        }
        eng::log::Info(fmt::format("download size : {0}", size.DownloadSize()));
        // Nothing to fetch for these keys, so the download step is skipped.
        if (size.DownloadSize() <= 0) {
            DownloadLocators(locators, index + 1, done);
            return;
        }
        assets::DownloadDependencies(keys).OnCompleted([=](const assets::Operation& download) {
            eng::log::Info(fmt::format("已下载: {0}", download.PercentComplete()));
            if (!Failed(download)) eng::log::Info("下载完毕!");
            DownloadLocators(locators, index + 1, done);
        });
    });
}

}  // namespace

bool AssetCacheReset::CleanAssetCacheDirectories() {
    const std::vector<std::filesystem::path> folders = {
        eng::paths::Data() / assets::kPackageFolderName,
        eng::paths::Cache() / assets::kPackageFolderName,
        eng::paths::Data() / "aa",
        eng::paths::Data() / assets::kSystemFolderName,
    };
    for (const auto& folder : folders) {
        const auto result = eng::paths::DeleteFolder(folder);
        if (!result.ok) {
            eng::log::Warning("清理目录时出错: " + result.error);
            // Stops at once: the folders before this one have been handled, those after it stay
            // untouched.
            return false;
        }
        if (result.existed) eng::log::Info("删除目录: " + folder.string());
    }
    return true;
}

void AssetCacheReset::CleanAssetCacheAndReinitialize(const std::string& /*oldVersion*/, Done done) {
    eng::log::Info("开始清理资源缓存");
    // Every way out goes through this wrapper, which accepts an empty done and is copied into the
    // nested callbacks.
    auto finish = [done = std::move(done)](bool ok) {
        if (done) done(ok);
    };
    if (!assets::ClearDownloadCache()) eng::log::Warning("清理下载缓存失败");
    if (!CleanAssetCacheDirectories()) {
        eng::log::Error("清理失败: 缓存目录");
        finish(false);
        return;
    }
    // Initialisation is started only from this callback, once the folders are gone and the bundle
    // cache has been cleaned.
    assets::CleanBundleCache().OnCompleted([finish](const assets::Operation& clean) {
        if (Failed(clean)) {
            eng::log::Error(fmt::format("清理失败: {0}", clean.Error()));
            finish(false);
            return;
        }
        assets::Initialize().OnCompleted([finish](const assets::Operation& init) {
            const bool ok = !Failed(init);
            if (ok) {
                eng::log::Info("重新初始化成功");
                eng::log::Info("缓存清理完成");
            } else {
                eng::log::Error(fmt::format("重新初始化失败: {0}", init.Error()));
            }
            // The handle is released only after its status and error have been read.
            assets::Release(init);
            finish(ok);
        });
    });
}

void AssetCacheReset::ResetForEngineVersion(const std::string& buildVersion, Done done) {
    auto* player = DataSaveManager::instance().GetData<PlayerSaveData>();
    if (player->EngineVersion == buildVersion) {
        // With equal versions done runs inside this call, so a caller must be ready for it before
        // the function returns.
        if (done) done(true);
        return;
    }
    // The callback keeps the raw player pointer, so the record must stay alive until the reset has
    // ended.
    CleanAssetCacheAndReinitialize(player->EngineVersion,
                                   [player, buildVersion, done = std::move(done)](bool ok) {
                                       if (ok) {
                                           player->EngineVersion = buildVersion;
                                           player->SaveData();
                                       }
                                       if (done) done(ok);
                                   });
}

void AssetCacheReset::DoUpdateAssetCatalog(std::function<void()> done) {
    assets::Initialize().OnCompleted([done = std::move(done)](const assets::Operation&) {
        assets::CheckForCatalogUpdates().OnCompleted([done](const assets::Operation& check) {
            // A failed check and an empty catalogue list end alike, with done called and nothing
            // downloaded.
            if (Failed(check) || check.Catalogs().empty()) {
                if (done) done();
                return;
            }
            assets::UpdateCatalogs(check.Catalogs()).OnCompleted([done](const assets::Operation& update) {
                if (Failed(update)) {
                    if (done) done();
                    return;
                }
                // The list is copied into shared ownership because the download chain goes on
                // after this callback has returned.
                auto locators = std::make_shared<std::vector<assets::Locator>>(update.Locators());
                DownloadLocators(locators, 0, done);
            });
        });
    });
}

}  // namespace Orvane
