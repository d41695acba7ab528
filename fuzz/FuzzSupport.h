#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// What every fuzz target shares: a private copy of the game's assets folder
/// in which the fuzzer's input takes the place of one file, a private
/// persistent data directory, and a quiet debug log.
class FuzzWorld {
public:
    /// Made on first use: copies the source tree's assets/ into a fresh
    /// temporary folder and points Resources and PersistentData there.
    static FuzzWorld& Get();

    /// Writes bytes as the file of name (relative to the assets folder,
    /// without ".json") and drops any cached copy of it.
    void Put(std::string_view name, const uint8_t* data, size_t size);
    /// Writes bytes as the progress file in the data directory.
    void PutUserData(const uint8_t* data, size_t size);

    const std::string& assetsDir() const { return _assets; }
    const std::string& dataDir() const { return _data; }

    /// Puts the process-wide engine state (time, input, random) back to a
    /// fresh start, as a new game process would have it.
    static void ResetEngineState();

private:
    FuzzWorld();
    std::string _root;
    std::string _assets;
    std::string _data;
};
