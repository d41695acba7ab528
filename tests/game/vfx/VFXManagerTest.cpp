/*
 * Checks the pool of effect copies that the manager keeps for each VFXType, and the table that
 * sizes it. Most tests build a table of plain templates, make a manager from it, then go through
 * the static GetVFX, PlayVFX, StopVFX and DeactivateVFX calls and look at the result in
 * m_Instances and ActiveVFX. Each kind's copies are served as a ring, so many checks depend on the
 * exact number and order of requests made before them. Copies are handed out as shared instances
 * whose Effect may be replaced while the instance keeps its place. Reports are checked through the
 * captured log, often by counting lines.
 */
#include "game/vfx/VFXManager.h"

#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/vfx/VFXData.h"
#include "tests/support/SceneFixture.h"

namespace {
/// Owns the delayed deactivation, as the caller does in play.
class Waiter : public Behaviour {};

class VFXManagerTest : public SceneFixture {
protected:
    /// A table with one entry per kind, each a plain template object.
    AssetRef<VFXData> MakeTable(int poolSize) {
        auto table = std::make_shared<VFXData>();
        for (int i = 0; i < kVFXTypeCount; ++i) {
            GameObject* t = templates.CreateGameObject(VFXTypeName(static_cast<VFXType>(i)));
            // Rows are pushed in enum order, so a row's index equals its VFXType value; the tests
            // rely on this when they edit Entries[size_t(type)].
            table->Entries.push_back({VFXTypeName(static_cast<VFXType>(i)), t, poolSize});
        }
        return AssetRef<VFXData>(table);
    }
    // The object is inactive while the component is added, so the table is assigned before the
    // manager wakes. Activating it builds the pool within this call, and tests may inspect
    // m_Instances without stepping a frame.
    VFXManager* MakeManager(AssetRef<VFXData> table) {
        GameObject* go = Create("VFXManager");
        go->SetActive(false);
        auto* m = go->AddComponent<VFXManager>();
        m->VFXData = std::move(table);
        go->SetActive(true);
        return m;
    }
    int ActiveCopies(VFXManager* m, VFXType type) {
        int n = 0;
        // The handle is tested first because a destroyed copy leaves its instance in the pool with
        // an empty Effect.
        for (auto& v : m->m_Instances[static_cast<size_t>(type)])
            if (v->Effect && v->Effect->activeSelf()) ++n;
        return n;
    }

    // Templates live in their own dormant scene, apart from the live one in which the copies are
    // expected.
    Scene templates{Scene::Kind::Dormant};
};
}  // namespace

TEST_F(VFXManagerTest, PoolIsBuiltHiddenWhenTheManagerIsCreated) {
    VFXManager* m = MakeManager(MakeTable(6));
    ASSERT_EQ(m->m_Instances.size(), static_cast<size_t>(kVFXTypeCount));
    for (int i = 0; i < kVFXTypeCount; ++i) {
        auto& q = m->m_Instances[static_cast<size_t>(i)];
        ASSERT_EQ(q.size(), 6u);
        for (auto& v : q) {
            ASSERT_TRUE(v->Effect);
            EXPECT_FALSE(v->Effect->activeSelf());
            EXPECT_EQ(v->Index, i);
            EXPECT_EQ(v->Effect->transform()->parent(), nullptr);
            // The copy belongs to the live scene although its template stands in the dormant one.
            EXPECT_EQ(v->Effect->scene(), scene.get());
        }
    }
}

