/*
 * Checks that Cat joins its pieces exactly, including an empty list and empty pieces.
 */
#include "ansi_text.h"

#include <gtest/gtest.h>

namespace wrax {
namespace {

TEST(AnsiText, CatPutsThePiecesOneAfterAnotherByteForByte) {
    EXPECT_EQ(Cat({}), "");
    const std::string folder = "C:\\Quake3\\";
    // The two-byte string_view carries a zero byte: 10 + 0 + 6 + 2 gives 18 bytes, and the zero
    // byte is kept.
    EXPECT_EQ(Cat({folder, "", "baseq3", std::string_view("\\\0", 2)}),
              std::string("C:\\Quake3\\baseq3\\\0", 18));
}

}  // namespace
}  // namespace wrax
