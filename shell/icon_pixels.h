// The icons drawn from others: a game's emblem greyed when its program is missing, and the
// warning sign laid over the corner of an emblem or of the notification-area icon. Plain C++ on
// the pixels, so the arithmetic is tested on any host.
#pragma once

#include <cstdint>
#include <span>

namespace wrax {

// A pixel of a 32-bit icon image as Windows keeps it, alpha not premultiplied.
struct IconPixel {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;

    friend bool operator==(const IconPixel&, const IconPixel&) = default;
};

// Grey, flat and faint: each pixel's grey is 0.55 + 0.3 of its luminance (0.3 red, 0.59 green,
// 0.11 blue), at 0.6 of its alpha.
void Grey(std::span<IconPixel> pixels);

// `sign`, `side` pixels square, laid over the bottom right corner of `image`, `size` pixels
// square, as one layer of paint over another; a sign larger than the image is clipped.
void MarkCorner(std::span<IconPixel> image, int size, std::span<const IconPixel> sign, int side);

}  // namespace wrax
