/*
 * Checks how text is built, how events call their listeners and where log lines go. Formatting and
 * quoting are compared with exact text. The event tests run in a live scene, because a listener
 * can belong to a component and has to fall silent once that component's object is destroyed. The
 * log tests change the shared state of Debug, so they end with the console off and their sink
 * removed.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/scene/Behaviour.h"
#include "tests/support/SceneFixture.h"

namespace {

TEST(FormatText, PlaceholdersFloatsAndBools) {
    EXPECT_EQ(Format("LEVEL {0}", 22), "LEVEL 22");
    EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    EXPECT_EQ(Format("PLAYER TOUCHED SCREEN = {0}", true), "PLAYER TOUCHED SCREEN = True");
    EXPECT_EQ(Format("{0}", false), "False");
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0}", 2.5f), "2.5");
    // A float gets just enough digits to read back as the same float, while the double below gets
    // its own, longer text.
    EXPECT_EQ(Format("{0}", 1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(Format("{0}", 1234.5f), "1234.5");
    EXPECT_EQ(Format("{0}", -0.00025f), "-0.00025");
    EXPECT_EQ(Format("{0}", 0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(Format("{0}", 100.0f), "100");
    EXPECT_EQ(Format("{2} {{0}}", 1), "{2} {0}") << "missing argument stays, doubled braces escape";
}

class Listener : public Behaviour {
public:
    int hits = 0;
    void OnHit(int n) { hits += n; }
};

class EventTest : public SceneFixture {};

// Outside values in log lines: a short prefix, one line, no half characters.
TEST(FormatText, QuoteShowsAShortPrefixOfOutsideValuesOnOneLine) {
    struct Case {
        std::string value;
        size_t max;
        std::string shown;
    };
    // The literal is split before "cd" because c and d are hex digits and would otherwise continue
    // the \xa9 escape. A limit of 3 falls between the two bytes of the character, so the cut moves
    // back to 2; a limit of 4 falls after it. The byte count in brackets is that of the whole
    // value.
    const Case cases[] = {
        {"Templates/Goblin", 60, "Templates/Goblin"},
        {std::string(20u << 20, 'x'), 8, "xxxxxxxx... (20971520 bytes)"},
        {"two\nlines\tand\x01", 60, "two\\nlines\\tand\\x01"},
        {"ab\xc3\xa9" "cd", 3, "ab... (6 bytes)"},  // the two bytes of an e with acute stay whole
        {"ab\xc3\xa9" "cd", 4, "ab\xc3\xa9... (6 bytes)"},
        {"", 60, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Quote(c.value, c.max), c.shown) << c.shown;
}

TEST_F(EventTest, ListenersRunInOrderAndDeadOwnersAreSkipped) {
    Event<int> evt;
    std::vector<int> order;
    evt.AddListener([&](int v) { order.push_back(v); });
    auto* a = Create("a")->AddComponent<Listener>();
    auto* b = Create("b")->AddComponent<Listener>();
    evt.AddListener(a, &Listener::OnHit);
    evt.AddListener(b, &Listener::OnHit);
    evt.AddListener([&](int v) { order.push_back(v * 10); });
    Object::Destroy(a->gameObject());
    // Destroy takes effect as the frame advances, so the step has to come before Invoke for the
    // owner to be dead.
    StepFrames(1);
    evt.Invoke(2);
    EXPECT_EQ(order, (std::vector<int>{2, 20}));
    EXPECT_EQ(b->hits, 2);
    // Four listeners were added; the one of the dead owner no longer counts.
    EXPECT_EQ(evt.Count(), 3u);
}

TEST_F(EventTest, RemoveByOwnerAndMethodAndChangesDuringInvoke) {
    Event<int> evt;
    auto* l = Create("l")->AddComponent<Listener>();
    evt.AddListener(l, &Listener::OnHit);
    evt.RemoveListener(l, &Listener::OnHit);
    evt.Invoke(1);
    EXPECT_EQ(l->hits, 0);

    // a listener that removes a later one: the later one is not called
    ListenerId second = 0;
    // First Invoke: 1 from the counting listener, nothing from the removed one. Second Invoke: 1
    // more, plus 1000 from the listener added in the first round, which makes 1002. The one added
    // in the second round has to wait again, or the sum would be 2002.
    int calls = 0;
    evt.AddListener([&](int) { evt.RemoveListener(second); ++calls; });
    second = evt.AddListener([&](int) { calls += 100; });
    evt.AddListener([&](int) { evt.AddListener([&](int) { calls += 1000; }); });
    evt.Invoke(0);
    EXPECT_EQ(calls, 1) << "removed during invoke: skipped; added during invoke: next time";
    evt.Invoke(0);
    EXPECT_EQ(calls, 1002);
}

TEST(DebugLog, OneLinePerMessageToEverySink) {
    auto sink = std::make_shared<MemoryLogSink>();
    Debug::SetConsoleEnabled(false);
    Debug::AddSink(sink);
    Debug::Log("ResetCamera()");
    Debug::LogFormat("LoadLevel() - Error! Level at {0} - Not found!", "Levels/Level_1");
    Debug::RemoveSink(sink);
    Debug::Log("not captured");
    EXPECT_EQ(sink->lines,
              (std::vector<std::string>{"ResetCamera()", "LoadLevel() - Error! Level at Levels/Level_1 - Not found!"}));
}

TEST(DebugLog, TheConsoleIsStandardError) {
    // The log is diagnostics: standard output stays for what a command prints.
    Debug::SetConsoleEnabled(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Debug::Log("No sound device; sounds are not played");
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    Debug::SetConsoleEnabled(false);
    EXPECT_EQ(err, "No sound device; sounds are not played\n");
    EXPECT_EQ(out, "");
}

}  // namespace
