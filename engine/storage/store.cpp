#include "engine/storage/store.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/teardown.h"

namespace eng::storage {

namespace {

enum Kind { kString = 0, kInt = 1, kFloat = 2 };

Status Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return Status::Ok();
    std::string error = std::string(sql) + ": " + (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return Status::Fail(std::move(error));
}

// Resets the statement whatever happens to the caller.
struct Reset {
    sqlite3_stmt* stmt;
    ~Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // an empty view may have a null data pointer, which SQLite would store as NULL
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

}  // namespace

Store::Store(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Store::~Store() {
    if (!IsOpen()) return;
    const Status status = Close();
    if (!status) log::Error("storage: closing " + path_ + " lost unsaved writes: " + status.error);
}

std::unique_ptr<Store> Store::Open(const std::string& path, Status* status, const OpenOptions& options) {
    Status local;
    Status& result = status ? *status : local;
    sqlite3* db = nullptr;
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        result = Status::Fail("cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<Store> store(new Store(db, path));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (!options.readOnly) {
        for (const char* sql :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
              "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"}) {
            result = Exec(db, sql);
            if (!result) {
                result.error = path + ": " + result.error;
                store->FinalizeAll();
                return nullptr;
            }
        }
        if (options.maxBytes > 0) {
            const std::string sql =
                "PRAGMA max_page_count=" +
                std::to_string(std::max<std::int64_t>(1, options.maxBytes / 4096));  // the default page size
            result = Exec(db, sql.c_str());
            if (!result) {
                store->FinalizeAll();
                return nullptr;
            }
        }
    }
    result = store->Prepare();
    if (!result) {
        result.error = path + ": " + result.error;
        store->FinalizeAll();
        return nullptr;
    }
    return store;
}

std::unique_ptr<Store> Store::OpenInMemory() {
    Status status;
    auto store = Open(":memory:", &status);
    if (!store) log::Error("storage: in-memory store failed: " + status.error);
    return store;
}

Status Store::Prepare() {
    const struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } statements[] = {
        {"SELECT kind, value FROM kv WHERE key = ?1", &get_},
        {"INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
         &put_},
        {"DELETE FROM kv WHERE key = ?1", &delete_},
        {"DELETE FROM kv", &deleteAll_},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
            return Status::Fail(std::string("not a store: ") + sqlite3_errmsg(db_));
        }
    }
    return Status::Ok();
}

