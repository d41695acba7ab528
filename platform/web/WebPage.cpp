#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include "engine/core/Time.h"
#include "platform/web/WebShell.h"

EM_JS(void, fw_web_publish, (int level, int money, const char* screen, int transition, int hasArcher, float x,
                             float y, float z, int frame, double stepMs, double renderMs), {
    var g = window.__game || (window.__game = {});
    g.level = level;
    g.money = money;
    g.screen = UTF8ToString(screen);
    g.transition = !!transition;
    g.archer = hasArcher ? { x: x, y: y, z: z } : null;
    g.frame = frame;
    g.stepMs = stepMs;
    g.renderMs = renderMs;
    var s = Module.fwStorage;
    if (s) g.storage = { loaded: s.loaded, syncs: s.syncs, failures: s.failures, idle: s.idle() };
});

void WebPage::Publish(const WebGameState& state) {
    const WebShell::FrameTimes t = WebShell::frameTimes();
    fw_web_publish(state.level, state.money, state.screen, state.transition ? 1 : 0, state.hasArcher ? 1 : 0,
                   state.archer.x, state.archer.y, state.archer.z, Time::frameCount, t.stepMs, t.renderMs);
}
