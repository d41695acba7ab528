/*
 * Steps a scene frame by frame without a window, at the fixed frame time or at the time a replay
 * hands back. Seed, screen size and data directory are global state, so a replay sets them before
 * the scene boots. In each frame the bot or the replayer goes first, then the recorder, then the
 * step; sound, capture, recorder, replay check and round report follow it. Two small scope structs
 * undo the global changes on every way out. The result is 2 when a replay cannot be loaded, 1 for
 * other failures and 0 otherwise.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/AutoplayBot.h"
#include "app/PlatformServices.h"
#include "app/RoundReport.h"
#include "app/RunRecorder.h"
#include "platform/headless/HeadlessCapture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/WavAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PersistentData.h"

namespace {

// a phone screen held upright
constexpr int kCaptureWidth = 390, kCaptureHeight = 844;

/// The data directory of a run, put back when the run ends.
struct DataDirScope {
    // Read when the struct is made, so it has to exist before the path is changed.
    std::string previous = PersistentData::path();
    bool changed = false;
    void Use(const std::string& dir) {
        PersistentData::SetPath(dir);
        // Comes after SetPath because the services write beneath the data directory.
        InstallDesktopServices();
        changed = true;
    }
    ~DataDirScope() {
        if (changed) PersistentData::SetPath(previous);
    }
};

// The recording backend for the run, taken out again (which completes the
// file) however the run ends.
struct RecordedSound {
    std::unique_ptr<AudioBackend> previous;
    // This flag, not previous, tells whether there is something to undo, so a null previous is
    // handed back too.
    bool installed = false;
    ~RecordedSound() {
        if (installed) Audio::SetBackend(std::move(previous));
    }
};
}  // namespace

int RunHeadless(const AppOptions& options) {
    // A replay starts as the recording did: its seed, screen and progress,
    // in a data directory of its own.
    std::optional<RunReplayer> replayer;
    // Declared before dataDir and so destroyed after it: the old path is back in place before this
    // object goes.
    ReplayDataDir replayDir;
    DataDirScope dataDir;
    if (!options.replayFile.empty()) {
        Recording rec;
        if (!replayDir.Load(options.replayFile, rec)) return 2;
        dataDir.Use(replayDir.path());
        // Seed and screen are read here because rec is moved into the replayer below.
        Random::InitState(rec.seed);
        Screen::width = rec.screenWidth;
        Screen::height = rec.screenHeight;
        replayer.emplace(std::move(rec));
    }
    // --replay IN --record OUT plays IN's pointer and records it afresh.
    const bool rerecord = replayer && !options.recordFile.empty();
    RunRecorder recorder;
    // A re-recording notes the seed of the file being played, because that is the one this run was
    // started with.
    if (!options.recordFile.empty()) recorder.Begin(replayer ? replayer->recording().seed : options.seed);

    Scene scene(Scene::Kind::Live);
    const bool capturing = !options.captureDir.empty();
    HeadlessCapture capture;
    if (capturing) capture.Prepare(kCaptureWidth, kCaptureHeight);  // the GL driver loads while the game boots
    if (!BootGameScene(scene, options)) return 1;
    // --audio-wav: the game's sound into a file, in game time; else silent
    RecordedSound sound;
    const bool recording = !options.audioWav.empty();
    if (recording) {
        auto wav = WavAudioBackend::Open(options.audioWav);
        if (!wav) return 1;
        // A failure up to here returns before the backend is swapped, so installed is still false
        // and nothing is put back.
        if (!options.audioLabels.empty() && !wav->WriteLabels(options.audioLabels)) return 1;
        sound.previous = Audio::SetBackend(std::move(wav));
        sound.installed = true;
    }
    if (capturing && !capture.Open(options.captureDir, options.captureEvery, kCaptureWidth, kCaptureHeight)) return 1;
    AutoplayBot bot(options.botSkill);
    // A replay brings its own pointer, and the demo, gallery and roster scenes are not played, so
    // the bot stays out of them.
    const bool autoplay = options.autoplay && !options.demo && !options.vfxGallery && !options.roster && !replayer;
    RoundReport rounds;
    const bool watchRounds = options.report || options.giveUp > 0 || options.untilLevel > 0;
    const int frames = replayer ? replayer->recording().frames : options.frames;
    // A frame count of 0 means no limit: the run then goes on until the game quits or a round
    // limit is met. A replay is always bounded, since Parse accepts no recording with fewer than 1
    // frame.
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        if (Application::isQuitting) break;
        if (autoplay) bot.BeforeFrame(scene);
        const float dt = replayer ? replayer->BeforeFrame() : Recording::kFrameTime;
        // Last before the step, when the bot or the replayer has had its turn, and given the same
        // dt that the scene is stepped with.
        recorder.BeforeFrame(dt);
        scene.Step(dt);
        if (recording) {
            Camera::SyncAudioListener();
            Audio::EndFrame(dt);
        }
        if (capturing && !capture.AfterFrame(scene)) return 1;
        recorder.AfterFrame(scene);
        // While re-recording the check is passed as false, and the two replay messages after the
        // loop are skipped as well.
        if (replayer && !replayer->AfterFrame(scene, !rerecord)) {
            std::fprintf(stderr, "replay: %s: %s\n", options.replayFile.c_str(), replayer->mismatch().c_str());
            return 1;
        }
        if (watchRounds) {
            rounds.AfterFrame(dt);
            // The stop tests sit inside this check, so a limit ends the run only on a frame where
            // finished() has text. With giveUp at 3, the third loss in a row is still reported
            // before the loop ends.
            if (!rounds.finished().empty()) {
                if (options.report) std::printf("%s\n", rounds.finished().c_str()), std::fflush(stdout);
                if (options.giveUp > 0 && rounds.lossesInARow() >= options.giveUp) break;
                if (options.untilLevel > 0 && rounds.nextLevel() >= options.untilLevel) break;
            }
        }
    }
    // Leaving the loop early fails a replay even if each frame played so far matched: 120 of 300
    // frames gives exit code 1.
    if (replayer && !rerecord && replayer->frames() < replayer->recording().frames) {
        std::fprintf(stderr, "replay: %s: the game quit after %d of the %d recorded frames\n", options.replayFile.c_str(),
                     replayer->frames(), replayer->recording().frames);
        return 1;
    }
    Debug::Log(Format("Headless run ended after {0} frames", Time::frameCount));
    // The error returns above skip this, so a run that failed midway does not finish its recording
    // here.
    if (recorder.recording() && !recorder.Finish(options.recordFile)) {
        std::fprintf(stderr, "record: cannot write %s\n", options.recordFile.c_str());
        return 1;
    }
    if (replayer && !rerecord)
        std::fprintf(stderr, "replay: %s: all %d frames match\n", options.replayFile.c_str(), replayer->frames());
    return 0;
}
