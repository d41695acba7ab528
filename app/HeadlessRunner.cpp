#include "app/HeadlessRunner.h"

#include "app/AutoplayBot.h"
#include "platform/headless/HeadlessCapture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/WavAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/rendering/Camera.h"
#include "engine/scene/Scene.h"

namespace {
// The recording backend for the run, taken out again (which completes the
// file) however the run ends.
struct RecordedSound {
    std::unique_ptr<AudioBackend> previous;
    bool installed = false;
    ~RecordedSound() {
        if (installed) Audio::SetBackend(std::move(previous));
    }
};
}  // namespace

int RunHeadless(const AppOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    Scene scene(Scene::Kind::Live);
    const bool capturing = !options.captureDir.empty();
    if (!BootGameScene(scene, options)) return 1;
    // --audio-wav: the game's sound into a file, in game time; else silent
    RecordedSound sound;
    const bool recording = !options.audioWav.empty();
    if (recording) {
        auto wav = WavAudioBackend::Open(options.audioWav);
        if (!wav) return 1;
        sound.previous = Audio::SetBackend(std::move(wav));
        sound.installed = true;
    }
    HeadlessCapture capture;
    if (capturing && !capture.Open(options.captureDir, options.captureEvery, 390, 844)) return 1;
    AutoplayBot bot;
    const bool autoplay = options.autoplay && !options.demo && !options.vfxGallery;
    for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (Application::isQuitting) break;
        if (autoplay) bot.BeforeFrame(scene);
        scene.Step(kFrameTime);
        if (recording) {
            Camera::SyncAudioListener();
            Audio::EndFrame(kFrameTime);
        }
        if (capturing) capture.AfterFrame(scene);
    }
    Debug::Log(Format("Headless run ended after {0} frames", Time::frameCount));
    return 0;
}
