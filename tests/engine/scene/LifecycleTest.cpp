/*
 * Pins down when a scene calls the hooks of its behaviours, and when objects, references and
 * lookups by type come and go. Recorder behaviours append "object.hook" strings to one global
 * list; a test makes objects, steps frames or switches things, then takes the list and compares it
 * with the exact order expected. Since taking empties the list, each comparison covers just the
 * hooks since the one before, and a forgotten take shifts the next. Further tests count calls,
 * check that references empty themselves, or ask for a singleton while its one instance arrives in
 * different ways.
 */
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "tests/support/SceneFixture.h"

namespace {

// Shared by all Recorders, so that the order between objects shows and not just the order within
// one.
std::vector<std::string> g_calls;

/// Records every hook it gets, tagged with its object's name.
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        // Noted before the callback runs, so hooks set off by the callback are listed after this
        // Update.
        Note("Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Lets a test act from the middle of a frame's Update phase; while empty it is skipped.
    std::function<void(Recorder*)> onUpdate;

private:
    void Note(const char* hook) { g_calls.push_back(name() + "." + hook); }
};

class Plain : public Behaviour {};

class LifecycleTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The list outlives a test, and Recorders still alive at a test's end note their OnDisable
        // and OnDestroy, so it is emptied before the next one begins.
        g_calls.clear();
    }
    // Returns the hooks noted since the last call and empties the list. Called without using the
    // result, it drops the notes of the set-up.
    std::vector<std::string> Take() {
        auto out = g_calls;
        g_calls.clear();
        return out;
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndOnEnableRunInAddComponentStartBeforeFirstUpdate) {
    GameObject* go = Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    StepFrames(1);
    // Start comes ahead of the first FixedUpdate too, not just ahead of Update; the second frame
    // shows that it is not repeated.
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject* a = Create("a");
    auto* r = a->AddComponent<Recorder>();
    StepFrames(1);
    Take();
    r->onUpdate = [this](Recorder* self) {
        self->onUpdate = nullptr;
        Create("b")->AddComponent<Recorder>();
    };
    StepFrames(1);
    // Awake and OnEnable of b run inside AddComponent, hence in the middle of a's Update. The
    // LateUpdate phase is still to come, yet b is left out of it until it has started.
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    StepFrames(1);
    // Hooks run phase by phase over all behaviours, not object by object: b's Start precedes even
    // a's FixedUpdate.
    EXPECT_EQ(Take(), (Calls{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                             "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = Create("a");
    auto* ra = a->AddComponent<Recorder>();
    GameObject* b = Create("b");
    b->AddComponent<Recorder>();
    StepFrames(1);
    Take();
    // The raw pointer b dangles once the frame has ended; the Ref can still be asked whether the
    // object exists.
    Ref<GameObject> refB = b;
    ra->onUpdate = [b](Recorder* self) {
        self->onUpdate = nullptr;
        Object::Destroy(b);
    };
    StepFrames(1);
    // b still runs its hooks in the frame it was destroyed, then goes.
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                             "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(refB);
    // Only a is left as a root.
    EXPECT_EQ(scene->roots().size(), 1u);
}

/// Overrides only LateUpdate; counts its calls.
class LateOnly : public Behaviour {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};

TEST_F(LifecycleTest, HooksThatAreNotOverriddenStopBeingCalledAndStayOffAcrossReenabling) {
    auto* l = Create("l")->AddComponent<LateOnly>();
    StepFrames(3);
    EXPECT_EQ(l->late, 3);
    l->SetEnabled(false);
    StepFrames(1);
    l->SetEnabled(true);
    StepFrames(2);
    // Three frames, one disabled frame that adds nothing, then two more: 3 + 0 + 2 = 5.
    EXPECT_EQ(l->late, 5);
}

TEST_F(LifecycleTest, BehaviourDisabledOrRemovedEarlierInTheFrameIsNotCalledLater) {
    GameObject* a = Create("a");
    auto* ra = a->AddComponent<Recorder>();
    GameObject* b = Create("b");
    b->AddComponent<Recorder>();
    GameObject* c = Create("c");
    c->AddComponent<Recorder>();
    StepFrames(1);
    Take();
    ra->onUpdate = [b, c](Recorder* self) {
        self->onUpdate = nullptr;
        b->SetActive(false);
        Object::DestroyImmediate(c);
    };
    StepFrames(1);
    // The change happens in a's Update, so b and c have had their FixedUpdate but get neither
    // Update nor LateUpdate. Deactivating b gives only OnDisable; DestroyImmediate gives c both
    // closing hooks on the spot, without waiting for the end of the frame.
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.OnDisable",
                             "c.OnDisable", "c.OnDestroy", "a.LateUpdate"}));
}

