#pragma once
#include <memory>
#include <string>

class OffscreenContext;
class Renderer;
class Scene;

/// Renders every K-th frame of a headless run into PNG files
/// (DIR/frame_000030.png, numbered by frame count) through a surfaceless
/// EGL context: works with no display server at all.
class HeadlessCapture {
public:
    HeadlessCapture();
    ~HeadlessCapture();

    /// Creates the directory and the GL context; false with a log line
    /// when either is impossible.
    bool Open(const std::string& dir, int every, int width, int height);
    /// Call after each scene step; writes a frame when one is due.
    void AfterFrame(const Scene& scene);
    /// Renders the scene now and writes it to path.
    bool WriteFrame(const Scene& scene, const std::string& path);
    int framesWritten() const { return _written; }

private:
    std::unique_ptr<OffscreenContext> _context;
    std::unique_ptr<Renderer> _renderer;
    std::string _dir;
    int _every = 1;
    int _written = 0;
};
