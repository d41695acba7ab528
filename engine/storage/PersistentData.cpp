/*
 * Works out the data folder on the first path() call and caches it, so later calls do not read the
 * environment again. One string holds the folder asked for (empty means the default), the other
 * the resolved one (empty means not resolved yet). SetPath changes the first and clears the
 * second; the refusal calls apply to whatever path() gives at that moment.
 */
#include "engine/storage/PersistentData.h"

#include <cstdlib>

#include "engine/storage/FileSystem.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
std::string& Chosen() {
    static auto* s = new std::string();
    return *s;
}
std::string& Resolved() {
    static auto* s = new std::string();
    return *s;
}

// Stops at one character: "/data//" becomes "/data", but "/" stays "/".
std::string StripTrailingSeparators(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}
}  // namespace

std::string PersistentData::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return StripTrailingSeparators(xdg) + "/fletchway";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return StripTrailingSeparators(home) + "/.local/share/fletchway";
    return "./fletchway-data";
}

const std::string& PersistentData::path() {
    if (Resolved().empty()) Resolved() = Chosen().empty() ? DefaultPath() : Chosen();
    return Resolved();
}

void PersistentData::SetPath(const std::string& dir) {
    // dir may be the very string path() returned, so it is copied before Resolved is cleared.
    Chosen() = dir.empty() ? std::string() : StripTrailingSeparators(dir);
    Resolved().clear();
    FileSystem::ClearWriteRefusals();
    // Preferences belong to a directory: read them again from the new one.
    PlayerPrefs::Reload();
}

void PersistentData::Distrust(const std::string& reason) { FileSystem::RefuseWrites(path(), reason); }

std::optional<std::string> PersistentData::DistrustReason() { return FileSystem::WriteRefusal(path()); }

void PersistentData::SetWritesLost(const std::string& reason) { FileSystem::SetWritesLost(path(), reason); }
