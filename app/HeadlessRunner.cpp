#include "app/HeadlessRunner.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/scene/Scene.h"

int RunHeadless(const AppOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    Scene scene(Scene::Kind::Live);
    if (!Resources::LoadScene("scenes/Main", scene)) {
        Debug::Log("The main scene could not be loaded");
        return 1;
    }
    for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (Application::isQuitting) break;
        scene.Step(kFrameTime);
    }
    Debug::Log(Format("Headless run ended after {0} frames", Time::frameCount));
    return 0;
}
