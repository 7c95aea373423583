// The newest demos of both games across all their demos folders, each with what it holds: read
// once, after the game is done with it, and kept by path, size and time of last change, so a
// demo is read again only when it changed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "moment.h"
#include "platform.h"
#include "recording_checks.h"

namespace wrax {

// As many as the icon's menu offers.
inline constexpr size_t kShelvedDemos = 10;
// How many passes in a row a demo read unfinished is looked at for a change before it is taken
// for one that will not change: a game writing a demo writes every second or two.
inline constexpr int kUnfinishedLooks = 6;

struct ShelvedDemo {
    std::string path;
    // The file as it was when taken: its key, with the path, and its place.
    unsigned long long bytes = 0;
    long long ticks = 0;
    // When the game last wrote it, on the player's clock; set once it is read.
    Moment written;
    // DemoSummary of what it holds ("oa_dm1, 3:42"); empty while unread, or for a demo not read.
    std::string summary;
    // Still to read: the game held it open to write when last asked, or it is new.
    bool pending = true;
    // Looks left for a change of a demo read before its game's closing mark; 0 once read whole.
    int looksLeft = 0;
};

class DemoShelf {
  public:
    // Demos that came, or were on disk at start: each one newer than the kShelvedDemos newest
    // kept is kept in its place, to be read. A look at each one's size and time.
    void Take(const std::vector<std::string>& paths);
    // Reads each kept demo still to read that no program holds open any more; one gone is
    // dropped. A demo read before it was finished is read again once its size or time moved,
    // looked at kUnfinishedLooks times: a game whose hold on it the system cannot show (one on
    // another machine writing to a shared folder, or a native one beside Wine) may still have
    // been writing. Nothing is asked of the disk while no demo is to read or looked at.
    void ReadFinished(const IsHeldOpen& heldOpen = platform::IsHeldOpen);

    // Newest first, by the time each had when taken.
    const std::vector<ShelvedDemo>& Demos() const { return demos_; }
    // The kept demo at `path`; nullptr when it is not kept.
    const ShelvedDemo* Find(const std::string& path) const;

  private:
    std::vector<ShelvedDemo> demos_;
};

}  // namespace wrax
