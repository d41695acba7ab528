// Destroy marks a whole subtree at once: until the end of the frame its
// objects are still there, but every query over the scene skips them.
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "tests/support/SceneFixture.h"

namespace {

/// A part of a level: which level it belongs to.
class LevelPart : public Behaviour {
public:
    int level = 0;
};

/// The one level controller of a scene, found through the singleton accessor.
class LevelBoss : public Behaviour {
public:
    int level = 0;
    static LevelBoss* Instance() { return FindInstance(_Instance); }
    // Static, so it outlives each test's scene; SetUp clears it to keep a boss from an earlier
    // test out of the next one.
    static inline Ref<LevelBoss> _Instance;
};

/// Runs a callback from its Update (once).
class Doer : public Behaviour {
public:
    std::function<void()> once;
    void Update() override {
        if (!once) return;
        // The callback is moved out and the member cleared before the call, so the callback may
        // set a new one or destroy this behaviour while it runs. The explicit null matters because
        // a moved-from std::function has no specified content.
        auto f = std::move(once);
        once = nullptr;
        f();
    }
};

}  // namespace

// Registered so that Instantiate can carry the level over to a copy; the tests tell the old and
// the new level apart by this number alone.
FW_REFLECT(LevelPart) { type.Field("level", &LevelPart::level); }
FW_REFLECT(LevelBoss) { type.Field("level", &LevelBoss::level); }

namespace {

class DestroyMarks : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        LevelBoss::_Instance = nullptr;
    }

    /// A level template in a dormant holder: root (boss) / section / part, and a second part.
    GameObject* MakeLevelTemplate(Scene& holder, int level) {
        // The same number goes on the boss and on both parts, at different depths, so any object
        // found later shows which level it came from.
        GameObject* root = holder.CreateGameObject("Level");
        root->AddComponent<LevelBoss>()->level = level;
        GameObject* section = holder.CreateGameObject("Section", root->transform());
        holder.CreateGameObject("Part", section->transform())->AddComponent<LevelPart>()->level = level;
        holder.CreateGameObject("Part", root->transform())->AddComponent<LevelPart>()->level = level;
        return root;
    }
    static std::vector<int> Levels(const std::vector<LevelPart*>& parts) {
        std::vector<int> out;
        for (LevelPart* p : parts) out.push_back(p->level);
        return out;
    }
};

// No frame is stepped here, so the marked objects all still exist and can be read. The mark
// reaches every depth, and also objects that are created under a marked parent afterwards.
TEST_F(DestroyMarks, ChildrenAndTheirComponentsReadAsBeingDestroyedAtOnce) {
    GameObject* root = Create("root");
    GameObject* child = Create("child", root->transform());
    GameObject* grandchild = Create("grandchild", child->transform());
    auto* part = grandchild->AddComponent<LevelPart>();
    Object::Destroy(root);
    EXPECT_TRUE(child->IsDestroyRequested());
    EXPECT_TRUE(grandchild->IsDestroyRequested());
    EXPECT_TRUE(part->IsDestroyRequested());
    EXPECT_TRUE(grandchild->transform()->IsDestroyRequested());
    EXPECT_EQ(grandchild->GetComponent<LevelPart>(), part) << "an object's own parts still find each other";
    auto* late = Create("late", child->transform())->AddComponent<LevelPart>();
    EXPECT_TRUE(late->IsDestroyRequested()) << "made under a marked parent";
    // Both parts, the early and the late one, are still in memory but carry the mark, so neither
    // the scene query nor the search from the marked root returns them.
    EXPECT_EQ(scene->FindObjectOfType<LevelPart>(), nullptr);
    EXPECT_TRUE(root->GetComponentsInChildren<LevelPart>().empty());
}

