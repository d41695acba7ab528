#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

/// Where debug log lines go. Each line arrives without its newline.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
};

/// Keeps every line in memory (tests read them back).
class MemoryLogSink : public LogSink {
public:
    void Write(std::string_view line) override { lines.emplace_back(line); }
    bool Contains(std::string_view text) const;
    std::vector<std::string> lines;
};

/// The developer's debug log: one plain line per message, no levels.
struct Debug {
    static void Log(std::string_view message);
    /// Formats "{0}" placeholders, then logs.
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        Log(Format(format, args...));
    }

    /// Sinks receive lines in the order they were added. The console (the
    /// standard error stream: the log is diagnostics, not the program's
    /// output) is on by default and can be switched off (tests do).
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void SetConsoleEnabled(bool enabled);
    /// Appends every line to the file; false when it cannot be opened.
    static bool AddFileSink(const std::string& path);
    /// Removes all added sinks (the console switch is kept).
    static void ClearSinks();
};
