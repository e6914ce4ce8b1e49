#pragma once

#include <string>
#include <string_view>

// Makes a grant and the record that it was granted durable together. Every record saved
// while a commit is open (its own SaveData() or AutoSave(), the inventory's saves, the
// save-all, the queue's flush) is written when the outermost commit ends, all in one store transaction,
// and none of them before: a process that dies before the end leaves the store as it was,
// one that dies during the end leaves all of them or none. Nested commits join the outer
// one. Open one around every claim, grant, purchase and level end, and tell the outside
// world (pages, the SDK, the bus) only after it ended:
//
//   {
//       SaveCommit commit("LevelWin");
//       player.level += 1;
//       ItemController::instance().AddItem(star, 5, "LevelWin");  // saved with the level
//       commit.End();
//   }
//   OpenWinPage();
class SaveCommit {
public:
    // `what` names the commit in the log when the store refuses it.
    explicit SaveCommit(std::string_view what);
    // Ends the commit when End() was not called.
    ~SaveCommit();
    SaveCommit(const SaveCommit&) = delete;
    SaveCommit& operator=(const SaveCommit&) = delete;

    // The outermost commit writes every record saved inside it and answers whether the
    // store took them all; refused (logged), they wait in the deferred queue, which tries
    // again at its next flush. A nested one writes nothing and answers true: the outer
    // one decides. Later calls do nothing and answer true.
    bool End();
    // Whether saves are being held for a commit's end.
    static bool IsOpen();

private:
    std::string what_;
    bool ended_ = false;
};
