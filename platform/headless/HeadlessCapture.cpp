/*
 * Draws chosen frames of a run into an offscreen GL context and writes them as PNG files. Prepare
 * may build the context on a worker thread; Open sets the directory and interval, and the first
 * drawn frame takes the context over through Ready. A joinable _preparing means the worker's
 * result is still unclaimed, and it must be joined before _context or _prepareFailure is read.
 */
#include "platform/headless/HeadlessCapture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/rendering/Screen.h"
#include "render/ImageIO.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"

HeadlessCapture::HeadlessCapture() = default;

HeadlessCapture::~HeadlessCapture() {
    // The worker uses this object's members, and destroying a joinable std::thread ends the
    // program.
    if (_preparing.joinable()) _preparing.join();
    _renderer.reset();  // GL objects go while the context is still current
    _context.reset();
}

void HeadlessCapture::Prepare(int width, int height) {
    if (_preparing.joinable() || _context) return;
    _preparedWidth = width;
    _preparedHeight = height;
    _context = std::make_unique<OffscreenContext>();
    // Only the thread touches _context and _prepareFailure while it runs:
    // Open, Ready and the destructor join it first.
    _preparing = std::thread([this, width, height] {
        // A GL context can be current on only one thread at a time, so the worker lets go of it
        // for Ready to claim.
        if (_context->Create(width, height, &_prepareFailure)) _context->Release();
    });
}

bool HeadlessCapture::Ready() {
    // After the first call the thread is no longer joinable, so later calls just report whether a
    // renderer exists.
    if (!_preparing.joinable()) return _renderer != nullptr;
    _preparing.join();
    if (!_prepareFailure.empty()) Debug::Log(_prepareFailure);
    // Makes the context current on the calling thread, which is therefore the one that has to
    // draw.
    if (!_context->ok() || !_context->MakeCurrent()) {
        _context.reset();
        return false;
    }
    _renderer = std::make_unique<Renderer>();
    if (!_renderer->Init()) {
        _renderer.reset();
        return false;
    }
    return true;
}

bool HeadlessCapture::Open(const std::string& dir, int every, int width, int height) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        Debug::Log(Format("Capture directory {0} cannot be made: {1}", dir, ec.message()));
        return false;
    }
    _dir = dir;
    // Keeps the remainder in AfterFrame from dividing by zero.
    _every = every > 0 ? every : 1;
    Screen::width = width;
    Screen::height = height;
    _open = true;
    // a context Prepare is making is waited for when the first frame is drawn
    if (_preparing.joinable() && width == _preparedWidth && height == _preparedHeight) return true;
    // The prepared size differs from the one asked for, so that context is waited for, dropped and
    // made anew.
    if (_preparing.joinable()) {
        _preparing.join();
        _context.reset();
    }
    _context = std::make_unique<OffscreenContext>();
    if (!_context->Create(width, height)) return false;
    _renderer = std::make_unique<Renderer>();
    return _renderer->Init();
}

bool HeadlessCapture::WriteFrame(const Scene& scene, const std::string& path) {
    if (!_open || !Ready()) return false;
    _context->Bind();
    _renderer->Render(&scene, _context->width(), _context->height());
    ImageData img;
    img.width = _context->width();
    img.height = _context->height();
    _context->ReadPixels(img.pixels);
    if (!ImageIO::WritePng(path, img)) return false;
    ++_written;
    return true;
}

bool HeadlessCapture::Finish() { return true; }

bool HeadlessCapture::AfterFrame(const Scene& scene) {
    // A frame that is not due counts as success: with _every at 30, frame 45 returns true here and
    // frame 60 is drawn.
    if (!_open || Time::frameCount % _every != 0) return true;
    if (!Ready()) return false;
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06d.png", Time::frameCount);
    WriteFrame(scene, _dir + "/" + name);
    return true;
}