TEST_F(VFXManagerTest, SevenPlaysOfAPoolOfSixMoveTheFirstCopyToTheSeventhPlace) {
    VFXManager* m = MakeManager(MakeTable(6));
    std::vector<VFXManager::InstancePtr> plays;
    // The x coordinate is the play's number, so a copy's position tells which play placed it last.
    for (int i = 0; i < 7; ++i) plays.push_back(VFXManager::PlayVFX(VFXType::Blast_Money, Vector3(float(i), 0, 0)));
    EXPECT_EQ(ActiveCopies(m, VFXType::Blast_Money), 6);
    // The ring wraps even though the first copy is still showing: play 6 returns the instance of
    // play 0 and moves it to x = 6, so the holder of the old handle sees it move too.
    EXPECT_EQ(plays[6], plays[0]);
    EXPECT_EQ(plays[0]->Effect->transform()->position(), Vector3(6, 0, 0));
    EXPECT_EQ(plays[1]->Effect->transform()->position(), Vector3(1, 0, 0));
    for (int i = 1; i < 6; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NE(plays[i], plays[j]);
    EXPECT_EQ(m->m_Instances[size_t(VFXType::Blast_Money)].size(), 6u);  // nothing made during play
    EXPECT_EQ(ActiveCopies(m, VFXType::Blast_Money_Big), 0);
}

TEST_F(VFXManagerTest, PlayingUnderAnIdentifierHidesTheEarlierCopy) {
    VFXManager* m = MakeManager(MakeTable(6));
    auto first = VFXManager::PlayVFX(VFXType::Debuff_Fire, Vector3(1, 0, 0), "burn");
    auto second = VFXManager::PlayVFX(VFXType::Debuff_Fire, Vector3(2, 0, 0), "burn");
    EXPECT_FALSE(first->Effect->activeSelf());
    EXPECT_TRUE(second->Effect->activeSelf());
    ASSERT_EQ(m->ActiveVFX.size(), 1u);
    // Indexing would insert a missing key, so the size is asserted before this line.
    EXPECT_EQ(m->ActiveVFX["burn"], second);
    VFXManager::StopVFX("burn");
    EXPECT_FALSE(second->Effect->activeSelf());
    EXPECT_TRUE(m->ActiveVFX.empty());
    VFXManager::StopVFX("never played");  // changes nothing
}

TEST_F(VFXManagerTest, DeactivatedCopyGoesHomeAndServesAgainInTurn) {
    MakeManager(MakeTable(2));
    GameObject* holder = Create("Character");
    // The holder stands away from the origin, so a copy merely detached in place would be left at
    // (5, 0.5, 5) and fail the zero check below.
    holder->transform()->SetPosition({5, 0, 5});
    auto a = VFXManager::GetVFX(VFXType::Buff_LevelUp);
    a->Effect->transform()->SetParent(holder->transform(), false);
    a->Effect->transform()->SetLocalPosition({0, 0.5f, 0});
    VFXManager::DeactivateVFX(a);
    EXPECT_FALSE(a->Effect->activeSelf());
    EXPECT_EQ(a->Effect->transform()->parent(), nullptr);
    EXPECT_EQ(a->Effect->transform()->position(), Vector3::zero());

    // Giving a copy back does not move it to the front. With a pool of two the turns are a, b, a,
    // so b comes next although a is already free.
    auto b = VFXManager::GetVFX(VFXType::Buff_LevelUp);
    auto again = VFXManager::GetVFX(VFXType::Buff_LevelUp);
    EXPECT_NE(b, a);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->Effect->activeSelf());

    // Absent instances and destroyed copies are ignored.
    VFXManager::DeactivateVFX(nullptr);
    Object::DestroyImmediate(b->Effect.Get());
    VFXManager::DeactivateVFX(b);
}