void Store::FinalizeAll() {
    for (sqlite3_stmt** stmt : {&get_, &put_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

Status Store::Failure(const char* what) {
    Status status = Status::Fail(std::string(what) + " failed in " + path_ + ": " + sqlite3_errmsg(db_));
    // some errors (full disk, I/O) make SQLite roll the whole transaction back
    if (inTransaction_ && sqlite3_get_autocommit(db_)) {
        inTransaction_ = false;
        lostWrites_ = true;
        status.error += " (unsaved writes since the last save were lost)";
    }
    return status;
}

Status Store::BeginWrite() {
    if (!IsOpen()) return Status::Fail("store " + path_ + " is closed");
    if (inTransaction_) return Status::Ok();
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return Failure("begin");
    inTransaction_ = true;
    return Status::Ok();
}

Status Store::WriteValue(std::string_view key, const Value& value) {
    Reset reset{put_};
    BindText(put_, 1, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(value.index()));
    if (const auto* text = std::get_if<std::string>(&value)) {
        BindText(put_, 3, *text);
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(put_, 3, *number);
    } else {
        sqlite3_bind_double(put_, 3, static_cast<double>(std::get<float>(value)));
    }
    if (sqlite3_step(put_) != SQLITE_DONE) return Failure("write");
    return Status::Ok();
}

Status Store::SetString(std::string_view key, std::string_view value) {
    Status status = BeginWrite();
    if (!status) return status;
    // bound in place: the text is not copied into a Value
    Reset reset{put_};
    BindText(put_, 1, key);
    sqlite3_bind_int(put_, 2, kString);
    BindText(put_, 3, value);
    if (sqlite3_step(put_) != SQLITE_DONE) return Failure("write");
    return Status::Ok();
}

Status Store::SetInt(std::string_view key, std::int32_t value) {
    Status status = BeginWrite();
    if (!status) return status;
    return WriteValue(key, Value(value));
}

Status Store::SetFloat(std::string_view key, float value) {
    Status status = BeginWrite();
    if (!status) return status;
    return WriteValue(key, Value(value));
}

Status Store::SetMany(std::span<const Entry> entries) {
    Status status = BeginWrite();
    if (!status) return status;
    if (sqlite3_exec(db_, "SAVEPOINT set_many", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failure("savepoint");
    for (const Entry& entry : entries) {
        status = WriteValue(entry.key, entry.value);
        if (!status) break;
    }
    if (status) {
        if (sqlite3_exec(db_, "RELEASE set_many", nullptr, nullptr, nullptr) != SQLITE_OK)
            return Failure("release");
        return status;
    }
    if (inTransaction_) {
        sqlite3_exec(db_, "ROLLBACK TO set_many", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "RELEASE set_many", nullptr, nullptr, nullptr);
    }
    return status;
}

sqlite3_stmt* Store::Lookup(std::string_view key) const {
    if (!IsOpen()) return nullptr;
    BindText(get_, 1, key);
    if (sqlite3_step(get_) != SQLITE_ROW) {
        sqlite3_reset(get_);
        return nullptr;
    }
    return get_;
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
    sqlite3_stmt* row = Lookup(key);
    if (row == nullptr) return std::string(fallback);
    Reset reset{row};
    if (sqlite3_column_int(row, 0) != kString) return std::string(fallback);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1))) : std::string();
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t fallback) const {
    sqlite3_stmt* row = Lookup(key);
    if (row == nullptr) return fallback;
    Reset reset{row};
    if (sqlite3_column_int(row, 0) != kInt) return fallback;
    return sqlite3_column_int(row, 1);
}

float Store::GetFloat(std::string_view key, float fallback) const {
    sqlite3_stmt* row = Lookup(key);
    if (row == nullptr) return fallback;
    Reset reset{row};
    if (sqlite3_column_int(row, 0) != kFloat) return fallback;
    return static_cast<float>(sqlite3_column_double(row, 1));
}

bool Store::HasKey(std::string_view key) const {
    sqlite3_stmt* row = Lookup(key);
    if (row == nullptr) return false;
    Reset reset{row};
    return true;
}

Status Store::Delete(std::string_view key) {
    Status status = BeginWrite();
    if (!status) return status;
    Reset reset{delete_};
    BindText(delete_, 1, key);
    if (sqlite3_step(delete_) != SQLITE_DONE) return Failure("delete");
    return Status::Ok();
}

Status Store::DeleteAll() {
    Status status = BeginWrite();
    if (!status) return status;
    Reset reset{deleteAll_};
    if (sqlite3_step(deleteAll_) != SQLITE_DONE) return Failure("delete all");
    return Status::Ok();
}

Status Store::Save() {
    if (!IsOpen()) return Status::Fail("store " + path_ + " is closed");
    if (lostWrites_) {
        lostWrites_ = false;
        return Status::Fail("writes to " + path_ + " were lost after an earlier failure; nothing was saved");
    }
    if (!inTransaction_) return Status::Ok();
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Status status = Failure("save");
        lostWrites_ = false;  // reported right here
        return status;
    }
    inTransaction_ = false;
    return Status::Ok();
}

Status Store::Close() {
    if (!IsOpen()) return Status::Fail("store " + path_ + " is closed");
    Status status = Save();
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    FinalizeAll();
    return status;
}

// ---- the default store ----

namespace {

std::unique_ptr<Store>& DefaultSlot() {
    static std::unique_ptr<Store> slot;
    return slot;
}

void Install(std::unique_ptr<Store> store) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        teardown::Register([] {
            DefaultSlot().reset();
            registered = false;
        });
    }
    DefaultSlot() = std::move(store);
}

}  // namespace

Store& Default() {
    if (!DefaultSlot()) Install(Store::OpenInMemory());
    return *DefaultSlot();
}

Status OpenDefault(const std::string& path, const OpenOptions& options) {
    Status status;
    auto store = Store::Open(path, &status, options);
    if (!store) return status;
    Install(std::move(store));
    return status;
}

void OpenDefaultInMemory() {
    Install(Store::OpenInMemory());
}

}  // namespace eng::storage
