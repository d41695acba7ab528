/*
 * Sends each log line to the console, if enabled, and then to the added sinks in order. The sinks
 * and the console switch sit in one shared state that is not locked.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>

namespace {

class FileLogSink : public LogSink {
public:
    explicit FileLogSink(std::FILE* f) : _file(f) {}
    ~FileLogSink() override { std::fclose(_file); }
    void Write(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), _file);
        std::fputc('\n', _file);
        // Flushed per line, so that earlier lines are not lost in the buffer if the program
        // aborts.
        std::fflush(_file);
    }

private:
    std::FILE* _file;
};

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool consoleEnabled = true;
};

// Built on first use, so constructors of globals in other files can already log.
LogState& State() {
    static LogState s;
    return s;
}

}  // namespace

bool MemoryLogSink::Contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void Debug::Log(std::string_view message) {
    LogState& s = State();
    if (s.consoleEnabled) {
        std::fwrite(message.data(), 1, message.size(), stderr);
        std::fputc('\n', stderr);
    }
    // A sink may log in turn; iterate over a copy.
    auto sinks = s.sinks;
    // The copy also shares ownership: a sink removed during this loop stays alive and still gets
    // this line.
    for (auto& sink : sinks) sink->Write(message);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Debug::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

bool Debug::AddFileSink(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    AddSink(std::make_shared<FileLogSink>(f));
    return true;
}

void Debug::ClearSinks() { State().sinks.clear(); }
