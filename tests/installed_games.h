// Both games installed in a fresh temporary folder, the moment most tests name their demos by,
// and the user's folders as the tests set them.
#pragma once

#include <string>

#include "app_state.h"
#include "moment.h"
#include "temp_folder.h"

#ifndef _WIN32
#include "platform_testing.h"
#endif

namespace wrax::testing {

inline const Moment kJan9 = {2000, 1, 9, 6, 25, 29};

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
