/*
 * Moves RGBA8 pictures between memory, where rows run bottom to top, and PNG files, where they run
 * top to bottom. Both directions share one in-place row flip: writing flips a copy and encodes it,
 * with libspng when FW_HAVE_SPNG is defined and with stb otherwise, while reading decodes with stb
 * and flips the result. A refused or failed file is logged and reported as false or as an empty
 * picture.
 */
#include "render/ImageIO.h"

#include <cstring>

#include <cstdio>

#include <stb_image.h>
#include <stb_image_write.h>
#ifdef FW_HAVE_SPNG
#include <spng.h>
#endif

#include "engine/core/Debug.h"

namespace {
// Swaps row y with row h - 1 - y up to the middle. With h = 5 the pairs are 0 and 4, 1 and 3, and
// row 2 stays. px must hold w * h * 4 bytes.
void FlipRows(std::vector<uint8_t>& px, int w, int h) {
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = px.data() + y * row;
        uint8_t* b = px.data() + (h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}
}  // namespace

#ifdef FW_HAVE_SPNG
namespace {
/// The top row first, by libspng at a fast setting: zlib's quickest level
/// and one cheap row filter (the captured frames are written many a
/// second; the pixels are the same whatever the setting).
bool EncodeSpng(std::FILE* file, const std::vector<uint8_t>& topFirst, int width, int height, std::string& why) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) {
        why = "no encoder";
        return false;
    }
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int err = spng_set_png_file(ctx, file);
    // Each step runs only while err is 0, so the first failure is the one described in why, and
    // the context is freed on one path.
    if (!err) err = spng_set_ihdr(ctx, &ihdr);
    if (!err) err = spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 1);
    if (!err) err = spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
    if (!err) err = spng_encode_image(ctx, topFirst.data(), topFirst.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (err) why = spng_strerror(err);
    spng_ctx_free(ctx);
    return err == 0;
}
}  // namespace
#endif

bool ImageIO::WritePng(const std::string& path, const ImageData& image) {
    // The flip and the encoders count by width and height, so a pixel vector of another size would
    // be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Debug::Log(Format("PNG {0} not written: empty or malformed image", path));
        return false;
    }
    std::vector<uint8_t> px = image.pixels;
    FlipRows(px, image.width, image.height);
#ifdef FW_HAVE_SPNG
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Debug::Log(Format("PNG {0} not written: cannot write the file", path));
        return false;
    }
    std::string why;
    const bool encoded = EncodeSpng(file, px, image.width, image.height, why);
    // fclose writes out what is still buffered, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !closed) {
        Debug::Log(Format("PNG {0} not written: {1}", path, encoded ? "cannot write the file" : why));
        // Keeps a half-written PNG from staying behind under the requested name.
        std::remove(path.c_str());
        return false;
    }
    return true;
#else
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, px.data(), image.width * 4)) {
        Debug::Log(Format("PNG {0} not written: cannot write the file", path));
        return false;
    }
    return true;
#endif
}

ImageData ImageIO::ReadPng(const std::string& path) {
    ImageData out;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds; n receives the file's own
    // count.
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
