#pragma once
#include <string>

#include "app/Recording.h"

class Scene;

/// Keeps a Recording of a run as it goes: the pointer before each frame
/// (only where it changed), the frame time where it was not the fixed step,
/// and the digest after each checked frame.
class RunRecorder {
public:
    /// Starts a recording of a run about to boot: seed, screen size and the
    /// progress file found in the data directory now.
    void Begin(uint64_t seed);
    bool recording() const { return _on; }

    /// Before the frame's step, once the platform or the bot wrote the pointer.
    void BeforeFrame(float frameTime);
    /// After the frame's step; digests only while checked is set.
    void AfterFrame(const Scene& scene, bool checked = true);

    /// Frames recorded so far.
    int frames() const { return _frame; }
    /// Ends the recording and writes it to path; false when it cannot be written.
    bool Finish(const std::string& path);
    /// Writes what was recorded so far to path and records on; false when it
    /// cannot be written.
    bool SaveSoFar(const std::string& path) const;
    /// Forgets the digests kept so far (the pointer and frame times stay).
    void DropCheckpoints() { _rec.checkpoints.clear(); }
    /// What was recorded so far.
    const Recording& result() const { return _rec; }

    /// The progress file's text in the data directory now, or none.
    static std::optional<std::string> ReadProgress();

private:
    Recording _rec;
    bool _on = false;
    int _frame = 0;
    Input::RawPointer _carried;
};

/// Plays a Recording back: puts the recorded pointer in place before each
/// frame, hands out its frame time, and compares the digest after each
/// checked frame.
class RunReplayer {
public:
    explicit RunReplayer(Recording recording) : _rec(std::move(recording)) {}

    const Recording& recording() const { return _rec; }
    /// Sets the pointer for the next frame; returns its frame time.
    float BeforeFrame();
    /// Compares the frame's digest with the recorded one (unless compare is
    /// off: the recording's pointer is then played to record it afresh);
    /// false (and why in mismatch) at the first field that differs.
    bool AfterFrame(const Scene& scene, bool compare = true);
    /// Frames played so far.
    int frames() const { return _frame; }
    /// "frame 412: 'archer.x' differs: recorded 1.25, now 1.5".
    const std::string& mismatch() const { return _mismatch; }

private:
    Recording _rec;
    int _frame = 0;
    size_t _nextPointer = 0, _nextTime = 0, _nextCheck = 0;
    Input::RawPointer _carried;
    std::string _mismatch;
};

/// Prepares a replay: a fresh data directory holding the recorded progress
/// record (so a replay never touches the player's own), removed again when
/// this ends.
class ReplayDataDir {
public:
    ReplayDataDir() = default;
    ReplayDataDir(const ReplayDataDir&) = delete;
    ReplayDataDir& operator=(const ReplayDataDir&) = delete;
    ~ReplayDataDir();
    /// Makes the folder and writes progress into it; false (with why) on failure.
    bool Make(const std::optional<std::string>& progress, std::string& error);
    const std::string& path() const { return _path; }
    /// Loads the recording to replay and makes the folder with its progress;
    /// false after one line on standard error ("replay: why") on failure.
    bool Load(const std::string& file, Recording& rec);

private:
    std::string _path;
};
