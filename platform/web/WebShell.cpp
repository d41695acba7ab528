#include "platform/web/WebShell.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Background.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Scene.h"
#include "platform/web/PointerRouter.h"
#include "platform/web/WebStorage.h"
#include "render/Renderer.h"

// The page's part of the shell. Audio contexts start suspended, and a
// browser lets them run only after the player touches the page; a touchstart does not count as that touch on
// phones (the finger's end does), so every gesture that does count resumes
// Emscripten's OpenAL contexts that are suspended. A browser may refuse a
// resume (Safari's is rejected outside a gesture it counts): each context's
// resume takes the refusal, says it once, and the next gesture tries again,
// with no error on the page (Emscripten's own touchstart resume goes
// through the same guard).
// Module.fwAudioContexts lists them (the page's tests suspend them as a
// phone does before the first touch).
EM_JS(void, fw_web_resume_audio_on_gesture, (), {
    var told = false;
    function guard(audioCtx) {
        if (audioCtx.fwGuarded) return;
        audioCtx.fwGuarded = true;
        var resume = audioCtx.resume.bind(audioCtx);
        audioCtx.resume = function() {
            var asked = resume();
            asked.catch(function(e) {
                if (told) return;
                told = true;
                Module.printErr('The browser refused to start the sound (' + (e && e.name ? e.name : e) +
                                '); the next touch tries again');
            });
            return asked;
        };
    }
    Module.fwAudioContexts = function() {
        var list = [];
        if (typeof AL !== 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var ctx = AL.contexts[id];
                if (ctx && ctx.audioCtx) {
                    guard(ctx.audioCtx);
                    list.push(ctx.audioCtx);
                }
            }
        }
        return list;
    };
    Module.fwAudioContexts();
    var events = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
    function resume() {
        var waiting = false;
        Module.fwAudioContexts().forEach(function(audioCtx) {
            if (audioCtx.state !== 'running') {
                waiting = true;
                audioCtx.resume();
            }
        });
        if (!waiting) events.forEach(function(e) { document.removeEventListener(e, resume, true); });
    }
    events.forEach(function(e) { document.addEventListener(e, resume, true); });
});

// The canvas's box on the page in CSS pixels (its offset, for positions of
// events on the window).
EM_JS(void, fw_web_canvas_rect, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0 };
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// The page was hidden: the sound stops and the page shows its pause screen,
// whose tap calls Module.fwResume (which asks the next frame to go on).
EM_JS(void, fw_web_paused, (), {
    if (Module.fwAudioContexts) Module.fwAudioContexts().forEach(function(c) { c.suspend(); });
    if (Module.onPaused) Module.onPaused();
});

// The tap on the pause screen is a gesture: the sound may start again.
EM_JS(void, fw_web_resumed, (), {
    if (Module.fwAudioContexts) Module.fwAudioContexts().forEach(function(c) { c.resume(); });
});

EM_JS(void, fw_web_install_resume, (), {
    Module.fwResume = function() { Module._fw_web_resume(); };
});

// The page's ?scale=N for the render scale cap, 0 when it gives none.
EM_JS(double, fw_web_render_scale_asked, (), {
    var v = Number(new URLSearchParams(location.search).get('scale'));
    return v >= 0.5 && v <= 4 ? v : 0;
});

// The page's ?timing=finish (the benchmarks): each frame's drawing time
// includes the GPU's work (glFinish), not only handing the calls over.
EM_JS(int, fw_web_timing_finish_asked, (), {
    return new URLSearchParams(location.search).get('timing') === 'finish' ? 1 : 0;
});

