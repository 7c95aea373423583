#include "simulation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "app_state.h"
#include "demo_ledger.h"
#include "demo_name.h"
#include "platform.h"
#include "platform_testing.h"
#include "recorder.h"
#include "scripts.h"
#include "temp_folder.h"
#include "watch_plan.h"

namespace fs = std::filesystem;

namespace wrax::testing {

unsigned ByteChoices::operator()(unsigned bound) {
    if (bound <= 1 || at_ >= size_) {
        return 0;
    }
    return data_[at_++] % bound;
}

namespace {

std::string NativeOf(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Which folder a path leads to: what the system's notifications follow.
struct FolderKey {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderKey&) const = default;
};

std::optional<FolderKey> KeyOf(const fs::path& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return FolderKey{info.st_dev, info.st_ino};
}

// The system's change notifications as the program's folder watch uses them: a notification
// follows the folder it was armed on wherever it moves, stays signalled until the message loop
// takes it, and a settled target keeps its notification without asking which folder it is.
// Windows tells of a name anywhere below a tree's top folder; Wine only of the top folder's own.
class SimWatcher : public FolderWatcher {
  public:
    std::vector<WatchState> WatchFolders(const std::vector<WatchTarget>& targets) override {
        std::vector<Armed> armed;
        std::vector<WatchState> states;
        for (const WatchTarget& target : targets) {
            auto kept = std::find_if(armed_.begin(), armed_.end(), [&](const Armed& old) {
                return old.target.SameNotification(target);
            });
            std::optional<FolderKey> key;
            if (kept == armed_.end() || !target.settled) {
                key = KeyOf(NativeOf(target.folder));
                if (kept != armed_.end() && key != kept->key) {
                    kept = armed_.end();
                }
            }
            if (kept != armed_.end()) {
                armed.push_back(*kept);
                armed.back().target = target;
                armed_.erase(kept);
                states.push_back(WatchState::Continued);
            } else if (refusing || !key) {
                states.push_back(WatchState::Failed);
            } else {
                armed.push_back({target, *key, false});
                states.push_back(WatchState::Armed);
            }
        }
        armed_ = std::move(armed);
        return states;
    }

    std::vector<std::string> FoldersChanged() override {
        std::vector<std::string> folders;
        for (const Armed& each : armed_) {
            if (each.signalled) {
                folders.push_back(each.target.folder);
            }
        }
        return folders;
    }

    // A name of a file, or of a folder, came or went in `folder`.
    void Changed(const fs::path& folder, bool folderName) {
        std::optional<FolderKey> changed = KeyOf(folder);
        std::vector<FolderKey> above;
        for (fs::path at = folder; at.has_relative_path(); at = at.parent_path()) {
            if (std::optional<FolderKey> key = KeyOf(at)) {
                above.push_back(*key);
            }
        }
        for (Armed& each : armed_) {
            const bool files = each.target.changes == WatchFor::NewFiles;
            if (each.target.subtree && !wine) {
                each.signalled |= files && !folderName &&
                                  std::find(above.begin(), above.end(), each.key) != above.end();
            } else {
                each.signalled |= changed == each.key && files != folderName;
            }
        }
    }

    // The first signalled folder, armed again, as the message loop's wait takes one handle at a
    // time: the others stay signalled, for a pass run meanwhile to find.
    std::optional<std::string> TakeFirstSignalled() {
        for (Armed& each : armed_) {
            if (each.signalled) {
                each.signalled = false;
                return each.target.folder;
            }
        }
        return std::nullopt;
    }

    // A handle broken: closed, for the next pass to watch afresh. The message loop drops only a
    // handle whose wait fails; one that is signalled it takes first, as a change.
    void Drop(unsigned which) {
        std::vector<size_t> quiet;
        for (size_t i = 0; i < armed_.size(); ++i) {
            if (!armed_[i].signalled) {
                quiet.push_back(i);
            }
        }
        if (!quiet.empty()) {
            armed_.erase(armed_.begin() + static_cast<ptrdiff_t>(quiet[which % quiet.size()]));
        }
    }

    bool refusing = false;
    bool wine = false;