/// Removes its own object at once from inside its Update.
class SelfRemover : public Behaviour {
public:
    // Frees this behaviour while its Update is still running, so no member may be touched after
    // the call.
    void Update() override { Object::DestroyImmediate(gameObject()); }
};

TEST_F(LifecycleTest, ObjectRemovingItselfInsideUpdateIsSafe) {
    Create("gone")->AddComponent<SelfRemover>();
    // Gives the loop a behaviour to go on to after the first has removed itself.
    Create("after")->AddComponent<Recorder>();
    StepFrames(2);  // the sanitizer run catches any touch of the freed behaviour
    EXPECT_EQ(scene->roots().size(), 1u);
}

TEST_F(LifecycleTest, DestroyedObjectRefsAndChildRefsAreEmpty) {
    GameObject* parent = Create("p");
    GameObject* child = Create("c", parent->transform());
    auto* comp = child->AddComponent<Plain>();
    // Only the parent is destroyed below; the child and its component must go with it and empty
    // their references as well.
    Ref<GameObject> rp = parent, rc = child;
    Ref<Plain> rcomp = comp;
    Object::Destroy(parent);
    EXPECT_TRUE(rp) << "still there until the end of the frame";
    StepFrames(1);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rcomp);
    EXPECT_TRUE(rcomp == nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = Create("a");
    Ref<GameObject> ref = go;
    Object::Destroy(go, 0.5f);
    // The delay of 0.5 s is 30 frames of 1/60 s: after 29 about 0.483 s have passed and the object
    // stays, and the 30th reaches the delay.
    StepFrames(29);
    EXPECT_TRUE(ref);
    StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndStopsUpdates) {
    GameObject* p = Create("p");
    GameObject* c = Create("c", p->transform());
    p->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    StepFrames(1);
    Take();
    p->SetActive(false);
    // The hooks run inside SetActive, parent first, with no frame stepped.
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(c->activeInHierarchy());
    // The child keeps its own switch on, which is why activating the parent alone brings it back.
    EXPECT_TRUE(c->activeSelf());
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    p->SetActive(true);
    // No second Awake: it runs once in a behaviour's life, while OnEnable runs at each return.
    EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesWhenActivated) {
    GameObject* go = Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(Take().front(), "a.Start");
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButDoesNotStartUntilEnabled) {
    GameObject* go = Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    // Has to happen while the object is inactive; on an active one AddComponent would already have
    // run OnEnable.
    r->SetEnabled(false);
    go->SetActive(true);
    // Awake needs only an active object; OnEnable and Start also need the behaviour itself to be
    // enabled.
    EXPECT_EQ(Take(), (Calls{"a.Awake"}));
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, NeverAwokenBehaviourGetsNoOnDestroy) {
    GameObject* go = Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Object::Destroy(go);
    StepFrames(1);
    // Without an Awake there is nothing to close, so OnDisable is missing as well as OnDestroy.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = Create("a");
    auto* r = go->AddComponent<Recorder>();
    Take();
    Object::Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a component marked for destruction is not found";
    StepFrames(1);
    // Though lookups no longer find it, the marked component still starts and runs its whole frame
    // before it goes.
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->components().size(), 1u) << "only the Transform is left";
}