// Tells the page that a frame is on the canvas (its loading bar goes).
EM_JS(void, fw_web_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

namespace {

struct ShellState {
    std::unique_ptr<Scene> scene;
    WebSettings settings;
    Renderer renderer;
    PointerRouter pointer;
    std::string canvas;
    double left = 0.0, top = 0.0;
    int width = 0, height = 0;
    double lastStep = 0.0;
    bool firstFrameShown = false;
    float maxRenderScale = WebSettings::kDefaultMaxRenderScale;
    bool paused = false;
    bool resumeAsked = false;
    bool finishTiming = false;
    // averages over the last second
    double stepSum = 0.0, renderSum = 0.0;
    int sampleCount = 0;
    double windowStart = 0.0;
    WebShell::FrameTimes times;
};

ShellState* g_state = nullptr;

// Takes the browser's code value, which names the physical key whatever the keyboard layout.
KeyCode MapKey(const char* code) {
    // The test for a final 0 demands exactly one letter, and && stops before reading past a
    // shorter string. "KeyC" gives KeyCode::A + 2, which needs the letters in KeyCode to be
    // consecutive; the same goes for the digits and function keys below.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    // "F12" parses to 12 and gives F1 + 11; "F13" fails the range check and ends as None.
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        int n = std::atoi(code + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
    }
    struct Named {
        const char* code;
        KeyCode key;
    };
    static const Named named[] = {
        {"Space", KeyCode::Space},         {"Enter", KeyCode::Return},         {"NumpadEnter", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Backspace", KeyCode::Backspace},  {"Tab", KeyCode::Tab},
        {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow}, {"ShiftLeft", KeyCode::LeftShift},  {"ControlLeft", KeyCode::LeftControl},
    };
    for (const Named& n : named)
        if (std::strcmp(code, n.code) == 0) return n.key;
    return KeyCode::None;
}

PointerRouter::TouchPhase PhaseOf(int eventType) {
    switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: return PointerRouter::TouchPhase::Start;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: return PointerRouter::TouchPhase::Move;
        case EMSCRIPTEN_EVENT_TOUCHEND: return PointerRouter::TouchPhase::End;
        default: return PointerRouter::TouchPhase::Cancel;
    }
}

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* e, void*) {
    PointerRouter::Touch touches[32];
    // Touches past the array's 32 entries are dropped.
    int count = e->numTouches < 32 ? e->numTouches : 32;
    for (int i = 0; i < count; ++i) {
        const EmscriptenTouchPoint& p = e->touches[i];
        touches[i].id = p.identifier;
        // clientX and clientY count from the viewport's corner, the router from the canvas's. left
        // and top date from the latest Resize, which Frame calls before each step.
        touches[i].x = static_cast<float>(p.clientX - g_state->left);
        touches[i].y = static_cast<float>(p.clientY - g_state->top);
        touches[i].changed = p.isChanged;
    }
    g_state->pointer.OnTouch(PhaseOf(eventType), touches, count);
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* e, void*) {
    float x = static_cast<float>(e->clientX - g_state->left), y = static_cast<float>(e->clientY - g_state->top);
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN: g_state->pointer.OnMouseDown(e->button, x, y); break;
        case EMSCRIPTEN_EVENT_MOUSEUP: g_state->pointer.OnMouseUp(e->button, x, y); break;
        default: g_state->pointer.OnMouseMove(x, y); break;
    }
    return EM_FALSE;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* e, void*) {
    // Auto-repeat is dropped, so a held key stays one press until its keyup.
    if (e->repeat) return EM_FALSE;
    KeyCode k = MapKey(e->code);
    if (k != KeyCode::None) Input::SetKey(k, eventType == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_FALSE;  // the browser's own keys (reload, tools) keep working
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    g_state->pointer.ReleaseAll();
    return EM_FALSE;
}

/// The page is hidden (app switch, screen off): no frame is stepped or drawn
/// until the player taps the pause screen, fingers are let go, the sound
/// stops, and what is stored goes to the database.
void Pause(ShellState& s) {
    if (s.paused) return;
    s.paused = true;
    s.resumeAsked = false;
    s.times.paused = true;
    s.pointer.ReleaseAll();
    if (s.settings.onPause) s.settings.onPause();
    // analytics lines are appended between saves: keep them too
    WebStorage::Sync();
    fw_web_paused();
    Debug::Log("Paused: the page was hidden");
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) Pause(*g_state);
    return EM_FALSE;
}

/// Sizes the drawing buffer to the canvas's box times the device pixel ratio.
void Resize(ShellState& s) {
    double rect[4] = {0, 0, 0, 0};
    fw_web_canvas_rect(s.canvas.c_str(), rect);
    s.left = rect[0];
    s.top = rect[1];
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), static_cast<double>(s.maxRenderScale));
    s.times.renderScale = static_cast<float>(ratio);
    int w = static_cast<int>(std::lround(rect[2] * ratio)), h = static_cast<int>(std::lround(rect[3] * ratio));
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (w != s.width || h != s.height) {
        emscripten_set_canvas_element_size(s.canvas.c_str(), w, h);
        s.width = w;
        s.height = h;
    }
    s.pointer.SetCanvasSize(w, h, static_cast<float>(rect[2]), static_cast<float>(rect[3]));
    Screen::width = w;
    Screen::height = h;
    Screen::dpiScale = static_cast<float>(ratio);
}

