// What the passes keep of the disk from one to the next: the names in the games' folders and the
// texts of the few files a pass reads, each read again only when it changed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"

namespace wrax {

// Erases the entries of a map of kept things not marked `used` since the last call, and clears
// the mark of the rest: what a pass no longer asked for goes.
template <typename Map>
void DropUnusedEntries(Map& kept) {
    for (auto each = kept.begin(); each != kept.end();) {
        if (each->second.used) {
            each->second.used = false;
            ++each;
        } else {
            each = kept.erase(each);
        }
    }
}

// The two listings of a folder.
enum class Entries { Files, Subfolders };

// One name in a folder.
struct Entry {
    std::string folded;  // in the one case of platform::FoldCase
    std::string name;    // as the folder spells it
};

struct Listing {
    // Sorted by their folded names, so a name is found by halving.
    std::vector<Entry> entries;
    // Moves on whenever the folder is read again.
    unsigned long long generation = 0;

    bool Has(const std::string& folded) const;
    // The entries whose folded names start with `folded`: they stand together.
    std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator> StartingWith(
        const std::string& folded) const;
};

// A folder is read again only when told that it changed, or when the file system's time of its
// last change moved. A folder on a local drive whose names a live watch covers has no time
// asked: the watch tells of every change. Where the time cannot be trusted, the folder is read
// every time. The recorder alone begins looks and ends passes.
class FolderCache {
  public:
    // The folder's names as the disk has them now, read again only when they may have changed.
    const Listing& FilesOnDisk(const std::string& folder);
    const Listing& SubfoldersOnDisk(const std::string& folder);
    // True when the folder's subfolders, asked in this look, were known unchanged without
    // reading them again: none of them has moved away or been made again since the last look.
    bool SubfoldersKept(const std::string& folder) const;
    // The folder's listing of that kind as last read, whichever look read it; nullptr when none
    // was. Only asks.
    const Listing* Listed(Entries entries, const std::string& folder) const;
    // The file's bytes, read again only when its time moved; nullptr while it cannot be read.
    const std::string* Text(const std::string& path);

    // A new look at the disk: every folder asked for from now on is checked again, once, however
    // often the look asks for it.
    void BeginLook();
    // Ends a pass: drops every folder and file not asked for since the last call.
    void DropUnused();
    // A watch saw a change at or below the folder: every listing there is read again when next
    // asked for, whatever its time says.
    void Forget(const std::string& folder);
    // Asks which folder the path names, once a look. When it is not the folder it named at the
    // last look (moved away and another put in its place, a link pointed elsewhere, a drive
    // letter given to another drive), nothing kept at or below it is trusted: every listing
    // there is read again, its drive asked again whether it keeps folder times, and the watches
    // armed there vouch for nothing until armed again. True when it is the same folder.
    bool SameFolder(const std::string& folder);

    // A change notification on the folder's names of that kind.
    struct Watch {
        std::string folder;  // with its trailing backslash
        Entries entries;
        // The same notification as at the last call, armed all along.
        bool continued;
    };
    // Exactly these notifications tell of changes from now on.
    void SetWatches(const std::vector<Watch>& watches);

  private:
    struct Kept {
        Listing listing;
        bool keepsTimes = false;
        std::optional<long long> stamp;
        // When the listing was last known to match the disk, counted in `moment_`.
        unsigned long long checked = 0;
        bool forgotten = false;
        bool used = true;
        // The look that last asked for it, and the one that last read it.
        unsigned look = 0;
        unsigned readLook = 0;
        // For a game folder's subfolders: which folder the path named when last asked, in the
        // look `idLook`, and whether it was the one before.
        std::optional<platform::FolderId> id;
        unsigned idLook = 0;
        bool sameId = false;
    };
    struct KeptText {
        long long ticks = 0;
        bool settled = false;
        std::string bytes;
        bool used = true;
    };
    using KeptListings = std::map<std::string, Kept>;

    const Listing& Fresh(Entries entries, const std::string& folder);
    // True when a notification armed before the listing was last checked covers it.
    bool Covered(Entries entries, const std::string& folder, const Kept& kept) const;
    // The watches armed strictly below the folder vouch for nothing until armed again: a folder
    // there may have moved away, its watch following it, and another taken its name.
    void DropWatchesBelow(const std::string& folder);
    // The folder's time, asked once a look: its files and subfolders share it.
    std::optional<long long> StampOf(const std::string& folder);
    KeptListings& Of(Entries entries) { return entries == Entries::Files ? files_ : subfolders_; }
    const KeptListings& Of(Entries entries) const {
        return entries == Entries::Files ? files_ : subfolders_;
    }

    KeptListings files_;
    KeptListings subfolders_;
    std::map<std::string, KeptText> texts_;
    std::map<std::string, std::optional<long long>> stamps_;

    // Each watched folder and kind, and the moment its notification was armed: a few dozen at
    // most, looked through in turn.
    struct Armed {
        std::string folder;
        Entries entries;
        unsigned long long moment;
    };
    std::vector<Armed> watches_;
    unsigned look_ = 1;
    // Orders the checks of the listings and the arming of the notifications.
    unsigned long long moment_ = 0;
    unsigned long long generation_ = 0;
};

}  // namespace wrax
