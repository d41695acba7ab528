/*
 * Checks what Quensa sends to its three analytics services: progression, social and standard
 * events. A recording sink keeps each call in order with its fields, so the tests compare both the
 * sequence and the contents, along with the log lines. Init has to cope with a social service that
 * is already running or fails, and each event is passed on to all three services. The last tests
 * cover where the events key comes from and that it stays out of the logs and event files.
 */
#include "game/core/Quensa.h"

#include <cstdlib>

#include "engine/analytics/Analytics.h"
#include "engine/storage/FileSystem.h"
#include "tests/game/GameFixture.h"

namespace {
class QuensaTest : public GameFixture {};

// Reduces each record to "sdk.call" and drops the fields, so that a whole sequence can be compared
// at once.
std::vector<std::string> Calls(const RecordingAnalyticsSink& sink) {
    std::vector<std::string> out;
    for (auto& r : sink.records) out.push_back(r.sdk + "." + r.call);
    return out;
}
}  // namespace

TEST_F(QuensaTest, InitStartsTheThreeServicesInOrder) {
    Quensa::Init();
    // Three services give four records, because the social one is first initialised and then
    // activated.
    EXPECT_EQ(Calls(*analytics), (std::vector<std::string>{"social.init", "social.activate_app",
                                                           "progression.initialize", "standard_events.build"}));
    const AnalyticsRecord& build = analytics->records.back();
    EXPECT_EQ(std::get<bool>(*build.Find("crashReporting")), true);
    EXPECT_EQ(std::get<bool>(*build.Find("logEnabled")), true);
    EXPECT_EQ(build.Int("logLevel"), int64_t(StandardEventsAnalytics::LogLevel::Verbose));
    EXPECT_EQ(std::get<bool>(*build.Find("messagingEnabled")), true);
    EXPECT_EQ(build.Int("performanceMetrics"), int64_t(StandardEventsAnalytics::All));
}

TEST_F(QuensaTest, AlreadyInitialisedSocialServiceIsOnlyActivated) {
    Analytics::Social().Init(nullptr, nullptr);
    // Drops the record of the initialisation made just above, so that the list holds only what
    // Quensa::Init adds.
    analytics->records.clear();
    Quensa::Init();
    EXPECT_EQ(Calls(*analytics), (std::vector<std::string>{"social.activate_app", "progression.initialize",
                                                           "standard_events.build"}));
}

TEST_F(QuensaTest, FailedSocialInitIsLoggedAndTheOthersStillStart) {
    Analytics::Social().SetInitWillFail(true);
    Quensa::Init();
    // After the failure activate_app is absent, since there is nothing to activate, while the
    // other two services start as usual.
    EXPECT_EQ(Calls(*analytics), (std::vector<std::string>{"social.init", "progression.initialize",
                                                           "standard_events.build"}));
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0], "Failed to Initialize the social SDK");
}

