#pragma once
#include <functional>
#include <optional>
#include <string>

/// Whole-file operations on the local file system. Every operation reports
/// failure by its result; none throws.
struct FileSystem {
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    /// Creates dir and every missing parent; true when dir exists afterwards.
    static bool CreateDirectories(const std::string& dir);
    /// The whole content, or nothing when the file cannot be read.
    static std::optional<std::string> ReadAllText(const std::string& path);
    /// Replaces the whole file so that, whatever happens at any instant, the
    /// file holds either its old or its new content: writes a temporary in
    /// the same directory, flushes and syncs it, renames it over path and
    /// syncs the directory. On failure the old file is untouched, the
    /// temporary is removed and the result is false.
    static bool ReplaceAllText(const std::string& path, const std::string& content);
    /// Appends content with one write to the end of the file (made when
    /// missing). A line written so is whole or absent after a kill; a torn
    /// tail left by a crash of the system is cut off by RepairLines.
    static bool AppendAllText(const std::string& path, const std::string& content);
    /// Cuts a file of lines back to its last newline (a tail that a crash
    /// left without its end); true when the file is whole afterwards.
    static bool RepairLines(const std::string& path);
    /// Removes the temporaries that ReplaceAllText of path left behind in a
    /// process that was killed meanwhile; how many it removed.
    static int RemoveStaleTemporaries(const std::string& path);
    /// Why the last failed operation of this thread failed ("No space left
    /// on device"); empty when nothing failed yet.
    static const std::string& LastError();
    /// Renames from to to (replacing to); false on failure.
    static bool Move(const std::string& from, const std::string& to);
    static bool Delete(const std::string& path);
    /// Sets path aside for inspection under the first free name of path +
    /// suffix, path + suffix + ".1", ... path + suffix + "." + (keep - 1), so
    /// that earlier files set aside are kept; when all keep names are taken
    /// the last one is replaced. The name used, or nothing on failure (path
    /// is then untouched).
    static std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix, int keep);
    /// Directory part of path ("" when it has none).
    static std::string DirectoryOf(const std::string& path);

    /// The steps of ReplaceAllText, for fault injection in tests.
    enum class ReplaceStep { Open, Write, Sync, Rename, SyncDirectory };
    /// Called before each step with the step and the temporary's path;
    /// returning true makes that step fail. Null (the default) injects
    /// nothing.
    using FaultHook = std::function<bool(ReplaceStep step, const std::string& tempPath)>;
    static void SetFaultHook(FaultHook hook);

    /// Called after each ReplaceAllText that put the new content in place,
    /// with the path written (the web shell copies the stored files into
    /// the browser's database then). Null (the default) calls nothing.
    using AfterReplaceHook = std::function<void(const std::string& path)>;
    static void SetAfterReplaceHook(AfterReplaceHook hook);

    /// Whether ReplaceAllText syncs the file and its directory to the disk
    /// (default on). Off only where a power loss cannot matter and the
    /// syncs would dominate (the fuzzers, which save millions of times).
    static void SetDurable(bool durable);
};
