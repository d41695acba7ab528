/*
 * Sends each game event to three analytics services in turn and, while isDebugOn is set, to the
 * debug log. Init starts the services and should run before events are fired; the social one may
 * finish later and then reports through InitCallback. Level events share one function driven by
 * constant tables, while free-form events pass their text straight through. The preference calls
 * at the end only delegate to SettingsUtils.
 */
#include "game/core/Quensa.h"

#include "engine/data/Reflect.h"

#include <cstdlib>

#include "engine/analytics/Analytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {
// One level event under the name each service knows it by. In debugLine, {0} takes the level and
// {1} the attempt.
struct LevelEvent {
    ProgressionStatus status;
    const char* appEvent;
    StandardEvent standardEvent;
    const char* debugLine;
};

constexpr LevelEvent kRoundStart{ProgressionStatus::Start, "round_start", StandardEvent::LEVEL_STARTED,
                                 "round_start {0} {1}"};
constexpr LevelEvent kRoundEnd{ProgressionStatus::Complete, "round_end", StandardEvent::LEVEL_COMPLETED,
                               "round_end {0} {1}"};
constexpr LevelEvent kRoundFail{ProgressionStatus::Fail, "round_fail", StandardEvent::LEVEL_FAILED,
                                "round_fail {0} {1}"};

void FireLevelEvent(const LevelEvent& e, int level, int attempt) {
    // Progression takes both numbers as text and the social service takes them as 64-bit integers,
    // while the standard event carries the level alone. Level 3, attempt 2 at a round start sends
    // "3" and "2" here and logs "round_start 3 2".
    Analytics::Progression().AddProgressionEvent(e.status, std::to_string(level), std::to_string(attempt));
    Analytics::Social().LogAppEvent(e.appEvent, std::nullopt,
                                    {{"level", int64_t(level)}, {"attempt", int64_t(attempt)}});
    Analytics::StandardEvents().LogStandardEvent(e.standardEvent, {{"LEVEL_NUMBER", level}});
    if (Quensa::isDebugOn) Debug::LogFormat(e.debugLine, level, attempt);
}
}  // namespace

std::string Quensa::EventsApiKey() {
    // A variable that is set but empty counts as not set, so it cannot blank out the scene's key.
    const char* env = std::getenv("FLETCHWAY_EVENTS_API_KEY");
    if (env && env[0] != '\0') return env;
    return EVENTS_API_KEY;
}

void Quensa::Init() {
    SocialAnalytics& social = Analytics::Social();
    // The app is activated on both paths: at once when the service is already up, otherwise from
    // InitCallback after initialization. Calling ActivateApp straight after Init would not wait
    // for that callback.
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Init(&Quensa::InitCallback, &Quensa::OnHideGame);

    Analytics::Progression().Initialize();

    using Agent = StandardEventsAnalytics;
    // The key is read once, when Build is called, so the scene's EVENTS_API_KEY must have been
    // loaded before Init; a later change does not reach this agent.
    Agent::AgentBuilder()
        .WithCrashReporting(true)
        .WithLogEnabled(true)
        .WithLogLevel(Agent::LogLevel::Verbose)
        .WithMessaging(true)
        .WithPerformanceMetrics(Agent::All)
        .Build(EventsApiKey());
}

void Quensa::InitCallback() {
    // The callback itself does not say whether initialization worked, so the state is asked for
    // again here.
    if (Analytics::Social().IsInitialized())
        Analytics::Social().ActivateApp();
    else
        Debug::Log("Failed to Initialize the social SDK");
}

// A time scale of 0 stops everything driven by scaled time while the game is hidden; 1 is normal
// speed.
void Quensa::OnHideGame(bool isGameShown) { Time::timeScale = isGameShown ? 1.0f : 0.0f; }

void Quensa::FireRoundStartEvent(int level, int attempt) { FireLevelEvent(kRoundStart, level, attempt); }
void Quensa::FireRoundEndEvent(int level, int attempt) { FireLevelEvent(kRoundEnd, level, attempt); }
void Quensa::FireRoundFailEvent(int level, int attempt) { FireLevelEvent(kRoundFail, level, attempt); }

void Quensa::FireSingleEvent(const std::string& singleEvent) {
    Analytics::Progression().AddDesignEvent(singleEvent);
    Analytics::Social().LogAppEvent(singleEvent);
    Analytics::StandardEvents().LogCustomEvent(singleEvent);
    if (isDebugOn) Debug::Log(singleEvent);
}

// The value goes to the progression and social services; the standard event and the log line carry
// the name alone.
void Quensa::FireSingleEvent(const std::string& singleEvent, float eventValue) {
    Analytics::Progression().AddDesignEvent(singleEvent, eventValue);
    Analytics::Social().LogAppEvent(singleEvent, eventValue);
    Analytics::StandardEvents().LogCustomEvent(singleEvent);
    if (isDebugOn) Debug::Log(singleEvent);
}

void Quensa::SavePrefData(const std::string& key, int value) { SettingsUtils::SaveToPref(key, value); }
std::string Quensa::GetPrefStringData(const std::string& key) { return SettingsUtils::GetStringFromPrefs(key); }
int Quensa::GetPrefIntData(const std::string& key) { return SettingsUtils::GetIntFromPrefs(key); }

// The API key is a setting of the build that the scene carries; the class
// keeps it in a static, so the field is a property over that static. It is
// write-only: reading it through the table (dumps, copies) gives "", and
// writing "" leaves the key as it is, so the key never leaves the scene file.
FW_REFLECT(Quensa) {
    type.Property<std::string>(
        "EVENTS_API_KEY", [](const Quensa&) { return std::string(); },
        [](Quensa&, const std::string& key) {
            if (!key.empty()) Quensa::EVENTS_API_KEY = key;
        });
}
