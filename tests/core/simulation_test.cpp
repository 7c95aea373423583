// The recorder on random sequences of events, each from a seed of its own so that a failure
// can be run again alone. Natively only: the simulation's notifications follow folders by their
// POSIX identity.
#ifndef _WIN32
#include "simulation.h"

#include <gtest/gtest.h>

#include <random>

namespace wrax {
namespace {

TEST(Simulation, NoPassEverNamesADemoOnDiskOrTellsADemoThatDidNotCome) {
    constexpr unsigned kRuns = 60;
    constexpr size_t kSteps = 150;
    for (unsigned seed = 1; seed <= kRuns; ++seed) {
        std::mt19937 random(seed);
        const std::string broken = testing::Simulate(
            [&](unsigned bound) {
                return bound <= 1 ? 0
                                  : std::uniform_int_distribution<unsigned>(0, bound - 1)(random);
            },
            kSteps);
        EXPECT_EQ(broken, "") << "seed " << seed;
    }
}

}  // namespace
}  // namespace wrax
#endif