void Frame() {
    ShellState& s = *g_state;
    if (s.paused) {
        if (!s.resumeAsked) return;
        s.paused = s.resumeAsked = false;
        s.times.paused = false;
        // the time away is no frame time
        s.lastStep = 0.0;
        fw_web_resumed();
        Debug::Log("Going on after the pause");
    }
    const double now = emscripten_get_now();
    // The browser calls at the display's rate; a faster display than the
    // game's frame rate skips calls (a few ms early still counts as due).
    if (Application::targetFrameRate > 0 && s.lastStep > 0.0 &&
        now - s.lastStep < 1000.0 / Application::targetFrameRate - 4.0)
        return;
    float dt = s.lastStep > 0.0 ? static_cast<float>((now - s.lastStep) / 1000.0) : 1.0f / 60.0f;
    if (dt <= 0.0f) dt = 1.0f / 60.0f;
    s.lastStep = now;

    Resize(s);
    const double stepStart = emscripten_get_now();
    s.scene->Step(dt);
    const double stepped = emscripten_get_now();
    Camera::SyncAudioListener();
    Audio::EndFrame(dt);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const double renderStart = emscripten_get_now();
    s.renderer.Render(s.scene.get(), s.width, s.height);
    if (s.finishTiming) glFinish();
    const double rendered = emscripten_get_now();

    s.stepSum += stepped - stepStart;
    s.renderSum += rendered - renderStart;
    ++s.sampleCount;
    ++s.times.frames;
    if (s.windowStart == 0.0) s.windowStart = now;
    if (now - s.windowStart >= 1000.0) {
        s.times.stepMs = s.stepSum / s.sampleCount;
        s.times.renderMs = s.renderSum / s.sampleCount;
        s.stepSum = s.renderSum = 0.0;
        s.sampleCount = 0;
        s.windowStart = now;
    }

    if (!s.firstFrameShown) {
        s.firstFrameShown = true;
        fw_web_first_frame();
    }
    // the page has no worker thread: sounds still to be made are made here,
    // one a frame, unless a cue asked for one first
    Background::RunQueued(1);
    if (s.settings.afterFrame) s.settings.afterFrame();
    if (Application::isQuitting) {
        emscripten_cancel_main_loop();
        Debug::Log(Format("The game quit after {0} frames", Time::frameCount));
    }
}

}  // namespace

bool WebShell::Start(std::unique_ptr<Scene> scene, WebSettings settings) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(settings.canvas, &attrs);
    if (context <= 0) {
        Debug::Log("Cannot draw: this browser gives the page no WebGL 2");
        return false;
    }
    emscripten_webgl_make_context_current(context);

    g_state = new ShellState();
    ShellState& s = *g_state;
    s.scene = std::move(scene);
    s.settings = std::move(settings);
    s.canvas = s.settings.canvas;
    s.maxRenderScale = s.settings.maxRenderScale;
    if (double asked = fw_web_render_scale_asked(); asked > 0.0) s.maxRenderScale = static_cast<float>(asked);
    s.finishTiming = fw_web_timing_finish_asked() != 0;
    if (!s.renderer.Init()) {
        Debug::Log("Cannot draw: the renderer does not start on this WebGL 2 context");
        return false;
    }
    Debug::Log(Format("Canvas open: {0} ({1})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    Resize(s);

    const char* c = s.canvas.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, OnMouse);
    // moves and the release may happen off the canvas
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnBlur);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);

    if (s.settings.onOpen) s.settings.onOpen();
    fw_web_resume_audio_on_gesture();
    fw_web_install_resume();
    // The browser's animation frames; 0 leaves the rate to the display.
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return true;
}

/// The pause screen's tap (Module.fwResume): the next frame goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void fw_web_resume() {
    if (g_state && g_state->paused) g_state->resumeAsked = true;
}

// Gives default values before Start; the millisecond averages are first filled after about a
// second of frames.
WebShell::FrameTimes WebShell::frameTimes() { return g_state ? g_state->times : FrameTimes{}; }