  private:
    struct Armed {
        WatchTarget target;
        FolderKey key;
        bool signalled;
    };
    std::vector<Armed> armed_;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Folded(const fs::path& path) {
    return platform::FoldCase(path.string());
}

// Where the games are, as players set them up.
enum class Layout {
    Apart,   // each in its own folder
    Shared,  // both programs and base folders in one folder
    Nested,  // Quake 3's folder inside Quake 2's
    Linked,  // Quake 3's folder a link that can be pointed at another tree
};

const char* const kLayoutNames[] = {"apart", "shared", "nested", "linked"};

class World {
  public:
    explicit World(const Choose& choose) : choose_(choose) {
        layout_ = static_cast<Layout>(choose_(4));
        Log(std::string("layout ") + kLayoutNames[static_cast<int>(layout_)]);
        const char* roots[kGameCount] = {"Quake2", "Quake3"};
        if (layout_ == Layout::Shared) {
            roots[0] = roots[1] = "Games";
        } else if (layout_ == Layout::Nested) {
            roots[1] = "Quake2/Quake3";
        }
        for (const GameInfo& game : kGames) {
            root_[IndexOf(game)] = roots[IndexOf(game)];
        }
        temp_.MakeFolder("attic");
        temp_.MakeFolder("staging");
        for (const GameInfo& game : kGames) {
            if (layout_ == Layout::Linked && &game == &Quake3()) {
                MakeTree(temp_.Native("trees/t0"), {&game});
                fs::create_directory_symlink(temp_.Native("trees/t0"), temp_.Native("Quake3"));
            } else {
                MakeTree(Root(game), {&game});
            }
            SetGameFolder(state_, game, temp_.Win(root_[IndexOf(game)]) + "\\");
        }
    }

    std::string Run(size_t steps) {
        recorder_.FindLeftLiveScripts(state_);
        Pass();
        for (size_t step = 0; step < steps && broken_.empty(); ++step) {
            Step();
        }
        if (broken_.empty()) {
            return "";
        }
        std::string story = broken_ + "\nafter:";
        for (const std::string& event : log_) {
            story += "\n  " + event;
        }
        return story;
    }

  private:
    void Step() {
        switch (choose_(16)) {
            case 0:
            case 1:
                Pass();
                break;
            case 2:
            case 3:
                Record(kGames[choose_(kGameCount)]);
                break;
            case 4:
                Download();
                break;
            case 5:
                Delete();
                break;
            case 6:
                MakeMod();
                break;
            case 7:
                MoveDemosAway();
                break;
            case 8:
                PutDemosInPlace();
                break;
            case 9:
                ReplaceRoot(kGames[choose_(kGameCount)]);
                break;
            case 10:
            case 11:
                Deliver();
                break;
            case 12:
                watcher_.refusing = choose_(2) == 1;
                Log(watcher_.refusing ? "watches refused" : "watches granted");
                if (choose_(2) == 1) {
                    watcher_.Drop(choose_(64));
                    Log("a watch dropped");
                }
                break;
            case 13:
                clock_ += (choose_(2) == 1 ? 1 : -1) * static_cast<long long>(1 + choose_(7200));
                Log("clock at " + std::to_string(clock_));
                break;
            case 14:
                Settle();
                break;
            case 15:
                switch (choose_(3)) {
                    case 0:
                        keepsTimes_ = !keepsTimes_;
                        platform::testing::SetKeepsFolderTimes(keepsTimes_);
                        Log(keepsTimes_ ? "folder times kept" : "folder times not kept");
                        break;
                    case 1:
                        watcher_.wine = !watcher_.wine;
                        Log(watcher_.wine ? "as Wine" : "as Windows");
                        break;
                    default:
                        Preview();
                        break;
                }
                break;
        }
    }

    void Log(std::string event) { log_.push_back(std::move(event)); }

    fs::path Root(const GameInfo& game) const { return temp_.Native(root_[IndexOf(game)]); }

    bool Installed(const GameInfo& game) const {
        return fs::exists(Root(game) / *game.clients.begin()->programs.begin());
    }

    // A game folder with the programs and base folders of these games.
    static void MakeTree(const fs::path& root, const std::vector<const GameInfo*>& games) {
        for (const GameInfo* game : games) {
            fs::create_directories(root / game->baseFolder);
            WriteFile(root / *game->clients.begin()->programs.begin(), "");
        }
    }

    // The games whose game folder this is, every one of them for a shared folder.
    std::vector<const GameInfo*> GamesAt(const GameInfo& game) const {
        std::vector<const GameInfo*> games = {&game};
        if (layout_ == Layout::Shared) {
            games = {&Quake2(), &Quake3()};
        }
        return games;
    }

    // The name the game's start script records under now; empty before the first pass.
    std::string ScriptName(const GameInfo& game) const {
        return RecordedName(game, ReadFile(Root(game) / game.baseFolder / kStartScriptName))
            .value_or("");
    }

