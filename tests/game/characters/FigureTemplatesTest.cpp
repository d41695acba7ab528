// The authored figures: rigs, animator controllers and ragdolls of
// assets/Templates/Characters, played in a live scene.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/vfx/VFXData.h"
#include "game/vfx/VFXManager.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

// Tests that play copies of the authored templates rather than figures built in code. A test
// spawns a figure by template name, drives it through SetState, PlayAnimation or Die, steps the
// scene and reads bones, colliders and pooled effects. The log is part of the result: two of the
// tests end by requiring that Problems() is empty.
class FigureTemplates : public CharacterFixture {
protected:
    // The assets directory is set after the base set-up, so it is the one in force when a test
    // body loads its first template.
    void SetUp() override {
        CharacterFixture::SetUp();
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    }
    // The scene goes first and the loaded assets after it, so figures still alive at the end of a
    // test are torn down while their templates remain loaded.
    void TearDown() override {
        CharacterFixture::TearDown();
        Resources::UnloadAll();
    }
    // Returns null both when the template does not load and when the copy has no Character, so
    // callers assert on the result before they use it.
    Character* Spawn(const char* name, Vector3 position) {
        GameObject* tmpl = Resources::Load(std::string("Templates/Characters/") + name);
        if (!tmpl) return nullptr;
        GameObject* copy = Instantiate(tmpl, position, Quaternion::identity());
        return copy ? copy->GetComponent<Character>() : nullptr;
    }
    /// Log lines other than the boss's registration of its abilities.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the start of the line and nowhere else, so this is a
        // prefix test. A line that merely mentions the prefix further on still counts as a
        // problem.
        for (const std::string& l : log->lines)
            if (l.rfind("AbilityController>AddAbility>", 0) != 0) out.push_back(l);
        return out;
    }
    // The box is 1 high and centred at y -0.5, so its top face lies at y 0, the height the figures
    // are spawned at. It reaches 20 units from the origin along x and z.
    void Ground() {
        GameObject* g = Create("Ground");
        g->transform()->SetPosition(Vector3(0, -0.5f, 0));
        g->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
    }
};

