// The demos the games record: where they land, which of those folders the program watches, and
// whether a name is already taken on disk.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app_state.h"
#include "moment.h"

namespace wrax {

// The folder, below the game's base folder or a mod's, that a game records its demos into.
inline constexpr const char* kDemoFolderName = "demos";

// What the passes know of the disk, kept from one to the next: the names in the demos folders and
// the mod folders of the games, and the user's folders. A folder is read again only when the file
// system's time of its last change moved, or when told that it changed, so a pass costs the same
// however many demos lie on disk; where that time cannot be trusted, the folder is read every
// time.
class DemoListings {
  public:
    // The folder's file names, each in the one case of platform::FoldCase, sorted.
    const std::vector<std::string>& FoldedNames(const std::string& folder);
    // The numbers that the demos of `foldedStem` in the folder carry, sorted, each once: 1 for the
    // stem's own name, as DemoNumberIn reads them for the game. Kept with the folder's listing,
    // so a settled folder is neither walked nor parsed again.
    const std::vector<int>& StemNumbers(const std::string& folder, const std::string& foldedStem,
                                        const GameInfo& game);
    // The folder's subfolders, as platform::Subfolders gives them.
    const std::vector<std::string>& Subfolders(const std::string& folder);
    // The user's folder of that kind, asked of the system once: it moves only when the user
    // moves it, and the next start sees that.
    const std::string& UserFolder(platform::KnownFolder kind);
    // Every listing of that folder and below it is read again when next asked for, whatever
    // the folder's time says: a watch saw a change there.
    void ForgetBelow(const std::string& folder);
    // True once a file has appeared in a folder since an earlier reading of it; cleared.
    bool TakeAppeared();
    // The path of the last demo that appeared in a folder since the first name search, its name
    // as the folder lists it; empty before any.
    const std::string& LastDemo() const { return lastDemo_; }
    // Names counted as taken though no demo on disk carries them, in the case of FoldCase.
    void CountTaken(const std::string& name);
    const std::set<std::string>& CountedTaken() const { return counted_; }
    // Drops every folder not asked for since the last call.
    void ForgetUnused();

  private:
    struct Listing {
        bool keepsTimes = false;
        std::optional<long long> stamp;
        std::vector<std::string> names;
        // The numbers of one stem and game, made from `names` when first asked for.
        std::string numbersStem;
        const GameInfo* numbersGame = nullptr;
        std::vector<int> numbers;
        bool used = true;
    };
    using Listings = std::map<std::string, Listing>;

    // The folder's listing in `kept`, made again by read(listing, made) unless the folder is
    // known unchanged since.
    template <typename Read>
    Listing& Kept(Listings& kept, const std::string& folder, Read read);
    Listing& Files(const std::string& folder);
    static void ForgetUnusedOf(Listings& kept);
    // Of the names just read in the folder, the last demo not among `before` becomes LastDemo.
    void NoteNewDemo(const std::string& folder, const std::vector<std::string>& names,
                     const std::vector<std::string>& before);

    Listings files_;
    Listings subfolders_;
    std::map<platform::KnownFolder, std::string> userFolders_;
    std::set<std::string> counted_;
    // Set by the first name search: from then on, names in a folder read for the first time are
    // new too, as in a mod folder the game has just made at its first recording there.
    bool primed_ = false;
    bool appeared_ = false;
    std::string lastDemo_;
};

// What a folder where demos are found is to its game.
enum class DemoFolderKind {
    // The game's own folder, or a source port's folder for the user's files: base and mod
    // folders appear in it.
    GameFolder,
    UserFolder,
    // The "demos" folder of the base folder, where the game records unless a mod is loaded.
    Base,
    // The "demos" folder of a mod folder.
    Mod,
};

struct DemoFolder {
    std::string path;  // with its trailing backslash
    size_t game;       // the game's place in kGames
    DemoFolderKind kind;
    // False for a demos folder the game has not made yet, at its first recording there.
    bool exists;
    bool operator==(const DemoFolder& other) const {
        return path == other.path && game == other.game && kind == other.kind &&
               exists == other.exists;
    }
};

// Every folder where the installed games record or where such folders appear, from the kept
// listings: first each game's existing folders (its own, then its source ports' folders for the
// user), so no game goes unseen; then the base folders' demos folders; then the mods', a game at
// a time in turn, so that a game with many does not push out the other's.
std::vector<DemoFolder> DemoFolders(const AppState& state, DemoListings& listings);
std::vector<DemoFolder> DemoFolders(const AppState& state);

// The message loop waits on at most MAXIMUM_WAIT_OBJECTS handles, one of them its queue.
inline constexpr size_t kMaxWatchedFolders = 63;

enum class WatchFor { NewFolders, NewFiles };

// One change notification.
struct WatchTarget {
    std::string folder;  // with its trailing backslash
    bool subtree;
    WatchFor changes;
    size_t game;
    bool operator==(const WatchTarget& other) const {
        return folder == other.folder && subtree == other.subtree && changes == other.changes &&
               game == other.game;
    }
};

struct WatchPlan {
    std::vector<WatchTarget> targets;
    // Of each game's folders, in the order of kGames, how many could not be given a watch.
    std::array<size_t, kGameCount> leftOut{};
};

// What to watch of the folders, in their order, within `limit` notifications.
WatchPlan PlanWatch(const std::vector<DemoFolder>& folders, size_t limit = kMaxWatchedFolders);

// Reads again every demos folder at or below `folder`, whatever its time says; true when a file
// has appeared in one: the game has recorded, under whatever name its client made of the start
// script's, and the next FreshDemoName counts the start script's name as taken.
bool DemoAppeared(const AppState& state, const std::string& folder, DemoListings& listings);

// The highest number a fresh name carries.
inline constexpr int kMaxDemoNumber = 99999;

// The name for the next recording: the moment's name, numbered "-2", "-3"... past any demo
// already on disk and any name counted as taken, so no recording ever overwrites another; when
// every number up to kMaxDemoNumber is taken, the moment's name itself. A file that appeared in
// a demos folder since the last look is a recording under state.DemoName, the name the start
// script holds: that name counts as taken from then on, whatever the file is called.
std::string FreshDemoName(const AppState& state, const Moment& now, DemoListings& listings);
// The same, every folder read afresh.
std::string FreshDemoName(const AppState& state, const Moment& now);

}  // namespace wrax
