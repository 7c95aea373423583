#include "scoped_handle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace wrax {
namespace {

// Handles are numbers here; closing one notes it.
std::vector<int> closed;

void Close(int handle) {
    closed.push_back(handle);
}

int None() {
    return -1;
}

using OwnedNumber = Owned<int, Close, None>;

TEST(Owned, ClosesEachHandleOnceWhenItsOwnerLetsItGo) {
    closed.clear();
    {
        OwnedNumber first(1);
        OwnedNumber second(2);
        first.Reset(3);
        EXPECT_EQ(closed, std::vector<int>{1}) << "the one held before";
        first.Reset(3);
        EXPECT_EQ(closed, std::vector<int>{1}) << "the same one again is kept";
        second = std::move(first);
        EXPECT_EQ(closed, (std::vector<int>{1, 2})) << "the one the move replaced";
        EXPECT_FALSE(first) << "moved from";
        OwnedNumber third(std::move(second));
        EXPECT_EQ(third.Get(), 3);
        EXPECT_EQ(third.Release(), 3);
        EXPECT_FALSE(third);
        OwnedNumber empty;
        OwnedNumber zero(0);  // not this kind's "no handle"
    }
    EXPECT_EQ(closed, (std::vector<int>{1, 2, 0})) << "released and empty ones are not closed";
}

}  // namespace
}  // namespace wrax
