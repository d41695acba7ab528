/*
 * Records a run as departures from a default, each stamped with its frame number, and plays it
 * back by walking the same lists with one cursor each. Both sides number frames from 0 and need
 * BeforeFrame, the step and AfterFrame in that order for every frame. Both also carry the pointer
 * as the last step left it, so a frame without an entry starts from the same input in either run.
 * The replay's progress file lives in a temporary folder owned by ReplayDataDir.
 */
#include "app/RunRecorder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "engine/core/Format.h"
#include "engine/rendering/Screen.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "game/core/SettingsUtils.h"
#include "game/core/UserData.h"

std::optional<std::string> RunRecorder::ReadProgress() {
    return FileSystem::ReadAllText(SettingsUtils::FilePath(UserData::USER_DATA_KEY));
}

void RunRecorder::Begin(uint64_t seed) {
    _rec = Recording{};
    _rec.build = Recording::BuildIdentity();
    _rec.seed = seed;
    _rec.screenWidth = Screen::width;
    _rec.screenHeight = Screen::height;
    _rec.progress = ReadProgress();
    _frame = 0;
    // The replayer starts from the same default pointer, so a first frame that matches it needs no
    // entry.
    _carried = Input::RawPointer{};
    _on = true;
}

void RunRecorder::BeforeFrame(float frameTime) {
    if (!_on) return;
    const Input::RawPointer now = Input::GetRawPointer();
    // Compared with what the last step left, not with what it was given: a change made by the step
    // itself happens again on replay and needs no entry.
    if (now != _carried) _rec.pointers.push_back({_frame, now});
    if (frameTime != Recording::kFrameTime) _rec.frameTimes.push_back({_frame, frameTime});
}

void RunRecorder::AfterFrame(const Scene& scene, bool checked) {
    if (!_on) return;
    // What the frame left is what the next frame starts from on replay.
    _carried = Input::GetRawPointer();
    // Stamped before the count goes up, so a digest bears the same number as the pointer and time
    // its frame began with.
    if (checked) _rec.checkpoints.push_back({_frame, StateDigest::Take(scene)});
    ++_frame;
}

bool RunRecorder::Finish(const std::string& path) {
    _on = false;
    return SaveSoFar(path);
}

bool RunRecorder::SaveSoFar(const std::string& path) const {
    if (_frame <= 0) return false;
    // The frame count is filled in on a copy, which leaves the running recording untouched.
    Recording copy = _rec;
    copy.frames = _frame;
    return copy.Save(path);
}

float RunReplayer::BeforeFrame() {
    // The cursor moves on an exact frame match, so entries must be in rising order, at most one
    // per frame.
    if (_nextPointer < _rec.pointers.size() && _rec.pointers[_nextPointer].frame == _frame)
        _carried = _rec.pointers[_nextPointer++].pointer;
    // Whatever the platform wrote meanwhile is replaced by the recorded pointer.
    Input::SetRawPointer(_carried);
    float dt = Recording::kFrameTime;
    if (_nextTime < _rec.frameTimes.size() && _rec.frameTimes[_nextTime].frame == _frame)
        dt = _rec.frameTimes[_nextTime++].seconds;
    return dt;
}

bool RunReplayer::AfterFrame(const Scene& scene, bool compare) {
    _carried = Input::GetRawPointer();
    const int frame = _frame++;
    if (!compare) return true;
    // A frame without a checkpoint passes. The cursor waits for its frame, so comparing must not
    // be switched on after a checkpoint was skipped.
    if (_nextCheck >= _rec.checkpoints.size() || _rec.checkpoints[_nextCheck].frame != frame) return true;
    const StateDigest& recorded = _rec.checkpoints[_nextCheck++].digest;
    const StateDigest now = StateDigest::Take(scene);
    const int field = recorded.FirstDifference(now);
    if (field < 0) return true;
    _mismatch = Format("frame {0}: '{1}' differs: recorded {2}, now {3}", frame, StateDigest::FieldNames()[field],
                       recorded.values[field], now.values[field]);
    return false;
}

ReplayDataDir::~ReplayDataDir() {
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

bool ReplayDataDir::Load(const std::string& file, Recording& rec) {
    std::string error;
    if (Recording::Load(file, rec, error) && Make(rec.progress, error)) return true;
    std::fprintf(stderr, "replay: %s\n", error.c_str());
    return false;
}

bool ReplayDataDir::Make(const std::optional<std::string>& progress, std::string& error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "fletchway-replay-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a data directory for the replay under " + base.string();
        return false;
    }
    // Kept before the write below, so the destructor removes the folder even when that write
    // fails.
    _path = pattern;
    if (!progress) return true;
    const std::string file = _path + SettingsUtils::storageFolder + "/" + UserData::USER_DATA_KEY + ".json";
    if (!FileSystem::CreateDirectories(FileSystem::DirectoryOf(file)) || !FileSystem::ReplaceAllText(file, *progress)) {
        error = "cannot write the recorded progress into " + file;
        return false;
    }
    return true;
}
