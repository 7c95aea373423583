// What reading a 10 MB demo costs against reading its bytes alone (the goal: at most 1.5 times).
// Each demo is made at the start from a real one's blocks (tests/data/demos): its first blocks,
// then its later blocks over and over, then the end mark, written to a temporary file. Every
// iteration reads the file's bytes bare, in the reader's chunks through the same shared open,
// then reads the demo, and reports both and their ratio. The file stays in the system's cache,
// as a demo the game has just written does: the bare read is a copy from memory, and the reader's
// cost is by block (it checks every one), so the demos' block sizes decide the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "demo_data.h"
#include "demo_info.h"
#include "platform.h"
#include "temp_folder.h"

namespace {

constexpr size_t kDemoBytes = 10 * 1024 * 1024;
constexpr size_t kChunkBytes = 64 * 1024;  // the reader's own reads

int32_t LittleLong(const char* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

// The demo's blocks, each with its header, without the end mark.
std::vector<std::string_view> Blocks(std::string_view demo, size_t header) {
    std::vector<std::string_view> blocks;
    for (size_t at = 0; at + header <= demo.size();) {
        int32_t length = LittleLong(demo.data() + at + header - 4);
        if (length < 0 || at + header + static_cast<size_t>(length) > demo.size()) {
            break;
        }
        blocks.push_back(demo.substr(at, header + static_cast<size_t>(length)));
        at += header + static_cast<size_t>(length);
    }
    return blocks;
}

// `first` blocks once, then the rest repeated to kDemoBytes, then the end mark.
std::string TenMegabytes(std::string_view demo, size_t header, size_t first,
                         const std::string& end) {
    std::vector<std::string_view> blocks = Blocks(demo, header);
    std::string bytes;
    bytes.reserve(kDemoBytes + 64 * 1024);
    for (size_t i = 0; i < first; ++i) {
        bytes += blocks[i];
    }
    while (bytes.size() < kDemoBytes) {
        for (size_t i = first; i < blocks.size(); ++i) {
            bytes += blocks[i];
        }
    }
    return bytes + end;
}

struct Made {
    wrax::testing::TempFolder temp;
    std::string path;
    size_t blocks = 0;
};

// The real demos the 10 MB ones are made of.
enum class Source {
    Quake3Idle,  // oa_dm1-3s.dm_71: the recorder and one bot; snapshots of 14 to 90 bytes
    Quake3Bots,  // oa_dm1-bots.dm_71: six players moving; about 140 bytes a block
    Quake2,      // box-5s.dm2: one player in a closed room; about 45 bytes a block
};

const Made& Demo(Source source) {
    static std::unique_ptr<Made> made[3];
    std::unique_ptr<Made>& slot = made[static_cast<int>(source)];
    if (!slot) {
        slot = std::make_unique<Made>();
        bool quake3 = source != Source::Quake2;
        std::string bytes =
            source == Source::Quake2
                ? TenMegabytes(wrax::testing::demos::kBox5s, 4, 3, std::string(4, '\xFF'))
                : TenMegabytes(source == Source::Quake3Idle ? wrax::testing::demos::kOaDm1Protocol71
                                                            : wrax::testing::demos::kOaDm1Bots,
                               8, 1, std::string(8, '\xFF'));
        slot->blocks = Blocks(bytes, quake3 ? 8 : 4).size();
        const char* name = quake3 ? "ten.dm_71" : "ten.dm2";
        slot->path = slot->temp.Win(name);
        slot->temp.Write(name, bytes);
    }
    return *slot;
}

size_t ReadBare(const std::string& path) {
    static std::vector<char> buffer(kChunkBytes);
    wrax::platform::SharedFileReader file(path);
    size_t total = 0;
    long got;
    while ((got = file.Read(buffer.data(), buffer.size())) > 0) {
        total += static_cast<size_t>(got);
    }
    return total;
}

void ReadTenMegabytes(benchmark::State& state, Source source) {
    const Made& demo = Demo(source);
    using Clock = std::chrono::steady_clock;
    Clock::duration bare{};
    Clock::duration read{};
    for (auto _ : state) {
        state.PauseTiming();
        auto start = Clock::now();
        size_t bytes = ReadBare(demo.path);
        bare += Clock::now() - start;
        benchmark::DoNotOptimize(bytes);
        state.ResumeTiming();
        start = Clock::now();
        wrax::DemoInfo info = wrax::ReadDemoFile(demo.path);
        read += Clock::now() - start;
        if (!info.read || info.ending != wrax::DemoEnding::Finished) {
            state.SkipWithError("the demo was not read to its end");
            return;
        }
        benchmark::DoNotOptimize(info);
    }
    auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["bare_ms"] = ms(bare);
    state.counters["read_ms"] = ms(read);
    state.counters["ratio"] = ms(read) / ms(bare);
    state.counters["blocks"] = static_cast<double>(demo.blocks);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kDemoBytes));
}

void Quake3IdleTenMegabytes(benchmark::State& state) {
    ReadTenMegabytes(state, Source::Quake3Idle);
}
void Quake3BotsTenMegabytes(benchmark::State& state) {
    ReadTenMegabytes(state, Source::Quake3Bots);
}
void Quake2TenMegabytes(benchmark::State& state) {
    ReadTenMegabytes(state, Source::Quake2);
}

BENCHMARK(Quake3IdleTenMegabytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Quake3BotsTenMegabytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Quake2TenMegabytes)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
