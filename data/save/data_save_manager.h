#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/save/base_data.h"
#include "data/save/prefs_data_service.h"
#include "data/save/save_data_factory.h"
#include "framework/core/singleton.h"

// The loaded save records by name. Records live for the whole run: features keep
// references to them, so a wipe only forgets them.
class DataSaveManager : public Orvane::Singleton<DataSaveManager> {
public:
    static constexpr char PlayerSaveData[] = "PlayerSaveData";
    static constexpr char DailySiginSaveData[] = "DailySiginSaveData";
    static constexpr char ShopSaveData[] = "ShopSaveData";
    static constexpr char BuildHomeData[] = "BuildHomeData";
    static constexpr char TurntableSaveData[] = "TurntableSaveData";
    static constexpr char GetCoinCdData[] = "GetCoinCdData";
    static constexpr char ActivitySaveData[] = "ActivitySaveData";
    static constexpr char PiggyBankData[] = "PiggyBankData";
    static constexpr char LevelSaveData[] = "LevelSaveData";
    static constexpr char DailyRewardData[] = "DailyRewardData";
    static constexpr char PassData[] = "PassData";
    static constexpr char WeeklyTaskSaveData[] = "WeeklyTaskSaveData";
    static constexpr char RaceSaveData[] = "RaceSaveData";
    static constexpr char LevelRoundSaveNewData[] = "LevelRoundSaveNewData";
    static constexpr char WinningStreakSaveData[] = "WinningStreakSaveData";
    static constexpr char CollectionPersonalSaveData[] = "CollectionPersonalSaveData";
    static constexpr char CollectionRaceSaveData[] = "CollectionRaceSaveData";
    static constexpr char UnlimitSupplySaveData[] = "UnlimitSupplySaveData";
    static constexpr char RechargeRebateSaveData[] = "RechargeRebateSaveData";
    static constexpr char SweetKitchenSaveData[] = "SweetKitchenSaveData";
    static constexpr char ChristmasData[] = "ChristmasData";
    static constexpr char StreakActivitySaveData[] = "StreakActivitySaveData";
    static constexpr char EasterActData[] = "EasterActData";

    // Load order.
    static constexpr std::array<std::string_view, 23> dataNames = {
        PlayerSaveData,
        DailySiginSaveData,
        ShopSaveData,
        BuildHomeData,
        TurntableSaveData,
        GetCoinCdData,
        ActivitySaveData,
        PiggyBankData,
        LevelSaveData,
        DailyRewardData,
        PassData,
        WeeklyTaskSaveData,
        RaceSaveData,
        LevelRoundSaveNewData,
        WinningStreakSaveData,
        CollectionPersonalSaveData,
        CollectionRaceSaveData,
        UnlimitSupplySaveData,
        RechargeRebateSaveData,
        SweetKitchenSaveData,
        ChristmasData,
        StreakActivitySaveData,
        EasterActData,
    };
    // Where the text of an unreadable record is kept before a fresh record replaces it.
    static constexpr std::string_view kCorruptSuffix = PrefsDataService::kCorruptSuffix;

    DataSaveManager();
    ~DataSaveManager();

    // Start-up: subscribes the save-all message, then loads or creates every record in
    // load order. A stored value that cannot be read (of any kind) is kept as it is under
    // its key plus kCorruptSuffix (logged) and a fresh record takes its place. When the
    // copy cannot be made (a full disk), the fresh record's writes retry the copy first
    // and fail until it is made, so the old value is never written over. Writes nothing else.
    void LoadData();
    bool isinit() const { return isinit_; }

    // The record of that name, created (not written) when missing.
    BaseData* GetData(std::string_view name);
    // The record named after T; null when that name holds a record of another type.
    template <class T>
    T* GetData() {
        if (BaseData* found = Find(T::kTypeName)) return dynamic_cast<T*>(found);
        return static_cast<T*>(Register(T::kTypeName, std::make_unique<T>()));
    }

    // Every loaded record in one transaction: after a crash at any point each is wholly
    // old or wholly new. On failure (logged with the record names) every record is queued
    // so that the next flush retries it, and false is answered.
    bool SaveData();
    // That record now; false when the name is not loaded or the write failed.
    bool SaveData(std::string_view name);

    // The debug wipe: every record key, then every key of the store. No flush; the
    // records stay in memory for whoever holds them, but leave the deferred queue, so that
    // none writes itself back.
    bool ClearData();
    // Deletes one record's key and flushes; the record leaves the deferred queue, so that
    // it does not write itself back.
    bool ClearData(std::string_view name);

    const std::vector<std::pair<std::string, BaseData*>>& allDatas() const { return allDatas_; }

private:
    BaseData* Find(std::string_view name) const;
    BaseData* Register(std::string_view name, std::unique_ptr<BaseData> record);
    void OnSaveAllData();

    // in registration order, which is the order save-all writes them in
    std::vector<std::pair<std::string, BaseData*>> allDatas_;
    std::vector<std::unique_ptr<BaseData>> owned_;
    bool isinit_ = false;
    int ownerId_;
    static constexpr int USER_DEFAULT_ID = 0;
};
