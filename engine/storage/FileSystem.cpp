#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace {
// Allocated once and never freed, so the hook can still be read while other statics are destroyed
// at exit.
FileSystem::FaultHook& Hook() {
    static auto* h = new FileSystem::FaultHook();
    return *h;
}

FileSystem::AfterReplaceHook& AfterReplace() {
    static auto* h = new FileSystem::AfterReplaceHook();
    return *h;
}

std::atomic<bool> g_durable{true};

FileSystem::ReadFaultHook& ReadHook() {
    static auto* h = new FileSystem::ReadFaultHook();
    return *h;
}

/// A folder or file closed to writes (refused) or whose writes do not last.
struct WriteMark {
    std::string root;
    std::string reason;
    bool lost = false;  // writes happen but are reported as failed
};

std::mutex& MarksMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<WriteMark>& Marks() {
    static auto* v = new std::vector<WriteMark>;
    return *v;
}

bool Under(const std::string& path, const std::string& root) {
    if (path.compare(0, root.size(), root) != 0) return false;
    return path.size() == root.size() || path[root.size()] == '/' || root.back() == '/';
}

/// The reason of the first mark of that kind over path, or nothing.
std::optional<std::string> MarkOver(const std::string& path, bool lost) {
    std::lock_guard<std::mutex> lock(MarksMutex());
    for (const WriteMark& m : Marks())
        if (m.lost == lost && Under(path, m.root)) return m.reason;
    return std::nullopt;
}

bool Fault(FileSystem::ReplaceStep step, const std::string& temp) {
    auto& h = Hook();
    return h && h(step, temp);
}

constexpr const char* kTempMark = ".tmp.";

// The process id keeps processes apart and the atomic counter keeps threads apart: in process 42,
// a.json gives a.json.tmp.42.1, then a.json.tmp.42.2. RemoveStaleTemporaries parses this form, so
// both must change together.
std::string TempPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + kTempMark + std::to_string(static_cast<long>(::getpid())) + "." + std::to_string(++counter);
}

thread_local std::string t_lastError;

/// Records errno's text as the reason of the failure at hand; false.
bool Failed() {
    // Reads errno, so it has to run before any cleanup call that could change it.
    t_lastError = std::strerror(errno);
    return false;
}

/// True (with the reason as the last error) when writes to path are refused.
bool Refused(const std::string& path) {
    std::optional<std::string> reason = MarkOver(path, false);
    if (!reason) return false;
    t_lastError = *reason;
    return true;
}

/// The first time a path is replaced in this process, what killed runs
/// left of it goes.
void CleanOnce(const std::string& path) {
    static std::mutex mutex;
    static auto* cleaned = new std::set<std::string>;
    {
        // Only the bookkeeping is locked, not the directory scan. A second thread may therefore
        // write the same path during the scan; its temporary carries this process's id and is
        // skipped.
        std::lock_guard<std::mutex> lock(mutex);
        if (!cleaned->insert(path).second) return;
    }
    FileSystem::RemoveStaleTemporaries(path);
}

/// Syncs the directory of a file just renamed into place; false (with the
/// reason) when that failed.
bool SyncDirectoryOf(const std::string& path, const std::string& temp) {
    // Asked before the durability check, so an injected fault takes effect even with syncing off.
    if (Fault(FileSystem::ReplaceStep::SyncDirectory, temp)) {
        errno = EIO;
        return Failed();
    }
    if (!g_durable) return true;
    std::string dir = FileSystem::DirectoryOf(path);
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return Failed();
    bool synced = ::fsync(dfd) == 0;
    if (!synced) Failed();
    ::close(dfd);
    return synced;
}

bool WriteFully(int fd, const std::string& content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop advances by what was accepted. EINTR
        // means a signal came before anything was written, and the same bytes are tried again.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failed();
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool FileSystem::FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileSystem::DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool FileSystem::CreateDirectories(const std::string& dir) {
    if (dir.empty()) {
        t_lastError = "no folder name";
        return false;
    }
    if (DirectoryExists(dir)) return true;
    if (Refused(dir)) return false;
    std::string parent = DirectoryOf(dir);
    if (!parent.empty() && parent != dir && !CreateDirectories(parent)) return false;
    if (::mkdir(dir.c_str(), 0755) == 0) return true;
    if (errno == EEXIST) {
        if (DirectoryExists(dir)) return true;
        errno = ENOTDIR;  // something that is not a folder has its name
    }
    return Failed();
}

std::optional<std::string> FileSystem::ReadAllText(const std::string& path) {
    if (auto& hook = ReadHook()) {
        if (int injected = hook(path)) {
            errno = injected;
            Failed();
            return std::nullopt;
        }
    }
    // Only a regular file is opened (a pipe of that name would block).
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        Failed();
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        Failed();
        return std::nullopt;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        Failed();
        return std::nullopt;
    }
    std::string out;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    bool ok = !std::ferror(f);
    if (!ok) Failed();
    std::fclose(f);
    if (!ok) return std::nullopt;
    return out;
}

