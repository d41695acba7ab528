// The per-frame hooks (FixedUpdate, Update, LateUpdate): which ones a type
// gets, and how often a behaviour gets them in one frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "tests/support/SceneFixture.h"

namespace {

struct HookCounts {
    int fixed = 0;
    int update = 0;
    int late = 0;
    bool operator==(const HookCounts& o) const { return fixed == o.fixed && update == o.update && late == o.late; }
};

void PrintTo(const HookCounts& c, std::ostream* os) {
    *os << "{fixed " << c.fixed << ", update " << c.update << ", late " << c.late << "}";
}

/// Counts what reaches it; the subclasses below call through to it.
class Counted : public Behaviour {
public:
    HookCounts n;
};

/// Each override calls Behaviour's own body first.
class CallsBase : public Counted {
public:
    void FixedUpdate() override {
        // The call to the base body must not cost the type its hook: the test expects a count in
        // each of the three frames, not just in the first.
        Behaviour::FixedUpdate();
        ++n.fixed;
    }
    void Update() override {
        Behaviour::Update();
        ++n.update;
    }
    void LateUpdate() override {
        Behaviour::LateUpdate();
        ++n.late;
    }
};

/// A character-like hierarchy: Middle overrides Update, Leaf extends it and
/// adds LateUpdate, Inherits only takes Middle's.
class Middle : public Counted {
public:
    void Update() override {
        Behaviour::Update();
        ++n.update;
    }
};
class Leaf : public Middle {
public:
    // Adds nothing to the count itself, since Middle's body already does; one frame still counts
    // as one update.
    void Update() override { Middle::Update(); }
    void LateUpdate() override {
        Middle::LateUpdate();
        ++n.late;
    }
};
// Declares no hook of its own, yet must get Update, because the override that counts is the
// inherited one.
class Inherits : public Middle {};

/// Keeps its override private.
class PrivateOverride : public Counted {
private:
    // Access is checked against the class through which a call is made, so a call through
    // Behaviour reaches this override although it is private here.
    void FixedUpdate() override { ++n.fixed; }
};

/// Made through the type registry, as templates and copies are.
class ReflectedCallsBase : public CallsBase {};

}  // namespace

// Has no fields to list; the entry is there so that the type can be found and made by its name.
FW_REFLECT(ReflectedCallsBase) {}

