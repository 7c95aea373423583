// The kept listings of the games' folders and texts of their files.
#include "folder_cache.h"

#include <algorithm>

#include "ansi_text.h"
#include "platform.h"

namespace wrax {

namespace {

// Sorted by folded name, as StartingWith's halving needs; names that fold alike end up side by
// side in no set order.
std::vector<Entry> Read(Entries entries, const std::string& folder) {
    std::vector<std::string> names =
        entries == Entries::Files ? platform::FileNames(folder) : platform::Subfolders(folder);
    std::vector<Entry> read;
    read.reserve(names.size());
    for (std::string& name : names) {
        std::string folded = platform::FoldCase(name);
        read.push_back({std::move(folded), std::move(name)});
    }
    std::sort(read.begin(), read.end(),
              [](const Entry& a, const Entry& b) { return a.folded < b.folded; });
    return read;
}

}  // namespace

// The exact name sorts before each longer name it begins, so only the first of the range can
// match: with SAVE and SAVE1 kept, Has("SAV") finds SAVE first and fails.
bool Listing::Has(const std::string& folded) const {
    auto [first, last] = StartingWith(folded);
    return first != last && first->folded == folded;
}

std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator>
Listing::StartingWith(const std::string& folded) const {
    // Every entry the key begins follows lower_bound's answer unbroken, so the scan stops at the
    // first that does not; an empty key takes the whole listing.
    auto first = std::lower_bound(
        entries.begin(), entries.end(), folded,
        [](const Entry& entry, const std::string& key) { return entry.folded < key; });
    auto last = first;
    while (last != entries.end() && last->folded.compare(0, folded.size(), folded) == 0) {
        ++last;
    }
    return {first, last};
}

const Listing& FolderCache::FilesOnDisk(const std::string& folder) {
    return Fresh(Entries::Files, folder);
}

const Listing& FolderCache::SubfoldersOnDisk(const std::string& folder) {
    return Fresh(Entries::Subfolders, folder);
}

bool FolderCache::Covered(Entries entries, const std::string& folder, const Kept& kept) const {
    // A watch armed after the last check counts for nothing: a change made between the check and
    // the arming went unseen.
    return std::any_of(watches_.begin(), watches_.end(), [&](const Armed& watch) {
        return watch.entries == entries && SamePath(watch.folder, folder) &&
               watch.moment < kept.checked;
    });
}

const Listing& FolderCache::Fresh(Entries entries, const std::string& folder) {
    auto [place, made] = Of(entries).try_emplace(folder);
    Kept& kept = place->second;
    kept.used = true;
    // Asked again in the same look, it returns with no system call.
    if (kept.look == look_) {
        return kept.listing;
    }
    kept.look = look_;
    // A watch on a local drive tells of every change; it is not trusted before the folder times
    // are, which rules out shares and drives that keep no times.
    if (!made && !kept.forgotten && kept.keepsTimes && Covered(entries, folder, kept)) {
        return kept.listing;
    }
    // Taken before the folder is read: a name that comes during the reading moves it on.
    std::optional<long long> stamp = StampOf(folder);
    if (!kept.keepsTimes) {
        // A folder stays on its volume: asked until the answer is yes, as a folder that is not
        // there yet has no volume to ask.
        kept.keepsTimes = platform::KeepsFolderTimes(folder);
    }
    // Read again when new, forgotten, on a drive not yet known to keep times, or when the stamp is
    // missing or moved; a stamp still unsettled reads the folder at every look until it settles.
    if (made || kept.forgotten || !kept.keepsTimes || !stamp || kept.stamp != stamp) {
        if (!made && entries == Entries::Subfolders) {
            DropWatchesBelow(folder);
        }
        // A listing of its own: what was found in the old one goes with it.
        Listing read;
        read.entries = Read(entries, folder);
        // One counter for both kinds, so no two readings share a generation.
        read.generation = ++generation_;
        kept.listing = std::move(read);
        kept.readLook = look_;
        kept.forgotten = false;
    }
    // Stored even when the listing stands, so the next look compares against this look's time.
    kept.stamp = stamp;
    kept.checked = ++moment_;
    return kept.listing;
}

// Marks nothing used: a listing seen only through here still goes at the next DropUnused.
const Listing* FolderCache::Listed(Entries entries, const std::string& folder) const {
    auto place = Of(entries).find(folder);
    return place == Of(entries).end() ? nullptr : &place->second.listing;
}

bool FolderCache::SubfoldersKept(const std::string& folder) const {
    auto place = subfolders_.find(folder);
    return place != subfolders_.end() && place->second.look == look_ &&
           place->second.readLook != look_;
}

const std::string* FolderCache::Text(const std::string& path) {
    std::optional<platform::FileTime> time = platform::FileTimeOf(path);
    auto place = texts_.find(path);
    if (!time) {
        if (place != texts_.end()) {
            texts_.erase(place);
        }
        return nullptr;
    }
    // Kept bytes serve only under a settled time equal to theirs; an unsettled time reads the file
    // on each call.
    if (place != texts_.end() && place->second.settled && place->second.ticks == time->ticks) {
        place->second.used = true;
        return &place->second.bytes;
    }
    std::string bytes;
    // A failed read drops the old bytes too, so nullptr rather than an old copy comes back.
    if (!platform::ReadWholeFile(path, bytes)) {
        if (place != texts_.end()) {
            texts_.erase(place);
        }
        return nullptr;
    }
    KeptText& kept = texts_[path];
    kept = {time->ticks, time->settled, std::move(bytes), true};
    return &kept.bytes;
}

void FolderCache::BeginLook() {
    ++look_;
    stamps_.clear();
}

std::optional<long long> FolderCache::StampOf(const std::string& folder) {
    // A missing answer is kept as well, so an unreadable or unsettled folder is asked once a look.
    auto [place, made] = stamps_.try_emplace(folder);
    if (made) {
        place->second = platform::SettledStamp(folder);
    }
    return place->second;
}

// Reads nothing: Fresh reads each marked listing when next asked for it.
void FolderCache::Forget(const std::string& folder) {
    for (KeptListings* kept : {&files_, &subfolders_}) {
        for (auto& [path, each] : *kept) {
            if (IsAtOrBelow(path, folder)) {
                each.forgotten = true;
            }
        }
    }
}

void FolderCache::DropWatchesBelow(const std::string& folder) {
    std::erase_if(watches_, [&](const Armed& watch) {
        return !SamePath(watch.folder, folder) && IsAtOrBelow(watch.folder, folder);
    });
}

// On the first ask idLook is still 0, so the answer is false and everything below is forgotten; a
// folder whose id cannot be read answers false at every look.
bool FolderCache::SameFolder(const std::string& folder) {
    Kept& kept = subfolders_[folder];
    kept.used = true;
    if (kept.idLook == look_) {
        return kept.sameId;
    }
    std::optional<platform::FolderId> id = platform::FolderIdOf(folder);
    kept.sameId = kept.idLook != 0 && id && id == kept.id;
    kept.id = id;
    kept.idLook = look_;
    if (!kept.sameId) {
        Forget(folder);
        for (KeptListings* listings : {&files_, &subfolders_}) {
            for (auto& [path, each] : *listings) {
                if (IsAtOrBelow(path, folder)) {
                    each.keepsTimes = false;
                }
            }
        }
        // Unlike DropWatchesBelow, the folder's own watches go as well.
        std::erase_if(watches_,
                      [&](const Armed& watch) { return IsAtOrBelow(watch.folder, folder); });
    }
    return kept.sameId;
}

// A continued watch keeps its old moment, so listings checked since stay covered; any other gets a
// new one, covering only later checks. Watches not passed are gone.
void FolderCache::SetWatches(const std::vector<Watch>& watches) {
    std::vector<Armed> armed;
    for (const Watch& watch : watches) {
        auto old = std::find_if(watches_.begin(), watches_.end(), [&](const Armed& each) {
            return each.entries == watch.entries && SamePath(each.folder, watch.folder);
        });
        armed.push_back({watch.folder, watch.entries,
                         watch.continued && old != watches_.end() ? old->moment : ++moment_});
    }
    watches_ = std::move(armed);
}

void FolderCache::DropUnused() {
    DropUnusedEntries(files_);
    DropUnusedEntries(subfolders_);
    DropUnusedEntries(texts_);
}

}  // namespace wrax
