#pragma once
#include <memory>
#include <string>
#include <thread>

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

    /// Starts making the GL context on a thread of its own, so that it is
    /// made while the game boots and plays its first step (loading the GL
    /// driver is a good part of a headless start).
    void Prepare(int width, int height);
    /// Creates the directory and the GL context, or leaves the one Prepare is
    /// making to be taken over when the first frame is drawn; false with a
    /// log line when either is impossible.
    bool Open(const std::string& dir, int every, int width, int height);
    /// Call after each scene step; writes a frame when one is due. False,
    /// with a log line, when the prepared context turned out impossible.
    bool AfterFrame(const Scene& scene);
    /// Renders the scene now and writes it to path.
    bool WriteFrame(const Scene& scene, const std::string& path);
    /// Waits until every frame asked for is in its file; false when any
    /// could not be written since the last call (each one logged).
    bool Finish();
    int framesWritten() const { return _written; }
    /// The context drawn into (null before Open).
    const OffscreenContext* context() const { return _context.get(); }

private:
    /// Takes over the context Prepare made (waiting for it) and readies the
    /// renderer; true when there is one to draw with.
    bool Ready();

    std::unique_ptr<OffscreenContext> _context;
    std::thread _preparing;
    std::string _prepareFailure;
    int _preparedWidth = 0, _preparedHeight = 0;
    std::unique_ptr<Renderer> _renderer;
    std::string _dir;
    int _every = 1;
    bool _open = false;
    int _written = 0;
};
