#include "app/HeadlessRunner.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/scene/Scene.h"

bool BootMainScene(Scene& scene) {
    if (Resources::LoadScene(kMainScene, scene)) return true;
    Debug::Log(Format("The main scene could not be loaded ('{0}' in {1})", kMainScene, Resources::AssetsDir()));
    return false;
}

int RunHeadless(const AppOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    Scene scene(Scene::Kind::Live);
    if (!BootMainScene(scene)) return 1;
    for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (Application::isQuitting) break;
        scene.Step(kFrameTime);
    }
    Debug::Log(Format("Headless run ended after {0} frames", Time::frameCount));
    return 0;
}