// A mark inherited from a parent follows the hierarchy: leaving the subtree clears it from the
// moved object and everything below, and joining the subtree sets it.
TEST_F(DestroyMarks, MovingOutOfAMarkedSubtreeBeforeTheEndOfTheFrameKeepsTheObject) {
    GameObject* root = Create("root");
    GameObject* kept = Create("kept", root->transform());
    auto* part = Create("below", kept->transform())->AddComponent<LevelPart>();
    GameObject* joiner = Create("joiner");
    Ref<GameObject> refRoot = root, refKept = kept, refJoiner = joiner;
    Object::Destroy(root);
    kept->transform()->SetParent(nullptr);
    joiner->transform()->SetParent(root->transform());
    EXPECT_FALSE(part->IsDestroyRequested());
    EXPECT_EQ(scene->FindObjectOfType<LevelPart>(), part);
    EXPECT_TRUE(joiner->IsDestroyRequested());
    StepFrames(1);
    EXPECT_FALSE(refRoot);
    EXPECT_TRUE(refKept);
    EXPECT_FALSE(refJoiner) << "whatever is under the root at the end of the frame goes with it";
}

// A component destroyed by itself has its own mark, which moving the object does not clear.
// GetComponent skips such a component, though it still returns one that is marked only through its
// object.
TEST_F(DestroyMarks, ComponentDestroyedOnItsOwnStaysMarkedWhenItsObjectMoves) {
    GameObject* parent = Create("parent");
    GameObject* go = Create("go", parent->transform());
    auto* part = go->AddComponent<LevelPart>();
    Object::Destroy(part);
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(part->IsDestroyRequested());
    EXPECT_EQ(go->GetComponent<LevelPart>(), nullptr);
}

struct ReplaceCase {
    const char* name;
    bool fromAHook;  // inside a behaviour's Update, else between frames
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class LevelReplacedInOneFrame : public DestroyMarks, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(LevelReplacedInOneFrame, QueriesSeeOnlyTheNewLevel) {
    // The templates live in a separate dormant scene, so queries over the running scene cannot
    // find them.
    Scene holder(Scene::Kind::Dormant);
    GameObject* first = MakeLevelTemplate(holder, 1);
    GameObject* second = MakeLevelTemplate(holder, 2);
    GameObject* old = Instantiate(first);
    ASSERT_NE(old, nullptr);
    // Looks the old boss up before the swap, so the later lookup has to give the new one although
    // the accessor has already handed out the old.
    ASSERT_EQ(LevelBoss::Instance()->level, 1);
    StepFrames(1);

    std::vector<int> found, all, below;
    int boss = -1;
    // Runs every query directly after the swap, when the old level is marked but not yet removed.
    // The results go to locals and are checked outside; -1 stands for nothing found.
    auto replace = [&] {
        Object::Destroy(old);
        Instantiate(second);
        LevelPart* one = scene->FindObjectOfType<LevelPart>();
        found = {one ? one->level : -1};
        all = Levels(scene->FindObjectsOfType<LevelPart>());
        // The search starts at each root in turn, and a marked root that is still listed must add
        // nothing to the result.
        for (GameObject* r : scene->roots()) {
            auto parts = Levels(r->GetComponentsInChildren<LevelPart>());
            below.insert(below.end(), parts.begin(), parts.end());
        }
        LevelBoss* b = LevelBoss::Instance();
        boss = b ? b->level : -1;
    };
    if (GetParam().fromAHook) {
        Create("manager")->AddComponent<Doer>()->once = replace;
        StepFrames(1);
    } else {
        replace();
    }
    EXPECT_EQ(found, std::vector<int>{2});
    // Each level has two parts, so a query that failed to skip the marked level would give four
    // entries, with 1 among them.
    EXPECT_EQ(all, (std::vector<int>{2, 2}));
    EXPECT_EQ(below, (std::vector<int>{2, 2}));
    EXPECT_EQ(boss, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelReplacedInOneFrame,
                         ::testing::Values(ReplaceCase{"BetweenFrames", false}, ReplaceCase{"FromAHook", true}),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

}  // namespace
