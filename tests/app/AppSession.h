#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/PlatformServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/storage/PersistentData.h"

// What main does around a run of the game, for tests that run it in this
// process: the log caught (not on the console), the clock, input and random
// streams reset, the data folder and the desktop services set; all undone
// when the session ends, so that the next test starts clean.
class AppSession {
public:
    AppSession(const std::string& dataDir, uint64_t seed) {
        Debug::SetConsoleEnabled(false);
        Debug::AddSink(log);
        Time::Reset();
        Input::Reset();
        Random::InitState(seed);
        PersistentData::SetPath(dataDir);
        InstallDesktopServices();
    }
    ~AppSession() {
        Audio::SetBackend(nullptr);
        Analytics::UseSink(nullptr);
        Analytics::ResetState();
        Haptics::SetBackend(nullptr);
        PersistentData::SetPath("");
        Debug::RemoveSink(log);
        Input::Reset();
        Resources::UnloadAll();
    }
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

// Parses a command line as main does; returns what ParseAppOptions returns
// (-1: run the game with out).
inline int ParseArgs(std::vector<std::string> args, AppOptions& out) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), out);
}
