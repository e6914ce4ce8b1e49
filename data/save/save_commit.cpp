#include "data/save/save_commit.h"

#include "data/save/prefs_data_service.h"

SaveCommit::SaveCommit(std::string_view what) : what_(what) {
    PrefsDataService::BeginCommit();
}

SaveCommit::~SaveCommit() {
    // unwinding too: the records in memory are what the game goes on with
    End();
}

bool SaveCommit::End() {
    if (ended_) return true;
    ended_ = true;
    return PrefsDataService::EndCommit(what_);
}

bool SaveCommit::IsOpen() {
    return PrefsDataService::CommitOpen();
}
