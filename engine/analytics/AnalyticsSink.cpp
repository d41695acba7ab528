/*
 * Looks up fields in analytics records and writes records to a size-limited file, one JSON object
 * per line. JsonLinesFileSink::Write serialises the record first, since the line's size decides
 * whether the old file is moved aside, then makes sure of the directory, repairs the file's end
 * once and appends. Each step after the move depends on the success of the one before it, and a
 * failure costs that line only.
 */
#include "engine/analytics/AnalyticsSink.h"

#include <sys/stat.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/storage/FileSystem.h"

const AnalyticsValue* AnalyticsRecord::Find(const std::string& name) const {
    // With duplicate names the first one wins. The returned pointer points into this record's
    // fields and is valid only while they stay unchanged.
    for (auto& [k, v] : fields)
        if (k == name) return &v;
    return nullptr;
}

int64_t AnalyticsRecord::Int(const std::string& name, int64_t fallback) const {
    const AnalyticsValue* v = Find(name);
    // Nothing is converted: a bool or double field gives the fallback, just like a missing one.
    if (v && std::holds_alternative<int64_t>(*v)) return std::get<int64_t>(*v);
    return fallback;
}

std::string AnalyticsRecord::Text(const std::string& name, const std::string& fallback) const {
    const AnalyticsValue* v = Find(name);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return fallback;
}

std::vector<AnalyticsRecord> RecordingAnalyticsSink::Of(const std::string& sdk) const {
    std::vector<AnalyticsRecord> out;
    for (auto& r : records)
        if (r.sdk == sdk) out.push_back(r);
    return out;
}

namespace {
nlohmann::ordered_json ToJson(const AnalyticsValue& v) {
    struct Visitor {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(bool b) const { return b; }
        nlohmann::ordered_json operator()(int64_t i) const { return i; }
        nlohmann::ordered_json operator()(double d) const { return d; }
        nlohmann::ordered_json operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}
}  // namespace

std::string ToJsonLine(const AnalyticsRecord& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["sdk"] = record.sdk;
    j["call"] = record.call;
    j["frame"] = Time::frameCount;
    // Fields share one object with the three keys above, so a repeated name overwrites the earlier
    // value in its place.
    for (auto& [k, v] : record.fields) j[k] = ToJson(v);
    // Replacement keeps odd bytes in event names from breaking the line.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonLinesFileSink::JsonLinesFileSink(std::string path, size_t maxBytes) : _path(std::move(path)), _maxBytes(maxBytes) {}

void JsonLinesFileSink::Write(const AnalyticsRecord& record) {
    std::string line = ToJsonLine(record) + "\n";
    struct stat st {};
    // A missing file fails stat and needs no move. The size check keeps a single line longer than
    // the limit from moving an empty file. With a limit of 100, a file of 90 bytes and a line of
    // 20 make 110, so the file is moved first.
    if (::stat(_path.c_str(), &st) == 0 && st.st_size > 0 &&
        static_cast<size_t>(st.st_size) + line.size() > _maxBytes) {
        FileSystem::Move(_path, _path + ".1");
    }
    bool ok = FileSystem::CreateDirectories(FileSystem::DirectoryOf(_path));
    // A line that a crash of the system left without its end would join the
    // next one: cut it off once, before the first line of this run.
    if (ok && !_repaired) _repaired = FileSystem::RepairLines(_path);
    ok = ok && FileSystem::AppendAllText(_path, line);
    if (!ok && !_failureLogged) {
        _failureLogged = true;
        Debug::Log(Format("Analytics: cannot write {0} ({1}); events are dropped", _path, FileSystem::LastError()));
    } else if (ok) {
        // A success arms the message again, so each unbroken run of failures is logged once.
        _failureLogged = false;
    }
}
