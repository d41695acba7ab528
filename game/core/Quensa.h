#pragma once
#include <optional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/core/SettingsUtils.h"

/// The publisher's facade over the three analytics services, plus pass-
/// throughs to the progress store's file and preference work. Static members
/// only; it is also a scene component type so that the scene can carry its
/// settings.
class Quensa : public Behaviour {
public:
    /// When true every reported event is also written to the debug log.
    static inline bool isDebugOn = true;
    /// API key of the standard-events service; a build setting that the
    /// scene supplies. The environment variable FLETCHWAY_EVENTS_API_KEY,
    /// when set, takes its place. Never logged.
    static inline std::string EVENTS_API_KEY;

    /// The key in force (environment first, then EVENTS_API_KEY).
    static std::string EventsApiKey();

    static void Init();
    static void FireRoundStartEvent(int level, int attempt);
    static void FireRoundEndEvent(int level, int attempt);
    static void FireRoundFailEvent(int level, int attempt);
    static void FireSingleEvent(const std::string& singleEvent);
    static void FireSingleEvent(const std::string& singleEvent, float eventValue);

    template <class T>
    static bool SaveUserData(const std::string& key, const T& value) {
        return SettingsUtils::Save(key, value);
    }
    template <class T>
    static std::optional<T> GetUserData(const std::string& key, SettingsUtils::LoadStatus* status = nullptr,
                                        std::string* problem = nullptr) {
        return SettingsUtils::Load<T>(key, status, problem);
    }
    static void SavePrefData(const std::string& key, int value);
    static std::string GetPrefStringData(const std::string& key);
    static int GetPrefIntData(const std::string& key);

    // Callbacks of the social service.
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
};