    // The game's base and mod folders: every folder in its game folder but the other game's
    // base folder or game folder.
    std::vector<fs::path> GameDirs(const GameInfo& game) const {
        std::vector<fs::path> dirs;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Root(game), error)) {
            if (!entry.is_directory()) {
                continue;
            }
            // Compared where the links lead.
            const fs::path real = fs::canonical(entry.path());
            bool others = false;
            for (const GameInfo& other : kGames) {
                std::error_code ignored;
                const fs::path otherRoot = fs::canonical(Root(other), ignored);
                others |= &other != &game && Installed(other) &&
                          (real == otherRoot / other.baseFolder || real == otherRoot);
            }
            if (!others) {
                dirs.push_back(entry.path());
            }
        }
        return dirs;
    }

    // Every demos folder of either game, each once.
    std::vector<fs::path> DemosFolders() const {
        std::vector<fs::path> folders;
        for (const GameInfo& game : kGames) {
            for (const fs::path& dir : GameDirs(game)) {
                if (fs::is_directory(dir / kDemoFolderName) &&
                    std::find(folders.begin(), folders.end(), dir / kDemoFolderName) ==
                        folders.end()) {
                    folders.push_back(dir / kDemoFolderName);
                }
            }
        }
        return folders;
    }

    std::vector<fs::path> Demos() const {
        std::vector<fs::path> demos;
        for (const fs::path& folder : DemosFolders()) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                demos.push_back(entry.path());
            }
        }
        return demos;
    }

    // A name of another case, as a client of the player's may write it.
    std::string CaseOf(std::string name) {
        if (choose_(4) == 0) {
            for (char& c : name) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        return name;
    }

    std::string Ending(const GameInfo& game) {
        static const char* const kQuake2[] = {".dm2", ".dm2.gz"};
        static const char* const kQuake3[] = {".dm_68", ".dm_66", ".dm_71", ".tmp", ".DM_68"};
        return &game == &Quake2() ? kQuake2[choose_(2)] : kQuake3[choose_(5)];
    }

    // A file comes into the folder, which is made first if missing, as the game makes it.
    void Arrive(const fs::path& folder, const std::string& name) {
        if (!fs::exists(folder)) {
            fs::create_directory(folder);
            watcher_.Changed(folder.parent_path(), true);
        }
        // The folder's own spelling of a name it holds already: Windows writes over that file.
        fs::path path = folder / name;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (Folded(entry.path().filename()) == Folded(name)) {
                path = entry.path();
            }
        }
        WriteFile(path, "demo");
        watcher_.Changed(folder, false);
        Appeared(path);
    }

    void Appeared(const fs::path& demo) {
        appeared_.insert(Folded(demo));
        told_.erase(Folded(demo));
    }

    void Record(const GameInfo& game) {
        const std::string name = ScriptName(game);
        std::vector<fs::path> dirs = GameDirs(game);
        if (!Installed(game) || name.empty() || dirs.empty()) {
            return;
        }
        const fs::path dir = dirs[choose_(static_cast<unsigned>(dirs.size()))];
        const std::string file = CaseOf(name) + Ending(game);
        Log(std::string(game.id) + " records " + (dir / kDemoFolderName / file).string());
        Arrive(dir / kDemoFolderName, file);
    }

    // A demo from elsewhere, named like one the games are about to record.
    void Download() {
        const GameInfo& game = kGames[choose_(kGameCount)];
        std::vector<fs::path> dirs = GameDirs(game);
        if (dirs.empty()) {
            return;
        }
        std::string name = ScriptName(kGames[choose_(kGameCount)]);
        if (name.empty() || choose_(2) == 0) {
            name = MakeDemoName(state_.NamePrefix, state_.NameFormat,
                                MomentAt(clock_ + 10 * static_cast<long long>(choose_(3))));
        }
        static const char* const kNumbers[] = {"", "", "-2", "-3"};
        const std::string file = CaseOf(name + kNumbers[choose_(4)]) + Ending(game);
        const fs::path dir = dirs[choose_(static_cast<unsigned>(dirs.size()))];
        Log("a demo arrives: " + (dir / kDemoFolderName / file).string());
        Arrive(dir / kDemoFolderName, file);
    }

    void Delete() {
        std::vector<fs::path> demos = Demos();
        if (demos.empty()) {
            return;
        }
        const fs::path demo = demos[choose_(static_cast<unsigned>(demos.size()))];
        Log("deleted " + demo.string());
        fs::remove(demo);
        watcher_.Changed(demo.parent_path(), false);
    }

    void MakeMod() {
        static const char* const kMods[] = {"cpma", "osp", "baseq2", "baseq3", "Mod"};
        const GameInfo& game = kGames[choose_(kGameCount)];
        const fs::path mod = Root(game) / kMods[choose_(5)];
        if (!fs::exists(Root(game)) || fs::exists(mod)) {
            return;
        }
        Log("mod made: " + mod.string());
        fs::create_directory(mod);
        watcher_.Changed(Root(game), true);
        if (choose_(2) == 1) {
            fs::create_directory(mod / kDemoFolderName);
            watcher_.Changed(mod, true);
        }
    }

    // Moved into the attic, where nothing changes again.
    void MoveAway(const fs::path& folder) {
        fs::rename(folder, temp_.Native("attic/" + std::to_string(++unique_)));
        watcher_.Changed(folder.parent_path(), true);
    }

    void MoveDemosAway() {
        std::vector<fs::path> folders = DemosFolders();
        if (folders.empty()) {
            return;
        }
        const fs::path folder = folders[choose_(static_cast<unsigned>(folders.size()))];
        Log("moved away: " + folder.string());
        MoveAway(folder);
    }

    // The demos the games' start scripts name now, in a folder made elsewhere.
    fs::path StagedDemos(const std::vector<const GameInfo*>& games) {
        const fs::path staged = temp_.Native("staging/" + std::to_string(++unique_));
        fs::create_directory(staged);
        for (const GameInfo* game : games) {
            const std::string name = ScriptName(*game);
            if (!name.empty()) {
                WriteFile(staged / (CaseOf(name) + Ending(*game)), "demo");
            }
        }
        return staged;
    }

    // A demos folder holding the demos the scripts name now, renamed into a game dir in place
    // of the one there.
    void PutDemosInPlace() {
        const GameInfo& game = kGames[choose_(kGameCount)];
        std::vector<fs::path> dirs = GameDirs(game);
        if (dirs.empty()) {
            return;
        }
        const fs::path dir = dirs[choose_(static_cast<unsigned>(dirs.size()))];
        const fs::path staged = StagedDemos({&Quake2(), &Quake3()});
        Log("demos folder put in place: " + (dir / kDemoFolderName).string());
        if (fs::exists(dir / kDemoFolderName)) {
            MoveAway(dir / kDemoFolderName);
        }
        fs::rename(staged, dir / kDemoFolderName);
        watcher_.Changed(dir, true);
        for (const auto& entry : fs::directory_iterator(dir / kDemoFolderName)) {
            Appeared(entry.path());
        }
    }

    // A game folder moved away and another put in its place, or a link pointed at another tree:
    // the same path, another folder, holding the demos the scripts name now.
    void ReplaceRoot(const GameInfo& game) {
        if (!fs::exists(Root(game))) {
            return;
        }
        const fs::path staged = temp_.Native("staging/" + std::to_string(++unique_));
        std::vector<const GameInfo*> games = GamesAt(game);
        if (layout_ == Layout::Nested && &game == &Quake2()) {
            MakeTree(staged / "Quake3", {&Quake3()});
            fs::rename(StagedDemos({&Quake3()}), staged / "Quake3" / "baseq3" / kDemoFolderName);
        }
        MakeTree(staged, games);
        for (const GameInfo* each : games) {
            fs::rename(StagedDemos({each}), staged / each->baseFolder / kDemoFolderName);
        }
        if (layout_ == Layout::Linked && &game == &Quake3()) {
            const fs::path tree = temp_.Native("trees/t" + std::to_string(++unique_));
            fs::rename(staged, tree);
            const fs::path link = temp_.Native("Quake3.new");
            fs::create_directory_symlink(tree, link);
            // Pointed elsewhere in place: no name in the folder above comes or goes.
            fs::rename(link, temp_.Native("Quake3"));
            Log("link pointed at " + tree.string());
        } else {
            Log("game folder replaced: " + Root(game).string());
            MoveAway(Root(game));
            fs::rename(staged, Root(game));
            watcher_.Changed(Root(game).parent_path(), true);
        }
        for (const auto& entry : fs::recursive_directory_iterator(Root(game))) {
            if (entry.path().parent_path().filename() == kDemoFolderName) {
                Appeared(entry.path());
            }
        }
    }

    // Time passes: a folder's last change is long enough ago to be trusted.
    void Settle() {
        std::vector<fs::path> folders = DemosFolders();
        for (const GameInfo& game : kGames) {
            folders.push_back(Root(game));
            folders.push_back(Root(game) / game.baseFolder);
        }
        const fs::path folder = folders[choose_(static_cast<unsigned>(folders.size()))];
        // A time of its own each time, as a folder that changed again never gets its old time.
        const timespec times[2] = {{0, UTIME_OMIT}, {946684800 + ++unique_, 0}};
        if (utimensat(AT_FDCWD, folder.c_str(), times, 0) == 0) {
            Log("settled: " + folder.string());
        }
    }

    void Preview() {
        AppState preview = state_;
        preview.NamePrefix = choose_(2) == 1 ? "duel_" : "";
        preview.NameFormat = choose_(2) == 1 ? "hhnn" : kDefaultNameFormat;
        Log("preview of " + recorder_.PreviewName(preview, MomentAt(clock_)));
    }

    // The message loop takes one signalled watch at a time, and a demo come brings a pass at once:
    // the watches still signalled are for that pass to find.
    void Deliver() {
        while (std::optional<std::string> folder = watcher_.TakeFirstSignalled()) {
            Log("told of " + *folder);
            FolderNews news = recorder_.FolderChanged(state_, *folder);
            CheckLastDemo();
            if (news.demoAppeared) {
                Pass();
            }
        }
    }

    void Pass() {
        clock_ += 10;
        recorder_.Pass(state_, MomentAt(clock_));
        Log("pass: " + state_.DemoName);
        CheckScripts();
        CheckLastDemo();
    }

    static Moment MomentAt(long long seconds) {
        const std::time_t at = static_cast<std::time_t>(SecondsOf(kStart) + seconds);
        std::tm utc;
        gmtime_r(&at, &utc);
        return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour,        utc.tm_min,     utc.tm_sec};
    }

    void Broken(const std::string& what) {
        if (broken_.empty()) {
            broken_ = what;
        }
    }

    // Each installed game's scripts are its own, and its start script names no demo on disk.
    void CheckScripts() {
        for (const GameInfo& game : kGames) {
            if (!Installed(game)) {
                continue;
            }
            const fs::path base = Root(game) / game.baseFolder;
            if (ReadFile(base / kStartScriptName) !=
                    ScriptText(game, ScriptKind::Start, state_.DemoName) ||
                ReadFile(base / kStopScriptName) != ScriptText(game, ScriptKind::Stop, "")) {
                Broken(base.string() + " does not hold " + game.id + "'s scripts for " +
                       state_.DemoName);
            }
            const std::string stem = platform::FoldCase(state_.DemoName);
            for (const fs::path& dir : GameDirs(game)) {
                std::error_code error;
                for (const auto& entry : fs::directory_iterator(dir / kDemoFolderName, error)) {
                    const std::string file = Folded(entry.path().filename());
                    if (file.compare(0, stem.size(), stem) == 0 &&
                        IsRecordingEnding(std::string_view(file).substr(stem.size()), game)) {
                        Broken(std::string(game.id) + "'s start script names " + state_.DemoName +
                               ", which " + entry.path().string() + " already carries");
                    }
                }
            }
        }
    }

    // A demo told as the last one came since the last look: it is there, it appeared, and it
    // was not told before.
    void CheckLastDemo() {
        const std::string last = recorder_.LastDemo();
        if (last == lastDemo_) {
            return;
        }
        lastDemo_ = last;
        const fs::path path = NativeOf(last);
        if (!fs::exists(path)) {
            Broken("the last demo, " + last + ", is not on disk");
        } else if (appeared_.count(Folded(path)) == 0) {
            Broken("the last demo, " + last + ", never appeared");
        } else if (!told_.insert(Folded(path)).second) {
            Broken("the last demo, " + last + ", was told before");
        }
    }

    static inline const Moment kStart = {2000, 1, 9, 6, 25, 29};

    const Choose& choose_;
    TempFolder temp_;
    Layout layout_;
    std::array<std::string, kGameCount> root_;
    AppState state_;
    SimWatcher watcher_;
    Recorder recorder_{
        watcher_, [](const std::string&) { return std::optional<unsigned long long>(1ull << 40); }};
    long long clock_ = 0;
    bool keepsTimes_ = true;
    unsigned unique_ = 0;
    std::set<std::string> appeared_;
    std::set<std::string> told_;
    std::string lastDemo_;
    std::vector<std::string> log_;
    std::string broken_;
};

}  // namespace

std::string Simulate(const Choose& choose, size_t steps) {
    std::string broken = World(choose).Run(steps);
    platform::testing::SetKeepsFolderTimes(true);
    return broken;
}

}  // namespace wrax::testing
