#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

/// One value handed to an analytics service.
using AnalyticsValue = std::variant<std::monostate, bool, int64_t, double, std::string>;
using AnalyticsFields = std::vector<std::pair<std::string, AnalyticsValue>>;

/// One call made on an analytics interface, as it leaves the game.
struct AnalyticsRecord {
    std::string sdk;   // "progression", "social", "standard_events"
    std::string call;  // e.g. "progression_event", "app_event"
    AnalyticsFields fields;

    /// The field of that name, or null.
    const AnalyticsValue* Find(const std::string& name) const;
    /// Shorthands for tests and tools; the fallback when absent or of another type.
    int64_t Int(const std::string& name, int64_t fallback = INT64_MIN) const;
    std::string Text(const std::string& name, const std::string& fallback = "<none>") const;
};

/// Where the analytics interfaces deliver their calls.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsRecord& record) = 0;
};

/// Keeps every record in memory (tests read them back).
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    void Write(const AnalyticsRecord& record) override { records.push_back(record); }
    /// Records of one sdk, in order.
    std::vector<AnalyticsRecord> Of(const std::string& sdk) const;
    std::vector<AnalyticsRecord> records;
};

/// Appends one compact JSON object per line to a file, creating its
/// directory. When the file would grow past maxBytes it is renamed to
/// "<path>.1" (replacing an older one) and a new file is begun. Write
/// failures are logged once and otherwise ignored: analytics never stop
/// the game.
class JsonLinesFileSink : public AnalyticsSink {
public:
    static constexpr size_t kDefaultMaxBytes = 1u << 20;
    explicit JsonLinesFileSink(std::string path, size_t maxBytes = kDefaultMaxBytes);
    void Write(const AnalyticsRecord& record) override;
    const std::string& path() const { return _path; }

private:
    std::string _path;
    size_t _maxBytes;
    bool _failureLogged = false;
    bool _repaired = false;
};

/// One record as a single line of compact JSON (no newline).
std::string ToJsonLine(const AnalyticsRecord& record);