// Checks a template against the names the game code relies on: states, animator parameters, layer
// and ragdoll parts. An edit to a rig or controller that drops one of them fails here under the
// figure's name.
TEST_F(FigureTemplates, FiguresCarryTheStatesTheGamePlays) {
    struct Case {
        const char* figure;
        const char* layer;
        std::vector<std::string> states;
    };
    const std::vector<std::string> common = {"idle", "run", "level_up", "hit", "death"};
    const std::vector<std::string> enemyStates = {"enemy_attack_1",       "enemy_attack_2",       "enemy_attack_3",
                                                  "enemy_attack_magic_1", "enemy_attack_magic_2", "enemy_attack_magic_3",
                                                  "boss_jump"};
    // The three enemies share one list, so boss_jump and the magic attacks are demanded of the
    // goblin too, not just of the figures that suggest them.
    const Case cases[] = {
        {"Archer", "Player", {"attack_once", "aim"}},
        {"Goblin", "Enemy", enemyStates},
        {"Caster", "Enemy", enemyStates},
        {"Boss", "Enemy", enemyStates},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        Character* figure = Spawn(c.figure, Vector3::zero());
        // A fatal assertion leaves the whole test, so a figure that does not load also ends the
        // checks of those listed after it.
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->gameObject()->layer, LayerMask::NameToLayer(c.layer));
        Animator* animator = figure->animator();
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->controller);
        // The streamed message is evaluated only when the expectation fails, which is when Check()
        // has an entry; front() is therefore not called on an empty list.
        EXPECT_TRUE(animator->controller->Check().empty()) << animator->controller->Check().front();
        std::vector<std::string> states = common;
        states.insert(states.end(), c.states.begin(), c.states.end());
        for (const std::string& s : states) EXPECT_TRUE(animator->HasState(s)) << s;
        // The parameter names are read from the figure's own fields, so a name changed on the
        // template is compared with its controller and not with a literal in the test.
        for (const std::string* p : {&figure->idle_trigger, &figure->run_trigger, &figure->attack_trigger,
                                     &figure->attack_bool, &figure->attack_speed_float, &figure->hit_trigger,
                                     &figure->move_weight})
            EXPECT_TRUE(animator->HasParameter(*p)) << *p;
        // The ragdoll limbs have bodies and colliders too. The figure must hold those of its root
        // object as its main ones, or it would be moved and hit by a limb.
        EXPECT_EQ(figure->rigidbody(), figure->GetComponent<Rigidbody>());
        ASSERT_NE(figure->collider(), nullptr);
        EXPECT_EQ(figure->collider()->gameObject(), figure->gameObject());
        EXPECT_TRUE(figure->collider()->isTrigger);
        RagdollBody* ragdoll = figure->ragdollBody();
        ASSERT_NE(ragdoll, nullptr);
        EXPECT_EQ(ragdoll->ragdollRigidBody.size(), 7u);
        EXPECT_EQ(ragdoll->ragdollCollider.size(), 7u);
        // The two ragdoll lists run in parallel: entry i of both belongs to the same limb object.
        // The limb colliders must be off while the figure lives, leaving the root trigger as the
        // one that takes hits.
        for (size_t i = 0; i < ragdoll->ragdollRigidBody.size(); ++i) {
            ASSERT_TRUE(ragdoll->ragdollRigidBody[i]) << i;
            ASSERT_TRUE(ragdoll->ragdollCollider[i]) << i;
            EXPECT_EQ(ragdoll->ragdollCollider[i]->gameObject(), ragdoll->ragdollRigidBody[i]->gameObject());
            EXPECT_FALSE(ragdoll->ragdollCollider[i]->enabled());
        }
        // every state plays on this rig: each clip's bones are found
        for (const std::string& s : states) {
            // The loop itself asserts nothing. Two frames let the clip be applied to the rig, and
            // a complaint about it would show up as a log line, which the check after the last
            // figure picks up.
            animator->Play(s, -1, 0.0f);
            StepFrames(2);
        }
    }
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(FigureTemplates, RunAnimationLeavesFootstepDustAndIdleDoesNot) {
    GameObject* pool = Create("VFXManager");
    // The object stays inactive while VFXData is assigned, so the manager wakes up with its data
    // in place and can fill its pool. The assertion below confirms that the pool was built.
    pool->SetActive(false);
    pool->AddComponent<VFXManager>()->VFXData = Resources::LoadAsset<VFXData>("Data/VFX/VFXData");
    pool->SetActive(true);
    VFXManager* manager = pool->GetComponent<VFXManager>();
    ASSERT_FALSE(manager->m_Instances.empty());
    // A reference into the manager's pool, so later reads see the copies as they are at that
    // moment.
    auto& steps = manager->m_Instances[static_cast<size_t>(VFXType::Step_Trail)];
    auto active = [&] {
        int n = 0;
        for (auto& v : steps) n += v->Effect->activeSelf();
        return n;
    };
    for (const char* name : {"Archer", "Goblin"}) {
        SCOPED_TRACE(name);
        // Dust from the previous figure may still be showing; hiding it makes the counts below
        // belong to this figure alone.
        for (auto& v : steps) v->Effect->SetActive(false);
        // A spot away from the origin, so that dust left at a default position would not pass the
        // position check.
        Character* figure = Spawn(name, Vector3(3, 0, 8));
        figure->EnableActions(false);  // the test drives the figure, not its own decisions
        StepSeconds(1.0f);
        EXPECT_EQ(active(), 0);
        figure->SetState(CharacterState::Run, false, false);
        StepFrames(20);
        ASSERT_GE(active(), 1);
        // Hidden copies are skipped because they may hold the position of an earlier use.
        for (auto& v : steps)
            if (v->Effect->activeSelf()) {
                EXPECT_EQ(v->Effect->transform()->position(), Vector3(3, 0, 8));
            }
        // the joystick's way: the move weight alone blends the idle state into the run
        figure->SetState(CharacterState::Idle, false, false);
        StepSeconds(1.0f);
        // Cleared again, so the count at the end comes from the blended run and not from the run
        // state played before.
        for (auto& v : steps) v->Effect->SetActive(false);
        // With true as the second argument the animator stays in its idle state, as the name check
        // below shows. The footsteps must then come from the run motion mixed in by the move
        // weight.
        figure->SetState(CharacterState::Run, true, false);
        figure->SetMoveWeight(1.0f);
        StepSeconds(1.0f);
        EXPECT_EQ(figure->animator()->GetCurrentStateName(0), "idle");
        EXPECT_GE(active(), 2);
        // Destruction takes effect with the frame that follows, so one is stepped before the next
        // figure appears.
        Object::Destroy(figure->gameObject());
        StepFrames(1);
    }
}

