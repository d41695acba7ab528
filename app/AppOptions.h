#pragma once
#include <cstdint>
#include <string>

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    /// Frames to run; 0 runs until the game quits (or the window closes).
    int frames = 0;
    /// Seed of the random generator: a whole number from 0 to 2^64 - 1.
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string logFile;
    /// Assets folder; empty: the build's default (Resources::DefaultAssetsDir).
    std::string assetsDir;
    /// Check every template and data asset, print the problems, and stop.
    bool checkAssets = false;
    /// Render every sound and music loop into WAV files under this folder, and stop.
    std::string renderSounds;
    /// Headless frame capture: PNGs of every captureEvery-th frame into
    /// captureDir (--every needs --capture, and is at least 1).
    std::string captureDir;
    int captureEvery = 1;
    /// Headless: everything the game plays goes into this 16-bit WAV file,
    /// mixed in game time (empty: a headless run makes no sound).
    std::string audioWav;
    /// With audioWav: every sound asked for, as a label track (start, end, name).
    std::string audioLabels;
    /// Headless: a bot plays through the pointer (taps, joystick, swipes).
    bool autoplay = false;
    /// Show the renderer's demo scene instead of booting the main scene.
    bool demo = false;
    /// Show every pooled effect in a grid (debug), or only the kinds whose
    /// name contains vfxFilter.
    bool vfxGallery = false;
    std::string vfxFilter;
    /// Show every enemy figure side by side (debug) instead of the game.
    bool roster = false;
    /// Record the run into this file (seed, progress at the start, the
    /// pointer and a state digest per frame).
    std::string recordFile;
    /// Play this recording back instead of a player or the bot; exit 0 when
    /// every frame matches, 1 at the first that differs, 2 when the file is
    /// broken or comes from another build.
    /// With --headless and --record OUT: play the recording's pointer and
    /// write OUT with the digests of this build (recording it afresh).
    std::string replayFile;
    /// Print the build identity recordings carry, and stop.
    bool buildIdentity = false;
    /// The bot's skill, 0..1: 1 is the full bot; lower reacts later, and
    /// below BotSkill::kGateChoice takes whichever gate is ahead.
    float botSkill = 1.0f;
    /// Headless autoplay: one line per finished round on standard output
    /// ("round level=3 result=win ...").
    bool report = false;
    /// Headless: stop after this many rounds lost in a row (0: never).
    int giveUp = 0;
    /// Headless: stop once a round won takes the stored level to this one (0: never).
    int untilLevel = 0;
    /// Started for development: the tuning panel can be opened.
    bool dev = false;
};

/// Parses argv. Returns the process exit code to stop with (0 for --help,
/// 2 for bad arguments, with one line saying why already printed on
/// standard error: "--frames: 'abc' is not a whole number", "--every must
/// be at least 1", "unknown option '--x'"), or -1 to run.
int ParseAppOptions(int argc, char** argv, AppOptions& out);
