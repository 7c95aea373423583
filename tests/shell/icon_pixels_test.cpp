// The pixel arithmetic of the drawn icons, against values worked out by hand from the formulas
// the icons were first drawn with (resources/make_icons.py): a greyed emblem, and the warning
// sign painted over a corner.
#include "icon_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrax {

void PrintTo(IconPixel p, std::ostream* os) {
    *os << "{b " << int{p.blue} << ", g " << int{p.green} << ", r " << int{p.red} << ", a "
        << int{p.alpha} << "}";
}

namespace {

TEST(IconPixels, GreyIsFlatFaintAndKeepsWhatIsTransparent) {
    struct Case {
        IconPixel before;
        IconPixel after;
    } cases[] = {
        // 255 * (0.55 + 0.3 * 1) = 216.75; 255 * 0.6 = 153.
        {{255, 255, 255, 255}, {217, 217, 217, 153}},
        // 255 * 0.55 = 140.25.
        {{0, 0, 0, 255}, {140, 140, 140, 153}},
        // Red alone: 140.25 + 0.09 * 200 = 158.25; alpha 100 * 0.6 = 60.
        {{0, 0, 200, 100}, {158, 158, 158, 60}},
        // 140.25 + 0.09 * 30 + 0.177 * 20 + 0.033 * 10 = 146.82.
        {{10, 20, 30, 0}, {147, 147, 147, 0}},
    };
    for (const Case& c : cases) {
        std::vector<IconPixel> pixels = {c.before};
        Grey(pixels);
        EXPECT_EQ(pixels[0], c.after);
    }
}

TEST(IconPixels, TheSignIsPaintedOverTheBottomRightCornerOnly) {
    constexpr IconPixel kBlue = {255, 0, 0, 255};
    constexpr IconPixel kClear = {};
    constexpr IconPixel kHalfRed = {0, 0, 255, 128};
    constexpr IconPixel kSolidYellow = {0, 255, 255, 255};
    // A 3x3 image: opaque blue but for a clear top left and a clear bottom right.
    std::vector<IconPixel> image(9, kBlue);
    image[0] = kClear;
    image[8] = kClear;
    // A 2x2 sign: solid, clear, half red over blue, half red over nothing.
    const std::vector<IconPixel> sign = {kSolidYellow, kClear, kHalfRed, kHalfRed};
    MarkCorner(image, 3, sign, 2);
    const std::vector<IconPixel> expected = {
        kClear,   kBlue,
        kBlue,  //
        kBlue,    kSolidYellow,
        kBlue,  //
        kBlue,    {127, 0, 128, 255},
        kHalfRed,  //
    };
    EXPECT_EQ(image, expected);
}

TEST(IconPixels, ASignLargerThanTheImageIsClipped) {
    std::vector<IconPixel> image(1, IconPixel{});
    const std::vector<IconPixel> sign = {
        {1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}, {4, 4, 4, 255}};
    MarkCorner(image, 1, sign, 2);
    EXPECT_EQ(image[0], (IconPixel{4, 4, 4, 255}));
}

}  // namespace
}  // namespace wrax
