/*
 * Boots a live scene and hands it to the desktop shell, whose exit code is passed on; a failed
 * boot returns 1 before a window is asked for.
 */
#include "app/DesktopRunner.h"

#include "app/HeadlessRunner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/desktop/DesktopShell.h"

int RunDesktop(const AppOptions& options) {
    Scene scene(Scene::Kind::Live);
    if (!BootGameScene(scene, options)) return 1;
    // sounds are optional: without a device they are dropped
    std::unique_ptr<AudioBackend> previous;
    DesktopSettings settings;
    settings.frames = options.frames;
    settings.onOpen = [&previous] {
        if (auto al = OpenALAudioBackend::Create()) previous = Audio::SetBackend(std::move(al));
    };
    int code = DesktopShell::Run(scene, settings);
    // Puts back the backend that onOpen set aside; the one in use comes back as a discarded
    // result.
    Audio::SetBackend(std::move(previous));
    if (code == 0) Debug::Log(Format("Window run ended after {0} frames", Time::frameCount));
    return code;
}
