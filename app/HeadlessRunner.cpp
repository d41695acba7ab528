#include "app/HeadlessRunner.h"

#include "app/AutoplayBot.h"
#include "platform/headless/HeadlessCapture.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/scene/Scene.h"

int RunHeadless(const AppOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    Scene scene(Scene::Kind::Live);
    const bool capturing = !options.captureDir.empty();
    if (!BootGameScene(scene, options)) return 1;
    HeadlessCapture capture;
    if (capturing && !capture.Open(options.captureDir, options.captureEvery, 390, 844)) return 1;
    AutoplayBot bot;
    const bool autoplay = options.autoplay && !options.demo && !options.vfxGallery && !options.roster;
    for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (Application::isQuitting) break;
        if (autoplay) bot.BeforeFrame(scene);
        scene.Step(kFrameTime);
        if (capturing) capture.AfterFrame(scene);
    }
    Debug::Log(Format("Headless run ended after {0} frames", Time::frameCount));
    return 0;
}
