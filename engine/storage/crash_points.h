#pragma once

#include <cstdint>

// Kill drills for the store: counts the file writes and syncs of every store opened after
// Install() (the database, its -wal and its journals) and kills the process with SIGKILL
// just before the operation it was told to stop at, as a power cut would. Meant for a
// child process of a test; POSIX only.
namespace eng::storage::crash {

enum class Op {
    Write,  // a write or a truncation of a file
    Sync,   // an fsync
};

// Makes the counting file layer the default for stores opened from now on. Idempotent.
void Install();
// The process dies just before the `n`th operation of that kind counted from now. The
// counts restart and the other kind is disarmed; 0 disarms both.
void KillAt(Op op, std::int64_t n);
// Operations of that kind since Install() or the last KillAt() or ResetCounts().
std::int64_t Count(Op op);
void ResetCounts();
// Called just before each store commits a save (the moment its writes become durable), in
// any store, counting layer or not: a drill that numbers a game's saves among steps of its
// own kills there. nullptr stops it.
void ObserveCommits(void (*observer)());
// The store calls it just before committing.
void BeforeCommit();

}  // namespace eng::storage::crash
