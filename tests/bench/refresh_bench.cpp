// What a refresh pass (whole-file replacement through a temporary file and a rename, unflushed;
// an unchanged stop script kept) costs against writing the same bytes in place, without demos
// and among many; what the search for a free name costs against the demos of its stem; and what
// the checks for stray scripts and free room add to a pass, against the number of mod folders.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>
#include <string>

#include "demo_name.h"
#include "demo_search.h"
#include "installed_games.h"
#include "platform.h"
#include "platform_testing.h"
#include "recorder.h"
#include "recording_checks.h"
#include "scan.h"
#include "scripts.h"
#include "watch_plan.h"

namespace {

using wrax::ScriptKind;

const wrax::Moment kMoment = wrax::testing::kJan9;

// Both games installed in a fresh temporary folder.
struct Install : wrax::testing::InstalledGames {
    // Demos under the moment's name, numbered 1 to `count`, and `others` of another moment, in
    // the game's base demos folder.
    void AddDemos(const wrax::GameInfo& game, int count, int others) {
        std::string folder =
            std::string(game.id) + "/" + game.baseFolder + "/" + wrax::kDemoFolderName + "/";
        // Quake 3's protocol 68 in place of the '#'.
        std::string extension = *game.demoExtensions.begin();
        if (size_t hash = extension.find('#'); hash != std::string::npos) {
            extension.replace(hash, 1, "68");
        }
        temp.MakeFolder(folder);
        for (int number = 1; number <= count; ++number) {
            temp.Write(folder + kName + wrax::NumberSuffix(number) + extension, "");
        }
        for (int number = 1; number <= others; ++number) {
            temp.Write(folder + kOtherName + wrax::NumberSuffix(number) + extension, "");
        }
        // Recorded long ago, as a player's demos are.
        temp.SetChangedLongAgo(folder);
    }

    static inline const std::string kName = "09Jan00-062529";
    static inline const std::string kOtherName = "09Jan00-062530";
};

// Made once for all the runs of a benchmark: thousands of files take a while.
Install& InstallWithDemos(int count, int others) {
    static std::map<std::pair<int, int>, Install> installs;
    auto [place, made] = installs.try_emplace({count, others});
    if (made) {
        for (const wrax::GameInfo& game : wrax::kGames) {
            place->second.AddDemos(game, count, others);
        }
    }
    return place->second;
}

// The system's change notifications while nothing changes: each target armed and kept, no change
// told, at no cost, as a wait on handles none of which is signalled costs next to nothing.
class QuietWatcher : public wrax::FolderWatcher {
  public:
    std::vector<wrax::WatchState> WatchFolders(
        const std::vector<wrax::WatchTarget>& targets) override {
        std::vector<wrax::WatchState> states;
        for (const wrax::WatchTarget& target : targets) {
            const bool kept = std::any_of(
                watched_.begin(), watched_.end(),
                [&](const wrax::WatchTarget& old) { return old.SameNotification(target); });
            states.push_back(kept ? wrax::WatchState::Continued : wrax::WatchState::Armed);
        }
        watched_ = targets;
        return states;
    }
    std::vector<std::string> FoldersChanged() override { return {}; }

  private:
    std::vector<wrax::WatchTarget> watched_;
};

// The program's passes, through the recorder it makes them with.
struct KeptPasses {
    const wrax::PassResult& Write(wrax::AppState& state) {
        recorder.Pass(state, kMoment);
        return recorder.LastPass();
    }

    QuietWatcher watcher;
    wrax::Recorder recorder{watcher, wrax::platform::FreeBytes};
};

// What each run asks the file system, per pass: program-name checks, folder checks, listings and
// folder and file times, folder identities. Every benchmark counts them, as a table of results has
// one set of columns.
class FileSystemCalls {
  public:
    explicit FileSystemCalls(benchmark::State& bench)
        : bench_(bench), before_(wrax::platform::testing::Calls()) {}
    ~FileSystemCalls() {
        const wrax::platform::testing::FileSystemCalls& after = wrax::platform::testing::Calls();
        auto perPass = [](size_t counted) {
            return benchmark::Counter(static_cast<double>(counted),
                                      benchmark::Counter::kAvgIterations);
        };
        bench_.counters["fileChecks"] = perPass(after.fileChecks - before_.fileChecks);
        bench_.counters["folderChecks"] = perPass(after.folderChecks - before_.folderChecks);
        bench_.counters["listings"] = perPass(after.listings - before_.listings);
        bench_.counters["times"] = perPass(after.stamps - before_.stamps);
        bench_.counters["identities"] = perPass(after.identities - before_.identities);
    }
    FileSystemCalls(const FileSystemCalls&) = delete;
    FileSystemCalls& operator=(const FileSystemCalls&) = delete;

