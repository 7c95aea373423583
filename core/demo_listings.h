// What the passes keep of the disk from one to the next: the names in the demos folders and the
// subfolders of the games' folders, read again only when they changed.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app_state.h"
#include "platform.h"

namespace wrax {

// A folder is read again only when the file system's time of its last change moved, or when told
// that it changed, so a pass costs the same however many demos lie on disk; where that time
// cannot be trusted, the folder is read every time.
class DemoListings {
  public:
    // The folder's file names, each in the one case of platform::FoldCase, sorted.
    const std::vector<std::string>& FoldedNames(const std::string& folder);
    // The numbers that the demos of `foldedStem` in the folder carry, sorted, each once: 1 for the
    // stem's own name. Kept with the folder's listing, so a settled folder is neither walked nor
    // parsed again.
    const std::vector<int>& StemNumbers(const std::string& folder, const std::string& foldedStem,
                                        const GameInfo& game);
    // The file names of a folder that holds no demos, as FoldedNames gives them: a file that
    // comes there is no recording.
    const std::vector<std::string>& OtherFoldedNames(const std::string& folder);
    // The folder's subfolders, as platform::Subfolders gives them.
    const std::vector<std::string>& Subfolders(const std::string& folder);
    // True when the folder's subfolders, asked in this look, were known unchanged without
    // reading them again: none of them has moved away or been made again since the last look.
    bool SubfoldersKept(const std::string& folder) const;
    // The user's folder of that kind, asked of the system once: it moves only when the user
    // moves it, and the next start sees that.
    const std::string& UserFolder(platform::KnownFolder kind);
    // A new look at the disk, as each pass begins: every folder asked for from now on asks the
    // file system its time again, once, however often the look asks for it.
    void NewLook();
    // Every listing of that folder and below it is read again when next asked for, whatever
    // the folder's time says: a watch saw a change there. Begins a new look.
    void ForgetBelow(const std::string& folder);
    // True once a file has appeared in a folder since an earlier reading of it; cleared.
    bool TakeAppeared();
    // The path of the last demo that appeared in a folder since the first name search, its name
    // as the folder lists it; empty before any.
    const std::string& LastDemo() const { return lastDemo_; }
    // Names counted as taken though no demo on disk carries them, in the case of FoldCase.
    void CountTaken(const std::string& name);
    // The numbers that the names counted as taken carry after the folded stem, sorted.
    std::vector<int> CountedNumbers(const std::string& foldedStem) const;
    // Ends a pass: drops every folder not asked for since the last call.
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
        // The look that last asked the folder's time, and the one that last read the folder.
        unsigned look = 0;
        unsigned readLook = 0;
    };
    using Listings = std::map<std::string, Listing>;

    // The folder's listing in `kept`, made again by read(listing, made) unless the folder is
    // known unchanged since.
    template <typename Read>
    Listing& Fresh(Listings& kept, const std::string& folder, Read read);
    Listing& Files(const std::string& folder);
    // The folder's settled time, asked once a look: a game dir's files and subfolders share it.
    std::optional<long long> StampOf(const std::string& folder);
    static void ForgetUnusedOf(Listings& kept);
    // Of the names just read in the folder, the last demo not among `before` becomes LastDemo.
    void NoteNewDemo(const std::string& folder, const std::vector<std::string>& names,
                     const std::vector<std::string>& before);

    Listings files_;
    Listings otherFiles_;
    Listings subfolders_;
    std::map<std::string, std::optional<long long>> stamps_;
    std::map<platform::KnownFolder, std::string> userFolders_;
    std::set<std::string> counted_;
    unsigned look_ = 1;
    // Set once the first pass has ended: from then on, names in a folder read for the first time
    // are new too, as in a mod folder the game has just made at its first recording there.
    bool primed_ = false;
    bool appeared_ = false;
    std::string lastDemo_;
};

}  // namespace wrax
