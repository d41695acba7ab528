/*
 * Swaps process-wide services for recorders and puts them back after the test. Time, storage path,
 * analytics, haptics and audio are reached through static calls, so a setting left in place would
 * carry over into the next test. SetUp installs them once the base scene exists, and TearDown
 * clears them after that scene has gone.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

/// A live scene whose persistent data directory is a fresh temporary one,
/// with analytics, haptics and audio recorded.
class GameFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Time::Reset();
        PersistentData::SetPath(dataDir.path());
        Analytics::ResetState();
        analytics = std::make_shared<RecordingAnalyticsSink>();
        Analytics::UseSink(analytics);
        // The plain pointer is taken before std::move empties h; ownership goes to Haptics, so the
        // fixture only reads through it and must not delete it.
        auto h = std::make_unique<RecordingHapticBackend>();
        haptics = h.get();
        Haptics::SetBackend(std::move(h));
        auto a = std::make_unique<RecordingAudioBackend>();
        audio = a.get();
        Audio::SetBackend(std::move(a));
    }
    // The scene goes first, while the recorders and the data path are still in place for whatever
    // its objects do as they are torn down.
    void TearDown() override {
        SceneFixture::TearDown();
        FileSystem::SetFaultHook(nullptr);
        FileSystem::SetReadFaultHook(nullptr);
        Analytics::UseSink(nullptr);
        Analytics::ResetState();
        Haptics::SetBackend(nullptr);
        Audio::SetBackend(nullptr);
        PersistentData::SetPath("");
        Time::Reset();
    }

    std::string UserDataPath() const { return dataDir.path() + "/data/USER_DATA.json"; }
    std::string ReadUserDataFile() const { return FileSystem::ReadAllText(UserDataPath()).value_or("<missing>"); }
    void WriteUserDataFile(const std::string& text) {
        FileSystem::CreateDirectories(dataDir.path() + "/data");
        FileSystem::ReplaceAllText(UserDataPath(), text);
    }
    /// Counts the replacements of any file from now on.
    void CountWrites(int& counter) {
        // The hook keeps a reference to counter, which must outlive it. Counting at the Open step
        // alone gives one per replacement, however many steps follow.
        FileSystem::SetFaultHook([&counter](FileSystem::ReplaceStep step, const std::string&) {
            if (step == FileSystem::ReplaceStep::Open) ++counter;
            return false;
        });
    }

    TempDir dataDir;
    std::shared_ptr<RecordingAnalyticsSink> analytics;
    RecordingHapticBackend* haptics = nullptr;
    RecordingAudioBackend* audio = nullptr;
};