TEST_F(LifecycleTest, SceneTeardownDisablesAndDestroysEverything) {
    Create("a")->AddComponent<Recorder>();
    StepFrames(1);
    Take();
    // Leaves scene null, so only the recorded calls can be checked from here on.
    scene.reset();
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject* go = Create("a");
    auto* p = go->AddComponent<Plain>();
    go->SetActive(false);
    EXPECT_EQ(scene->FindObjectOfType<Plain>(), nullptr);
    EXPECT_EQ(scene->FindObjectOfType<Plain>(true), p);
}

class Lonely : public Behaviour {
public:
    static Lonely* Instance() { return FindInstance(_Instance); }
    // Keeps the last instance found, across tests too. As a Ref it empties when that object is
    // destroyed, which makes the accessor search again.
    static inline Ref<Lonely> _Instance;
};

TEST_F(LifecycleTest, SingletonAccessorRefindsAfterDestroy) {
    auto* first = Create("one")->AddComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), first);
    Object::Destroy(first->gameObject());
    StepFrames(1);
    auto* second = Create("two")->AddComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), second);
}

// A search that found nothing is kept until the scenes change; each way the
// one instance can come into being is seen at the next call.
TEST_F(LifecycleTest, SingletonAccessorThatFoundNothingSeesTheInstanceArrive) {
    struct Case {
        const char* how;
        // A plain function pointer, so the lambdas cannot capture; the scene and the object
        // already in it are passed in.
        Lonely* (*arrive)(Scene& scene, GameObject* waiting);
    };
    const Case cases[] = {
        {"made", [](Scene& s, GameObject*) { return s.CreateGameObject("made")->AddComponent<Lonely>(); }},
        {"added to an object there", [](Scene&, GameObject* w) { return w->AddComponent<Lonely>(); }},
        {"its object switched on",
         [](Scene& s, GameObject*) {
             GameObject* off = s.CreateGameObject("off");
             off->SetActive(false);
             auto* l = off->AddComponent<Lonely>();
             // Asking here renews the kept miss with the inactive instance already present, so
             // only switching it on can end it.
             EXPECT_EQ(Lonely::Instance(), nullptr);
             off->SetActive(true);
             return l;
         }},
        {"moved in from a dormant scene",
         [](Scene& s, GameObject*) {
             static Scene store(Scene::Kind::Dormant);
             GameObject* go = store.CreateGameObject("stored");
             auto* l = go->AddComponent<Lonely>();
             // An instance in a dormant scene is not found, and this miss too must end with the
             // move.
             EXPECT_EQ(Lonely::Instance(), nullptr);
             s.Adopt(go);
             return l;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Replacing the scene destroys the instance of the case before, so each case starts from a
        // miss.
        scene = std::make_unique<Scene>(Scene::Kind::Live);
        GameObject* waiting = Create("waiting");
        EXPECT_EQ(Lonely::Instance(), nullptr);
        EXPECT_EQ(Lonely::Instance(), nullptr);  // from the kept miss
        Lonely* arrived = c.arrive(*scene, waiting);
        EXPECT_EQ(Lonely::Instance(), arrived);
    }
}

// Lookups by type answer as dynamic_cast does, for each own type asked
// about several bases and interfaces in turn.
TEST_F(LifecycleTest, ComponentLookupFindsDerivedTypesAndInterfacesOnly) {
    struct Hook {
        // Makes Hook polymorphic. It is no Component, so finding it takes a cast across to the
        // other base of Derived.
        virtual ~Hook() = default;
    };
    struct Base : Behaviour {};
    struct Derived : Base, Hook {};
    struct Other : Behaviour {};
    GameObject* d = Create("d");
    d->AddComponent<Derived>();
    GameObject* o = Create("o");
    o->AddComponent<Other>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass from the remembered answers
        EXPECT_NE(d->GetComponent<Base>(), nullptr);
        EXPECT_NE(d->GetComponent<Hook>(), nullptr);
        EXPECT_EQ(d->GetComponent<Other>(), nullptr);
        EXPECT_EQ(o->GetComponent<Base>(), nullptr);
        EXPECT_EQ(o->GetComponent<Hook>(), nullptr);
        EXPECT_NE(o->GetComponent<Other>(), nullptr);
        // A Hook pointer cannot be static_cast to Component, so a found Hook only lets the Derived
        // pointer through; that one must be the same component as the Base found.
        EXPECT_EQ(static_cast<Component*>(d->GetComponent<Hook>() ? d->GetComponent<Derived>() : nullptr),
                  static_cast<Component*>(d->GetComponent<Base>()));
        EXPECT_EQ(d->GetComponent<Behaviour>(), static_cast<Behaviour*>(d->GetComponent<Derived>()));
    }
}

TEST_F(LifecycleTest, DormantSceneRunsNoHooksUntilAdopted) {
    Scene store(Scene::Kind::Dormant);
    GameObject* t = store.CreateGameObject("t");
    t->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    scene->Adopt(t);
    EXPECT_EQ(Take(), (Calls{"t.Awake", "t.OnEnable"}));
    EXPECT_EQ(t->scene(), scene.get());
    // Adopting moves the object rather than copying it, so its old scene no longer lists it.
    EXPECT_TRUE(store.roots().empty());
}

TEST_F(LifecycleTest, WholeDormantSubtreeWakesWhenMovedIntoTheLiveScene) {
    Scene store(Scene::Kind::Dormant);
    GameObject* a = store.CreateGameObject("a");
    // The Recorders sit on children, not on the objects moved, so waking has to reach down the
    // hierarchy, whether by Adopt or by SetParent under a live object.
    store.CreateGameObject("a1", a->transform())->AddComponent<Recorder>();
    GameObject* b = store.CreateGameObject("b");
    store.CreateGameObject("b1", b->transform())->AddComponent<Recorder>();
    scene->Adopt(a);
    EXPECT_EQ(Take(), (Calls{"a1.Awake", "a1.OnEnable"}));
    b->transform()->SetParent(Create("live")->transform());
    EXPECT_EQ(Take(), (Calls{"b1.Awake", "b1.OnEnable"}));
}

TEST_F(LifecycleTest, NoObjectsLeakAfterTeardown) {
    // Counted before the test makes anything, so objects already alive cancel out.
    size_t before = ObjectTable::LiveCount();
    GameObject* p = Create("p");
    for (int i = 0; i < 10; ++i) Create("c", p->transform())->AddComponent<Plain>();
    Object::Destroy(p);
    StepFrames(1);
    EXPECT_EQ(ObjectTable::LiveCount(), before);
}

TEST_F(LifecycleTest, LiveObjectMovedIntoADormantSceneLeavesTheFrameLoop) {
    GameObject* a = Create("a");
    a->AddComponent<Recorder>();
    Create("b")->AddComponent<Recorder>();
    StepFrames(1);
    Take();
    Scene store(Scene::Kind::Dormant);
    store.Adopt(a);
    // The object lives on in the dormant scene, so it is disabled but not destroyed.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
    EXPECT_EQ(scene->LiveBehaviourCount(), 1u);
    Object::DestroyImmediate(a);
    StepFrames(1);  // the sanitizer run sees any call on the freed behaviour
    // Having been awake once, a gets its OnDestroy even in a dormant scene, and no second
    // OnDisable.
    EXPECT_EQ(Take(), (Calls{"a.OnDestroy", "b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, LiveObjectMovedToAnotherLiveSceneRunsThereOnly) {
    GameObject* a = Create("a");
    a->AddComponent<Recorder>();
    StepFrames(1);
    Scene other(Scene::Kind::Live);
    Take();
    other.Adopt(a);
    // Changing between live scenes switches the behaviour off and on; Awake is not repeated, nor
    // is Start in the step below.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnEnable"}));
    // Each scene is stepped by itself, so the notes show which of them runs a.
    scene->Step(kFrame);
    EXPECT_TRUE(Take().empty());
    other.Step(kFrame);
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    EXPECT_EQ(scene->LiveBehaviourCount(), 0u);
    EXPECT_EQ(other.LiveBehaviourCount(), 1u);
}

}  // namespace
