// Both games installed in a fresh temporary folder, the moment most tests name their demos by,
// and the user's folders as the tests set them.
#pragma once

#include <ctime>
#include <string>

#include "app_state.h"
#include "folder_cache.h"
#include "moment.h"
#include "platform.h"
#include "polling_watcher.h"
#include "recorder.h"
#include "scan.h"
#include "temp_folder.h"

#ifndef _WIN32
#include "platform_testing.h"
#endif

namespace wrax::testing {

inline const Moment kJan9 = {2000, 1, 9, 6, 25, 29};

// The moment TempFolder::SetChangedLongAgo dates a file to, 9 January 2000 06:25:29 UTC, on this
// machine's clock.
inline Moment LongAgoHere() {
    const std::time_t seconds = 947399129;
    const std::tm* local = std::localtime(&seconds);
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour,        local->tm_min,     local->tm_sec};
}

// "Quake2\" and "Quake3\" with their base folders, each holding its original program unless
// told otherwise, and the state pointing at them.
struct InstalledGames {
    explicit InstalledGames(bool quake2 = true, bool quake3 = true) {
        temp.MakeFolder("Quake2/baseq2");
        temp.MakeFolder("Quake3/baseq3");
        SetGameFolder(state, Quake2(), temp.Win("Quake2\\"));
        SetGameFolder(state, Quake3(), temp.Win("Quake3\\"));
        Install(quake2, quake3);
    }

    void Install(bool quake2, bool quake3) const {
        if (quake2) {
            temp.Write("Quake2/quake2.exe", "");
        }
        if (quake3) {
            temp.Write("Quake3/quake3.exe", "");
        }
    }

    TempFolder temp;
    AppState state;
};

// The program's passes over the test's folders, through the recorder the program runs them
// with.
struct Passes {
    // The name a pass at `now` gives. The state stays as the test set it, its DemoName the name
    // the start script held since the last pass.
    std::string Pass(const AppState& state, const Moment& now) {
        AppState passed = state;
        recorder.Pass(passed, now);
        return passed.DemoName;
    }
    // A watch told of a change at or below the folder: true when a file appeared in a demos
    // folder.
    bool Told(const AppState& state, const std::string& folder) {
        return recorder.FolderChanged(state, folder).demoAppeared;
    }

    PollingWatcher watcher;
    Recorder recorder{watcher, platform::FreeBytes};
};

// The name the first pass of a program started now gives.
inline std::string FirstPassName(const AppState& state, const Moment& now) {
    return Passes().Pass(state, now);
}

// The first pass of a program started now, state.DemoName the name it gave.
inline PassResult FirstPass(AppState& state, const Moment& now) {
    Passes passes;
    passes.recorder.Pass(state, now);
    return passes.recorder.LastPass();
}

// A look at the disk kept from one call to the next, for the tests of what a pass does with it.
struct KeptLook {
    const Scan& Look(const AppState& state) {
        cache.BeginLook();
        scan = ScanGames(state, cache, known, scan);
        return scan;
    }

    platform::KnownFolders known = platform::AskKnownFolders();
    FolderCache cache;
    Scan scan;
};

#ifndef _WIN32
// The user's folder of that kind for as long as it lives, and none again afterwards, whatever
// the test did in between. Natively only: under Wine the folders are the prefix's own.
class KnownFolderOverride {
  public:
    KnownFolderOverride(platform::KnownFolder kind, std::string path) : kind_(kind) {
        platform::testing::SetKnownFolder(kind_, std::move(path));
    }
    ~KnownFolderOverride() { platform::testing::SetKnownFolder(kind_, ""); }
    KnownFolderOverride(const KnownFolderOverride&) = delete;
    KnownFolderOverride& operator=(const KnownFolderOverride&) = delete;

  private:
    platform::KnownFolder kind_;
};
#endif

}  // namespace wrax::testing
