#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/StateDigest.h"
#include "engine/input/Input.h"

/// A run that can be played again exactly: how it started (seed, screen,
/// the progress record it found, the build that made it), the pointer on
/// every frame where it changed, frame times where they were not the fixed
/// step, and the state digest of every checked frame.
///
/// The file is text, one item a line:
///   fletchway-recording 1
///   build <identity>
///   seed <n>
///   screen <width> <height>
///   frames <n>
///   progress <bytes>        followed by that many bytes and a newline
///                           ("progress none": no progress file at the start)
///   fields <name> ...       the digest's field names
///   p <frame> <pressed> <edges> <reported> <x> <y>
///   t <frame> <seconds>     this frame's time (default: the fixed step)
///   d <frame> <value> ...   the digest after that frame
///   end
/// Frames count from 0; items of one kind come in rising frame order.
struct Recording {
    static constexpr int kVersion = 1;
    /// The fixed frame time of headless and replayed runs (s).
    static constexpr float kFrameTime = 1.0f / 60.0f;

    struct Pointer {
        int frame = 0;
        Input::RawPointer pointer;
    };
    struct FrameTime {
        int frame = 0;
        float seconds = kFrameTime;
    };
    struct Checkpoint {
        int frame = 0;
        StateDigest digest;
    };

    std::string build;
    uint64_t seed = 0;
    int screenWidth = 390;
    int screenHeight = 844;
    int frames = 0;
    /// The progress file's text at the start; none when there was no file.
    std::optional<std::string> progress;
    std::vector<Pointer> pointers;
    std::vector<FrameTime> frameTimes;
    std::vector<Checkpoint> checkpoints;

    /// This program's identity: recordings of another build may play
    /// differently (compiler, machine, build type, game version).
    static std::string BuildIdentity();

    std::string ToText() const;
    /// Reads a recording from text; on failure returns false and why in
    /// error ("line 7: frame 12 comes before frame 30"), never more.
    static bool Parse(const std::string& text, Recording& out, std::string& error);
    /// Reads path; false with one line in error when it cannot be read, is
    /// not a recording, or comes from another build.
    static bool Load(const std::string& path, Recording& out, std::string& error);
    bool Save(const std::string& path) const;
};
