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
    /// Waits until every frame asked for is in its file; false when any
    /// could not be written since the last call (each one logged).
    bool Finish();
    int framesWritten() const { return _written; }
    /// The context drawn into (null before Open).
    const OffscreenContext* context() const { return _context.get(); }

private:
    std::unique_ptr<OffscreenContext> _context;
    std::unique_ptr<Renderer> _renderer;
    std::string _dir;
    int _every = 1;
    int _written = 0;
};