  private:
    benchmark::State& bench_;
    wrax::platform::testing::FileSystemCalls before_;
};

// Passes one after another, as the program makes them, keeping the folders' listings.
void Passes(benchmark::State& bench, wrax::AppState& state, const std::string& name) {
    KeptPasses kept;
    FileSystemCalls counted(bench);
    for (auto _ : bench) {
        const wrax::PassResult& result = kept.Write(state);
        if (result.inPlace.size() != 4 || state.DemoName != name) {
            bench.SkipWithError("the pass did not write all four scripts under the free name");
            break;
        }
    }
}

void RefreshPass(benchmark::State& bench) {
    Install install;
    Passes(bench, install.state, Install::kName);
}
BENCHMARK(RefreshPass)->UseRealTime()->Unit(benchmark::kMicrosecond);

// 10,000 demos in each game's demos folder, 5,000 of them under the pass's name.
void RefreshPassAmongDemos(benchmark::State& bench) {
    Install& install = InstallWithDemos(5000, 5000);
    Passes(bench, install.state, Install::kName + "-5001");
}
BENCHMARK(RefreshPassAmongDemos)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The search for a free name alone, as a keystroke in the name boxes asks it of the last pass's
// listings, against the number of demos under its stem in each game's demos folder.
void FreshName(benchmark::State& bench) {
    int count = static_cast<int>(bench.range(0));
    Install& install = InstallWithDemos(count, 0);
    const std::string expected = Install::kName + wrax::NumberSuffix(count + 1);
    KeptPasses kept;
    kept.Write(install.state);
    FileSystemCalls counted(bench);
    for (auto _ : bench) {
        const std::string name = kept.recorder.PreviewName(install.state, kMoment);
        if (name != expected) {
            bench.SkipWithError("the name found is not the first free one");
            break;
        }
    }
}
BENCHMARK(FreshName)->Arg(1)->Arg(100)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What a recording costs the next pass: one reading of a demos folder of 10,000.
void FolderListing(benchmark::State& bench) {
    Install& install = InstallWithDemos(5000, 5000);
    const std::string folder = wrax::DemosPath(install.state.Q3Base);
    FileSystemCalls counted(bench);
    for (auto _ : bench) {
        if (wrax::platform::FileNames(folder).size() != 10000) {
            bench.SkipWithError("the listing did not find the folder's 10,000 demos");
            break;
        }
    }
}
BENCHMARK(FolderListing)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The checks that follow every pass, with that many mod folders beside each base folder and
// the folders' listings kept, as the program keeps them.
void RecordingChecks(benchmark::State& bench) {
    Install install;
    for (int mod = 0; mod < bench.range(0); ++mod) {
        for (const wrax::GameInfo& game : wrax::kGames) {
            install.temp.MakeFolder(std::string(game.id) + "/mod" + std::to_string(mod));
        }
    }
    const wrax::PassResult pass = KeptPasses().Write(install.state);
    wrax::testing::KeptLook kept;
    kept.Look(install.state);
    FileSystemCalls counted(bench);
    for (auto _ : bench) {
        kept.cache.BeginLook();
        if (wrax::CheckRecordings(kept.scan, kept.cache, pass, wrax::platform::FreeBytes)[1]
                .Found()) {
            bench.SkipWithError("the checks found a stray script or a full drive");
            break;
        }
    }
}
BENCHMARK(RecordingChecks)->Arg(0)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A pass as the program makes it once nothing changes on disk: the scripts written under a free
// name, the watch kept, the recordings checked.
void SettledPass(benchmark::State& bench) {
    Install& install = InstallWithDemos(100, 100);
    for (const wrax::GameInfo& game : wrax::kGames) {
        for (int mod = 0; mod < 10; ++mod) {
            const std::string folder = std::string(game.id) + "/mod" + std::to_string(mod);
            install.temp.MakeFolder(folder + "/demos");
            install.temp.SetChangedLongAgo(folder + "/demos");
            install.temp.SetChangedLongAgo(folder);
        }
        install.temp.SetChangedLongAgo(game.id);
    }
    KeptPasses kept;
    auto pass = [&] {
        kept.Write(install.state);
        return kept.recorder.LastChecks()[1].Found();
    };
    // The first pass reads every folder; the second finds them settled.
    pass();
    pass();
    FileSystemCalls counted(bench);
    for (auto _ : bench) {
        if (pass()) {
            bench.SkipWithError("the checks found a stray script or a full drive");
            break;
        }
    }
}
BENCHMARK(SettledPass)->UseRealTime()->Unit(benchmark::kMicrosecond);

bool WriteInPlace(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

void BareWrites(benchmark::State& bench) {
    Install install;
    install.state.DemoName = wrax::MakeDemoName("", wrax::kDefaultNameFormat, kMoment);
    FileSystemCalls counted(bench);
    for (auto _ : bench) {
        for (const wrax::GameInfo& game : wrax::kGames) {
            for (ScriptKind kind : {ScriptKind::Start, ScriptKind::Stop}) {
                std::string path = wrax::ScriptPath(install.state, game, kind);
                std::replace(path.begin(), path.end(), '\\', '/');
                if (!WriteInPlace(path, wrax::ScriptText(game, kind, install.state.DemoName))) {
                    bench.SkipWithError("a bare write failed");
                    return;
                }
            }
        }
    }
}
BENCHMARK(BareWrites)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