namespace {

struct HookCase {
    const char* name;
    // Adds the component under test to the given object, and returns null if it could not be made,
    // which the test reports as a failure.
    std::function<Counted*(GameObject*)> make;
    // Order is fixed, update, late: {0, 3, 0} means that only Update ran, once in each of three
    // frames. A zero shows a hook that the type does not override.
    HookCounts afterThreeFrames;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class OverriddenHooks : public SceneFixture, public ::testing::WithParamInterface<HookCase> {};

TEST_P(OverriddenHooks, RunEveryFrameAlsoWhenTheyCallTheirBase) {
    Counted* c = GetParam().make(Create("o"));
    ASSERT_NE(c, nullptr);
    StepFrames(3);
    EXPECT_EQ(c->n, GetParam().afterThreeFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Types, OverriddenHooks,
    ::testing::Values(
        HookCase{"CallsBase", [](GameObject* go) { return go->AddComponent<CallsBase>(); }, {3, 3, 3}},
        HookCase{"Leaf", [](GameObject* go) { return go->AddComponent<Leaf>(); }, {0, 3, 3}},
        HookCase{"Inherits", [](GameObject* go) { return go->AddComponent<Inherits>(); }, {0, 3, 0}},
        HookCase{"PrivateOverride", [](GameObject* go) { return go->AddComponent<PrivateOverride>(); }, {3, 0, 0}},
        HookCase{"MadeByTheTypeRegistry",
                 [](GameObject* go) -> Counted* {
                     // Goes by name as the data layer would, with no mention of the C++ type. The
                     // cast down to Counted is valid because the registered class derives from it.
                     const TypeInfo* type = TypeRegistry::Find("ReflectedCallsBase");
                     if (!type || !type->createComponent) return nullptr;
                     return static_cast<Counted*>(go->AttachComponent(type->createComponent()));
                 },
                 {3, 3, 3}}),
    [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

// ---- switching a behaviour off and on again inside a frame ----

enum class Hook { FixedUpdate, Update, LateUpdate };
enum class Switch { Enabled, ObjectActive, ParentActive };
enum class By { Itself, EarlierBehaviour, LaterBehaviour };

/// Counts its hooks; when armed, runs its action once from the armed hook.
class Switcher : public Counted {
public:
    bool armed = false;
    Hook armedHook = Hook::Update;
    std::function<void()> action;

    void FixedUpdate() override {
        ++n.fixed;
        Fire(Hook::FixedUpdate);
    }
    void Update() override {
        ++n.update;
        Fire(Hook::Update);
    }
    void LateUpdate() override {
        ++n.late;
        Fire(Hook::LateUpdate);
    }

private:
    // The hook is counted before this runs, so a second call in the same frame would show in the
    // count. Disarming first keeps the action to one run even if it brings the hook about again.
    void Fire(Hook hook) {
        if (!armed || hook != armedHook) return;
        armed = false;
        action();
    }
};

struct SwitchCase {
    Hook hook;
    Switch what;
    By by;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << "hook " << static_cast<int>(c.hook) << ", switch " << static_cast<int>(c.what) << ", by "
        << static_cast<int>(c.by);
}

class OffAndOnInOneFrame : public SceneFixture, public ::testing::WithParamInterface<SwitchCase> {};

// Switches the target off and on within one hook, done by the target or by a behaviour that runs
// before or after it. An earlier one acts before the target's turn, which must not be lost; a
// later one acts after it, and it must not come again.
TEST_P(OffAndOnInOneFrame, GetsEachHookAtMostOnce) {
    const SwitchCase& c = GetParam();
    // Live in this order: earlier, target, later.
    auto* earlier = Create("earlier")->AddComponent<Switcher>();
    GameObject* parent = Create("parent");
    GameObject* object = Create("target", parent->transform());
    auto* target = object->AddComponent<Switcher>();
    auto* later = Create("later")->AddComponent<Switcher>();
    StepFrames(1);
    // The first frame gets the starting work out of the way; the target's counts then begin at
    // zero for the frame that is measured.
    target->n = {};

    Switcher* actor = c.by == By::Itself ? target : c.by == By::EarlierBehaviour ? earlier : later;
    actor->armed = true;
    actor->armedHook = c.hook;
    actor->action = [&] {
        switch (c.what) {
            case Switch::Enabled:
                target->SetEnabled(false);
                target->SetEnabled(true);
                break;
            case Switch::ObjectActive:
                object->SetActive(false);
                object->SetActive(true);
                break;
            case Switch::ParentActive:
                // Only the parent's flag changes; the target goes inactive and active again
                // through the hierarchy, with its own flags untouched.
                parent->SetActive(false);
                parent->SetActive(true);
                break;
        }
    };
    StepFrames(1);
    // Stricter than at most once: exactly one of each, so a hook skipped by the switch fails as
    // well as a doubled one.
    EXPECT_EQ(target->n, (HookCounts{1, 1, 1}));
    StepFrames(1);
    EXPECT_EQ(target->n, (HookCounts{2, 2, 2})) << "and it goes on running in the next frame";
}

std::vector<SwitchCase> AllSwitchCases() {
    std::vector<SwitchCase> out;
    // Three hooks, three switches and three actors give 27 cases.
    for (Hook h : {Hook::FixedUpdate, Hook::Update, Hook::LateUpdate})
        for (Switch w : {Switch::Enabled, Switch::ObjectActive, Switch::ParentActive})
            for (By b : {By::Itself, By::EarlierBehaviour, By::LaterBehaviour}) out.push_back({h, w, b});
    return out;
}

// The tables follow the order of the enums, which index them. Update, ParentActive and
// LaterBehaviour give "UpdateParentActiveByLater".
std::string SwitchCaseName(const ::testing::TestParamInfo<SwitchCase>& info) {
    const char* hooks[] = {"FixedUpdate", "Update", "LateUpdate"};
    const char* what[] = {"Enabled", "ObjectActive", "ParentActive"};
    const char* by[] = {"Itself", "Earlier", "Later"};
    const SwitchCase& c = info.param;
    return std::string(hooks[int(c.hook)]) + what[int(c.what)] + "By" + by[int(c.by)];
}

INSTANTIATE_TEST_SUITE_P(Cases, OffAndOnInOneFrame, ::testing::ValuesIn(AllSwitchCases()), SwitchCaseName);

}  // namespace
