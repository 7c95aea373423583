// The demos the games record: where they land, and whether a name is already taken on disk.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "moment.h"

namespace wrax {

// The folder, below the game's base folder or a mod's, that a game records its demos into.
inline constexpr const char* kDemoFolderName = "demos";

// What the passes know of the disk, kept from one to the next: the names in the demos folders and
// the mod folders of the games, and the user's folders. A folder is read again only when the file
// system's time of its last change moved, so a pass costs the same however many demos lie on
// disk; where that time cannot be trusted, the folder is read every time.
class DemoListings {
  public:
    // The folder's file names, each in the one case of platform::FoldCase, sorted.
    const std::vector<std::string>& FoldedNames(const std::string& folder);
    // The folder's subfolders, as platform::Subfolders gives them.
    const std::vector<std::string>& Subfolders(const std::string& folder);
    // The user's folder of that kind, asked of the system once: it moves only when the user
    // moves it, and the next start sees that.
    const std::string& UserFolder(platform::KnownFolder kind);
    // Drops every folder not asked for since the last call.
    void ForgetUnused();

  private:
    struct Listing {
        bool keepsTimes = false;
        std::optional<long long> stamp;
        std::vector<std::string> names;
        bool used = true;
    };
    using Listings = std::map<std::string, Listing>;

    // The folder's listing in `kept`, made again by read(names) unless the folder is known
    // unchanged since.
    template <typename Read>
    static const std::vector<std::string>& Kept(Listings& kept, const std::string& folder,
                                                Read read);
    static void ForgetUnusedOf(Listings& kept);

    Listings files_;
    Listings subfolders_;
    std::map<platform::KnownFolder, std::string> userFolders_;
};

// Folders below which a game records demos, in a "demos" folder of the base or of any mod
// folder, in the order of kGames: the game's folder, then its source ports' folders for the
// user; none for a game that is not installed.
using GameRoots = std::array<std::vector<std::string>, kGameCount>;
GameRoots DemoRoots(const AppState& state, DemoListings& listings);
GameRoots DemoRoots(const AppState& state);

// True when a demo of that name, with any game's extension, is in a watched folder.
bool NamesDemoOnDisk(const AppState& state, const std::string& name, DemoListings& listings);
bool NamesDemoOnDisk(const AppState& state, const std::string& name);

// The highest number a fresh name carries.
inline constexpr int kMaxDemoNumber = 99999;

// The name for the next recording: the moment's name, numbered "-2", "-3"... past any demo
// already on disk, so no recording ever overwrites another; when every number up to
// kMaxDemoNumber is taken, the moment's name itself. The numbers in use come from the folders'
// listings, whatever the number of demos in them.
std::string FreshDemoName(const AppState& state, const Moment& now, DemoListings& listings);
// The same, every folder read afresh.
std::string FreshDemoName(const AppState& state, const Moment& now);

}  // namespace wrax
