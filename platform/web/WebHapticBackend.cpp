/*
 * Looks up a request's pattern and hands it to the browser's vibrate call.
 */
#include "platform/web/WebHapticBackend.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "platform/web/VibrationPatterns.h"

// pattern is a byte address; shifting it by 2 makes it an index into the 32-bit HEAP32.
EM_JS(void, fw_web_vibrate, (const int* pattern, int count), {
    if (!navigator.vibrate) return;
    var ms = [];
    for (var i = 0; i < count; i++) ms.push(HEAP32[(pattern >> 2) + i]);
    navigator.vibrate(ms);
    if (Module.onVibrate) Module.onVibrate(ms);
});

void WebHapticBackend::Play(const HapticRequest& request) {
    std::vector<int> pattern = VibrationPattern(request.preset);
    // An empty list would stop a vibration already running.
    if (!pattern.empty()) fw_web_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}