TEST_F(FigureTemplates, RunPoseMovesTheLegsAndTheAimRaisesTheBowArm) {
    Character* archer = Spawn("Archer", Vector3::zero());
    Transform* legL = archer->transform()->Find("Hips/LegL");
    Transform* legR = archer->transform()->Find("Hips/LegR");
    Transform* armL = archer->transform()->Find("Hips/Torso/ArmL");
    ASSERT_TRUE(legL && legR && armL);
    StepSeconds(0.5f);
    const float standing = Quaternion::Angle(legL->localRotation(), legR->localRotation());
    archer->SetState(CharacterState::Run, false, false);
    // The legs pass each other in a stride, and at that moment the angle between them is small.
    // Taking the widest of 40 frames keeps the result independent of where in the stride a single
    // sample would fall.
    float widest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        widest = std::max(widest, Quaternion::Angle(legL->localRotation(), legR->localRotation()));
    }
    EXPECT_LT(standing, 5.0f);
    EXPECT_GT(widest, 50.0f);
    // attacking while moving: the bow arm comes up to the horizontal while the legs keep running
    archer->SetState(CharacterState::AttackMove, false, false);
    StepSeconds(0.5f);
    // The arm hangs along its local down axis, so turning that axis into world space gives the
    // direction it points. The archer faces +z, and a z above 0.9 means within about 26 degrees of
    // straight ahead.
    const Vector3 bowArm = armL->TransformDirection(Vector3::down());
    EXPECT_GT(bowArm.z, 0.9f) << bowArm.x << " " << bowArm.y << " " << bowArm.z;
    // Layer 0 carries the legs and layer 1 the bow arm, so the run and the aim are current at the
    // same time.
    EXPECT_EQ(archer->animator()->GetCurrentStateName(0), "run");
    EXPECT_EQ(archer->animator()->GetCurrentStateName(1), "aim");
    // The shot replaces the aim on layer 1 at once, with no frame in between, and within 0.7 s the
    // layer has gone back to aiming by itself.
    archer->PlayAnimation("attack_once");
    EXPECT_EQ(archer->animator()->GetCurrentStateName(1), "attack_once");
    StepSeconds(0.7f);
    EXPECT_EQ(archer->animator()->GetCurrentStateName(1), "aim");
}

TEST_F(FigureTemplates, KilledEnemiesFallOnTheGroundAwayFromTheBlowAndAreRemoved) {
    struct Case {
        const char* figure;
        /// The rig's size against the goblin's.
        float size;
    };
    const Case cases[] = {{"Goblin", 1.0f}, {"Caster", 1.0f}, {"Boss", 1.6f}};
    Ground();
    Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        Character* enemy = Spawn(c.figure, Vector3(0, 0, 0));
        ASSERT_NE(enemy, nullptr);
        // Its own decisions are off, so the running pose and the blow are the whole cause of how
        // it falls.
        enemy->EnableActions(false);
        enemy->SetState(CharacterState::Run, false, false);
        StepSeconds(0.3f);
        Transform* hips = enemy->transform()->Find("Hips");
        Transform* head = enemy->transform()->Find("Hips/Torso/Head");
        // Taken before the death, since the ragdoll moves the head from then on. Half of the
        // figure's own height serves the larger boss as well as the goblin.
        const float headStart = head->position().y;
        enemy->Die(Vector3(0, 0, 1));
        // The waits add up around the removal, 2.5 s after death: 1.8 s to fall, 0.25 s to show
        // that it lies still, then 0.5 s more, which makes 2.55 s.
        StepSeconds(1.8f);
        // fallen: the head is down near the ground, thrown along +z, and nothing sank through the floor
        EXPECT_LT(head->position().y, headStart * 0.5f);
        EXPECT_GT(head->position().z, 0.3f);
        for (const Ref<Rigidbody>& rb : enemy->ragdollBody()->ragdollRigidBody)
            EXPECT_GT(rb->transform()->position().y, -0.05f) << rb->gameObject()->name;
        // the limbs stayed joined: the head is still near the hips
        EXPECT_LT(Vector3::Distance(head->position(), hips->position()), 1.0f * c.size);
        const Vector3 fallen = hips->position();
        StepSeconds(0.25f);  // settled: kinematic where it lay
        EXPECT_NEAR(hips->position().x, fallen.x, 0.05f);
        EXPECT_NEAR(hips->position().z, fallen.z, 0.05f);
        StepSeconds(0.5f);
        // Removal switches the object off but does not destroy it, so the pointer can still be
        // read here and the test destroys the figure itself.
        EXPECT_FALSE(enemy->gameObject()->activeSelf());
        Object::Destroy(enemy->gameObject());
        StepFrames(1);
    }
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

}  // namespace
