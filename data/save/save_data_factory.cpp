#include "data/save/save_data_factory.h"

#include <exception>
#include <string>

#include <fmt/core.h>

#include "data/save/save_records.h"
#include "framework/core/quenra_logger.h"

namespace {

struct Maker {
    std::string_view name;
    std::unique_ptr<BaseData> (*make)();
};

template <class T>
Maker MakerOf() {
    return {T::kTypeName, [] { return std::unique_ptr<BaseData>(std::make_unique<T>()); }};
}

const Maker kMakers[] = {
    MakerOf<PlayerSaveData>(),
    MakerOf<DailySiginSaveData>(),
    MakerOf<ShopSaveData>(),
    MakerOf<BuildHomeData>(),
    MakerOf<TurntableSaveData>(),
    MakerOf<GetCoinCdData>(),
    MakerOf<ActivitySaveData>(),
    MakerOf<PiggyBankData>(),
    MakerOf<LevelSaveData>(),
    MakerOf<DailyRewardData>(),
    MakerOf<PassData>(),
    MakerOf<WeeklyTaskSaveData>(),
    MakerOf<RaceSaveData>(),
    MakerOf<LevelRoundSaveNewData>(),
    MakerOf<WinningStreakSaveData>(),
    MakerOf<CollectionPersonalSaveData>(),
    MakerOf<CollectionRaceSaveData>(),
    MakerOf<UnlimitSupplySaveData>(),
    MakerOf<RechargeRebateSaveData>(),
    MakerOf<SweetKitchenSaveData>(),
    MakerOf<ChristmasData>(),
    MakerOf<StreakActivitySaveData>(),
    MakerOf<EasterActData>(),
};

std::unique_ptr<BaseData> Fallback(std::string_view name, std::string_view failure) {
    Quenra::Utils::QuenraLogger::LogError(fmt::format("无对应类型：{0},{1}", name, failure));
    return std::make_unique<BaseData>();
}

}  // namespace

std::unique_ptr<BaseData> SaveDataFactory::Create(std::string_view name) {
    for (const Maker& maker : kMakers) {
        if (maker.name != name) continue;
        try {
            return maker.make();
        } catch (const std::exception& e) {
            return Fallback(name, e.what());
        }
    }
    return Fallback(name, "no record type of that name");
}
