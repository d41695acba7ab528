/*
 * Turns calls on three analytics services into AnalyticsRecord values and hands each one to the
 * sink its service holds. The services are process-wide objects created on first use. Their
 * logging methods pack the arguments into named fields, Emit adds the service's name, and Deliver
 * builds the record and writes it. Without a sink the record is dropped but the state flags still
 * change, so UseSink or UseFileSinks has to run before the first call whose record matters.
 * ResetState leaves the sinks in place.
 */
#include "engine/analytics/Analytics.h"

namespace {
ProgressionAnalytics& TheProgression() {
    // Allocated once and never deleted, so the reference stays usable while other static objects
    // are being destroyed at exit.
    static auto* p = new ProgressionAnalytics();
    return *p;
}
SocialAnalytics& TheSocial() {
    static auto* s = new SocialAnalytics();
    return *s;
}
StandardEventsAnalytics& TheStandard() {
    static auto* s = new StandardEventsAnalytics();
    return *s;
}

void Deliver(const std::shared_ptr<AnalyticsSink>& sink, const char* sdk, std::string call, AnalyticsFields fields) {
    if (!sink) return;
    AnalyticsRecord r;
    r.sdk = sdk;
    r.call = std::move(call);
    r.fields = std::move(fields);
    // The record lives only for this call; a sink that wants to keep it has to copy it, as
    // RecordingAnalyticsSink does.
    sink->Write(r);
}
}  // namespace

// ---- progression ----

void ProgressionAnalytics::Emit(std::string call, AnalyticsFields fields) {
    Deliver(_sink, "progression", std::move(call), std::move(fields));
}

void ProgressionAnalytics::Initialize() {
    _initialized = true;
    Emit("initialize", {});
}

void ProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                               const std::string& progression02) {
    // A scoped enum does not convert by itself, so the cast picks the integer alternative:
    // Complete is recorded as 2.
    Emit("progression_event", {{"status", int64_t(status)},
                               {"progression01", progression01},
                               {"progression02", progression02}});
}

void ProgressionAnalytics::AddDesignEvent(const std::string& eventId) { Emit("design_event", {{"eventId", eventId}}); }

void ProgressionAnalytics::AddDesignEvent(const std::string& eventId, float value) {
    Emit("design_event", {{"eventId", eventId}, {"value", double(value)}});
}

// ---- social ----

void SocialAnalytics::Emit(std::string call, AnalyticsFields fields) {
    Deliver(_sink, "social", std::move(call), std::move(fields));
}

void SocialAnalytics::Init(InitCallback onInitComplete, HideCallback onHideGame) {
    // Emitted before the callback is moved into the member, because a moved-from std::function no
    // longer tells whether one was given.
    Emit("init", {{"hasInitCallback", bool(onInitComplete)}, {"hasHideCallback", bool(onHideGame)}});
    _onHideGame = std::move(onHideGame);
    _initialized = !_initWillFail;
    // Runs after a failed start too, with the flag already set, so the callback can ask
    // IsInitialized for the outcome.
    if (onInitComplete) onInitComplete();
}

void SocialAnalytics::ActivateApp() { Emit("activate_app", {}); }

void SocialAnalytics::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                  const AnalyticsFields& parameters) {
    AnalyticsFields fields{{"name", name}};
    // The field is present even without a value; it then holds the empty alternative, which
    // becomes null in JSON.
    fields.emplace_back("valueToSum", valueToSum ? AnalyticsValue(double(*valueToSum)) : AnalyticsValue());
    // The prefix keeps caller-chosen names apart from the fixed fields: a parameter called "name"
    // is recorded as "param.name".
    for (auto& p : parameters) fields.emplace_back("param." + p.first, p.second);
    Emit("app_event", std::move(fields));
}

void SocialAnalytics::NotifyGameShown(bool isGameShown) {
    // Does nothing before Init, after ResetState, or when Init was given an empty callback.
    if (_onHideGame) _onHideGame(isGameShown);
}

// ---- standard events ----

void StandardEventsAnalytics::AgentBuilder::Build(const std::string& apiKey) const { TheStandard().Start(*this, apiKey); }

void StandardEventsAnalytics::Emit(std::string call, AnalyticsFields fields) {
    Deliver(_sink, "standard_events", std::move(call), std::move(fields));
}

void StandardEventsAnalytics::Start(const AgentBuilder& c, const std::string& apiKey) {
    _started = true;
    // The key itself stays with the service; the record only says whether one was given.
    Emit("build", {{"crashReporting", c.crashReporting},
                   {"logEnabled", c.logEnabled},
                   {"logLevel", int64_t(c.logLevel)},
                   {"messagingEnabled", c.messagingEnabled},
                   {"performanceMetrics", int64_t(c.performanceMetrics)},
                   {"apiKeyGiven", !apiKey.empty()}});
}

void StandardEventsAnalytics::LogStandardEvent(StandardEvent event,
                                               const std::vector<std::pair<std::string, int>>& parameters) {
    AnalyticsFields fields{{"event", int64_t(event)}};
    for (auto& p : parameters) fields.emplace_back("param." + p.first, int64_t(p.second));
    Emit("standard_event", std::move(fields));
}

void StandardEventsAnalytics::LogCustomEvent(const std::string& name) { Emit("custom_event", {{"name", name}}); }

// ---- registry ----

ProgressionAnalytics& Analytics::Progression() { return TheProgression(); }
SocialAnalytics& Analytics::Social() { return TheSocial(); }
StandardEventsAnalytics& Analytics::StandardEvents() { return TheStandard(); }

void Analytics::UseFileSinks(const std::string& dir) {
    // Each service gets its own file, so size limits and write failures are tracked separately.
    // The sink held before is released here.
    TheProgression()._sink = std::make_shared<JsonLinesFileSink>(dir + "/analytics/progression.jsonl");
    TheSocial()._sink = std::make_shared<JsonLinesFileSink>(dir + "/analytics/social.jsonl");
    TheStandard()._sink = std::make_shared<JsonLinesFileSink>(dir + "/analytics/standard_events.jsonl");
}

void Analytics::UseSink(std::shared_ptr<AnalyticsSink> sink) {
    TheProgression()._sink = sink;
    TheSocial()._sink = sink;
    // Only the last assignment may move; moving earlier would leave the remaining services with a
    // null sink.
    TheStandard()._sink = std::move(sink);
}

void Analytics::ResetState() {
    TheProgression()._initialized = false;
    TheSocial()._initialized = false;
    // A failure requested through SetInitWillFail stays in force over repeated Init calls until it
    // is switched off or cleared here.
    TheSocial()._initWillFail = false;
    TheSocial()._onHideGame = nullptr;
    TheStandard()._started = false;
}
