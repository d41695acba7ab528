// Hooks that destroy or move objects around them. The sanitizer run
// catches any touch of freed memory; the checks below catch the rest.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "tests/support/SceneFixture.h"

namespace {

// The values index kHookNames, and AllDestroyCases counts from 0 up to OnCollisionEnter. Keep them
// contiguous, keep OnCollisionEnter last, and change the names in step.
enum class Hook {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDisable,
    OnDisableInTeardown,  // OnDisable because its object is being destroyed
    OnDestroy,
    OnTriggerEnter,
    OnCollisionEnter
};
const char* const kHookNames[] = {"Awake",     "OnEnable",            "Start",     "FixedUpdate",
                                  "Update",    "LateUpdate",          "OnDisable", "OnDisableInTeardown",
                                  "OnDestroy", "OnTriggerEnter",      "OnCollisionEnter"};

/// Runs `action` once, from the first call of `hook`.
struct Plan {
    Hook hook = Hook::Update;
    std::function<void(Behaviour*)> action;
    bool done = false;
};
// Points at a Plan on the running test's stack, so it must not outlive the test body.
Plan* g_plan = nullptr;

class Actor : public Behaviour {
public:
    void Awake() override { Act(Hook::Awake); }
    void OnEnable() override { Act(Hook::OnEnable); }
    void Start() override { Act(Hook::Start); }
    void FixedUpdate() override { Act(Hook::FixedUpdate); }
    void Update() override { Act(Hook::Update); }
    void LateUpdate() override { Act(Hook::LateUpdate); }
    void OnDisable() override {
        // The engine has one OnDisable for both situations; the destroy mark on the object tells
        // being switched off from being torn down.
        Act(gameObject()->IsDestroyRequested() ? Hook::OnDisableInTeardown : Hook::OnDisable);
    }
    void OnDestroy() override { Act(Hook::OnDestroy); }
    void OnTriggerEnter(Collider&) override { Act(Hook::OnTriggerEnter); }
    void OnCollisionEnter(Collision&) override { Act(Hook::OnCollisionEnter); }

private:
    void Act(Hook hook) {
        if (!g_plan || g_plan->done || g_plan->hook != hook) return;
        // Set before the action, since the action can destroy this actor at once and so bring its
        // other hooks back into Act. Nothing may touch a member after the action returns, because
        // the actor can be freed by then.
        g_plan->done = true;
        g_plan->action(this);
    }
};

/// Counts its frames and every hook (the sanitizer sees any call on freed memory).
class Counter : public Behaviour {
public:
    int updates = 0;
    void Awake() override {}
    void FixedUpdate() override {}
    void Update() override { ++updates; }
    void LateUpdate() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
    void OnTriggerEnter(Collider&) override {}
    void OnCollisionEnter(Collision&) override {}
};

class DestroyFromHooks : public SceneFixture {
protected:
    void TearDown() override {
        // Cleared before the base tears the scene down: hooks that run there would otherwise
        // follow a pointer to a Plan whose stack frame has ended, for example after a failed
        // ASSERT.
        g_plan = nullptr;
        SceneFixture::TearDown();
    }
};

// ---- a hook destroys its own object, its parent or the whole root ----

enum class Target { OwnObject, Parent, Root };
// Destroy only marks the target and removes it at the end of the frame; DestroyImmediate removes
// it inside the call, while the hook is still on the stack.
enum class How { Destroy, DestroyImmediate };

struct DestroyCase {
    Hook hook;
    Target target;
    How how;
};

void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << kHookNames[int(c.hook)] << " " << int(c.target) << " " << int(c.how);
}

class HookDestroys : public DestroyFromHooks, public ::testing::WithParamInterface<DestroyCase> {};

