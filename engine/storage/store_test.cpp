/*
 * Exercises the store against SQLite files in throwaway directories and in memory: tests write,
 * then save, close or kill the writer, and compare what a later read or a fresh open gives back.
 * Crashes are played by forked children that end without closing their store, and a full disk by a
 * size cap set on the store or on the whole process. Outcomes travel as Status values, so the
 * failure tests look at both the refusal and the state left behind. The default-store tests share
 * one process-wide store and finish by running the teardown, which leaves an empty in-memory one
 * for the next test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/storage/store.h"

namespace eng::storage {
namespace {

namespace fs = std::filesystem;

// Owns a uniquely named directory and deletes it with its contents at scope end. Declare it before
// the stores that use it: locals are destroyed in reverse order, so the stores then close while
// their files still exist.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "store_test_XXXXXX").string();
        // mkdtemp replaces the trailing X characters in the buffer it is given, so the pattern has
        // to be a writable string and not a literal.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code keeps a failed cleanup from throwing out of the
        // destructor.
        fs::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// Uses EXPECT because ASSERT cannot return from a function with a result. A failed open is
// therefore recorded but still hands back null, so a caller that must stop there asserts on the
// pointer itself.
std::unique_ptr<Store> MustOpen(const std::string& path, const OpenOptions& options = {}) {
    Status status;
    auto store = Store::Open(path, &status, options);
    EXPECT_TRUE(store) << status.error;
    return store;
}

TEST(Store, EachKindReadsBackOnlyAsItsOwnKind) {
    auto store = Store::OpenInMemory();
    ASSERT_TRUE(store->SetString("text", "你好"));
    ASSERT_TRUE(store->SetString("empty", ""));
    ASSERT_TRUE(store->SetInt("int", -7));
    ASSERT_TRUE(store->SetFloat("float", 0.25f));
    struct Case {
        const char* key;
        std::string text;
        int number;
        float real;
        bool has;
    };
    // Each row lists what all three getters give without an explicit fallback. The key "int" holds
    // -7, so GetInt gives -7 while GetString gives "" and GetFloat gives 0. The "empty" and
    // "missing" rows read alike and differ only in HasKey.
    const std::vector<Case> cases = {
        {"text", "你好", 0, 0, true},  {"empty", "", 0, 0, true},    {"int", "", -7, 0, true},
        {"float", "", 0, 0.25f, true}, {"missing", "", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetString(c.key), c.text);
        EXPECT_EQ(store->GetInt(c.key), c.number);
        EXPECT_EQ(store->GetFloat(c.key), c.real);
        EXPECT_EQ(store->HasKey(c.key), c.has);
    }
    // A fallback that differs from the default shows that the caller's value is returned, both for
    // a missing key and for a key of another kind.
    EXPECT_EQ(store->GetInt("missing", -1), -1);
    EXPECT_EQ(store->GetString("int", "fallback"), "fallback");

    ASSERT_TRUE(store->SetInt("text", 3));  // a key changes kind when written as another
    EXPECT_EQ(store->GetString("text"), "");
    EXPECT_EQ(store->GetInt("text"), 3);

    ASSERT_TRUE(store->Delete("int"));
    EXPECT_FALSE(store->HasKey("int"));
    // Deleting a key that does not exist counts as success.
    ASSERT_TRUE(store->Delete("never-there"));
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("float"));
    EXPECT_TRUE(store->Save());
}

TEST(Store, EmbeddedZeroBytesAndLongTextsSurvive) {
    auto store = Store::OpenInMemory();
    // The explicit length 3 keeps the bytes after the zero, where a plain C string would end at
    // "a". The whole text is 3 + 1048576 = 1048579 bytes.
    const std::string text = std::string("a\0b", 3) + std::string(1 << 20, 'z');
    ASSERT_TRUE(store->SetString("blob", text));
    EXPECT_EQ(store->GetString("blob"), text);
}

TEST(Store, SavedWritesSurviveAReopen) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = MustOpen(path);
        ASSERT_TRUE(store->SetString("PlayerSaveData0", "{\"level\": 5}"));
        ASSERT_TRUE(store->SetInt("Music", 1));
        ASSERT_TRUE(store->SetFloat("volume", 0.5f));
        EXPECT_TRUE(store->HasUnsavedWrites());
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedWrites());
        // Comes after the save, so only the commit made by Close can carry this delete into the
        // file.
        ASSERT_TRUE(store->Delete("volume"));
        ASSERT_TRUE(store->Close());  // an orderly close keeps the delete too
    }
    auto store = MustOpen(path);
    EXPECT_EQ(store->GetString("PlayerSaveData0"), "{\"level\": 5}");
    EXPECT_EQ(store->GetInt("Music"), 1);
    EXPECT_FALSE(store->HasKey("volume"));
}

// Runs `body` in a child process that ends without any cleanup, as a crash would.
template <class Body>
void InCrashingChild(Body body) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        // _exit skips destructors and exit handlers, so the child does not run the parent's
        // cleanup, such as removing the shared temporary directory. Locals of `body` are still
        // destroyed when it returns, so a body that must leave its store unclosed calls _exit
        // itself.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Tells a child that ended through _exit from one killed by a signal; only in the first case
    // does the exit code mean anything.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

TEST(Store, WritesAreVisibleAtOnceButDurableOnlyAfterSave) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    InCrashingChild([&] {
        auto store = Store::Open(path);
        store->SetInt("saved", 1);
        store->SetInt("pair", 1);
        store->Save();
        store->SetInt("unsaved", 2);
        store->SetInt("pair", 2);
        // A failed expectation in the child would be recorded only in the child's memory, so it
        // reports through its exit code, which the parent requires to be 0.
        if (store->GetInt("unsaved") != 2 || store->GetInt("pair") != 2) _exit(3);
        _exit(0);  // no close, no destructor
    });
    auto store = MustOpen(path);
    EXPECT_EQ(store->GetInt("saved"), 1);
    // "pair" was saved as 1 and then overwritten with 2 without a save, so the reopened file must
    // give the old value and not merely lack the new key.
    EXPECT_EQ(store->GetInt("pair"), 1);
    EXPECT_FALSE(store->HasKey("unsaved"));
}

TEST(Store, AKilledWriterNeverLeavesAHalfSaveOrLosesACommittedOne) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::mt19937 random(20261227);
    int lastSeen = 0;
    // Every round reopens the same file, so damage done by one kill would show in later rounds
    // too.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFds[0]);
            auto store = Store::Open(path);
            if (!store) _exit(2);
            // Continues from the stored counter, so the numbers keep growing across kills. The
            // loop has no end of its own: the child runs until it is killed or a step fails.
            for (int i = store->GetInt("a") + 1;; ++i) {
                // three keys per save; a reader must see all three from one save or from another
                store->SetInt("a", i);
                // Length and letter both follow from i, so the reader can rebuild the expected
                // text from "a" alone. For i = 27 it is 127 times 'b'.
                store->SetString("blob", std::string(100 + i % 3000, static_cast<char>('a' + i % 26)));
                const std::vector<Entry> batch = {{"b", i}, {"c", static_cast<float>(i)}};
                if (!store->SetMany(batch) || !store->Save()) _exit(3);
                // The number is sent only after Save answered ok, so whatever the parent receives
                // is a save the store has acknowledged.
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent must drop its own write end; otherwise the draining loop below would wait
        // forever instead of seeing end of file once the child is dead.
        close(pipeFds[1]);
        int committed = 0;
        // Waits for the first acknowledged save, so each round that goes on adds at least one. If
        // the child exits early, the read gives 0 bytes and the test stops here.
        ASSERT_EQ(read(pipeFds[0], &committed, sizeof committed), static_cast<ssize_t>(sizeof committed));
        // Waits between 0 and 4000 microseconds, so that the kill lands at varying points of a
        // write, a save or a report.
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself: " << WEXITSTATUS(status);
        int value = 0;
        // Numbers already in the pipe outlive the child. Reading until end of file leaves the last
        // acknowledged save in `committed`.
        while (read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
            committed = value;
        close(pipeFds[0]);

        auto store = MustOpen(path);
        ASSERT_TRUE(store);
        const int a = store->GetInt("a");
        EXPECT_GE(a, committed);  // a save that returned ok is never lost
        EXPECT_GE(a, lastSeen);
        // The child may die after Save finished but before its number was sent. With 41 as the
        // last number received, the file may hold 41 or 42, but not 43.
        EXPECT_LE(a, committed + 1);  // at most one save finished unreported
        EXPECT_EQ(store->GetInt("b"), a);
        EXPECT_EQ(store->GetFloat("c"), static_cast<float>(a));
        EXPECT_EQ(store->GetString("blob"), std::string(100 + a % 3000, static_cast<char>('a' + a % 26)));
        lastSeen = a;
    }
    // Fifty rounds with at least one save each reach 50 already, so going past it needs some round
    // to have saved more than once before its kill.
    EXPECT_GT(lastSeen, 50);
}

TEST(Store, FailuresAreReportedNeverPassedOffAsSuccess) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = MustOpen(path);
        ASSERT_TRUE(store->SetInt("kept", 1));
        ASSERT_TRUE(store->Save());
    }

    // read-only file
    {
        // The value saved above must still be readable, while each kind of change is refused with
        // a failed Status.
        auto store = MustOpen(path, {.readOnly = true});
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("kept"), 1);
        const Status write = store->SetInt("new", 2);
        EXPECT_FALSE(write);
        EXPECT_FALSE(write.error.empty());
        EXPECT_FALSE(store->Delete("kept"));
        EXPECT_FALSE(store->DeleteAll());
        const std::vector<Entry> batch = {{"x", 1}};
        EXPECT_FALSE(store->SetMany(batch));
    }

    // closed store
    {
        auto store = MustOpen(path);
        ASSERT_TRUE(store->Close());
        EXPECT_FALSE(store->IsOpen());
        EXPECT_FALSE(store->SetString("k", "v"));
        EXPECT_FALSE(store->SetInt("k", 1));
        EXPECT_FALSE(store->SetFloat("k", 1));
        EXPECT_FALSE(store->Delete("kept"));
        EXPECT_FALSE(store->DeleteAll());
        EXPECT_FALSE(store->Save());
        // Closing a second time is reported as a failure, like the other calls on a closed store.
        EXPECT_FALSE(store->Close());
        // The file holds 1 under this key, so getting -1 shows that the fallback was used and
        // nothing was read.
        EXPECT_EQ(store->GetInt("kept", -1), -1);
        EXPECT_FALSE(store->HasKey("kept"));
    }

    // a file that is no store
    {
        const std::string junk = dir.File("junk.db");
        FILE* f = fopen(junk.c_str(), "w");
        fputs("this is not a database file at all, just text that goes on for a while......", f);
        fclose(f);
        Status status;
        EXPECT_FALSE(Store::Open(junk, &status));
        EXPECT_FALSE(status.error.empty());
        EXPECT_FALSE(Store::Open(dir.File("no/such/folder/x.db"), &status));
        EXPECT_FALSE(status.error.empty());
    }

    // Opens the original file once more to show that the refused writes and deletes above left no
    // trace in it.
    auto store = MustOpen(path);
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("new"));
}

TEST(Store, AWriteProtectedFileRefusesWrites) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root; the read-only open covers this";
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = MustOpen(path);
        ASSERT_TRUE(store->SetInt("kept", 1));
        ASSERT_TRUE(store->Close());
    }
    fs::permissions(path, fs::perms::owner_read);
    Status status;
    auto store = Store::Open(path, &status);
    // Two outcomes are accepted: the open is refused with a reason, or it succeeds and then the
    // write or the save fails.
    if (!store) {
        EXPECT_FALSE(status.error.empty());
        return;
    }
    const Status write = store->SetInt("new", 2);
    const Status save = store->Save();
    EXPECT_FALSE(write && save);
}

TEST(Store, AFullDiskFailsTheWriteAndKeepsWhatWasSaved) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    // The cap is 65536 bytes, so a value of 262144 bytes cannot fit, while the small entries can.
    const OpenOptions small{.maxBytes = 64 * 1024};
    {
        auto store = MustOpen(path, small);
        ASSERT_TRUE(store->SetString("record", "saved"));
        ASSERT_TRUE(store->Save());

        ASSERT_TRUE(store->SetInt("before", 1));
        const Status big = store->SetString("huge", std::string(256 * 1024, 'x'));
        EXPECT_FALSE(big);
        // either the earlier write is still pending and saves, or its loss is reported
        const Status save = store->Save();
        if (save) {
            EXPECT_EQ(store->GetInt("before"), 1);
        } else {
            EXPECT_FALSE(save.error.empty());
        }
        EXPECT_FALSE(store->HasKey("huge"));

        // a batch that does not fit leaves nothing of itself behind
        const std::vector<Entry> batch = {{"first", 1}, {"huge", std::string(256 * 1024, 'y')}};
        // "first" would fit on its own and comes before the entry that fails, so its absence shows
        // that the part already written was undone.
        EXPECT_FALSE(store->SetMany(batch));
        EXPECT_FALSE(store->HasKey("first"));
        // The result is ignored on purpose, as either answer is acceptable here; what counts is
        // what the reopened file holds.
        store->Save();
    }
    auto store = MustOpen(path);
    EXPECT_EQ(store->GetString("record"), "saved");
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_FALSE(store->HasKey("first"));
}

TEST(Store, SetManyWritesTheWholeListOrNothing) {
    auto store = Store::OpenInMemory();
    ASSERT_TRUE(store->SetInt("a", 1));
    // "a" starts as 1 and appears twice in the list, as 2 and then 3, so list order decides and 3
    // must remain.
    const std::vector<Entry> batch = {{"a", 2}, {"t", std::string("x")}, {"f", 1.5f}, {"a", 3}};
    ASSERT_TRUE(store->SetMany(batch));
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(store->GetString("t"), "x");
    EXPECT_EQ(store->GetFloat("f"), 1.5f);
    EXPECT_TRUE(store->Save());
}

TEST(Store, SetManySkipsOnlyWhatTheStoreAlreadyHolds) {
    // each change leaves the store holding something else under "rec" than the saved text,
    // so writing the saved text again must reach the file
    const Entry saved{"rec", std::string("{\"level\":5}")};
    struct Case {
        const char* name;
        std::function<void(Store&)> change;
    };
    const Case cases[] = {
        {"written over, unsaved", [](Store& s) { ASSERT_TRUE(s.SetString("rec", "other")); }},
        {"written over, saved",
         [](Store& s) {
             ASSERT_TRUE(s.SetString("rec", "other"));
             ASSERT_TRUE(s.Save());
         }},
        {"deleted", [](Store& s) { ASSERT_TRUE(s.Delete("rec")); }},
        {"all deleted and saved",
         [](Store& s) {
             ASSERT_TRUE(s.DeleteAll());
             ASSERT_TRUE(s.Save());
         }},
        {"copied over",
         [](Store& s) {
             ASSERT_TRUE(s.SetInt("n", 3));
             ASSERT_TRUE(s.Copy("n", "rec"));
         }},
        {"another kind", [](Store& s) { ASSERT_TRUE(s.SetInt("rec", 5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("prefs.db");
        {
            auto store = MustOpen(path);
            // Passes the single entry as a span of length one. Saving it next makes the store
            // remember this value, which is what a later SetMany may skip.
            ASSERT_TRUE(store->SetMany({&saved, 1}));
            ASSERT_TRUE(store->Save());
            c.change(*store);
            // Has to write again although the entry equals what was once saved. A stale memory of
            // that save would skip it and leave the changed value, or nothing, under "rec".
            ASSERT_TRUE(store->SetMany({&saved, 1}));
            EXPECT_EQ(store->GetString("rec"), "{\"level\":5}");
            ASSERT_TRUE(store->Save());
        }
        auto store = MustOpen(path);
        EXPECT_EQ(store->GetString("rec"), "{\"level\":5}");
    }
}

TEST(Store, SetManyOfWhatWasSavedLeavesNothingToSaveAndLosesNothing) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    const std::vector<Entry> records = {{"a", std::string("one")}, {"b", 2}, {"c", 0.5f}};
    {
        auto store = MustOpen(path);
        ASSERT_TRUE(store->SetMany(records));
        ASSERT_TRUE(store->Save());
        ASSERT_TRUE(store->SetMany(records));
        // Since every entry equals what was saved, no transaction was opened and there is nothing
        // to commit.
        EXPECT_FALSE(store->HasUnsavedWrites());
        // one changed among unchanged ones: that one is written, and a later one of the
        // list under the same key still wins over it
        const std::vector<Entry> next = {{"a", std::string("one")}, {"b", 3}, {"c", 0.5f}, {"b", 2}, {"a", std::string("two")}};
        ASSERT_TRUE(store->SetMany(next));
        EXPECT_TRUE(store->HasUnsavedWrites());
        // The last "b" in the list equals the saved 2, but by then 3 has been written over it.
        // Comparing with the saved value alone would skip it and leave 3.
        EXPECT_EQ(store->GetInt("b"), 2);
        ASSERT_TRUE(store->Save());
    }
    auto store = MustOpen(path);
    EXPECT_EQ(store->GetString("a"), "two");
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_EQ(store->GetFloat("c"), 0.5f);
}

// Reads in binary mode so that no byte is translated; a file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store file of many pages, closed (so all of it is in the database file).
void WriteManyPages(const std::string& path) {
    auto store = MustOpen(path);
    // Writes 200 values of 900 bytes, 180000 bytes in all, so there is plenty of content behind
    // the start of the file for the damage cases to hit.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(900, 'a' + i % 26)));
    ASSERT_TRUE(store->Close());
}

// While alive, no file of this process may grow past `bytes`: the disk is full.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing us
        rlimit limit = old_;
        // Only the soft limit is lowered. A process may raise that again up to its hard limit,
        // which lets the destructor undo it.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        // The limit is lifted before the signal gets its default action back; in the other order a
        // large write in between could kill the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, SIG_DFL);
    }
    // A copy would lift the limit in its own destructor while the original is still meant to hold
    // it.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
};

// Adds up the database file and its two side files. One that does not exist sets the error code
// and counts as nothing.
std::uintmax_t FilesSize(const std::string& path) {
    std::error_code ec;
    std::uintmax_t total = 0;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const auto size = fs::file_size(path + suffix, ec);
        if (!ec) total += size;
    }
    return total;
}

// A backup program that copies the database file alone must find every save in it.
TEST(Store, ASavedWriteIsInTheDatabaseFileItself) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto store = MustOpen(path);
    for (int save = 1; save <= 5; ++save) {
        ASSERT_TRUE(store->SetInt("save" + std::to_string(save), save));
        ASSERT_TRUE(store->Save());
    }
    const std::string copy = dir.File("backup.db");
    // The store is still open and its side files are left behind, so a save that had stayed in the
    // write-ahead log would be missing from the copy.
    fs::copy_file(path, copy);
    auto backup = MustOpen(copy, {.readOnly = true});
    ASSERT_TRUE(backup);
    for (int save = 1; save <= 5; ++save) EXPECT_EQ(backup->GetInt("save" + std::to_string(save)), save) << save;
}

// A write answered ok must reach the disk once there is room, even when a save in
// between failed and SQLite dropped the transaction holding it.
TEST(Store, AnAcknowledgedWriteOutlivesAFailedSave) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto store = MustOpen(path);
    ASSERT_TRUE(store->SetInt("kept", 1));
    ASSERT_TRUE(store->Save());

    ASSERT_TRUE(store->SetInt("Music", 1));
    ASSERT_TRUE(store->Delete("kept"));
    {
        // The limit holds for each file separately, so the sum of their sizes plus 4096 leaves
        // each existing one at least 4096 bytes to grow, far less than the 262144-byte value.
        FullDisk full(FilesSize(path) + 4096);
        const Status big = store->SetString("huge", std::string(std::size_t{256} * 1024, 'x'));
        // The shortage may show at the write or only at the save, so the test takes whichever
        // failure comes first.
        const Status save = big ? store->Save() : big;
        EXPECT_FALSE(save);
        // Checked while the disk is still full: the earlier write and delete must stay visible to
        // reads even if their transaction was dropped.
        EXPECT_EQ(store->GetInt("Music"), 1);
        EXPECT_FALSE(store->HasKey("kept"));
    }
    // Room is back, so this save must carry the earlier changes. "huge" is not checked, because if
    // its write was acknowledged it is saved as well.
    ASSERT_TRUE(store->Save());
    store.reset();
    auto reopened = MustOpen(path);
    EXPECT_EQ(reopened->GetInt("Music"), 1);
    EXPECT_FALSE(reopened->HasKey("kept"));
}

TEST(Store, CopyKeepsAValueOfAnyKindAsItIs) {
    auto store = Store::OpenInMemory();
    ASSERT_TRUE(store->SetInt("int", 7));
    ASSERT_TRUE(store->SetFloat("float", 0.25f));
    ASSERT_TRUE(store->SetString("text", std::string("a\0b", 3)));
    for (const char* key : {"int", "float", "text"}) {
        const std::string aside = std::string(key) + ".copy";
        ASSERT_TRUE(store->Copy(key, aside)) << key;
        EXPECT_TRUE(store->SameValue(key, aside)) << key;
    }
    EXPECT_EQ(store->GetInt("int.copy"), 7);
    EXPECT_EQ(store->GetFloat("float.copy"), 0.25f);
    EXPECT_EQ(store->GetString("text.copy"), std::string("a\0b", 3));
    EXPECT_TRUE(store->HasString("text.copy"));
    EXPECT_FALSE(store->HasString("int.copy"));
    EXPECT_FALSE(store->SameValue("int", "float"));
    EXPECT_FALSE(store->SameValue("int", "missing"));
    // Copying from a missing key fails and must not create the target key.
    EXPECT_FALSE(store->Copy("missing", "x"));
    EXPECT_FALSE(store->HasKey("x"));
}

TEST(Store, AStoreThatCanOnlyBeReadSaysSoWhenItOpens) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    // A read-only open cannot create the file, so an ordinary open and close makes it first.
    ASSERT_TRUE(MustOpen(path)->Close());
    LogCapture log;
    auto store = MustOpen(path, {.readOnly = true});
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_TRUE(log.Contains("is open read-only: every write and save will fail"));
    EXPECT_FALSE(store->SetInt("Music", 1));
    // Drops the earlier warning, so the last check sees only what the writable open logs.
    log.Clear();
    EXPECT_FALSE(MustOpen(path)->IsReadOnly());
    EXPECT_FALSE(log.Contains("read-only"));
}

// Damaged on disk: the game must still start, and the damaged file must not be lost.
TEST(DefaultStore, ADamagedFileIsSetAsideAndAFreshStoreBegins) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage", [](const std::string& path) { WriteBytes(path, std::string(8192, '\x5a')); }},
        {"cut short",
         [](const std::string& path) {
             WriteManyPages(path);
             const std::string bytes = ReadBytes(path);
             // Keeps only the first third of the bytes: the start of the file is intact but the
             // pages after the cut are gone.
             WriteBytes(path, bytes.substr(0, bytes.size() / 3));
         }},
        {"damaged behind a sound header",
         [](const std::string& path) {
             WriteManyPages(path);
             std::string bytes = ReadBytes(path);
             // Starts at 4096 to leave the beginning of the file as it was, then overwrites 64
             // bytes at 4096, 8192, 12288 and so on. The file still looks like a database until
             // its later content is checked.
             for (std::size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, std::string(64, '\xff'));
             WriteBytes(path, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("prefs.db");
        c.damage(path);
        const std::string damaged = ReadBytes(path);
        Status status;
        // Open on its own only reports the damage; moving the file away is left to OpenDefault,
        // which finds it still in place below.
        EXPECT_FALSE(Store::Open(path, &status));
        EXPECT_TRUE(status.damaged) << status.error;

        LogCapture log;
        ASSERT_TRUE(OpenDefault(path));
        // Compares with the bytes read before either open, so the file set aside must be exactly
        // the damaged one.
        EXPECT_EQ(ReadBytes(DamagedName(path, 1)), damaged);
        EXPECT_TRUE(log.Contains("the file is kept as " + DamagedName(path, 1)));
        EXPECT_FALSE(Default().HasKey("key1"));
        ASSERT_TRUE(Default().SetInt("Music", 1));
        ASSERT_TRUE(Default().Save());
        // Closes the default store, so the next OpenDefault reads the file anew instead of
        // replacing a store that is still open on it.
        teardown::RunAll();

        // the fresh store is sound, and a second damage finds the next free name
        ASSERT_TRUE(OpenDefault(path));
        EXPECT_EQ(Default().GetInt("Music"), 1);
        teardown::RunAll();
        WriteBytes(path, "not a store either, and long enough to be read as a header of one............");
        ASSERT_TRUE(OpenDefault(path));
        EXPECT_TRUE(fs::exists(DamagedName(path, 2)));
        // The second damaged file took the next number, so the first one must not have been
        // overwritten.
        EXPECT_EQ(ReadBytes(DamagedName(path, 1)), damaged);
        teardown::RunAll();
    }
}

TEST(DefaultStore, AFileThatCannotBeOpenedIsNotSetAside) {
    TempDir dir;
    EXPECT_FALSE(OpenDefault(dir.File("missing/dir/x.db")));
    // A missing folder is a failure to open, not damage, so no file may appear under the damaged
    // name.
    EXPECT_FALSE(fs::exists(DamagedName(dir.File("missing/dir/x.db"), 1)));
    teardown::RunAll();
}

TEST(DefaultStore, StartsEmptyInMemoryAfterEveryTeardown) {
    ASSERT_TRUE(Default().SetInt("Music", 1));
    EXPECT_EQ(Default().GetInt("Music"), 1);
    teardown::RunAll();
    EXPECT_FALSE(Default().HasKey("Music"));

    TempDir dir;
    const std::string path = dir.File("prefs.db");
    ASSERT_TRUE(OpenDefault(path));
    // No save follows, so the value found after reopening can only come from the teardown closing
    // the store.
    ASSERT_TRUE(Default().SetInt("Sound", 1));
    EXPECT_EQ(Default().Path(), path);
    teardown::RunAll();  // the file store closes, keeping its write
    EXPECT_FALSE(Default().HasKey("Sound"));
    ASSERT_TRUE(OpenDefault(path));
    EXPECT_EQ(Default().GetInt("Sound"), 1);

    EXPECT_FALSE(OpenDefault(dir.File("missing/dir/x.db")));
    EXPECT_EQ(Default().GetInt("Sound"), 1);  // the failed open left the store in place
    // Replaces the file store by choice, without a teardown, and the new one must not show its
    // keys.
    OpenDefaultInMemory();
    EXPECT_FALSE(Default().HasKey("Sound"));
    teardown::RunAll();
}

}  // namespace
}  // namespace eng::storage