namespace {
/// How the figure that carries an attached effect goes away.
struct FigureLoss {
    const char* name;
    bool underLevel;  // the figure stands under a level root, which is what goes
    bool immediate;   // DestroyImmediate instead of Destroy at the end of the frame
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FigureLoss& c, std::ostream* os) { *os << c.name; }

class VFXFigureLossTest : public VFXManagerTest, public ::testing::WithParamInterface<FigureLoss> {};

// Counts matching lines, since the tests need to tell a report made once from one repeated at
// every request.
int LinesWith(const MemoryLogSink& log, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.lines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST_P(VFXFigureLossTest, CopiesDestroyedWithTheirFigureAreReplacedAndThePoolKeepsServing) {
    const FigureLoss& c = GetParam();
    constexpr int kPool = 3;
    VFXManager* m = MakeManager(MakeTable(kPool));
    GameObject* level = Create("Level_1");
    // A null parent makes the figure a root; in those cases the level object stays and plays no
    // part.
    GameObject* figure = Create("Enemy", c.underLevel ? level->transform() : nullptr);
    // Two copies attached to the figure, as a level-up burst and a debuff mark are.
    auto attached = VFXManager::GetVFX(VFXType::Buff_LevelUp);
    auto mark = VFXManager::GetVFX(VFXType::Debuff_Ice);
    attached->Effect->transform()->SetParent(figure->transform(), false);
    mark->Effect->transform()->SetParent(figure->transform(), false);
    GameObject* gone = c.underLevel ? level : figure;
    if (c.immediate)
        Object::DestroyImmediate(gone);
    else
        Object::Destroy(gone);
    // Destroy takes effect at the end of the frame, so one step brings the deferred and immediate
    // cases to the same state.
    StepFrames(1);
    ASSERT_FALSE(attached->Effect);

    std::vector<VFXManager::InstancePtr> plays;
    // Twice the pool size walks the ring two full rounds, so the place of the lost copy is reached
    // twice.
    for (int i = 0; i < 2 * kPool; ++i) {
        auto v = VFXManager::PlayVFX(VFXType::Buff_LevelUp, Vector3(float(i), 0, 0));
        ASSERT_TRUE(v);
        ASSERT_TRUE(v->Effect);
        EXPECT_TRUE(v->Effect->activeSelf());
        EXPECT_EQ(v->Effect->transform()->parent(), nullptr);
        EXPECT_EQ(v->Effect->transform()->position(), Vector3(float(i), 0, 0));
        plays.push_back(v);
    }
    // The ring keeps its order and its size: the replaced copy holds its place.
    for (int i = 0; i < kPool; ++i) EXPECT_EQ(plays[size_t(i + kPool)], plays[size_t(i)]);
    // GetVFX above used place 0, so plays 0 and 1 take places 1 and 2, and play 2 comes back to
    // place 0. The same instance is returned with a new Effect in it.
    EXPECT_EQ(plays[size_t(kPool - 1)], attached);
    EXPECT_EQ(m->m_Instances[size_t(VFXType::Buff_LevelUp)].size(), size_t(kPool));
    // Play 2 makes the replacement and play 5 finds it alive, hence a single line.
    EXPECT_EQ(LinesWith(*log, "VFXManager: a copy of Buff_LevelUp was destroyed with its parent; made a new one"), 1);
    // The other kind's copy is replaced on its own kind's turn, not before.
    EXPECT_FALSE(mark->Effect);
    EXPECT_EQ(LinesWith(*log, "VFXManager: a copy of Debuff_Ice"), 0);
    // Deactivating through the caller's old handle hides the new copy.
    VFXManager::DeactivateVFX(attached);
    EXPECT_FALSE(attached->Effect->activeSelf());
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Losses, VFXFigureLossTest,
                         ::testing::Values(FigureLoss{"FigureDestroyed", false, false},
                                           FigureLoss{"FigureDestroyedAtOnce", false, true},
                                           FigureLoss{"LevelDestroyed", true, false},
                                           FigureLoss{"LevelDestroyedAtOnce", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VFXManagerTest, ACopyLeavingWithItsFigureThisFrameIsTakenBackUsable) {
    // The figure goes at the end of the frame; before that, the rotation reaches
    // the copy attached to it. The caller must get a copy that outlives the frame.
    constexpr int kPool = 2;
    VFXManager* m = MakeManager(MakeTable(kPool));
    GameObject* figure = Create("Enemy");
    auto attached = VFXManager::GetVFX(VFXType::Debuff_Fire);
    attached->Effect->transform()->SetParent(figure->transform(), false);
    auto selfDestroyed = VFXManager::GetVFX(VFXType::Debuff_Fire);
    Object::Destroy(figure);
    Object::Destroy(selfDestroyed->Effect.Get());  // a copy destroyed on its own is replaced

    // Both destroys are still pending here. The pool of two has been used up once, so these plays
    // reach the two doomed copies in the order they were taken.
    auto again = VFXManager::PlayVFX(VFXType::Debuff_Fire, Vector3(4, 0, 0));
    auto next = VFXManager::PlayVFX(VFXType::Debuff_Fire, Vector3(5, 0, 0));
    ASSERT_EQ(again, attached);
    ASSERT_EQ(next, selfDestroyed);
    StepFrames(1);
    // Checked after the frame, when the pending destroys have been carried out; each copy must
    // have survived as a root at its own position.
    for (const auto& [v, x] : {std::pair{again, 4.0f}, std::pair{next, 5.0f}}) {
        ASSERT_TRUE(v->Effect);
        EXPECT_TRUE(v->Effect->activeSelf());
        EXPECT_EQ(v->Effect->transform()->parent(), nullptr);
        EXPECT_EQ(v->Effect->transform()->position(), Vector3(x, 0, 0));
    }
    EXPECT_EQ(m->m_Instances[size_t(VFXType::Debuff_Fire)].size(), size_t(kPool));
}

TEST_F(VFXManagerTest, AKindWithoutATemplateIsNotServed) {
    auto table = MakeTable(2);
    // The row is emptied before the manager exists, because the pool is built and the problem
    // reported on creation.
    table->Entries[size_t(VFXType::Ability_Heal)].Template = nullptr;
    VFXManager* m = MakeManager(table);
    EXPECT_TRUE(log->Contains("VFXManager: entry 15 (Ability_Heal) has no template; its kind is not played"));
    EXPECT_EQ(VFXManager::GetVFX(VFXType::Ability_Heal), nullptr);
    EXPECT_EQ(VFXManager::PlayVFX(VFXType::Ability_Heal, Vector3(1, 0, 0), "heal"), nullptr);
    // A play that yields nothing must not leave its identifier behind.
    EXPECT_TRUE(m->ActiveVFX.empty());

    // A copy destroyed after its template went cannot be replaced: one line, then nothing.
    auto lost = VFXManager::GetVFX(VFXType::Explosion_Meteor);
    // The pool is now used up, so each round below meets the lost place first and the living copy
    // second. The dead place keeps its turn and yields null.
    auto other = VFXManager::GetVFX(VFXType::Explosion_Meteor);
    Object::DestroyImmediate(lost->Effect.Get());
    Object::DestroyImmediate(table->Entries[size_t(VFXType::Explosion_Meteor)].Template.Get());
    const std::string gone = "VFXManager: a copy of Explosion_Meteor was destroyed with its parent and its template is gone";
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(VFXManager::GetVFX(VFXType::Explosion_Meteor), nullptr);
        EXPECT_EQ(VFXManager::GetVFX(VFXType::Explosion_Meteor), other);
    }
    EXPECT_EQ(LinesWith(*log, gone), 1);
}

TEST_F(VFXManagerTest, AKindBeyondAShortTableIsNotServedAndReportedOnce) {
    auto table = MakeTable(2);
    table->Entries.pop_back();  // one row short: the last kind has no entry
    VFXManager* m = MakeManager(table);
    const VFXType last = static_cast<VFXType>(kVFXTypeCount - 1);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(VFXManager::GetVFX(last), nullptr);
        EXPECT_EQ(VFXManager::PlayVFX(last, Vector3(1, 0, 0), "cast"), nullptr);
    }
    EXPECT_TRUE(m->ActiveVFX.empty());
    // Six requests are made, two in each of three rounds, and only one line may result.
    EXPECT_EQ(LinesWith(*log, "VFXManager: the effect table has no entry for kind " +
                                  std::to_string(kVFXTypeCount - 1) + "; it is not played"),
              1);
    // The kind before it has the last remaining row and is still served.
    EXPECT_TRUE(VFXManager::PlayVFX(static_cast<VFXType>(kVFXTypeCount - 2), Vector3(0, 0, 0)));
}

TEST_F(VFXManagerTest, DelayedDeactivationHidesInPlace) {
    MakeManager(MakeTable(1));
    GameObject* caller = Create("Caller");
    auto* owner = caller->AddComponent<Waiter>();
    auto v = VFXManager::PlayVFX(VFXType::Impact_Arrow_Base, Vector3(3, 1, 2));
    ASSERT_TRUE(v);
    // The delayed form hands back a routine that the caller's own behaviour runs.
    owner->StartCoroutine(VFXManager::DeactivateVFX(v, 0.5f));
    StepSeconds(0.4f);
    EXPECT_TRUE(v->Effect->activeSelf());
    // 0.4 s and 0.2 s make 0.6 s, past the 0.5 s delay.
    StepSeconds(0.2f);
    EXPECT_FALSE(v->Effect->activeSelf());
    // Unlike the immediate form, which returns a copy to the origin, the delayed one leaves it
    // where it was played.
    EXPECT_EQ(v->Effect->transform()->position(), Vector3(3, 1, 2));
}

TEST_F(VFXManagerTest, PoolSizeBelowOneIsServedWithOneCopyAndReported) {
    auto table = MakeTable(6);
    table->Entries[size_t(VFXType::Explosion_Ice)].PoolSize = 0;
    // The table's own check names the bad row, while the manager, built later, still serves that
    // kind with one copy.
    auto problems = table->Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Explosion_Ice"), std::string::npos);

    VFXManager* m = MakeManager(table);
    EXPECT_TRUE(log->Contains("VFXManager: entry 10 (Explosion_Ice) has pool size 0; using 1"));
    EXPECT_EQ(m->m_Instances[size_t(VFXType::Explosion_Ice)].size(), 1u);
    auto v = VFXManager::PlayVFX(VFXType::Explosion_Ice, Vector3(1, 1, 1));
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->Effect->activeSelf());
}

TEST_F(VFXManagerTest, TheGamesEffectTableHasAnEntryForEveryKind) {
    auto table = Resources::LoadAsset<VFXData>("Data/VFX/VFXData");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Entries.size(), static_cast<size_t>(kVFXTypeCount));
    EXPECT_TRUE(table->Check().empty());
    // Size alone would not reveal swapped rows; the manager goes by a row's position, so each name
    // must match the kind at its index.
    for (int i = 0; i < kVFXTypeCount; ++i) EXPECT_EQ(table->Entries[size_t(i)].Name, VFXTypeName(VFXType(i)));
    Resources::UnloadAll();
}
