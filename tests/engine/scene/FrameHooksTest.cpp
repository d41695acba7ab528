// The per-frame hooks (FixedUpdate, Update, LateUpdate): which ones a type
// gets, and how often a behaviour gets them in one frame.
#include <functional>
#include <memory>
#include <string>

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
    void Update() override { Middle::Update(); }
    void LateUpdate() override {
        Middle::LateUpdate();
        ++n.late;
    }
};
class Inherits : public Middle {};

/// Keeps its override private.
class PrivateOverride : public Counted {
private:
    void FixedUpdate() override { ++n.fixed; }
};

/// Made through the type registry, as templates and copies are.
class ReflectedCallsBase : public CallsBase {};

}  // namespace

FW_REFLECT(ReflectedCallsBase) {}

namespace {

struct HookCase {
    const char* name;
    std::function<Counted*(GameObject*)> make;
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
                     const TypeInfo* type = TypeRegistry::Find("ReflectedCallsBase");
                     if (!type || !type->createComponent) return nullptr;
                     return static_cast<Counted*>(go->AttachComponent(type->createComponent()));
                 },
                 {3, 3, 3}}),
    [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

}  // namespace
