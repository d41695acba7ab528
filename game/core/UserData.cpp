/*
 * Converts the progress record to and from JSON text. Both directions walk the fields through
 * VisitKeys, so a field added there is both written and read. Reading is tolerant by field: a bad
 * value is logged and the field keeps what it held, and only text that is not an object fails as a
 * whole.
 */
#include "game/core/UserData.h"

#include <cstdint>
#include <type_traits>


#include "engine/core/Debug.h"
#include "engine/data/JsonText.h"

using Json = nlohmann::ordered_json;

namespace {
/// The stored keys in file order, each with its field: one list for writing
/// and for reading.
template <class Record, class Visit>
void VisitKeys(Record& d, Visit&& visit) {
    // The ordered JSON type keeps insertion order, so the order of these calls is the order in the
    // file. A renamed key no longer matches older files, and its field then keeps its default.
    visit("dataVersion", d.dataVersion);
    visit("level", d.level);
    visit("questionIndex", d.questionIndex);
    visit("questionIndexObstacle", d.questionIndexObstacle);
    visit("zone", d.zone);
    visit("bestScore", d.bestScore);
    visit("attempt", d.attempt);
    visit("money", d.money);
    visit("sound", d.sound);
    visit("vibration", d.vibration);
    visit("countShown", d.countShown);
    visit("playerStartLevel", d.playerStartLevel);
}

void Unreadable(const std::string& source, const char* key, const Json& value, const std::string& fallback) {
    // With the replace handler, invalid UTF-8 in the value is substituted; the strict default
    // would throw while the log line is built.
    Debug::Log(Format("{0}: key \"{1}\" has the unreadable value {2}; keeping the default {3}", source, key,
                      Quote(value.dump(-1, ' ', false, Json::error_handler_t::replace)), fallback));
}

void ReadInt(const Json& j, const char* key, int& field, const std::string& source) {
    auto it = j.find(key);
    if (it == j.end()) return;
    bool ok = false;
    int64_t v = 0;
    // Must come first, because is_number_integer is true for unsigned numbers too. 3000000000 is
    // above 2147483647 and is refused; a value beyond the int64 range would turn negative if read
    // as signed. Fractions, even 5.0, and strings match neither branch and leave ok false.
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
    // Only true and false count; the numbers 0 and 1 are refused.
    if (it->is_boolean())
        field = it->get<bool>();
    else
        Unreadable(source, key, *it, field ? "true" : "false");
}
}  // namespace

std::string UserData::ToJsonText() const {
    Json j = Json::object();
    VisitKeys(*this, [&](const char* key, const auto& field) { j[key] = field; });
    return j.dump();
}

bool UserData::FromJsonText(const std::string& text, const std::string& source, std::string* problem) {
    std::string why = "not a JSON object";
    Json j = ParseJsonText(text, &why);
    // Returns before any field is visited, so the record is unchanged on failure.
    if (!j.is_object()) {
        if (problem) *problem = why;
        return false;
    }
    VisitKeys(*this, [&](const char* key, auto& field) {
        // Chosen at compile time for each field, since the two readers take references of
        // different types.
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, bool>)
            ReadBool(j, key, field, source);
        else
            ReadInt(j, key, field, source);
    });
    // Money is never below 0: no sum of the game makes it so.
    if (money < 0) {
        Debug::Log(Format("{0}: key \"money\" holds {1}, below 0; reading it as 0", source, money));
        money = 0;
    }
    return true;
}
