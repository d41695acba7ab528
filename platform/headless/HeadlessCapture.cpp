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
    if (_preparing.joinable()) _preparing.join();
    _renderer.reset();  // GL objects go while the context is still current
    _context.reset();
}

void HeadlessCapture::Prepare(int width, int height) {
    if (_preparing.joinable() || _context) return;
    _preparedWidth = width;
    _preparedHeight = height;
    _context = std::make_unique<OffscreenContext>();
    // The thread owns _context and _prepareFailure until it is joined.
    _preparing = std::thread([this, width, height] {
        if (_context->Create(width, height, &_prepareFailure)) _context->Release();
    });
}

bool HeadlessCapture::TakePrepared(int width, int height) {
    if (!_preparing.joinable()) return false;
    _preparing.join();
    if (!_prepareFailure.empty()) Debug::Log(_prepareFailure);
    if (width == _preparedWidth && height == _preparedHeight && _context->ok() && _context->MakeCurrent()) return true;
    _context.reset();
    return false;
}

bool HeadlessCapture::Open(const std::string& dir, int every, int width, int height) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        Debug::Log(Format("Capture directory {0} cannot be made: {1}", dir, ec.message()));
        return false;
    }
    _dir = dir;
    _every = every > 0 ? every : 1;
    if (!TakePrepared(width, height)) {
        _context = std::make_unique<OffscreenContext>();
        if (!_context->Create(width, height)) return false;
    }
    _renderer = std::make_unique<Renderer>();
    if (!_renderer->Init()) return false;
    Screen::width = width;
    Screen::height = height;
    return true;
}

bool HeadlessCapture::WriteFrame(const Scene& scene, const std::string& path) {
    if (!_renderer || !_context) return false;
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

void HeadlessCapture::AfterFrame(const Scene& scene) {
    if (!_renderer || Time::frameCount % _every != 0) return;
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06d.png", Time::frameCount);
    WriteFrame(scene, _dir + "/" + name);
}
