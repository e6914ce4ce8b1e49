#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/save/base_data.h"

// The save records and plain settings over the engine's default key-value store, and the
// deferred save queue. Every failed write is logged with what it was for and answered
// false; nothing reports success unless the store took it.
class PrefsDataService {
public:
    // Where an unreadable value is kept before anything is written over it.
    static constexpr std::string_view kCorruptSuffix = ".corrupt";

    // ---- records ----

    // Writes the record under its key and flushes the store. Inside a commit
    // (save_commit.h) the record joins it instead, to be written at its end.
    static bool UpdateData(const BaseData& record);
    // Writes the record without flushing (or joins the open commit).
    static bool InsertData(const BaseData& record);
    // The records in one store transaction, flushed even when there are none: after a
    // crash at any point each is wholly old or wholly new. On failure (logged with the
    // record names, or `what` when there are none) every record is queued so that the
    // next flush retries it, and false is answered. Inside a commit they join it.
    static bool WriteTogether(std::span<BaseData* const> records, std::string_view what);
    static bool RemoveData(const BaseData& record);

    // A new T read from the text under `key`; null when the key holds no readable T
    // (the reason in `error`).
    template <class T>
    static std::unique_ptr<T> GetDataRefl(std::string_view key, std::string* error = nullptr) {
        auto record = std::make_unique<T>();
        if (!ReadInto(*record, key, error)) return nullptr;
        return record;
    }
    template <class T>
    static std::unique_ptr<T> GetData(std::string_view key, std::string* error = nullptr) {
        return GetDataRefl<T>(key, error);
    }
    template <class T>
    static std::unique_ptr<T> NGetData(std::string_view key, std::string* error = nullptr) {
        return GetDataRefl<T>(key, error);
    }
    // Reads the text under T's type name followed by keyValue.
    template <class T>
    static std::unique_ptr<T> GetData(const T&, std::string_view keyValue, std::string* error = nullptr) {
        return GetDataRefl<T>(std::string(T::kTypeName) + std::string(keyValue), error);
    }
    // Maps the text under `key` onto `record`; false when it is missing or unreadable.
    static bool ReadInto(BaseData& record, std::string_view key, std::string* error = nullptr);

    // ---- deferred save queue ----

    // Appends the record unless it is already waiting; inside a commit it also joins it.
    static void AutoUpdateData(BaseData& record);
    // Once a frame with the scaled frame time: past one second, the queue is written.
    static void Update(float delay);
    // Writes the queue now, newest entry first. A record the store refuses stays queued
    // for the next flush. True when the queue is empty afterwards.
    static bool UpdateAll();
    static const std::vector<BaseData*>& Datas();
    static float Timer();

    // ---- plain keys ----

    static bool IsDataExit(std::string_view key);
    static bool HasSetting(std::string_view key);
    static bool DeleteData(std::string_view key);
    static std::string GetString(std::string_view key);
    static std::int32_t GetInt(std::string_view key);
    static bool SetString(std::string_view key, std::string_view value);
    static bool SetInt(std::string_view key, std::int32_t value);
    // Flushes the store.
    static bool SaveDatas();

private:
    friend class BaseData;
    friend class DataSaveManager;
    friend class SaveCommit;
    static void BeginCommit();
    // The outermost end writes what joined; a nested one leaves it to the outer.
    static bool EndCommit(std::string_view what);
    static bool CommitOpen();
    static void Join(const BaseData& record);
    // A commit whose end did not write its records: until they are written, a save of any
    // of them writes all of them, or none while one of them may not be written.
    static void Bind(const std::vector<BaseData*>& records);
    static bool WriteBound(const BaseData& record);
    // WriteTogether, telling which records were written (with every unwritten commit one of
    // them belongs to, or none of such a commit).
    static bool WriteBatch(std::span<BaseData* const> records, std::string_view what,
                           std::vector<BaseData*>* written);
    static void Forget(const BaseData* record);
    // The wipe: queued records would otherwise write themselves back a second later.
    static void DropQueue();
    // Leaves the queue without being written (its key was deleted).
    static void Dequeue(BaseData& record);

    // Copies the value under `key`, whatever its kind, to key + ".corrupt" (then
    // ".corrupt2", ...) and makes the copy durable; true when it is kept (now or on an
    // earlier start). Logged either way.
    static bool KeepAside(const std::string& key);
    // No write reaches `key` until its value is kept aside: every write first retries the
    // copy, and fails (logged) while it cannot be made.
    static void KeepBeforeWriting(const std::string& key);
    // True when `key` may be written (it holds nothing waiting to be kept aside).
    static bool MayWrite(const std::string& key);
};
