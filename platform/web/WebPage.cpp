/*
 * Passes the game's state to the page's scripts by calling JavaScript functions embedded with
 * EM_JS. Publish flattens the state into numbers, strings and one float array, and the script side
 * rebuilds them as fields of window.__game.
 */
#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include "engine/core/Time.h"
#include "platform/web/WebShell.h"

// An existing window.__game is updated in place, so references to it stay good. Strings and the
// array arrive as addresses in the module's memory and are read during the call. Shifting at right
// by 2 turns a byte address into a float index: 4096 becomes 1024.
EM_JS(void, fw_web_publish, (int level, int money, int startLevel, const char* screen, int transition,
                             const char* control, int held, int hasArcher, int archerDead, const float* at, int frame,
                             double stepMs, double renderMs, double renderScale), {
    var g = window.__game || (window.__game = {});
    g.level = level;
    g.money = money;
    g.startLevel = startLevel;
    g.screen = UTF8ToString(screen);
    g.transition = !!transition;
    g.control = UTF8ToString(control);
    g.held = !!held;
    var f = at >> 2;
    g.archer = hasArcher ? {
        x: HEAPF32[f], y: HEAPF32[f + 1], z: HEAPF32[f + 2],
        pathX: HEAPF32[f + 3], pathZ: HEAPF32[f + 5], dead: !!archerDead
    } : null;
    g.frame = frame;
    g.stepMs = stepMs;
    g.renderMs = renderMs;
    g.renderScale = renderScale;
    var audio = Module.fwAudioContexts ? Module.fwAudioContexts() : [];
    g.audio = audio.length ? audio[0].state : 'none';
    var s = Module.fwStorage;
    if (s) g.storage = { loaded: s.loaded, trusted: s.trusted, syncs: s.syncs, failures: s.failures, idle: s.idle() };
});

// Does nothing when the page has set no onStartFailed handler.
EM_JS(void, fw_web_start_failed, (const char* text), {
    if (Module.onStartFailed) Module.onStartFailed(UTF8ToString(text));
});

void WebPage::ReportStartFailure(const char* text) { fw_web_start_failed(text); }

void WebPage::Publish(const WebGameState& state) {
    const WebShell::FrameTimes t = WebShell::frameTimes();
    // The order is fixed by the script's offsets: 0 to 2 are the world position, 3 and 5 the
    // path's x and z. Offset 4 is not read.
    const float at[6] = {state.archer.x,       state.archer.y,       state.archer.z,
                         state.archerOnPath.x, state.archerOnPath.y, state.archerOnPath.z};
    fw_web_publish(state.level, state.money, state.startLevel, state.screen, state.transition ? 1 : 0,
                   state.control, state.held ? 1 : 0, state.hasArcher ? 1 : 0, state.archerDead ? 1 : 0, at, Time::frameCount, t.stepMs,
                   t.renderMs, t.renderScale);
}
