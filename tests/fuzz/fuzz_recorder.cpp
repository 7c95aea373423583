// The recorder's promises on the sequences of events the fuzzer's bytes choose (see
// simulation.h): a broken one is a crash, with the events that led to it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each event takes at least one byte; a hundred make an evening of play between two starts.
    constexpr size_t kMostEvents = 100;
    wrax::testing::ByteChoices choices(data, size);
    const std::string broken = wrax::testing::Simulate(
        [&](unsigned bound) { return choices(bound); }, size < kMostEvents ? size : kMostEvents);
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        __builtin_trap();
    }
    return 0;
}
