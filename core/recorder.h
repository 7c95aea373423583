// The owner of the passes: what they keep of the disk from one to the next, and the order of
// their steps. A pass looks at the disk, watches what it found, takes in the demos that came,
// names the next recording, writes the scripts and their copies, and checks what can still lose
// a recording. Only the recorder begins and ends a look; the window asks it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "demo_ledger.h"
#include "demo_search.h"
#include "demo_shelf.h"
#include "folder_cache.h"
#include "moment.h"
#include "platform.h"
#include "recording_checks.h"
#include "scan.h"
#include "scripts.h"
#include "watch_plan.h"

namespace wrax {

// A drive's free room changes slowly, unless the game records: then a watch tells.
inline constexpr long long kFreeRoomAskedSeconds = 60;

// What a change in a watched folder brought.
struct FolderNews {
    // A file appeared in a demos folder: the game is recording under the start script's name,
    // so the next recording needs a name of its own at once.
    bool demoAppeared = false;
    // What is left unwatched changed, which the emblems tell.
    bool unwatchedChanged = false;
};

class Recorder {
  public:
    // Asks the user's folders, once: they move only when the user moves them, and the next
    // start sees that.
    Recorder(FolderWatcher& watcher, FreeBytesOf freeBytes);

    // Each game's live start script that a run which never ended left in its base folder, with
    // the demos of its name changed since; read before the first pass writes over it.
    std::array<std::optional<LeftLiveScript>, kGameCount> FindLeftLiveScripts(
        const AppState& state);
    // A pass at the moment `now`: state.DemoName becomes the next recording's name.
    void Pass(AppState& state, const Moment& now);
    // A watch told of a change at or below the folder: the game dirs found again, watched at
    // once, and the demos that came taken in.
    FolderNews FolderChanged(const AppState& state, const std::string& folder);
    // The name a pass at `now` would give under the state's prefix and pattern, from what the
    // last look saw. Only asks.
    std::string PreviewName(const AppState& state, const Moment& now) const;
    // The game is no longer served in `before`'s folder: the idle start script into its base
    // folder and into the start script copies the last pass kept live, which are kept no
    // longer. False when one of them could not be written.
    bool IdleGameFolder(const AppState& before, const GameInfo& game);

    const PassResult& LastPass() const { return lastPass_; }
    const PassChecks& LastChecks() const { return lastChecks_; }
    const Scan& LastScan() const { return scan_; }
    // Of each game's folders, how many the last watch could not cover.
    const std::array<size_t, kGameCount>& LeftOut() const { return leftOut_; }
    // The path of the last demo that came; empty before any.
    const std::string& LastDemo() const { return ledger_.LastDemo(); }
    // The newest demos on disk and what each holds.
    const DemoShelf& Shelf() const { return shelf_; }

  private:
    // A new look at the disk, with the folders a watch told of read again.
    void BeginLook(const std::vector<std::string>& changed);
    // True when what is left unwatched changed.
    bool WatchDemoFolders();
    // True when a file appeared in a demos folder; `demoName` counts as taken then. The demos
    // that came go on the shelf, those on disk at the first note too, and each one the game is
    // done with is read.
    bool NoteNewDemos(const std::string& demoName);
    // The free bytes of the folder's drive, asked at most once a minute, and at once after a
    // watched folder changed.
    std::optional<unsigned long long> FreeBytes(const std::string& folder);

    FolderWatcher& watcher_;
    FreeBytesOf freeBytes_;
    const platform::KnownFolders known_;
    // Kept from pass to pass, so thousands of demos on disk cost a pass nothing.
    FolderCache cache_;
    DemoLedger ledger_;
    DemoShelf shelf_;
    bool shelfFilled_ = false;
    StemNumbersMemo numbers_;
    // What the last look found; its demos folders follow the folder names watched since.
    Scan scan_;
    PassResult lastPass_;
    PassChecks lastChecks_;
    std::array<size_t, kGameCount> leftOut_ = {};
    // The free bytes of each drive the games are on, and when, in seconds of the pass's moment,
    // they were asked.
    struct FreeRoom {
        std::string drive;
        std::optional<unsigned long long> bytes;
        long long asked;
    };
    std::vector<FreeRoom> freeRoom_;
    long long passSeconds_ = 0;
};

}  // namespace wrax
