#include "app/DesktopRunner.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "app/HeadlessRunner.h"
#include "app/PlatformServices.h"
#include "app/RunRecorder.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PersistentData.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/desktop/DesktopShell.h"

namespace {

/// recordings/recording_YYYYmmdd_HHMMSS.fwrec in the data directory.
std::string NewRecordingPath() {
    std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof(name), "recording_%Y%m%d_%H%M%S.fwrec", std::localtime(&now));
    return PersistentData::path() + "/recordings/" + name;
}

}  // namespace

int RunDesktop(const AppOptions& options) {
    // A replay plays the recorded pointer and frame times in a data
    // directory of its own; the window's own pointer is set aside.
    std::optional<RunReplayer> replayer;
    ReplayDataDir replayDir;
    const std::string userDataDir = PersistentData::path();
    if (!options.replayFile.empty()) {
        Recording rec;
        if (!replayDir.Load(options.replayFile, rec)) return 2;
        PersistentData::SetPath(replayDir.path());
        InstallDesktopServices();
        Random::InitState(rec.seed);
        replayer.emplace(std::move(rec));
    }
    // Every window run keeps its pointer and frame times from the start, so
    // that F9 can save a recording that plays from the boot; the digests of
    // the frames are kept while a recording is on (all of them with --record).
    RunRecorder recorder;
    recorder.Begin(options.seed);
    bool checking = !options.recordFile.empty();
    std::string recordPath = options.recordFile;

    Scene scene(Scene::Kind::Live);
    if (!BootGameScene(scene, options)) return 1;
    // sounds are optional: without a device they are dropped
    std::unique_ptr<AudioBackend> previous;
    DesktopSettings settings;
    settings.frames = replayer ? replayer->recording().frames : options.frames;
    if (replayer) {
        settings.width = replayer->recording().screenWidth;
        settings.height = replayer->recording().screenHeight;
    }
    settings.onOpen = [&previous] {
        if (auto al = OpenALAudioBackend::Create()) previous = Audio::SetBackend(std::move(al));
    };
    int result = -1;
    int shown = 0;
    settings.beforeStep = [&](float measured) {
        const float dt = replayer ? replayer->BeforeFrame() : measured;
        if (!replayer) recorder.BeforeFrame(dt);
        return dt;
    };
    settings.afterStep = [&]() -> int {
        ++shown;
        if (replayer) {
            if (!replayer->AfterFrame(scene)) {
                std::fprintf(stderr, "replay: %s: %s\n", options.replayFile.c_str(), replayer->mismatch().c_str());
                return result = 1;
            }
            if (replayer->frames() >= replayer->recording().frames) {
                std::fprintf(stderr, "replay: %s: all %d frames match\n", options.replayFile.c_str(), replayer->frames());
                return result = 0;
            }
            return -1;
        }
        recorder.AfterFrame(scene, checking);
        return -1;
    };
    settings.onKeyDown = [&](KeyCode key) {
        if (key != KeyCode::F9 || replayer || !options.recordFile.empty()) return;
        if (!checking) {
            checking = true;
            recordPath = NewRecordingPath();
            Debug::Log(Format("Recording from frame {0} (F9 again saves it to {1})", recorder.frames(), recordPath));
            return;
        }
        checking = false;
        // The saved file plays from the boot; the frames before F9 are not checked.
        if (recorder.SaveSoFar(recordPath))
            Debug::Log(Format("Recording saved: {0} (replay: fletchway --replay {0})", recordPath));
        else
            Debug::Log(Format("Recording could not be written to {0}", recordPath));
        recorder.DropCheckpoints();
    };
    int code = DesktopShell::Run(scene, settings);
    Audio::SetBackend(std::move(previous));
    if (code == 0) Debug::Log(Format("Window run ended after {0} frames ({1} steps)", shown, Time::frameCount));
    if (!options.recordFile.empty() && recorder.recording() && !recorder.Finish(recordPath)) {
        std::fprintf(stderr, "record: cannot write %s\n", recordPath.c_str());
        return 1;
    }
    if (replayer) {
        PersistentData::SetPath(userDataDir);
        if (result < 0 && replayer->frames() < replayer->recording().frames) {
            std::fprintf(stderr, "replay: %s: the window closed after %d of the %d recorded frames\n",
                         options.replayFile.c_str(), replayer->frames(), replayer->recording().frames);
            return 1;
        }
        if (result >= 0) return result;
    }
    return code;
}
