#pragma once

#include <cstdint>
#include <string>

// Proof that progress survives the process being killed: a child process keeps stamping
// the records with a rising number and saving them (all at once, or the player record
// alone), reporting each save the store confirmed; it is killed with SIGKILL at a random
// moment, and the store is reopened and checked; then again, on the same file.
//
// After every kill the store must hold every record readable, all records of the last
// save-all carrying one stamp (never some old and some new), and no stamp below the
// last confirmed save. POSIX only (fork, pipes, signals).
struct SaveCrashDrillOptions {
    std::string path;  // store file; its folder must exist, the file may
    int kills = 200;
    // The kill comes after 0 to 2 confirmed saves plus a random part of one save's time;
    // this is that time until the drill has measured it.
    int saveEstimateMicros = 3000;
    std::uint32_t seed = 1;
    // Records of a real size (sample_records.h) rather than fresh ones: slower per save,
    // but every save-all spans many pages.
    bool sampleContents = true;
};

struct SaveCrashDrillResult {
    int kills = 0;
    int confirmedSaves = 0;   // saves the children reported before dying
    int killsAfterASave = 0;  // kills that found the child past its first confirmed save
    std::string failure;      // empty when every check held

    bool ok() const { return failure.empty(); }
};

// The same proof for a commit (save_commit.h), at exact points: a child changes several
// records inside a commit (a nested commit, the deferred queue's flush and somebody else's
// flush among them) and is killed just before its 1st, 2nd, ... file write, then just
// before its 1st, 2nd, ... sync, until it gets through. After each kill the commit's
// records must all carry the new stamp or all the old one.
enum class CommitDrill {
    Direct,             // the commit's end writes them
    RefusedThenQueued,  // the end is refused for want of room; the queue writes them once there is
    // One of them holds unreadable old text that there is no room to keep aside, so it may
    // not be written: the end writes none, and once there is room the queue keeps the old
    // text and writes them all. Each child starts on a fresh file.
    HeldThenKept,
};

struct CommitSweepResult {
    int writeKills = 0;
    int syncKills = 0;
    std::string failure;  // empty when every check held

    bool ok() const { return failure.empty(); }
};

class SaveCrashDrill {
public:
    static SaveCrashDrillResult Run(const SaveCrashDrillOptions& options);
    // `path` as for Run; the file may hold an earlier sweep's records.
    static CommitSweepResult SweepCommit(const std::string& path, CommitDrill drill = CommitDrill::Direct);
};
