#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// An RGBA8 picture, rows bottom to top (the order glReadPixels gives).
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return pixels.empty(); }
};

/// PNG files for screenshots, frame capture and golden frames.
struct ImageIO {
    /// Writes image as a PNG (top row first, as viewers expect); false with
    /// a log line when it cannot be written.
    static bool WritePng(const std::string& path, const ImageData& image);
    /// Reads a PNG as RGBA8, bottom row first; empty with a log line on failure.
    static ImageData ReadPng(const std::string& path);
};
