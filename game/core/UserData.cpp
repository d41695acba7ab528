#include "game/core/UserData.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

using Json = nlohmann::ordered_json;

std::string UserData::ToJsonText() const {
    Json j = Json::object();
    j["dataVersion"] = dataVersion;
    j["level"] = level;
    j["questionIndex"] = questionIndex;
    j["questionIndexObstacle"] = questionIndexObstacle;
    j["zone"] = zone;
    j["bestScore"] = bestScore;
    j["attempt"] = attempt;
    j["money"] = money;
    j["sound"] = sound;
    j["vibration"] = vibration;
    j["countShown"] = countShown;
    j["playerStartLevel"] = playerStartLevel;
    return j.dump();
}

namespace {
void Unreadable(const std::string& source, const char* key, const Json& value, const std::string& fallback) {
    Debug::Log(Format("{0}: key \"{1}\" has the unreadable value {2}; keeping the default {3}", source, key,
                      value.dump(-1, ' ', false, Json::error_handler_t::replace), fallback));
}

void ReadInt(const Json& j, const char* key, int& field, const std::string& source) {
    auto it = j.find(key);
    if (it == j.end()) return;
    bool ok = false;
    int64_t v = 0;
    if (it->is_number_unsigned()) {
        uint64_t u = it->get<uint64_t>();
        ok = u <= static_cast<uint64_t>(INT32_MAX);
        v = static_cast<int64_t>(u);
    } else if (it->is_number_integer()) {
        v = it->get<int64_t>();
        ok = v >= INT32_MIN && v <= INT32_MAX;
    }
    if (ok)
        field = static_cast<int>(v);
    else
        Unreadable(source, key, *it, ToText(field));
}

void ReadBool(const Json& j, const char* key, bool& field, const std::string& source) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean())
        field = it->get<bool>();
    else
        Unreadable(source, key, *it, field ? "true" : "false");
}
}  // namespace

bool UserData::FromJsonText(const std::string& text, const std::string& source) {
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    ReadInt(j, "dataVersion", dataVersion, source);
    ReadInt(j, "level", level, source);
    ReadInt(j, "questionIndex", questionIndex, source);
    ReadInt(j, "questionIndexObstacle", questionIndexObstacle, source);
    ReadInt(j, "zone", zone, source);
    ReadInt(j, "bestScore", bestScore, source);
    ReadInt(j, "attempt", attempt, source);
    ReadInt(j, "money", money, source);
    ReadBool(j, "sound", sound, source);
    ReadBool(j, "vibration", vibration, source);
    ReadInt(j, "countShown", countShown, source);
    ReadInt(j, "playerStartLevel", playerStartLevel, source);
    return true;
}
