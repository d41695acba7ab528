/*
 * Exercises a single character through its public calls: state changes and their animator
 * parameters, death with its ragdoll and delayed removal, the call for help to nearby figures, and
 * the item copy. The order within a death matters most: the figure is marked dead, listeners run,
 * the ragdoll lies for 2 s, the body sinks for half a second, and the object is then switched off
 * but not destroyed. Several tests take away the animator, ragdoll or curve to show that these
 * parts are optional, and they check that the log stays empty.
 */
#include "game/characters/Character.h"

#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/rendering/Texture2D.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

using CharacterTest = CharacterFixture;

// Each row gets a fresh figure whose parameters start away from their idle values, so both a
// change and the lack of one can be seen.
TEST_F(CharacterTest, SetStateSetsTheParametersOfTheNewState) {
    struct Case {
        const char* what;
        CharacterState from, to;
        bool ignoreAnimation, forceSet;
        // expected afterwards (the parameters start at IsAttacking true, MoveWeight 0.7, no trigger)
        bool idleTrigger, runTrigger, attacking;
        float moveWeight;
        bool dead;
    };
    using S = CharacterState;
    // Idle clears IsAttacking and zeroes MoveWeight, and ignoreAnimation does not prevent that;
    // for Run the flag only holds back the trigger. Attack zeroes the weight while AttackMove
    // leaves it at 0.7. Setting the same state again has no effect unless forceSet is given.
    const Case cases[] = {
        {"idle to idle does nothing", S::Idle, S::Idle, false, false, false, false, true, 0.7f, false},
        {"idle to idle forced sets them again", S::Idle, S::Idle, false, true, true, false, false, 0.0f, false},
        {"run to idle", S::Run, S::Idle, false, false, true, false, false, 0.0f, false},
        {"idle to run", S::Idle, S::Run, false, false, false, true, true, 0.7f, false},
        {"idle to run without animation", S::Idle, S::Run, true, false, false, false, true, 0.7f, false},
        {"run to run forced without animation", S::Run, S::Run, true, true, false, false, true, 0.7f, false},
        {"ignoreAnimation does not spare idle", S::Run, S::Idle, true, false, true, false, false, 0.0f, false},
        {"run to attack", S::Run, S::Attack, false, false, false, false, true, 0.0f, false},
        {"idle to attack-move", S::Idle, S::AttackMove, false, false, false, false, true, 0.7f, false},
        {"to dead", S::Run, S::Dead, false, false, false, false, true, 0.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character* figure = Figure("Figure", Vector3::zero());
        figure->state = c.from;
        Animator* anim = figure->animator();
        anim->SetBool("IsAttacking", true);
        anim->SetFloat("MoveWeight", 0.7f);
        // This row has to turn the bool on, which would go unnoticed if it started as true like in
        // the others.
        if (c.to == S::AttackMove) anim->SetBool("IsAttacking", false);
        figure->SetState(c.to, c.ignoreAnimation, c.forceSet);
        EXPECT_EQ(figure->state, c.to);
        EXPECT_EQ(anim->GetTrigger("Idle"), c.idleTrigger);
        EXPECT_EQ(anim->GetTrigger("Run"), c.runTrigger);
        // No row fires this trigger, not even the change to Attack: SetState leaves it alone.
        EXPECT_FALSE(anim->GetTrigger("Attack"));
        EXPECT_EQ(anim->GetBool("IsAttacking"), c.to == S::AttackMove ? true : c.attacking);
        EXPECT_FLOAT_EQ(anim->GetFloat("MoveWeight"), c.moveWeight);
        EXPECT_EQ(figure->isDead, c.dead);
        // Removed before the next row so that only one figure is alive at a time.
        Object::Destroy(figure->gameObject());
        StepFrames(1);
    }
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(CharacterTest, ParameterNamesComeFromTheFigure) {
    Character* figure = Figure("Figure", Vector3::zero());
    controller->parameters.push_back({"Walk", AnimatorParameterType::Trigger, 0.0f, false});
    controller->parameters.push_back({"Speed", AnimatorParameterType::Float, 0.0f, false});
    // The animator was bound before the two parameters were added, so it has to take in the
    // controller's list again before they can be set.
    figure->animator()->Rebind();
    figure->run_trigger = "Walk";
    figure->move_weight = "Speed";
    figure->SetState(CharacterState::Run, false, false);
    figure->SetMoveWeight(0.4f);
    EXPECT_TRUE(figure->animator()->GetTrigger("Walk"));
    EXPECT_FALSE(figure->animator()->GetTrigger("Run"));
    EXPECT_FLOAT_EQ(figure->animator()->GetFloat("Speed"), 0.4f);
    EXPECT_FLOAT_EQ(figure->animator()->GetFloat("MoveWeight"), 0.0f);
}

TEST_F(CharacterTest, PlayAnimationSwitchesAtOnceAndAFigureWithoutAnimatorIgnoresIt) {
    Character* figure = Figure("Figure", Vector3::zero());
    figure->PlayAnimation("level_up");
    // Read without stepping a frame: the switch happens inside the call.
    EXPECT_EQ(figure->animator()->GetCurrentStateName(), "level_up");
    // Without an animator the calls must still do their other work, so the state below changes to
    // Run although there is nothing to animate.
    figure->_animator = nullptr;
    figure->PlayAnimation("idle");
    figure->SetMoveWeight(1.0f);
    figure->SetState(CharacterState::Run, false, false);
    EXPECT_EQ(figure->state, CharacterState::Run);
}

// Die takes the direction of the throw. Both listeners run inside the call, in the order they were
// added; the first already sees isDead as true, printed as 1, and the second finds Target cleared
// although it was set before the death.
TEST_F(CharacterTest, DeathThrowsTheRagdollAndCallsTheListenersInOrder) {
    Character* figure = Figure("Goblin", Vector3::zero(), {1.0f, 3.0f});
    Character* enemy = Figure("Archer", Vector3(0, 0, -5));
    figure->Target = enemy;
    std::vector<std::string> calls;
    figure->OnDeathAction.AddListener([&] { calls.push_back("first " + std::to_string(figure->isDead)); });
    figure->OnDeathAction.AddListener([&] { calls.push_back(figure->Target ? "second, target" : "second"); });
    figure->Die(Vector3(0, 0, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second"}));
    EXPECT_EQ(figure->state, CharacterState::Dead);
    EXPECT_FALSE(figure->animator()->enabled());
    RagdollBody* ragdoll = figure->ragdollBody();
    for (const Ref<Collider>& c : ragdoll->ragdollCollider) EXPECT_TRUE(c->enabled());
    // The throw shows up as velocity only after a physics step.
    StepFrames(1);
    const float masses[] = {1.0f, 3.0f};
    for (size_t i = 0; i < 2; ++i) {
        Rigidbody* rb = ragdoll->ragdollRigidBody[i].Get();
        EXPECT_FALSE(rb->isKinematic);
        EXPECT_TRUE(rb->useGravity);
        // Every limb gets the same impulse of 15, so speed falls with mass: 15 / 1 = 15 for the
        // first limb and 15 / 3 = 5 for the second. The throw is along z, which keeps gravity out
        // of the figure compared.
        EXPECT_NEAR(rb->velocity.z, 15.0f / masses[i], 1e-3f) << "limb " << i;
        EXPECT_NEAR(rb->velocity.x, 0.0f, 1e-4f);
    }
    // the snapshot was taken when the ragdoll came on, before any step
    EXPECT_EQ(ragdoll->bodyParts[1].storedPosition, Vector3(0, 1.6f, 0));
}

// Frames are a sixtieth of a second, so 119 of them stop just short of the 2 s at which the
// ragdoll settles. Until then the root stays at its height.
TEST_F(CharacterTest, DeadFigureSinksAndIsSwitchedOffTwoAndAHalfSecondsLater) {
    Manager();
    Character* figure = Figure("Goblin", Vector3(0, 0, 3));
    figure->Die(Vector3::zero());
    GameObject* go = figure->gameObject();
    RagdollBody* ragdoll = figure->ragdollBody();
    StepFrames(119);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(ragdoll->ragdollRigidBody[0]->isKinematic);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 0.0f);
    StepFrames(1);  // 2 s: the ragdoll settles: kinematic, colliders off, where it fell
    EXPECT_TRUE(ragdoll->ragdollRigidBody[0]->isKinematic);
    EXPECT_FALSE(ragdoll->ragdollRigidBody[0]->useGravity);
    EXPECT_FALSE(ragdoll->ragdollCollider[0]->enabled());
    // 15 frames are 0.25 s, half of the half-second sinking. With the straight curve from Manager
    // that gives half of kSinkDepth; the tolerance covers a frame or so of difference.
    StepFrames(15);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_NEAR(go->transform()->position().y, -0.5f * Character::kSinkDepth, 0.05f);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 3.0f);
    // no earlier than 2.5 s after the death, and within a frame of it
    while (go->activeSelf() && Time::time < 2.6f) {
        EXPECT_LT(Time::time, 2.5f + 2 * kFrame);
        StepFrames(1);
    }
    EXPECT_FALSE(go->activeSelf());
    EXPECT_GE(Time::time, 2.5f);
    EXPECT_NEAR(go->transform()->position().y, -Character::kSinkDepth, 0.06f);
    EXPECT_TRUE(figure->isDead);
    // The object stays in the scene, inactive; removal does not free it.
    EXPECT_FALSE(go->IsDestroyRequested());
}

// With no curve to read, the body stays at height 0 during the sinking time, but the switch-off
// still comes at 2.5 s, before the 2.6 s stepped here.
TEST_F(CharacterTest, RemovalWorksWithoutAnAnimationManagerOrARagdoll) {
    Character* figure = Figure("Goblin", Vector3::zero());
    figure->_ragdollBody = nullptr;
    figure->_animator = nullptr;
    figure->Die(Vector3(1, 0, 0));
    StepSeconds(2.6f);
    EXPECT_FALSE(figure->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(figure->transform()->position().y, 0.0f);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

// The figure is already inactive when Die returns. Stepping 3 s covers the whole 2.5 s removal,
// and nothing may bring the figure back or write to the log in that time.
TEST_F(CharacterTest, ListenerThatSwitchesTheFigureOffEndsTheRemoval) {
    Character* figure = Figure("Goblin", Vector3::zero());
    figure->OnDeathAction.AddListener([figure] { figure->gameObject()->SetActive(false); });
    figure->Die(Vector3::zero());
    StepSeconds(3.0f);
    EXPECT_FALSE(figure->gameObject()->activeSelf());
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(CharacterTest, AgroReachesFiguresOnTheEnemyLayerWithinTen) {
    Character* caller = Figure("Caller", Vector3::zero());
    // Most figures here have no limbs, so the root collider alone decides whether they are found.
    // The player stands 30 away, on another layer.
    Character* player = Figure("Player", Vector3(0, 0, -30), {}, "Player");
    struct Place {
        const char* name;
        Vector3 position;
        const char* layer;
        bool dead;
        bool reached;
    };
    // The two distances lie on either side of the radius of 10, and the third row is near enough
    // but on the wrong layer. The dead figure is reached as well: the call does not filter by
    // isDead.
    const Place places[] = {
        {"At9.9", Vector3(9.9f, 0, 0), "Enemy", false, true},
        {"At10.5", Vector3(0, 0, 10.5f), "Enemy", false, false},
        {"OtherLayer", Vector3(0, 0, 5), "Default", false, false},
        {"Dead", Vector3(-3, 0, 0), "Enemy", true, true},
    };
    std::vector<Character*> figures;
    for (const Place& p : places) {
        figures.push_back(Figure(p.name, p.position, {}, p.layer));
        figures.back()->isDead = p.dead;
    }
    // a figure whose only collider within reach is on a child object is not reached
    Character* limbOnly = Figure("LimbOnly", Vector3(0, 0, -14), {}, "Enemy");
    GameObject* limb = Create("Limb", limbOnly->transform());
    limb->layer = LayerMask::NameToLayer("Enemy");
    // World position, so the limb lies 5 from the caller while its parent stays at 14.
    limb->transform()->SetPosition(Vector3(0, 0, -5));
    limb->AddComponent<SphereCollider>()->radius = 0.2f;

    caller->GetEnemyAgroFor(player);
    for (size_t i = 0; i < figures.size(); ++i)
        EXPECT_EQ(figures[i]->Target.Get() == player, places[i].reached) << places[i].name;
    EXPECT_EQ(caller->Target.Get(), player);  // the caller is on the layer too
    EXPECT_FALSE(limbOnly->Target);
    EXPECT_FALSE(player->Target);
}

// The log line carries the texture's name, or nothing after the equals sign for a null sprite.
// Without a template only the logging happens, so the child count stays at the two limbs.
TEST_F(CharacterTest, SpawnUsedItemLogsAndCopiesTheTemplateOverTheFigure) {
    Character* figure = Figure("Archer", Vector3(2, 0, 5));
    auto sprite = std::make_shared<Texture2D>("PowerUp_Fire", 4, 4);
    figure->SpawnUsedItem(sprite);
    figure->SpawnUsedItem(nullptr);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"SpawnUsedItem = PowerUp_Fire", "SpawnUsedItem = "}));
    EXPECT_EQ(figure->transform()->childCount(), 2);  // only the limbs

    // The template lives in a dormant scene, apart from the live one, and only its copy joins the
    // figure.
    Scene templates(Scene::Kind::Dormant);
    GameObject* item = templates.CreateGameObject("UsedItem");
    item->transform()->SetPosition(Vector3(7, 7, 7));
    figure->_usedItemObjectTemplate = item;
    figure->SpawnUsedItem(sprite);
    ASSERT_EQ(figure->transform()->childCount(), 3);
    Transform* copy = figure->transform()->GetChild(2);
    EXPECT_EQ(copy->name(), "UsedItem");
    // The template's own position of (7, 7, 7) is not carried over; the copy sits exactly on the
    // figure.
    EXPECT_EQ(copy->localPosition(), Vector3::zero());
    EXPECT_EQ(copy->position(), Vector3(2, 0, 5));
}

// Waking already enabled the ragdoll once, which made one record per limb. Switching it off keeps
// these, and switching it on appends two more, so records 0 and 2 both describe limb 0.
TEST_F(CharacterTest, RagdollLimbsWaitInertAndEachEnableAddsTheirRecords) {
    Character* figure = Figure("Goblin", Vector3::zero());
    RagdollBody* ragdoll = figure->ragdollBody();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(ragdoll->ragdollRigidBody[i]->isKinematic);
        EXPECT_FALSE(ragdoll->ragdollRigidBody[i]->useGravity);
        EXPECT_FALSE(ragdoll->ragdollCollider[i]->enabled());
    }
    ASSERT_EQ(ragdoll->bodyParts.size(), 2u);
    EXPECT_EQ(ragdoll->bodyParts[1].transform.Get(), ragdoll->ragdollRigidBody[1]->transform());
    ragdoll->SetEnabled(false);
    ragdoll->SetEnabled(true);
    EXPECT_EQ(ragdoll->bodyParts.size(), 4u);
    // kinematic limbs stay where the animation put them
    StepSeconds(0.5f);
    EXPECT_EQ(ragdoll->ragdollRigidBody[0]->transform()->position(), Vector3(0, 1, 0));
    ragdoll->ragdollRigidBody[0]->transform()->SetPosition(Vector3(1, 2, 3));
    // Storing refreshes every record, the repeated ones too, so both entries of limb 0 show its
    // new place.
    ragdoll->StoreBodyPartsTransform();
    EXPECT_EQ(ragdoll->bodyParts[0].storedPosition, Vector3(1, 2, 3));
    EXPECT_EQ(ragdoll->bodyParts[2].storedPosition, Vector3(1, 2, 3));
}

}  // namespace
