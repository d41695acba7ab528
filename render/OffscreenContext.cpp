/*
 * Sets up a GLES 3 context through EGL with no surface and gives it a framebuffer object to draw
 * into. Create runs Make, which tears down any earlier state, opens the display, creates the
 * context and builds the target, returning an empty string on success or the reason for the
 * failure. Drawing then goes to the bound target and ReadPixels fetches it. To move the context
 * between threads, call Release on the old thread before MakeCurrent on the new one.
 */
#include "render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/core/Debug.h"
#include "render/Renderer.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
// Supplies the token for EGL headers that lack it.
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

OffscreenContext::~OffscreenContext() { Destroy(); }

// Can be called in any state, also halfway through Make: what was not created is zero or null and
// is skipped.
void OffscreenContext::Destroy() {
    EGLDisplay dpy = static_cast<EGLDisplay>(_display);
    if (_context && dpy) {
        // GL names are deleted in the current context, so this one is made current first. EGL
        // refuses a context that is current on another thread; that thread must Release it
        // beforehand.
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(_context));
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_color) glDeleteRenderbuffers(1, &_color);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(dpy, static_cast<EGLContext>(_context));
    }
    // The display is shared by every context of the process (EGL hands out
    // one per platform), so it stays initialised: terminating it would pull
    // the driver from under any other offscreen context.
    _fbo = _color = _depth = 0;
    _context = nullptr;
    _display = nullptr;
}

bool OffscreenContext::Create(int width, int height, std::string* failure) {
    const std::string problem = Make(width, height);
    if (problem.empty()) return true;
    if (failure) *failure = problem;
    else Debug::Log(problem);
    return false;
}

// Detaches whichever context is current on the calling thread, so it has to run on the thread that
// holds this one.
void OffscreenContext::Release() const {
    if (_display) eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool OffscreenContext::MakeCurrent() const {
    return _context && eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                                      static_cast<EGLContext>(_context));
}

std::string OffscreenContext::Make(int width, int height) {
    // A second Create starts afresh, and a refused size also leaves the old target gone.
    Destroy();
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        return Format("Offscreen target {0}x{1} refused: size out of range", width, height);
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        return "Offscreen rendering unavailable: EGL has no eglGetPlatformDisplayEXT";
    }
    // The extension takes the native display as void*; EGLNativeDisplayType
    // is a pointer with Mesa but an int under Emscripten.
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                        reinterpret_cast<void*>(EGL_DEFAULT_DISPLAY), nullptr);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        return "Offscreen rendering unavailable: no surfaceless EGL display";
    }
    _display = dpy;
    // EGL_SURFACE_TYPE defaults to window support, which a surfaceless display need not offer; 0
    // asks for no kind of surface.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        Destroy();
        return "Offscreen rendering unavailable: no GLES 3 configuration";
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        // _context is not set yet, so Destroy would not find this context.
        if (ctx != EGL_NO_CONTEXT) eglDestroyContext(dpy, ctx);
        Destroy();
        return "Offscreen rendering unavailable: cannot make a GLES 3 context current";
    }
    // Stored before the GL objects are made, so that Destroy can free them if the framebuffer
    // turns out incomplete.
    _context = ctx;
    _width = width;
    _height = height;
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    // Depth and stencil share one buffer, attached below at the combined attachment point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Destroy();
        return "Offscreen rendering unavailable: framebuffer incomplete";
    }
    glViewport(0, 0, width, height);
    return {};
}

void OffscreenContext::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _width, _height);
}

void OffscreenContext::ReadPixels(std::vector<uint8_t>& out) const {
    // Reading takes the bound framebuffer, which other code may have changed since.
    Bind();
    glFinish();
    Renderer::ReadPixels(_width, _height, out);
}
