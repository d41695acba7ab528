#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {
FileSystem::FaultHook& Hook() {
    static auto* h = new FileSystem::FaultHook();
    return *h;
}

FileSystem::AfterReplaceHook& AfterReplace() {
    static auto* h = new FileSystem::AfterReplaceHook();
    return *h;
}

bool SyncDirectoryOf(const std::string& path) {
    std::string dir = FileSystem::DirectoryOf(path);
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    bool synced = ::fsync(dfd) == 0;
    ::close(dfd);
    return synced;
}

bool Fault(FileSystem::ReplaceStep step, const std::string& temp) {
    auto& h = Hook();
    return h && h(step, temp);
}

std::string TempPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp." + std::to_string(static_cast<long>(::getpid())) + "." + std::to_string(++counter);
}

bool WriteFully(int fd, const std::string& content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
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

bool FileSystem::CreateDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    if (DirectoryExists(dir)) return true;
    std::string parent = DirectoryOf(dir);
    if (!parent.empty() && parent != dir && !CreateDirectories(parent)) return false;
    if (::mkdir(dir.c_str(), 0755) == 0) return true;
    return errno == EEXIST && DirectoryExists(dir);
}

std::optional<std::string> FileSystem::ReadAllText(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return std::nullopt;
    return out;
}

bool FileSystem::ReplaceAllText(const std::string& path, const std::string& content) {
    if (path.empty() || DirectoryExists(path)) return false;
    const std::string temp = TempPathFor(path);

    if (Fault(ReplaceStep::Open, temp)) return false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;

    auto abandon = [&]() {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (Fault(ReplaceStep::Write, temp) || !WriteFully(fd, content)) return abandon();
    if (Fault(ReplaceStep::Sync, temp) || ::fsync(fd) != 0) return abandon();
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (Fault(ReplaceStep::Rename, temp) || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new content is in place; syncing the directory makes the rename
    // itself survive a power loss. A failure here is still reported, the
    // file already holds the new content (and the hook hears of it).
    const bool synced = !Fault(ReplaceStep::SyncDirectory, temp) && SyncDirectoryOf(path);
    if (AfterReplace()) AfterReplace()(path);
    return synced;
}

bool FileSystem::Move(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileSystem::Delete(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::optional<std::string> FileSystem::MoveAside(const std::string& path, const std::string& suffix, int keep) {
    if (keep < 1) keep = 1;
    std::string target;
    for (int i = 0; i < keep; ++i) {
        target = i == 0 ? path + suffix : path + suffix + "." + std::to_string(i);
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 && errno == ENOENT) break;  // a free name
    }
    if (!Move(path, target)) return std::nullopt;
    return target;
}

std::string FileSystem::DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void FileSystem::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

void FileSystem::SetAfterReplaceHook(AfterReplaceHook hook) { AfterReplace() = std::move(hook); }
