/*
 * Converts between ImageData's bottom-up rows and the top-down rows of PNG files. Writing checks
 * the size, then flips and encodes a copy; reading decodes, then flips the result in place.
 */
#include "render/ImageIO.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Debug.h"

namespace {
void FlipRows(std::vector<uint8_t>& px, int w, int h) {
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inward; with h = 5 rows 0 and 4, then 1 and 3, change places and
    // the middle one stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = px.data() + y * row;
        uint8_t* b = px.data() + (h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}
}  // namespace

bool ImageIO::WritePng(const std::string& path, const ImageData& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Debug::Log(Format("PNG {0} not written: empty or malformed image", path));
        return false;
    }
    std::vector<uint8_t> px = image.pixels;
    FlipRows(px, image.width, image.height);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, px.data(), image.width * 4)) {
        Debug::Log(Format("PNG {0} not written: cannot write the file", path));
        return false;
    }
    return true;
}

ImageData ImageIO::ReadPng(const std::string& path) {
    ImageData out;
    int w = 0, h = 0, n = 0;
    // The last argument forces four channels whatever the file holds; n receives the file's own
    // count and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Debug::Log(Format("PNG {0} not read: {1}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return out;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    FlipRows(out.pixels, w, h);
    return out;
}
