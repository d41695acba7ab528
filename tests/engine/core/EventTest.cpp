/*
 * Pins down what Event promises while it runs: Invoke allocates nothing, listeners of dead owners
 * are released, and the list, or the event itself, may change under a running Invoke. Allocations
 * are measured with the program-wide counter, and freed captures are seen through the use count of
 * a shared token. Changes during Invoke are written as a table in which each listener appends a
 * letter to a string, so the order and number of calls can be read from the text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "tests/engine/core/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

namespace {

// Adds up the values it receives, so a listener that is skipped or called twice shows in the
// total.
class Counter : public Behaviour {
public:
    int hits = 0;
    void OnHit(int n) { hits += n; }
};

class EventInvokeTest : public SceneFixture {};

TEST_F(EventInvokeTest, InvokingAllocatesNothing) {
    Event<int> evt;
    auto* a = Create("a")->AddComponent<Counter>();
    auto* b = Create("b")->AddComponent<Counter>();
    int sum = 0;
    // All four ways of listening are covered: a method or a lambda with an owner, a lambda without
    // one, and two listeners sharing one owner.
    evt.AddListener(a, &Counter::OnHit);
    evt.AddListener([&sum](int v) { sum += v; });
    evt.AddListener(b, [&sum](int v) { sum += 2 * v; });
    evt.AddListener(b, &Counter::OnHit);
    // Runs once before counting starts, so anything set up by the first Invoke is left out. That
    // makes 101 calls in all, each adding 1 + 2 to sum, hence 303.
    evt.Invoke(1);
    // The counter covers the whole program, so everything that allocates, such as creating objects
    // and adding listeners, has to come before this.
    AllocationScope scope;
    for (int i = 0; i < 100; ++i) evt.Invoke(1);
    EXPECT_EQ(scope.Made(), 0);
    EXPECT_EQ(a->hits, 101);
    EXPECT_EQ(b->hits, 101);
    EXPECT_EQ(sum, 303);
}

TEST_F(EventInvokeTest, ListenersOfADeadOwnerAreDroppedAndFreed) {
    // The listener's captures (here a token) are released once its owner is gone.
    struct Case {
        const char* name;
        bool invoke;  // dropped by the next Invoke, or while the list grows
    };
    for (Case c : {Case{"by Invoke", true}, Case{"by AddListener", false}}) {
        Event<int> evt;
        auto token = std::make_shared<int>(0);
        GameObject* owner = Create("owner");
        evt.AddListener(owner, [token](int) { ++*token; });
        Object::Destroy(owner);
        // The owner is destroyed by the time this frame is over, but the listener still holds its
        // copy of the token.
        StepFrames(1);
        if (c.invoke)
            evt.Invoke(1);
        else
            for (int i = 0; i < 64; ++i) evt.AddListener([](int) {});
        // Two holders while the listener exists, one after it is freed. The value staying 0 shows
        // it was dropped without being called.
        EXPECT_EQ(token.use_count(), 1) << c.name;
        EXPECT_EQ(*token, 0) << c.name;
    }
}

// What listeners see when the list changes under a running Invoke.
TEST_F(EventInvokeTest, ChangesDuringInvokeAreDefined) {
    struct Case {
        const char* name;
        // builds listeners 0..3 on evt, which record into calls
        std::function<void(Event<>& evt, std::vector<ListenerId>& ids, std::string& calls)> build;
        std::string first, second;  // calls made by the first and the second Invoke
    };
    // Makes a listener that appends one letter. The string is held by reference and belongs to the
    // loop below, so it is still there when build has returned.
    auto rec = [](std::string& calls, char c) { return [&calls, c] { calls += c; }; };
    std::vector<Case> cases = {
        {"removes a later one: not called",
         [&](Event<>& e, std::vector<ListenerId>& ids, std::string& calls) {
             // The second Invoke removes the same id again, which must do nothing.
             ids.push_back(e.AddListener([&, &e = e] { calls += 'a'; e.RemoveListener(ids[2]); }));
             ids.push_back(e.AddListener(rec(calls, 'b')));
             ids.push_back(e.AddListener(rec(calls, 'c')));
             ids.push_back(e.AddListener(rec(calls, 'd')));
         },
         "abd", "abd"},
        {"removes itself and an earlier one: the rest run once",
         [&](Event<>& e, std::vector<ListenerId>& ids, std::string& calls) {
             ids.push_back(e.AddListener(rec(calls, 'a')));
             ids.push_back(e.AddListener(rec(calls, 'b')));
             // Removing two entries at or before the current position must not make the loop skip
             // or repeat 'd'.
             ids.push_back(e.AddListener([&, &e = e] {
                 e.RemoveListener(ids[0]);
                 e.RemoveListener(ids[2]);
                 calls += 'c';  // its own captures are still there
             }));
             ids.push_back(e.AddListener(rec(calls, 'd')));
         },
         "abcd", "bd"},
        {"adds one: called from the next Invoke on",
         [&](Event<>& e, std::vector<ListenerId>& ids, std::string& calls) {
             ids.push_back(e.AddListener([&, &e = e] {
                 calls += 'a';
                 // Two ids exist after build. The first Invoke adds one 'x', which stays silent;
                 // the second adds another, yet only the earlier one is heard, giving "abx". The
                 // limit keeps the list from growing further.
                 if (ids.size() < 5) ids.push_back(e.AddListener(rec(calls, 'x')));
             }));
             ids.push_back(e.AddListener(rec(calls, 'b')));
         },
         "ab", "abx"},
        {"removes all: nothing more this time",
         [&](Event<>& e, std::vector<ListenerId>& ids, std::string& calls) {
             ids.push_back(e.AddListener(rec(calls, 'a')));
             ids.push_back(e.AddListener([&, &e = e] {
                 calls += 'b';
                 e.RemoveAllListeners();
             }));
             ids.push_back(e.AddListener(rec(calls, 'c')));
         },
         "ab", ""},
        {"nested Invoke: the inner one calls everything once, a removal there holds for the outer one",
         [&](Event<>& e, std::vector<ListenerId>& ids, std::string& calls) {
             ids.push_back(e.AddListener(rec(calls, 'a')));
             ids.push_back(e.AddListener([&, &e = e] {
                 calls += 'b';
                 // True only the first time, as the next line brings the size to 5; without that
                 // the nested Invoke would recurse without end. Index 3 still means 'd'. The inner
                 // run prints "abc" and 'c' removes 'd', so the outer run goes on with 'c' and
                 // stops.
                 if (ids.size() == 4) {
                     ids.push_back(0);  // once
                     calls += '(';
                     e.Invoke();
                     calls += ')';
                 }
             }));
             ids.push_back(e.AddListener([&, &e = e] {
                 calls += 'c';
                 e.RemoveListener(ids[3]);
             }));
             ids.push_back(e.AddListener(rec(calls, 'd')));
         },
         "ab(abc)c", "abc"},
    };
    for (const Case& c : cases) {
        Event<> evt;
        std::vector<ListenerId> ids;
        std::string calls;
        c.build(evt, ids, calls);
        evt.Invoke();
        EXPECT_EQ(calls, c.first) << c.name;
        calls.clear();
        evt.Invoke();
        EXPECT_EQ(calls, c.second) << c.name;
    }
}

TEST_F(EventInvokeTest, AListenerMayDestroyTheEvent) {
    // An event inside an object that a listener destroys at once: the
    // listener finishes with its captures intact and no later one runs.
    auto evt = std::make_unique<Event<>>();
    std::string calls;
    auto token = std::make_shared<int>(0);
    evt->AddListener([&] { calls += 'a'; });
    evt->AddListener([&, token] {
        // The Invoke that called this listener is still on the stack, and from here on it has no
        // event to return to. It must neither read the list again nor call 'c'.
        evt.reset();
        calls += 'b';
        ++*token;  // the destroyed event's listener still has its captures
    });
    evt->AddListener([&] { calls += 'c'; });
    evt->Invoke();
    EXPECT_EQ(calls, "ab");
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1) << "the destroyed event's listeners are freed after the Invoke";
}

}  // namespace
