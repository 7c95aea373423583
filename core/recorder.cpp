// The passes' one owner, and the order of their steps.
#include "recorder.h"

#include <algorithm>
#include <utility>

#include "ansi_text.h"
#include "script_copies.h"

namespace wrax {

namespace {

// The demos of that name, with any of the game's recording endings, in its demos folders of the
// scan, that changed after `since`, in FileTimeOf's ticks.
std::vector<std::string> DemosChangedSince(const GameInfo& game, const Scan& scan,
                                           FolderCache& cache, const std::string& name,
                                           long long since) {
    std::vector<std::string> changed;
    const std::string folded = platform::FoldCase(name);
    for (const DemosPlace& place : DemosFolders(scan)) {
        if (!place.games[IndexOf(game)]) {
            continue;
        }
        const std::string& folder = place.path;
        auto [first, last] = cache.FilesOnDisk(folder).StartingWith(folded);
        for (auto entry = first; entry != last; ++entry) {
            std::string demo = Cat({folder, entry->name});
            std::optional<platform::FileTime> time;
            if (IsRecordingEnding(std::string_view(entry->folded).substr(folded.size()), game) &&
                (time = platform::FileTimeOf(demo)) && time->ticks > since) {
                changed.push_back(std::move(demo));
            }
        }
    }
    return changed;
}

// Every demo in the scan's demos folders, as their listings, kept from the look, hold it.
std::vector<std::string> DemosOnDisk(const Scan& scan, FolderCache& cache) {
    std::vector<std::string> demos;
    for (const DemosPlace& place : DemosFolders(scan)) {
        for (const Entry& entry : cache.FilesOnDisk(place.path).entries) {
            if (IsDemo(entry.name)) {
                demos.push_back(place.path + entry.name);
            }
        }
    }
    return demos;
}

}  // namespace

Recorder::Recorder(FolderWatcher& watcher, FreeBytesOf freeBytes)
    : watcher_(watcher), freeBytes_(std::move(freeBytes)), known_(platform::AskKnownFolders()) {}

std::array<std::optional<LeftLiveScript>, kGameCount> Recorder::FindLeftLiveScripts(
    const AppState& state) {
    std::array<std::optional<LeftLiveScript>, kGameCount> found;
    std::array<long long, kGameCount> writtenTicks = {};
    bool any = false;
    for (const GameInfo& game : kGames) {
        const std::string path = ScriptPath(state, game, ScriptKind::Start);
        std::string bytes;
        std::optional<std::string> name;
        std::optional<platform::FileTime> written;
        std::optional<Moment> at;
        if (!platform::ReadWholeFile(path, bytes) || !(name = RecordedName(game, bytes)) ||
            !(written = platform::FileTimeOf(path)) || !(at = platform::ChangedAt(path))) {
            continue;
        }
        found[IndexOf(game)] = LeftLiveScript{path, *at, std::move(*name), {}};
        writtenTicks[IndexOf(game)] = written->ticks;
        any = true;
    }
    // Only after a run that never ended: a start after a clean exit looks at no demos folder.
    if (!any) {
        return found;
    }
    BeginLook({});
    scan_ = ScanGames(state, cache_, known_, scan_);
    for (const GameInfo& game : kGames) {
        if (std::optional<LeftLiveScript>& left = found[IndexOf(game)]) {
            left->changedDemos =
                DemosChangedSince(game, scan_, cache_, left->demoName, writtenTicks[IndexOf(game)]);
        }
    }
    return found;
}

void Recorder::Pass(AppState& state, const Moment& now) {
    passSeconds_ = SecondsOf(now);
    // A change a watch has told of that the message loop has not handled yet is looked at now.
    BeginLook(watcher_.FoldersChanged());
    scan_ = ScanGames(state, cache_, known_, scan_);
    // Watched before the look for demos: one that appears after the look still brings another
    // pass.
    WatchDemoFolders();
    NoteNewDemos(state.DemoName);
    state.DemoName = FreshDemoName(state, scan_, now, cache_, ledger_, numbers_);
    lastPass_ = WriteScripts(state, scan_, cache_, known_);
    lastChecks_ = CheckRecordings(scan_, cache_, lastPass_,
                                  [this](const std::string& folder) { return FreeBytes(folder); });
    KeepCopiesLive(state, scan_, lastChecks_);
    cache_.DropUnused();
    numbers_.DropUnused();
}

FolderNews Recorder::FolderChanged(const AppState& state, const std::string& folder) {
    // A folder come or gone there is watched at once, before the look for demos, as in a pass.
    BeginLook({folder});
    // The game may be recording: the room left on its drive is asked again.
    freeRoom_.clear();
    FindGameDirs(scan_, cache_);
    FolderNews news;
    news.unwatchedChanged = WatchDemoFolders();
    news.demoAppeared = NoteNewDemos(state.DemoName);
    return news;
}

std::string Recorder::PreviewName(const AppState& state, const Moment& now) const {
    StemNumbersMemo numbers;
    return FreshDemoName(state, scan_, now, cache_, ledger_, numbers);
}

bool Recorder::IdleGameFolder(const AppState& before, const GameInfo& game) {
    PassResult idled;
    std::vector<ScriptCopy>& copies = lastChecks_[IndexOf(game)].copies;
    IdleGame(before, game, copies, idled);
    // The next pass keeps live again those copies the game still finds first.
    copies.clear();
    return idled.failed.empty();
}

void Recorder::BeginLook(const std::vector<std::string>& changed) {
    cache_.BeginLook();
    for (const std::string& folder : changed) {
        cache_.Forget(folder);
    }
}

// Every pass watches afresh what is there now, so a folder whose watch broke is watched again
// within one pass.
bool Recorder::WatchDemoFolders() {
    WatchPlan plan = PlanWatch(scan_);
    std::vector<WatchState> states = watcher_.WatchFolders(plan.targets);
    std::array<size_t, kGameCount> leftOut = plan.leftOut;
    std::vector<FolderCache::Watch> watches;
    for (size_t i = 0; i < plan.targets.size(); ++i) {
        const WatchTarget& target = plan.targets[i];
        WatchState state = i < states.size() ? states[i] : WatchState::Failed;
        if (state == WatchState::Failed) {
            ++leftOut[target.game];
        } else if (!target.subtree) {
            watches.push_back(
                {target.folder,
                 target.changes == WatchFor::NewFiles ? Entries::Files : Entries::Subfolders,
                 state == WatchState::Continued});
        }
    }
    cache_.SetWatches(watches);
    bool changed = leftOut != leftOut_;
    leftOut_ = leftOut;
    return changed;
}

bool Recorder::NoteNewDemos(const std::string& demoName) {
    DemoNews news = ledger_.Compare(scan_, cache_);
    ledger_.Note(scan_, cache_, news, demoName);
    // The demos there before the program started are looked at once, at its first pass.
    shelf_.Take(shelfFilled_ ? news.demos : DemosOnDisk(scan_, cache_));
    shelfFilled_ = true;
    shelf_.ReadFinished();
    return news.appeared;
}

std::optional<unsigned long long> Recorder::FreeBytes(const std::string& folder) {
    const std::string drive = DriveOf(folder);
    auto room = std::find_if(freeRoom_.begin(), freeRoom_.end(),
                             [&](const FreeRoom& each) { return SamePath(each.drive, drive); });
    if (room == freeRoom_.end()) {
        room = freeRoom_.insert(freeRoom_.end(), {drive, std::nullopt, passSeconds_});
    } else if (passSeconds_ >= room->asked && passSeconds_ - room->asked < kFreeRoomAskedSeconds) {
        return room->bytes;
    }
    // A clock set back is no reason to keep an old answer.
    *room = {drive, freeBytes_(folder), passSeconds_};
    return room->bytes;
}

}  // namespace wrax
