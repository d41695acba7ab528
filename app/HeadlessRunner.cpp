#include "app/HeadlessRunner.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/scene/Scene.h"

bool BootMainScene(Scene& scene) {
    if (Resources::LoadScene(kMainScene, scene)) return true;
    Debug::Log(Format("No main scene '{0}' in {1}; running an empty scene", kMainScene, Resources::AssetsDir()));
    return false;
}

int RunHeadless(const AppOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    Scene scene(Scene::Kind::Live);
    BootMainScene(scene);
    for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (Application::isQuitting) break;
        scene.Step(kFrameTime);
    }
    Debug::Log(Format("Headless run ended after {0} frames", Time::frameCount));
    return 0;
}
