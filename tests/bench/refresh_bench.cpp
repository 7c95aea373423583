// What a refresh pass (whole-file replacement through a temporary file and a rename, unflushed;
// an unchanged stop script kept) costs against writing the same bytes in place.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "demo_name.h"
#include "scripts.h"
#include "temp_folder.h"

namespace {

using wrax::ScriptKind;

const wrax::Moment kMoment = {2000, 1, 9, 6, 25, 29};

// Both games installed in a fresh temporary folder.
struct Install {
    Install() {
        temp.MakeFolder("Quake2/baseq2");
        temp.MakeFolder("Quake3/baseq3");
        temp.Write("Quake2/quake2.exe", "");
        temp.Write("Quake3/quake3.exe", "");
        wrax::SetGameFolder(state, wrax::Quake2(), temp.Win("Quake2\\"));
        wrax::SetGameFolder(state, wrax::Quake3(), temp.Win("Quake3\\"));
    }

    wrax::testing::TempFolder temp;
    wrax::AppState state;
};

void RefreshPass(benchmark::State& bench) {
    Install install;
    for (auto _ : bench) {
        wrax::PassResult result = wrax::WriteScripts(install.state, kMoment);
        if (result.written.size() != 4) {
            bench.SkipWithError("the pass did not write all four scripts");
            break;
        }
    }
}
BENCHMARK(RefreshPass)->UseRealTime()->Unit(benchmark::kMicrosecond);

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
