#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::storage {

struct Status {
    bool ok = true;
    std::string error;  // empty when ok

    explicit operator bool() const { return ok; }
    static Status Ok() { return {}; }
    static Status Fail(std::string error) { return {false, std::move(error)}; }
};

struct OpenOptions {
    bool readOnly = false;
    // Upper bound of the file's size in bytes (0 = none); a write beyond it fails as a
    // full disk would.
    std::int64_t maxBytes = 0;
};

using Value = std::variant<std::string, std::int32_t, float>;

struct Entry {
    std::string key;
    Value value;
};

// Key-value store of texts, 32-bit ints and floats in one SQLite file.
//
// Writes are visible to reads at once but become durable only at Save(): the first write
// after a save opens a transaction and Save() commits it (WAL, synchronous FULL). A crash
// therefore loses at most what was written since the last successful Save, and never
// leaves part of it: everything written between two saves lands together or not at all.
//
// Every write and Save() answers a Status; none answers ok unless the change is in the
// open transaction (writes) or on disk (Save). When a failure makes SQLite drop the open
// transaction, the writes before it are gone as well, and the next Save() says so rather
// than committing what is left.
//
// Reads never fail: a missing key, a key of another kind or a closed store gives the
// fallback ("" or 0 unless given). One store is used from one thread (the main thread).
class Store {
public:
    // Opens or creates the store file. Nothing, with the reason in `status`, when it cannot.
    static std::unique_ptr<Store> Open(const std::string& path, Status* status = nullptr,
                                       const OpenOptions& options = {});
    // A private store that lives only as long as the object; for tests.
    static std::unique_ptr<Store> OpenInMemory();

    // Close() first: an orderly shutdown keeps what was written.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    Status SetString(std::string_view key, std::string_view value);
    Status SetInt(std::string_view key, std::int32_t value);
    Status SetFloat(std::string_view key, float value);
    // All entries or none of them, within the open transaction (a later key of the list
    // wins over an earlier one). Follow with Save() to make them durable together.
    Status SetMany(std::span<const Entry> entries);

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    bool HasKey(std::string_view key) const;

    Status Delete(std::string_view key);
    Status DeleteAll();

    // Commits everything written since the last save.
    Status Save();
    bool HasUnsavedWrites() const { return inTransaction_; }

    // Saves, then closes; later calls fail (writes) or give fallbacks (reads).
    Status Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

private:
    Store(sqlite3* db, std::string path);
    Status Prepare();
    Status BeginWrite();
    Status WriteValue(std::string_view key, const Value& value);
    Status Failure(const char* what);
    sqlite3_stmt* Lookup(std::string_view key) const;
    void FinalizeAll();

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool inTransaction_ = false;
    bool lostWrites_ = false;
};

// The process-wide store the game keeps its progress and settings in. Until a file is
// chosen it is a fresh in-memory store, and the engine's teardown replaces it with a fresh
// one again, so every test starts empty.
Store& Default();
// Makes the file at `path` the default store; the previous one is closed (and saved).
// On failure the previous store stays in place.
Status OpenDefault(const std::string& path, const OpenOptions& options = {});
void OpenDefaultInMemory();

}  // namespace eng::storage
