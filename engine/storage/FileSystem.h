#pragma once
#include <functional>
#include <optional>
#include <string>

/// Whole-file operations on the local file system. Every operation reports
/// failure by its result; none throws.
struct FileSystem {
    static bool FileExists(const std::string& path);
    /// True when anything (file, folder, link) has that name.
    static bool PathExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    /// Creates dir and every missing parent; true when dir exists afterwards
    /// (else LastError says why: "Not a directory" for a file in the way).
    static bool CreateDirectories(const std::string& dir);
    /// The whole content, or nothing when the file cannot be read (LastError
    /// says why: "Permission denied", "No such file or directory").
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

    /// Called before each ReadAllText with the path; a nonzero errno value
    /// makes the read fail with it (tests stand it in for a file the process
    /// may not read, which root always can). Null (the default) injects
    /// nothing.
    using ReadFaultHook = std::function<int(const std::string& path)>;
    static void SetReadFaultHook(ReadFaultHook hook);

    // ---- Stores that cannot be trusted ----------------------------------
    // A folder (or one file) can be closed to writes for the rest of the
    // run, and a platform whose writes reach lasting storage later (the
    // browser's database) can say that they did not. PersistentData offers
    // both for the data folder; the progress store closes its own file when
    // the file exists but cannot be read.

    /// From now on every write at root or below it (ReplaceAllText,
    /// AppendAllText, RepairLines, Move, Delete, CreateDirectories,
    /// RemoveStaleTemporaries) touches nothing and fails, with reason as
    /// LastError. Reads go on as before.
    static void RefuseWrites(const std::string& root, const std::string& reason);
    /// The reason writes to path are refused, or nothing when they are not.
    static std::optional<std::string> WriteRefusal(const std::string& path);
    /// While reason is not empty, writes at root or below still happen but
    /// ReplaceAllText reports each as failed, with reason as LastError: the
    /// platform said that what is written there does not last (a full
    /// quota). An empty reason says writes last again.
    static void SetWritesLost(const std::string& root, const std::string& reason);
    /// Lifts every refusal and lost-writes mark (a new data folder).
    static void ClearWriteRefusals();

    /// Whether ReplaceAllText syncs the file and its directory to the disk
    /// (default on). Off only where a power loss cannot matter and the
    /// syncs would dominate (the fuzzers, which save millions of times).
    static void SetDurable(bool durable);
};
