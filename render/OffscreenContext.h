#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/GL.h"

/// A GLES 3 context without any window or display server (Mesa's
/// surfaceless EGL platform) drawing into a framebuffer object of a fixed
/// size: headless frame capture and golden-frame tests.
class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes the context current with a width×height colour+depth+stencil
    /// target bound; false with a log line when EGL or GLES is missing (or,
    /// given failure, with the line put there instead: made off the main
    /// thread, the caller logs it).
    bool Create(int width, int height, std::string* failure = nullptr);
    /// Leaves the context current on no thread (the thread that made it
    /// hands it over), and makes it current on the calling thread.
    void Release() const;
    bool MakeCurrent() const;
    bool ok() const { return _fbo != 0; }
    int width() const { return _width; }
    int height() const { return _height; }
    /// Binds the target (after something else bound another framebuffer).
    void Bind() const;
    /// Waits for drawing to finish and reads the target (RGBA8, bottom row first).
    void ReadPixels(std::vector<uint8_t>& out) const;

private:
    std::string Make(int width, int height);
    void Destroy();

    void* _display = nullptr;
    void* _context = nullptr;
    GLuint _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
};
