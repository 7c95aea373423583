#include "icon_pixels.h"

namespace wrax {

namespace {

uint8_t Rounded(uint32_t numerator, uint32_t denominator) {
    return static_cast<uint8_t>((numerator + denominator / 2) / denominator);
}

// `top` over `bottom`: what shows through the top's transparency is the bottom's colour.
IconPixel Over(IconPixel top, IconPixel bottom) {
    // Weights in 255ths of 255ths, so the arithmetic stays whole.
    const uint32_t topWeight = top.alpha * 255u;
    const uint32_t bottomWeight = bottom.alpha * (255u - top.alpha);
    const uint32_t total = topWeight + bottomWeight;
    if (total == 0) {
        return {};
    }
    auto mix = [&](uint8_t upper, uint8_t lower) {
        return Rounded(upper * topWeight + lower * bottomWeight, total);
    };
    return {mix(top.blue, bottom.blue), mix(top.green, bottom.green), mix(top.red, bottom.red),
            Rounded(total, 255)};
}

}  // namespace

void Grey(std::span<IconPixel> pixels) {
    for (IconPixel& pixel : pixels) {
        // 255 * 0.55 = 140.25, and 0.3 of each weighted channel, all in thousandths.
        const uint8_t grey =
            Rounded(140250u + 90u * pixel.red + 177u * pixel.green + 33u * pixel.blue, 1000);
        pixel = {grey, grey, grey, Rounded(pixel.alpha * 6u, 10)};
    }
}

void MarkCorner(std::span<IconPixel> image, int size, std::span<const IconPixel> sign, int side) {
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int imageX = size - side + x;
            const int imageY = size - side + y;
            if (imageX >= 0 && imageY >= 0) {
                IconPixel& under = image[static_cast<size_t>(imageY * size + imageX)];
                under = Over(sign[static_cast<size_t>(y * side + x)], under);
            }
        }
    }
}

}  // namespace wrax
