#pragma once
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "render/ImageIO.h"

/// Pixels of a and b (of one size) in columns x0..x1-1 and rows y0..y1-1
/// (clipped to the picture) whose colour is off by more than 8 levels in
/// some channel; alpha is not compared.
inline int DifferingPixels(const ImageData& a, const ImageData& b, int x0 = 0, int x1 = INT_MAX, int y0 = 0,
                           int y1 = INT_MAX) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, b.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, b.width); ++x) {
            const size_t i = (static_cast<size_t>(y) * b.width + x) * 4;
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > 8) {
                    ++n;
                    break;
                }
        }
    return n;
}

/// Compares image with the golden PNG at path: up to 0.1 % of the pixels may
/// differ (DifferingPixels); a failing frame is saved as <name>_actual.png in
/// the test temporary folder. With FW_UPDATE_GOLDEN=1 the golden is
/// rewritten instead.
inline void ExpectMatchesGoldenFile(const ImageData& image, const std::string& path, const std::string& name) {
    const char* update = std::getenv("FW_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(ImageIO::WritePng(path, image));
        return;
    }
    ImageData expected = ImageIO::ReadPng(path);
    ASSERT_FALSE(expected.empty()) << "missing golden " << path << " (make it with FW_UPDATE_GOLDEN=1)";
    ASSERT_EQ(expected.width, image.width);
    ASSERT_EQ(expected.height, image.height);
    const int differing = DifferingPixels(image, expected);
    const int allowed = image.width * image.height / 1000;
    if (differing > allowed) {
        const std::string actual = testing::TempDir() + name + "_actual.png";
        ImageIO::WritePng(actual, image);
        ADD_FAILURE() << differing << " pixels differ from " << path << " (allowed " << allowed
                      << "); this frame is in " << actual;
    }
}