bool FileSystem::ReplaceAllText(const std::string& path, const std::string& content) {
    if (path.empty() || DirectoryExists(path)) {
        t_lastError = "not a file path";
        return false;
    }
    if (Refused(path)) return false;
    CleanOnce(path);
    const std::string temp = TempPathFor(path);

    // Each step fails by itself or by an injected fault, which reads as an
    // input/output error.
    auto failedAt = [&temp](ReplaceStep step, auto&& run) {
        if (Fault(step, temp)) {
            errno = EIO;
            return true;
        }
        return !run();
    };
    int fd = -1;
    if (failedAt(ReplaceStep::Open, [&] {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            return fd >= 0;
        }))
        return Failed();

    auto abandon = [&]() {
        Failed();
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (failedAt(ReplaceStep::Write, [&] { return WriteFully(fd, content); })) return abandon();
    if (failedAt(ReplaceStep::Sync, [&] { return !g_durable || ::fsync(fd) == 0; })) return abandon();
    int closing = fd;
    fd = -1;
    if (::close(closing) != 0) return abandon();
    if (failedAt(ReplaceStep::Rename, [&] { return ::rename(temp.c_str(), path.c_str()) == 0; })) return abandon();

    // The new content is in place; syncing the directory makes the rename
    // itself survive a power loss. A failure here is still reported, the
    // file already holds the new content (and the after-replace hook hears
    // of it).
    const bool synced = SyncDirectoryOf(path, temp);
    if (AfterReplace()) AfterReplace()(path);
    if (std::optional<std::string> lost = MarkOver(path, true)) {
        t_lastError = *lost;
        return false;
    }
    return synced;
}

bool FileSystem::AppendAllText(const std::string& path, const std::string& content) {
    if (Refused(path)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Failed();
    // One write call: a kill lands before or after it, never inside a line.
    ssize_t n;
    do {
        n = ::write(fd, content.data(), content.size());
    } while (n < 0 && errno == EINTR);
    bool ok = n == static_cast<ssize_t>(content.size());
    if (!ok) {
        if (n >= 0) errno = ENOSPC;  // a short write: the disk filled up
        Failed();
        // Take back a part of the content, so the file stays whole lines.
        struct stat st {};
        if (n > 0 && ::fstat(fd, &st) == 0 && ::ftruncate(fd, st.st_size - n) != 0) Failed();
    }
    ::close(fd);
    return ok;
}

bool FileSystem::RepairLines(const std::string& path) {
    if (Refused(path)) return false;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? true : Failed();
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    off_t end = ok ? st.st_size : 0;
    // Walk back from the end to the last newline.
    char buffer[512];
    off_t keep = end;
    while (ok && keep > 0) {
        off_t from = keep > static_cast<off_t>(sizeof buffer) ? keep - static_cast<off_t>(sizeof buffer) : 0;
        ssize_t n = ::pread(fd, buffer, static_cast<size_t>(keep - from), from);
        if (n != keep - from) {
            ok = false;
            break;
        }
        ssize_t i = n;
        while (i > 0 && buffer[i - 1] != '\n') --i;
        if (i > 0) {
            keep = from + i;
            break;
        }
        keep = from;
    }
    if (ok && keep != end) ok = ::ftruncate(fd, keep) == 0;
    if (!ok) Failed();
    ::close(fd);
    return ok;
}

int FileSystem::RemoveStaleTemporaries(const std::string& path) {
    if (Refused(path)) return 0;
    const std::string dir = DirectoryOf(path);
    const std::string prefix = path.substr(dir.empty() ? 0 : dir.size() + (dir == "/" ? 0 : 1)) + kTempMark;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return 0;
    int removed = 0;
    const long self = static_cast<long>(::getpid());
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // name is <file>.tmp.<pid>.<n>: leave the ones of a process that runs
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (!end || *end != '.' || pid <= 0) continue;
        bool running = pid == self || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        if (running) continue;
        std::string full = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

const std::string& FileSystem::LastError() { return t_lastError; }

bool FileSystem::Move(const std::string& from, const std::string& to) {
    if (Refused(from) || Refused(to)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0 || Failed();
}

bool FileSystem::Delete(const std::string& path) { return !Refused(path) && (::unlink(path.c_str()) == 0 || Failed()); }

std::optional<std::string> FileSystem::MoveAside(const std::string& path, const std::string& suffix, int keep) {
    if (keep < 1) keep = 1;
    std::string target;
    for (int i = 0; i < keep; ++i) {
        target = i == 0 ? path + suffix : path + suffix + "." + std::to_string(i);
        struct stat st {};
        // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
        // When no name is free, the loop ends with target on the last one, and the rename replaces
        // it.
        if (::lstat(target.c_str(), &st) != 0 && errno == ENOENT) break;  // a free name
    }
    if (!Move(path, target)) return std::nullopt;
    return target;
}

std::string FileSystem::DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // The root keeps its slash; an empty result would mean the current directory instead.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void FileSystem::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

void FileSystem::SetReadFaultHook(ReadFaultHook hook) { ReadHook() = std::move(hook); }

void FileSystem::RefuseWrites(const std::string& root, const std::string& reason) {
    if (root.empty()) return;
    std::lock_guard<std::mutex> lock(MarksMutex());
    Marks().push_back({root, reason.empty() ? std::string("writes are refused here") : reason, false});
}

std::optional<std::string> FileSystem::WriteRefusal(const std::string& path) { return MarkOver(path, false); }

void FileSystem::SetWritesLost(const std::string& root, const std::string& reason) {
    std::lock_guard<std::mutex> lock(MarksMutex());
    auto& marks = Marks();
    marks.erase(
        std::remove_if(marks.begin(), marks.end(), [&](const WriteMark& m) { return m.lost && m.root == root; }),
        marks.end());
    if (!root.empty() && !reason.empty()) marks.push_back({root, reason, true});
}

void FileSystem::ClearWriteRefusals() {
    std::lock_guard<std::mutex> lock(MarksMutex());
    Marks().clear();
}

void FileSystem::SetDurable(bool durable) { g_durable = durable; }

void FileSystem::SetAfterReplaceHook(AfterReplaceHook hook) { AfterReplace() = std::move(hook); }
