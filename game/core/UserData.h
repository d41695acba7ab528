#pragma once
#include <string>

#include "game/core/SecureData.h"

/// The player's stored progress: one compact JSON object, keys in field
/// order with the base record's field first.
class UserData : public SecureData {
public:
    /// The storage key, and so the file's base name.
    static inline const std::string USER_DATA_KEY = "USER_DATA";

    int level = 1;
    int questionIndex = 0;
    int questionIndexObstacle = 0;
    int zone = 1;
    int bestScore = 0;
    int attempt = 0;
    int money = 0;
    bool sound = true;
    bool vibration = true;
    int countShown = 1;
    int playerStartLevel = 1;

    /// One line of compact JSON, twelve keys.
    std::string ToJsonText() const;
    /// Fills the record from text. False when the text is not a JSON object
    /// at all (problem, when given, says why in a few words). Keys that are missing keep their defaults; a key of the wrong
    /// JSON type, or a number outside the 32-bit range, keeps its default too
    /// and gets one log line naming it (source names the file in the line).
    bool FromJsonText(const std::string& text, const std::string& source, std::string* problem = nullptr);
};