// Builds a chain of four objects with the actor on the third, lets the planned hook destroy one
// level of the chain, and then checks which objects are gone, that an unrelated object missed no
// frame, and that the object count returns to where it began.
TEST_P(HookDestroys, TakesTheTargetAndItsSubtreeAndTheFrameGoesOn) {
    const DestroyCase c = GetParam();
    // Taken before the test makes anything, so the count has to come back to it once scene.reset()
    // has freed the whole scene.
    size_t before = ObjectTable::LiveCount();
    Plan plan;
    plan.hook = c.hook;
    // The target is worked out from the actor when the hook fires, and the case is captured by
    // value, so the action needs nothing from the test's locals.
    plan.action = [c](Behaviour* self) {
        Transform* t = self->transform();
        GameObject* target = c.target == Target::OwnObject ? self->gameObject()
                             : c.target == Target::Parent  ? t->parent()->gameObject()
                                                           : t->root()->gameObject();
        if (c.how == How::Destroy)
            Object::Destroy(target);
        else
            Object::DestroyImmediate(target);
    };
    g_plan = &plan;

    // root / parent / object (the actor, then a counter) / child (a counter)
    Create("ground")->AddComponent<BoxCollider>()->size = Vector3(4, 1, 4);
    auto* bystander = Create("bystander")->AddComponent<Counter>();
    GameObject* root = Create("root");
    GameObject* parent = Create("parent", root->transform());
    GameObject* object = Create("object", parent->transform());
    GameObject* child = Create("child", object->transform());
    child->AddComponent<Counter>();
    auto* sphere = object->AddComponent<SphereCollider>();
    // Neither the ground nor this chain is given a position, so sphere and box overlap from the
    // start. The case picks whether that contact counts as a trigger or as a solid collision.
    sphere->isTrigger = c.hook == Hook::OnTriggerEnter;
    auto* body = object->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->isKinematic = c.hook == Hook::OnTriggerEnter;
    // Ordered from the top of the chain down. The raw pointers above dangle once their objects are
    // destroyed, so later steps ask these refs first.
    Ref<GameObject> refs[] = {root, parent, object, child};

    object->AddComponent<Actor>();  // Awake and OnEnable run here
    // With Awake or OnEnable as the hook and DestroyImmediate, the object is already gone when
    // AddComponent returns, and there is nothing left to add to.
    if (refs[2]) object->AddComponent<Counter>();
    StepFrames(1);
    // A plain OnDisable does not come from stepping frames, so the object is switched off by hand
    // here, provided it still exists.
    if (c.hook == Hook::OnDisable && refs[2]) refs[2]->SetActive(false);
    // Starts a teardown from outside for the two hooks that run only in one. The object goes
    // during the next StepFrames, and the actor's action then destroys its target from within that
    // teardown.
    if ((c.hook == Hook::OnDestroy || c.hook == Hook::OnDisableInTeardown) && refs[2]) Object::Destroy(refs[2].Get());
    StepFrames(2);

    EXPECT_TRUE(plan.done) << "the hook ran";
    // Index in refs of the highest object destroyed; everything from there down goes too. For
    // Parent it is 1: the root at 0 stays, while parent, object and child are gone.
    int firstGone = c.target == Target::OwnObject ? 2 : c.target == Target::Parent ? 1 : 0;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bool(refs[i]), i < firstGone) << "object " << i;
    // One frame before the manual triggers and two after them make 3.
    EXPECT_EQ(bystander->updates, 3) << "the rest of the scene ran every frame";
    scene.reset();
    EXPECT_EQ(ObjectTable::LiveCount(), before) << "nothing leaked";
}

std::vector<DestroyCase> AllDestroyCases() {
    std::vector<DestroyCase> out;
    // Every hook with every target and both ways of destroying: 11 * 3 * 2 = 66 cases.
    for (int h = 0; h <= int(Hook::OnCollisionEnter); ++h)
        for (Target t : {Target::OwnObject, Target::Parent, Target::Root})
            for (How how : {How::Destroy, How::DestroyImmediate}) out.push_back({Hook(h), t, how});
    return out;
}

// GoogleTest needs unique names of letters, digits and underscores. Update, DestroyImmediate and
// Parent give "UpdateDestroyImmediateParent".
std::string DestroyCaseName(const ::testing::TestParamInfo<DestroyCase>& info) {
    const char* targets[] = {"OwnObject", "Parent", "Root"};
    const char* hows[] = {"Destroy", "DestroyImmediate"};
    const DestroyCase& c = info.param;
    return std::string(kHookNames[int(c.hook)]) + hows[int(c.how)] + targets[int(c.target)];
}

INSTANTIATE_TEST_SUITE_P(Cases, HookDestroys, ::testing::ValuesIn(AllDestroyCases()), DestroyCaseName);

// ---- a hook of a subtree being destroyed moves objects in or out of it ----

enum class Move { OutsiderUnderDoomedChild, OutsiderUnderDoomedRoot, NewObjectUnderDoomedChild, DoomedChildOut };

struct MoveCase {
    Hook hook;  // OnDisableInTeardown or OnDestroy
    Move move;
    How how;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << kHookNames[int(c.hook)] << " " << int(c.move) << " " << int(c.how);
}

class TeardownMoves : public DestroyFromHooks, public ::testing::WithParamInterface<MoveCase> {};

