#include "engine/storage/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/storage/crash_points.h"

namespace eng::storage {

namespace {

enum Kind { kString = 0, kInt = 1, kFloat = 2 };

// The file is not a sound database: no retry or other setting can help it.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Status Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) return Status::Ok();
    std::string error = std::string(sql) + ": " + (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return Status::Fail(std::move(error), IsDamage(code));
}

// A file damaged behind a sound header opens without complaint and would read as empty;
// the quick check walks every page once.
Status CheckPages(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check(5)", -1, &stmt, nullptr);
    std::string problems;
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const std::string text = line ? line : "";
            if (text == "ok") continue;
            if (!problems.empty()) problems += "; ";
            problems += text;
        }
    }
    const std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (code != SQLITE_DONE) return Status::Fail("checking the pages: " + message, IsDamage(code));
    if (!problems.empty()) return Status::Fail("damaged pages: " + problems, true);
    return Status::Ok();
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
    result = Status::Ok();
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
    auto fail = [&](Status failure) {
        result = std::move(failure);
        result.error = path + ": " + result.error;
        store->FinalizeAll();
        return nullptr;
    };
    std::vector<std::string> setup;
    if (!options.readOnly) {
        setup = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"};
        if (options.maxBytes > 0) {
            setup.push_back("PRAGMA max_page_count=" +
                            std::to_string(std::max<std::int64_t>(1, options.maxBytes / 4096)));  // default page
        }
    }
    for (const std::string& sql : setup) {
        if (Status step = Exec(db, sql.c_str()); !step) return fail(std::move(step));
    }
    if (Status pages = CheckPages(db); !pages) return fail(std::move(pages));
    store->readOnly_ = options.readOnly || sqlite3_db_readonly(db, "main") == 1;
    if (!store->readOnly_) {
        Status table =
            Exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        if (!table) return fail(std::move(table));
    }
    if (Status prepared = store->Prepare(); !prepared) return fail(std::move(prepared));
    if (store->readOnly_) log::Warning("storage: " + path + " is open read-only: every write and save will fail");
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
        // the WHERE keeps the upsert apart from a join in SQLite's grammar
        {"INSERT INTO kv(key, kind, value) SELECT ?2, kind, value FROM kv WHERE key = ?1 "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
         &copy_},
        {"SELECT 1 FROM kv a JOIN kv b ON a.kind = b.kind AND a.value IS b.value WHERE a.key = ?1 AND b.key = ?2",
         &same_},
        // prepared once: every save runs them
        {"BEGIN IMMEDIATE", &begin_},
        {"COMMIT", &commit_},
        {"SAVEPOINT set_many", &savepoint_},
        {"RELEASE set_many", &release_},
    };
    for (const auto& s : statements) {
        const int code = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (code != SQLITE_OK) {
            return Status::Fail(std::string("not a store: ") + sqlite3_errmsg(db_), IsDamage(code));
        }
    }
    return Status::Ok();
}

