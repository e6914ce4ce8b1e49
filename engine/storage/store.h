#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::storage {

struct Status {
    bool ok = true;
    std::string error;  // empty when ok
    bool damaged = false;  // the file is not a sound store (not a database, or corrupt)

    explicit operator bool() const { return ok; }
    static Status Ok() { return {}; }
    static Status Fail(std::string error, bool damaged = false) { return {false, std::move(error), damaged}; }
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
// after a save opens a transaction and Save() commits it (WAL, synchronous FULL) and
// checkpoints it into the database file, so a saved write survives a backup that copies
// that file alone. A crash therefore loses at most what was written since the last
// successful Save, and never leaves part of it: everything written between two saves
// lands together or not at all.
//
// Every write and Save() answers a Status; none answers ok unless the change is in the
// open transaction (writes) or on disk (Save). A write answered ok is never dropped: when
// a failure (a full disk) makes SQLite drop the open transaction, the store writes the
// acknowledged writes again, at once or before the next write or save, and a later
// Save() that succeeds makes all of them durable together.
//
// Open() checks the file and logs a store that can only be read. Reads never fail the
// caller: a missing key, a key of another kind or a closed store gives the fallback
// ("" or 0 unless given); a read that SQLite cannot do (a store damaged while open) gives
// the fallback too but is logged and marks the store Damaged(). One store is used from
// one thread (the main thread).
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
    // wins over an earlier one). Follow with Save() to make them durable together. An entry
    // whose key holds that very value since the last save is not written again.
    Status SetMany(std::span<const Entry> entries);

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    bool HasKey(std::string_view key) const;
    // Whether `key` holds text (a record's JSON), not a number or nothing.
    bool HasString(std::string_view key) const;

    // Copies the value under `from` to `to` exactly as stored, whatever its kind.
    Status Copy(std::string_view from, std::string_view to);
    // Whether both keys exist and hold the same kind and value.
    bool SameValue(std::string_view a, std::string_view b) const;

    Status Delete(std::string_view key);
    Status DeleteAll();

    // Commits everything written since the last save.
    Status Save();
    bool HasUnsavedWrites() const { return inTransaction_ || mustRewrite_; }

    // Saves, then closes; later calls fail (writes) or give fallbacks (reads).
    Status Close();
    bool IsOpen() const { return db_ != nullptr; }
    bool IsReadOnly() const { return readOnly_; }
    // A read failed for a reason other than a missing key since the store opened.
    bool Damaged() const { return damaged_; }
    const std::string& Path() const { return path_; }

private:
    // An acknowledged write not yet saved, kept to be written again if SQLite drops it.
    struct Pending {
        enum class Kind { Put, Copy, Delete, DeleteAll };
        Kind kind;
        std::string key;  // for a copy, the key copied to; the value is the key copied from
        Value value;
    };

    Store(sqlite3* db, std::string path);
    Status Prepare();
    Status BeginWrite();
    Status WriteValue(std::string_view key, const Value& value);
    Status WritePending(const Pending& write);
    Status Apply(Pending write);
    Status Rewrite();
    Status Failure(const char* what);
    bool Run(sqlite3_stmt* statement);
    bool SavedAlready(const Entry& entry) const;
    void RememberSaved();
    sqlite3_stmt* Lookup(std::string_view key) const;
    void ReadFailed(std::string_view key, int code) const;
    void FinalizeAll();

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* copy_ = nullptr;
    sqlite3_stmt* same_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* savepoint_ = nullptr;
    sqlite3_stmt* release_ = nullptr;
    bool inTransaction_ = false;
    std::uint64_t transaction_ = 0;  // counts transactions ended, so a dropped one is told apart
    // the open transaction was dropped and the pending writes are not in SQLite now
    bool mustRewrite_ = false;
    bool rewriting_ = false;
    bool readOnly_ = false;
    mutable bool damaged_ = false;
    std::vector<Pending> pending_;
    // what the last saves left under each key they wrote (known only for those), so a
    // save-all that finds most records as they were writes only the changed ones
    std::map<std::string, Value, std::less<>> saved_;
};

// The process-wide store the game keeps its progress and settings in. Until a file is
// chosen it is a fresh in-memory store, and the engine's teardown replaces it with a fresh
// one again, so every test starts empty.
Store& Default();
// Makes the file at `path` the default store; the previous one is closed (and saved).
// A file that is no sound store (garbage, cut short, corrupt pages) is set aside under
// DamagedName(path, n) for the first free n, with its journal files, logged, and a fresh
// store takes its place, so the game still starts. On any other failure the previous
// store stays in place.
Status OpenDefault(const std::string& path, const OpenOptions& options = {});
// "<path>.damaged", then "<path>.damaged2", ...
std::string DamagedName(const std::string& path, int n);
void OpenDefaultInMemory();

}  // namespace eng::storage