// The actor sits on doomedChild, so the planned move happens while that child is inside its own
// teardown. Each move across the border of the doomed subtree must be refused, in either
// direction, and logged.
TEST_P(TeardownMoves, AreRefusedAndNothingLiveIsFreed) {
    const MoveCase c = GetParam();
    GameObject* doomed = Create("doomed");
    GameObject* doomedChild = Create("doomedChild", doomed->transform());
    GameObject* outsider = Create("outsider");
    auto* outsiderCounter = outsider->AddComponent<Counter>();
    Ref<GameObject> refDoomed = doomed, refDoomedChild = doomedChild, refOutsider = outsider;
    Ref<GameObject> made;
    Counter* madeCounter = nullptr;

    Plan plan;
    plan.hook = c.hook;
    // Captures the locals by reference, which holds because the hook fires while the test body is
    // still running.
    plan.action = [&](Behaviour*) {
        switch (c.move) {
            case Move::OutsiderUnderDoomedChild: outsider->transform()->SetParent(doomedChild->transform()); break;
            case Move::OutsiderUnderDoomedRoot: outsider->transform()->SetParent(doomed->transform()); break;
            case Move::NewObjectUnderDoomedChild: {
                // Creation itself does not fail: the object is returned and can take components,
                // but it ends up as a root and not under the doomed child.
                GameObject* go = scene->CreateGameObject("made", doomedChild->transform());
                made = go;
                madeCounter = go->AddComponent<Counter>();
                break;
            }
            case Move::DoomedChildOut: doomedChild->transform()->SetParent(nullptr); break;
        }
    };
    g_plan = &plan;
    doomedChild->AddComponent<Actor>();
    doomedChild->AddComponent<Counter>();
    StepFrames(1);
    // Decides when the hook fires: with DestroyImmediate inside this call, with Destroy at the end
    // of the first of the two frames below.
    if (c.how == How::Destroy)
        Object::Destroy(doomed);
    else
        Object::DestroyImmediate(doomed);
    StepFrames(2);

    EXPECT_TRUE(plan.done);
    EXPECT_FALSE(refDoomed);
    EXPECT_FALSE(refDoomedChild) << "a child being destroyed does not leave its teardown";
    ASSERT_TRUE(refOutsider) << "an object outside the teardown is not taken into it";
    EXPECT_EQ(outsider->transform()->parent(), nullptr);
    EXPECT_EQ(outsiderCounter->updates, 3);
    if (c.move == Move::NewObjectUnderDoomedChild) {
        ASSERT_TRUE(made);
        EXPECT_EQ(made->transform()->parent(), nullptr) << "made a root instead";
        // With Destroy the object is made as frame two ends, so it updates only in frame three.
        // With DestroyImmediate it exists before both frames and updates twice.
        EXPECT_EQ(madeCounter->updates, c.how == How::Destroy ? 1 : 2) << "and it runs";
    }
    EXPECT_TRUE(log->Contains("being destroyed"));
}

std::vector<MoveCase> AllMoveCases() {
    std::vector<MoveCase> out;
    // Two teardown hooks, four moves and two ways of destroying give 16 cases.
    for (Hook h : {Hook::OnDisableInTeardown, Hook::OnDestroy})
        for (Move m : {Move::OutsiderUnderDoomedChild, Move::OutsiderUnderDoomedRoot, Move::NewObjectUnderDoomedChild,
                       Move::DoomedChildOut})
            for (How how : {How::Destroy, How::DestroyImmediate}) out.push_back({h, m, how});
    return out;
}

std::string MoveCaseName(const ::testing::TestParamInfo<MoveCase>& info) {
    const char* moves[] = {"OutsiderUnderDoomedChild", "OutsiderUnderDoomedRoot", "NewObjectUnderDoomedChild",
                           "DoomedChildOut"};
    const char* hows[] = {"Destroy", "DestroyImmediate"};
    const MoveCase& c = info.param;
    return std::string(kHookNames[int(c.hook)]) + moves[int(c.move)] + "After" + hows[int(c.how)];
}

INSTANTIATE_TEST_SUITE_P(Cases, TeardownMoves, ::testing::ValuesIn(AllMoveCases()), MoveCaseName);

// ---- hooks while the whole scene is torn down ----

/// In OnDestroy, makes another of its kind (up to a bound) and removes the
/// first root at once.
class Spawner : public Behaviour {
public:
    // Static because the spawners are gone by the time the test reads the counts; the test sets
    // both to zero first.
    static inline int made = 0;
    static inline int wokeInTeardown = 0;
    bool inTeardown = false;
    void Awake() override {
        if (inTeardown) ++wokeInTeardown;
    }
    void OnDestroy() override {
        // If spawned objects ran OnDestroy too, each would make another. The bound ends that
        // chain, so the test fails on its count and does not hang.
        if (made >= 100) return;
        ++made;
        Scene* scene = gameObject()->scene();
        GameObject* go = scene->CreateGameObject("spawned");
        // Built apart from the object so that the flag is set before it is attached. AddComponent
        // would run Awake first, and a wake during teardown would go uncounted.
        auto s = GameObject::NewComponent<Spawner>();
        s->inTeardown = true;
        go->AttachComponent(std::move(s));
        // Changes the list of roots while the scene is working through it, and may take down an
        // object that the teardown has not reached yet.
        if (!scene->roots().empty()) Object::DestroyImmediate(scene->roots().front());
    }
};

TEST_F(DestroyFromHooks, ObjectsMadeWhileTheSceneIsTornDownNeverWakeAndGoWithIt) {
    size_t before = ObjectTable::LiveCount();
    Spawner::made = Spawner::wokeInTeardown = 0;
    // Each spawner sits below a holder of its own, which gives three roots, none of which carries
    // a spawner itself.
    for (int i = 0; i < 3; ++i) Create("s", Create("holder")->transform())->AddComponent<Spawner>();
    StepFrames(1);
    scene.reset();
    EXPECT_EQ(Spawner::wokeInTeardown, 0);
    // Spawned objects never woke, so their OnDestroy adds nothing. Had it run for them, the count
    // would have climbed past 3 towards the bound.
    EXPECT_EQ(Spawner::made, 3) << "one for each that woke";
    EXPECT_EQ(ObjectTable::LiveCount(), before);
}

}  // namespace