void Store::FinalizeAll() {
    for (sqlite3_stmt** stmt :
         {&get_, &put_, &delete_, &deleteAll_, &copy_, &same_, &begin_, &commit_, &savepoint_, &release_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

Status Store::Failure(const char* what) {
    Status status = Status::Fail(std::string(what) + " failed in " + path_ + ": " + sqlite3_errmsg(db_),
                                 IsDamage(sqlite3_extended_errcode(db_)));
    // some errors (full disk, I/O) make SQLite roll the whole transaction back; what it
    // drops was answered ok, so it is written again
    if (inTransaction_ && sqlite3_get_autocommit(db_)) {
        ++transaction_;
        inTransaction_ = false;
        mustRewrite_ = !pending_.empty();
        if (mustRewrite_ && !rewriting_) {
            const Status again = Rewrite();
            status.error += again ? " (the writes since the last save were written again)"
                                  : " (the writes since the last save wait to be written again: " + again.error + ")";
        }
    }
    return status;
}

Status Store::Rewrite() {
    rewriting_ = true;
    Status status = Status::Ok();
    if (!Run(begin_)) {
        status = Failure("begin");
    } else {
        inTransaction_ = true;
        for (const Pending& write : pending_) {
            status = WritePending(write);
            if (!status) break;
        }
        if (!status && inTransaction_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            ++transaction_;
            inTransaction_ = false;
        }
    }
    rewriting_ = false;
    mustRewrite_ = !status;
    return status;
}

Status Store::BeginWrite() {
    if (!IsOpen()) return Status::Fail("store " + path_ + " is closed");
    if (mustRewrite_) return Rewrite();
    if (inTransaction_) return Status::Ok();
    if (!Run(begin_)) return Failure("begin");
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

Status Store::WritePending(const Pending& write) {
    switch (write.kind) {
        case Pending::Kind::Put:
            return WriteValue(write.key, write.value);
        case Pending::Kind::Copy: {
            Reset reset{copy_};
            BindText(copy_, 1, std::get<std::string>(write.value));
            BindText(copy_, 2, write.key);
            if (sqlite3_step(copy_) != SQLITE_DONE) return Failure("copy");
            return Status::Ok();
        }
        case Pending::Kind::Delete: {
            Reset reset{delete_};
            BindText(delete_, 1, write.key);
            if (sqlite3_step(delete_) != SQLITE_DONE) return Failure("delete");
            return Status::Ok();
        }
        case Pending::Kind::DeleteAll: {
            Reset reset{deleteAll_};
            if (sqlite3_step(deleteAll_) != SQLITE_DONE) return Failure("delete all");
            return Status::Ok();
        }
    }
    return Status::Fail("unknown write");
}

Status Store::Apply(Pending write) {
    Status status = BeginWrite();
    if (!status) return status;
    status = WritePending(write);
    if (!status) return status;
    if (write.kind == Pending::Kind::DeleteAll) pending_.clear();  // nothing before it matters
    pending_.push_back(std::move(write));
    return status;
}

Status Store::SetString(std::string_view key, std::string_view value) {
    return Apply({Pending::Kind::Put, std::string(key), Value(std::string(value))});
}

Status Store::SetInt(std::string_view key, std::int32_t value) {
    return Apply({Pending::Kind::Put, std::string(key), Value(value)});
}

Status Store::SetFloat(std::string_view key, float value) {
    return Apply({Pending::Kind::Put, std::string(key), Value(value)});
}

bool Store::Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

// Saved under its key by the last saves and not written since: the store holds it already.
bool Store::SavedAlready(const Entry& entry) const {
    auto it = saved_.find(entry.key);
    if (it == saved_.end() || !(it->second == entry.value)) return false;
    for (const Pending& write : pending_) {
        if (write.key == entry.key || write.kind == Pending::Kind::DeleteAll) return false;
    }
    return true;
}

// After a commit: what the committed writes left in the store.
void Store::RememberSaved() {
    for (const Pending& write : pending_) {
        switch (write.kind) {
            case Pending::Kind::Put:
                saved_[write.key] = write.value;
                break;
            case Pending::Kind::Copy:
            case Pending::Kind::Delete:
                saved_.erase(write.key);
                break;
            case Pending::Kind::DeleteAll:
                saved_.clear();
                break;
        }
    }
}

Status Store::SetMany(std::span<const Entry> entries) {
    std::size_t unchanged = 0;
    for (const Entry& entry : entries) unchanged += SavedAlready(entry) ? 1 : 0;
    if (unchanged == entries.size() && IsOpen() && !mustRewrite_) return Status::Ok();
    Status status = BeginWrite();
    if (!status) return status;
    if (!Run(savepoint_)) return Failure("savepoint");
    const std::uint64_t transaction = transaction_;
    // an entry is skipped only when nothing before it in the list is written to its key
    auto skipped = [&entries, this](std::size_t i) {
        if (!SavedAlready(entries[i])) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (entries[j].key == entries[i].key) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (unchanged > 0 && skipped(i)) continue;
        status = WriteValue(entries[i].key, entries[i].value);
        if (!status) break;
    }
    if (status) {
        if (!Run(release_)) return Failure("release");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (unchanged > 0 && skipped(i)) continue;
            pending_.push_back({Pending::Kind::Put, entries[i].key, entries[i].value});
        }
        return status;
    }
    // unless SQLite dropped the transaction (and the savepoint with it), undo the part written
    if (inTransaction_ && transaction == transaction_) {
        sqlite3_exec(db_, "ROLLBACK TO set_many", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "RELEASE set_many", nullptr, nullptr, nullptr);
    }
    return status;
}

Status Store::Copy(std::string_view from, std::string_view to) {
    if (!HasKey(from)) return Status::Fail("nothing under " + std::string(from) + " in " + path_ + " to copy");
    return Apply({Pending::Kind::Copy, std::string(to), Value(std::string(from))});
}

bool Store::SameValue(std::string_view a, std::string_view b) const {
    if (!IsOpen()) return false;
    Reset reset{same_};
    BindText(same_, 1, a);
    BindText(same_, 2, b);
    const int code = sqlite3_step(same_);
    if (code != SQLITE_ROW && code != SQLITE_DONE) ReadFailed(a, code);
    return code == SQLITE_ROW;
}

void Store::ReadFailed(std::string_view key, int code) const {
    if (IsDamage(code) || (code & 0xff) == SQLITE_IOERR) damaged_ = true;
    log::Error("storage: reading " + std::string(key) + " from " + path_ + " failed: " + sqlite3_errmsg(db_));
}

sqlite3_stmt* Store::Lookup(std::string_view key) const {
    if (!IsOpen()) return nullptr;
    BindText(get_, 1, key);
    const int code = sqlite3_step(get_);
    if (code == SQLITE_ROW) return get_;
    // a failed read is no missing key: a caller taking it for one would write over the key
    if (code != SQLITE_DONE) ReadFailed(key, code);
    sqlite3_reset(get_);
    return nullptr;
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

bool Store::HasString(std::string_view key) const {
    sqlite3_stmt* row = Lookup(key);
    if (row == nullptr) return false;
    Reset reset{row};
    return sqlite3_column_int(row, 0) == kString && sqlite3_column_type(row, 1) == SQLITE_TEXT;
}

Status Store::Delete(std::string_view key) {
    return Apply({Pending::Kind::Delete, std::string(key), Value()});
}

Status Store::DeleteAll() {
    return Apply({Pending::Kind::DeleteAll, std::string(), Value()});
}

Status Store::Save() {
    if (!IsOpen()) return Status::Fail("store " + path_ + " is closed");
    if (mustRewrite_) {
        Status again = Rewrite();
        if (!again) {
            again.error = "nothing saved in " + path_ + ": the writes since the last save could not be written again: " +
                          again.error;
            return again;
        }
    }
    if (!inTransaction_) return Status::Ok();
    crash::BeforeCommit();
    if (!Run(commit_)) return Failure("save");
    ++transaction_;
    inTransaction_ = false;
    RememberSaved();
    pending_.clear();
    // the commit is durable in the -wal; a copy of the database file alone (a backup)
    // holds it only once it is checkpointed into the file
    int logFrames = 0;
    int copied = 0;
    const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (code != SQLITE_OK || copied < logFrames) {
        log::Warning("storage: " + path_ + " saved, but not yet into the database file: " + sqlite3_errmsg(db_));
    }
    return Status::Ok();
}

Status Store::Close() {
    if (!IsOpen()) return Status::Fail("store " + path_ + " is closed");
    Status status = Save();
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    mustRewrite_ = false;
    pending_.clear();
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

std::string DamagedName(const std::string& path, int n) {
    return path + ".damaged" + (n > 1 ? std::to_string(n) : std::string());
}

namespace {

// Moves the file and its journals to the first free damaged name, so nothing of it is
// lost and a fresh store cannot pick up its stale -wal.
Status SetAside(const std::string& path, std::string& aside) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        aside = DamagedName(path, n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        if (ec) {
            std::string error = "cannot move " + path;
            error += " to " + aside + ": " + ec.message();
            return Status::Fail(std::move(error));
        }
        for (const char* journal : {"-wal", "-shm", "-journal"}) {
            if (!fs::exists(path + journal, ec)) continue;
            fs::rename(path + journal, aside + journal, ec);
            if (ec) fs::remove(path + journal, ec);  // never left beside the fresh store
        }
        return Status::Ok();
    }
    return Status::Fail("no free name to set " + path + " aside");
}

}  // namespace

Status OpenDefault(const std::string& path, const OpenOptions& options) {
    Status status;
    auto store = Store::Open(path, &status, options);
    if (!store && status.damaged && !options.readOnly) {
        std::string asideName;
        const Status aside = SetAside(path, asideName);
        if (!aside) {
            log::Error("storage: " + status.error + "; " + aside.error);
            return status;
        }
        log::Error("storage: " + status.error + "; the file is kept as " + asideName + " and a fresh store begins");
        store = Store::Open(path, &status, options);
    }
    if (!store) return status;
    Install(std::move(store));
    return status;
}

void OpenDefaultInMemory() {
    Install(Store::OpenInMemory());
}

}  // namespace eng::storage
