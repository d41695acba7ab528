/*
 * Gives fuzz targets one private folder tree per process and points the engine's resource and save
 * paths at it. The constructor does this once, on the first Get. A run then writes its input with
 * Put or PutUserData and can call ResetEngineState to start from equal state. The reset touches no
 * files and does not create the world.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/analytics/Analytics.h"
#include "engine/analytics/AnalyticsSink.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentData.h"

namespace fs = std::filesystem;

namespace {
/// Analytics go nowhere: millions of runs would fill any file or list.
class DiscardSink : public AnalyticsSink {
public:
    void Write(const AnalyticsRecord&) override {}
};
}  // namespace

FuzzWorld& FuzzWorld::Get() {
    // Never deleted, so the exit handler can still read the folder's path through Get.
    static FuzzWorld* world = new FuzzWorld();  // lives as long as the process
    return *world;
}

FuzzWorld::FuzzWorld() {
    Debug::SetConsoleEnabled(false);
    // In memory where the system offers it: the fuzzers write files millions of times.
    char pattern[] = "/dev/shm/fletchway-fuzz-XXXXXX";
    // The array must be writable because mkdtemp fills in the X's in place. The /tmp pattern is
    // shorter, so it fits the same array.
    if (!FileSystem::DirectoryExists("/dev/shm")) std::snprintf(pattern, sizeof pattern, "/tmp/fletchway-fuzz-XXXXXX");
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        std::fprintf(stderr, "fuzz: cannot make a temporary folder\n");
        std::abort();
    }
    _root = made;
    // atexit takes a plain function, so the lambda captures nothing and asks Get for the path.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(Get()._root, ignored);
    });
    _assets = _root + "/assets";
    _data = _root + "/data";
    std::error_code ec;
    // Inputs overwrite files in this copy, which keeps the source tree's assets unchanged.
    fs::copy(fs::path(FW_SOURCE_DIR) / "assets", _assets, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "fuzz: cannot copy the assets folder: %s\n", ec.message().c_str());
        std::abort();
    }
    FileSystem::CreateDirectories(_data);
    FileSystem::SetDurable(false);
    Resources::SetAssetsDir(_assets);
    PersistentData::SetPath(_data);
    // Installed here once, so records written during later runs are dropped.
    Analytics::UseSink(std::make_shared<DiscardSink>());
}

void FuzzWorld::Put(std::string_view name, const uint8_t* data, size_t size) {
    std::string path = _assets + "/" + std::string(name) + ".json";
    // The name may contain subfolders that the assets copy lacks.
    FileSystem::CreateDirectories(FileSystem::DirectoryOf(path));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // Empty input still leaves an empty file in place, and data is not read.
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Comes after the write, so the next load reads the new bytes and not a cached copy.
    Resources::Unload(name);
}

void FuzzWorld::PutUserData(const uint8_t* data, size_t size) {
    std::string dir = _data + "/data";
    FileSystem::CreateDirectories(dir);
    // Whatever an earlier run set aside goes, so each run starts alike.
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    // The explicit size keeps zero bytes in the input; it need not be terminated text.
    FileSystem::ReplaceAllText(dir + "/USER_DATA.json", std::string(reinterpret_cast<const char*>(data), size));
}

void FuzzWorld::ResetEngineState() {
    Time::Reset();
    Input::Reset();
    // A fixed seed makes the same input draw the same random numbers in every run, so a failure
    // can be repeated.
    Random::InitState(1);
    Analytics::ResetState();
}
