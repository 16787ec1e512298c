#pragma once
// Checks of screenshots by region and colour: how many pixels of a rectangle show a colour, so
// that a test can say "the Start button is orange here" or "this is black" without a file to
// compare against. Rows count from the top of the image, as the captured image stores them.

#include <cmath>
#include <cstdint>

#include "waymark/core/Math.h"
#include "waymark/render/Texture.h"

namespace waymark::test {

/// Pixels of the rectangle [x0, x1) x [y0, y1) (top row 0) within `tol` of `c` on each channel.
inline int CountPixels(const Image& img, int x0, int y0, int x1, int y1, Color c,
                       float tol = 0.1f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            if (std::abs(p[0] / 255.f - c.r) <= tol && std::abs(p[1] / 255.f - c.g) <= tol &&
                std::abs(p[2] / 255.f - c.b) <= tol)
                ++n;
        }
    return n;
}

/// The share (0 to 1) of the rectangle's pixels that show `c`.
inline float ShareOf(const Image& img, int x0, int y0, int x1, int y1, Color c, float tol = 0.1f) {
    return float(CountPixels(img, x0, y0, x1, y1, c, tol)) / float((x1 - x0) * (y1 - y0));
}

/// The mean brightness (0 to 1, the mean of the three channels) of the rectangle.
inline float MeanBrightness(const Image& img, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            sum += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
        }
    return float(sum / ((x1 - x0) * (y1 - y0)));
}

}  // namespace waymark::test