TEST_F(QuensaTest, LevelEventsCarryLevelAndAttemptToEachService) {
    // One row per level event: the function to call and what the progression, social and standard
    // services should each receive for it.
    struct Case {
        void (*fire)(int, int);
        ProgressionStatus status;
        const char* name;
        StandardEvent standard;
    };
    const Case cases[] = {
        {&Quensa::FireRoundStartEvent, ProgressionStatus::Start, "round_start", StandardEvent::LEVEL_STARTED},
        {&Quensa::FireRoundEndEvent, ProgressionStatus::Complete, "round_end", StandardEvent::LEVEL_COMPLETED},
        {&Quensa::FireRoundFailEvent, ProgressionStatus::Fail, "round_fail", StandardEvent::LEVEL_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records and log are emptied for each row; the fixed indexes 0 to 2 and the expected
        // sizes depend on it.
        analytics->records.clear();
        log->lines.clear();
        c.fire(5, 12);
        ASSERT_EQ(analytics->records.size(), 3u);
        const AnalyticsRecord& progression = analytics->records[0];
        EXPECT_EQ(progression.sdk + "." + progression.call, "progression.progression_event");
        EXPECT_EQ(progression.Int("status"), int64_t(c.status));
        // Progression gets level and attempt as text, while the social event below gets them as
        // integers.
        EXPECT_EQ(progression.Text("progression01"), "5");
        EXPECT_EQ(progression.Text("progression02"), "12");

        const AnalyticsRecord& app = analytics->records[1];
        EXPECT_EQ(app.sdk + "." + app.call, "social.app_event");
        EXPECT_EQ(app.Text("name"), c.name);
        // The field is present but empty, as these events have no amount. An event fired with a
        // value, such as the coins one below, fills it.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(*app.Find("valueToSum")));
        EXPECT_EQ(app.Int("param.level"), 5);
        EXPECT_EQ(app.Int("param.attempt"), 12);
        EXPECT_EQ(app.fields.size(), 4u);  // name, valueToSum, level, attempt

        const AnalyticsRecord& standard = analytics->records[2];
        EXPECT_EQ(standard.sdk + "." + standard.call, "standard_events.standard_event");
        EXPECT_EQ(standard.Int("event"), int64_t(c.standard));
        EXPECT_EQ(standard.Int("param.LEVEL_NUMBER"), 5);
        // The two fields are the event and the level number.
        EXPECT_EQ(standard.fields.size(), 2u);  // the attempt is not sent here

        ASSERT_EQ(log->lines.size(), 1u);
        EXPECT_EQ(log->lines[0], std::string(c.name) + " 5 12");
    }
}

TEST_F(QuensaTest, SingleEventsReachAllThreeServices) {
    Quensa::FireSingleEvent("shop_open");
    Quensa::FireSingleEvent("coins", 2.5f);
    EXPECT_EQ(Calls(*analytics),
              (std::vector<std::string>{"progression.design_event", "social.app_event", "standard_events.custom_event",
                                        "progression.design_event", "social.app_event",
                                        "standard_events.custom_event"}));
    // Without an amount the design event carries its name alone. Records 0 to 2 belong to the
    // first event and 3 to 5 to the second.
    EXPECT_EQ(analytics->records[0].fields.size(), 1u);
    // 2.5 is exact in both float and double, so widening it does not disturb the comparison.
    EXPECT_DOUBLE_EQ(std::get<double>(*analytics->records[3].Find("value")), 2.5);
    EXPECT_DOUBLE_EQ(std::get<double>(*analytics->records[4].Find("valueToSum")), 2.5);
    EXPECT_EQ(analytics->records[5].Text("name"), "coins");
    EXPECT_EQ(log->lines, (std::vector<std::string>{"shop_open", "coins"}));
}

TEST_F(QuensaTest, HiddenGameStopsGameTime) {
    Quensa::Init();
    Analytics::Social().NotifyGameShown(false);
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Besides checking the return, this leaves the global time scale at 1, so that later tests do
    // not run with time stopped.
    Analytics::Social().NotifyGameShown(true);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(QuensaTest, ApiKeyNeverReachesALogOrASink) {
    // A distinctive text that would not turn up in the output by chance. It is set before Init so
    // that the key is in place when the services are built.
    const std::string key = "K3YK3YK3YK3YK3YK3YK3";
    ::setenv("FLETCHWAY_EVENTS_API_KEY", key.c_str(), 1);
    EXPECT_EQ(Quensa::EventsApiKey(), key);
    // Real files replace the recording sink, so that the search below covers the text that is
    // actually written.
    Analytics::UseFileSinks(dataDir.path());
    Quensa::Init();
    Quensa::FireRoundStartEvent(1, 1);
    ::unsetenv("FLETCHWAY_EVENTS_API_KEY");
    for (const char* f : {"progression", "social", "standard_events"}) {
        auto text = FileSystem::ReadAllText(dataDir.path() + "/analytics/" + f + ".jsonl");
        // A file must exist before its text is searched; without this, one that was never written
        // would pass as free of the key.
        ASSERT_TRUE(text.has_value()) << f;
        EXPECT_EQ(text->find(key), std::string::npos) << f;
    }
    for (auto& line : log->lines) EXPECT_EQ(line.find(key), std::string::npos);
    auto standard = FileSystem::ReadAllText(dataDir.path() + "/analytics/standard_events.jsonl").value_or("");
    // The output tells only that a key was given, not what it is.
    EXPECT_NE(standard.find(R"("apiKeyGiven":true)"), std::string::npos);
}

TEST_F(QuensaTest, EnvironmentKeyOverridesTheSceneSetting) {
    // This setting is static and outlives the test, so it is cleared at the end, as the
    // environment variable is. With the variable unset the scene's value is used; once set, the
    // variable wins.
    Quensa::EVENTS_API_KEY = "SCENEKEY";
    ::unsetenv("FLETCHWAY_EVENTS_API_KEY");
    EXPECT_EQ(Quensa::EventsApiKey(), "SCENEKEY");
    ::setenv("FLETCHWAY_EVENTS_API_KEY", "ENVKEY", 1);
    EXPECT_EQ(Quensa::EventsApiKey(), "ENVKEY");
    ::unsetenv("FLETCHWAY_EVENTS_API_KEY");
    Quensa::EVENTS_API_KEY.clear();
}
