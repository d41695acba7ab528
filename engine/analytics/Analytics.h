#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsSink.h"

/// Status of a progression event; the numbers are the service's own.
enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

/// The progression analytics service: progression events (a status and up
/// to two progression strings) and design events.
class ProgressionAnalytics {
public:
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02);
    void AddDesignEvent(const std::string& eventId);
    void AddDesignEvent(const std::string& eventId, float value);

private:
    friend struct Analytics;
    void Emit(std::string call, AnalyticsFields fields);
    bool _initialized = false;
    std::shared_ptr<AnalyticsSink> _sink;
};

/// The social app-events service: initialisation with callbacks, app
/// activation and app events with an optional value to sum and named
/// parameters.
class SocialAnalytics {
public:
    using InitCallback = std::function<void()>;
    /// Called with false when the service's own interface covers the game,
    /// true when it uncovers it.
    using HideCallback = std::function<void(bool isGameShown)>;

    bool IsInitialized() const { return _initialized; }
    /// Starts the service; the init callback runs when it is done (on the
    /// main thread, before Init returns here).
    void Init(InitCallback onInitComplete, HideCallback onHideGame);
    void ActivateApp();
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const AnalyticsFields& parameters = {});

    // ---- the platform side ----
    /// The service's interface covers (false) or uncovers (true) the game.
    void NotifyGameShown(bool isGameShown);
    /// Makes the next Init fail (a device without the service, or tests).
    void SetInitWillFail(bool fail) { _initWillFail = fail; }

private:
    friend struct Analytics;
    void Emit(std::string call, AnalyticsFields fields);
    bool _initialized = false;
    bool _initWillFail = false;
    HideCallback _onHideGame;
    std::shared_ptr<AnalyticsSink> _sink;
};

/// Events of the standard-events service's fixed list, by the service's
/// own numbers.
enum class StandardEvent : int { LEVEL_COMPLETED = 8, LEVEL_FAILED = 9, LEVEL_STARTED = 11 };

/// The standard-events analytics service: an agent configured by a builder
/// and started with an API key; standard events with integer parameters and
/// custom events by name. The API key goes to the service only: it is never
/// written to a sink or a log.
class StandardEventsAnalytics {
public:
    enum class LogLevel : int { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6, Assert = 7 };
    /// Performance metrics the agent can collect, as flags.
    enum PerformanceMetrics : int { None = 0, ColdStart = 1, ScreenTime = 2, All = ColdStart | ScreenTime };

    struct AgentBuilder {
        bool crashReporting = false;
        bool logEnabled = false;
        LogLevel logLevel = LogLevel::Warn;
        bool messagingEnabled = false;
        int performanceMetrics = None;

        AgentBuilder& WithCrashReporting(bool v) { crashReporting = v; return *this; }
        AgentBuilder& WithLogEnabled(bool v) { logEnabled = v; return *this; }
        AgentBuilder& WithLogLevel(LogLevel v) { logLevel = v; return *this; }
        AgentBuilder& WithMessaging(bool v) { messagingEnabled = v; return *this; }
        AgentBuilder& WithPerformanceMetrics(int v) { performanceMetrics = v; return *this; }
        /// Starts the agent of the service with this configuration.
        void Build(const std::string& apiKey) const;
    };

    bool IsStarted() const { return _started; }
    void LogStandardEvent(StandardEvent event, const std::vector<std::pair<std::string, int>>& parameters);
    void LogCustomEvent(const std::string& name);

private:
    friend struct Analytics;
    friend struct AgentBuilder;
    void Start(const AgentBuilder& config, const std::string& apiKey);
    void Emit(std::string call, AnalyticsFields fields);
    bool _started = false;
    std::shared_ptr<AnalyticsSink> _sink;
};

/// The three services of this process and where they deliver.
struct Analytics {
    static ProgressionAnalytics& Progression();
    static SocialAnalytics& Social();
    static StandardEventsAnalytics& StandardEvents();

    /// Each service writes JSON lines to dir/analytics/<service>.jsonl.
    static void UseFileSinks(const std::string& dir);
    /// All three deliver into sink (null: calls are dropped).
    static void UseSink(std::shared_ptr<AnalyticsSink> sink);
    /// Forgets initialisation and callbacks (a fresh process, for tests).
    static void ResetState();
};
