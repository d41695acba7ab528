// The authored figures: rigs, animator controllers and ragdolls of
// assets/Templates/Characters, played in a live scene.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/abilities/Ability.h"
#include "game/abilities/AbilityController.h"
#include "game/abilities/AbilityData.h"
#include "game/characters/EnemyCharacter.h"
#include "game/characters/EnemyCharacterSelector.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponData.h"
#include "game/vfx/VFXData.h"
#include "game/vfx/VFXManager.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

// Puts authored character templates into a live scene. Spawn makes the figure, Ground gives
// ragdolls something to land on, and Problems gathers unexpected log lines, so a test can end by
// requiring that there were none.
class FigureTemplates : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // Spawn and the VFX test load by relative path, so the assets directory must be set before
        // either is used.
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    }
    void TearDown() override {
        CharacterFixture::TearDown();
        // Unloading comes last, so the base fixture tears down its scene while the loaded assets
        // are still there, and the next test loads them afresh.
        Resources::UnloadAll();
    }
    Character* Spawn(const char* name, Vector3 position) {
        GameObject* tmpl = Resources::Load(std::string("Templates/Characters/") + name);
        // Null covers both a missing template and a copy without a Character, so a test can assert
        // on the one result.
        if (!tmpl) return nullptr;
        GameObject* copy = Instantiate(tmpl, position, Quaternion::identity());
        return copy ? copy->GetComponent<Character>() : nullptr;
    }
    /// Log lines other than the boss's registration of its abilities.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const std::string& l : log->lines)
            if (l.rfind("AbilityController>AddAbility>", 0) != 0) out.push_back(l);
        return out;
    }
    void Ground() {
        GameObject* g = Create("Ground");
        // The box is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height at
        // which figures are spawned. It reaches 20 units from the origin along x and z.
        g->transform()->SetPosition(Vector3(0, -0.5f, 0));
        g->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
    }
};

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
    // These add to the common states: the archer must have 5 + 2 = 7, and each enemy 5 + 7 = 12.
    const Case cases[] = {
        {"Archer", "Player", {"attack_once", "aim"}},
        {"Goblin", "Enemy", enemyStates},
        {"Caster", "Enemy", enemyStates},
        {"Boss", "Enemy", enemyStates},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        Character* figure = Spawn(c.figure, Vector3::zero());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->gameObject()->layer, LayerMask::NameToLayer(c.layer));
        Animator* animator = figure->animator();
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->controller);
        EXPECT_TRUE(animator->controller->Check().empty()) << animator->controller->Check().front();
        std::vector<std::string> states = common;
        states.insert(states.end(), c.states.begin(), c.states.end());
        for (const std::string& s : states) EXPECT_TRUE(animator->HasState(s)) << s;
        // The names are read from the figure's own fields, so a parameter renamed on only one
        // side, character or controller, is caught here.
        for (const std::string* p : {&figure->idle_trigger, &figure->run_trigger, &figure->attack_trigger,
                                     &figure->attack_bool, &figure->attack_speed_float, &figure->hit_trigger,
                                     &figure->move_weight})
            EXPECT_TRUE(animator->HasParameter(*p)) << *p;
        EXPECT_EQ(figure->rigidbody(), figure->GetComponent<Rigidbody>());
        ASSERT_NE(figure->collider(), nullptr);
        EXPECT_EQ(figure->collider()->gameObject(), figure->gameObject());
        EXPECT_TRUE(figure->collider()->isTrigger);
        RagdollBody* ragdoll = figure->ragdollBody();
        ASSERT_NE(ragdoll, nullptr);
        EXPECT_EQ(ragdoll->ragdollRigidBody.size(), 7u);
        EXPECT_EQ(ragdoll->ragdollCollider.size(), 7u);
        // The two lists are parallel: entry i of each must sit on the same object. The colliders
        // have to be off while the figure lives and is represented by its root trigger.
        for (size_t i = 0; i < ragdoll->ragdollRigidBody.size(); ++i) {
            ASSERT_TRUE(ragdoll->ragdollRigidBody[i]) << i;
            ASSERT_TRUE(ragdoll->ragdollCollider[i]) << i;
            EXPECT_EQ(ragdoll->ragdollCollider[i]->gameObject(), ragdoll->ragdollRigidBody[i]->gameObject());
            EXPECT_FALSE(ragdoll->ragdollCollider[i]->enabled());
        }
        // every state plays on this rig: each clip's bones are found
        for (const std::string& s : states) {
            // Each state is forced from its start and sampled for two frames; whatever that logs
            // fails the check after the loop.
            animator->Play(s, -1, 0.0f);
            StepFrames(2);
        }
    }
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

// Every enemy kind a level can name is a figure of its own under
// Templates/Characters/<kind>: it loads, says which kind it is, carries the
// states its attack and abilities play, and its family's tiers grow in
// threat; the three bosses fight with different sets of abilities.
TEST_F(FigureTemplates, EveryEnemyKindIsAFigureOfItsOwn) {
    const EnumInfo& kinds = EnumOf<EnemyType>();
    // The tier comparisons below name four goblins, four warriors and three bosses, 4 + 4 + 3 =
    // 11. Adding a kind means revising this count and, for a new tier, the loop bounds.
    ASSERT_EQ(kinds.values.size(), 11u);
    /// What a figure is made of, for the comparisons across kinds.
    struct Figure {
        std::string family;
        float health = 0.0f, height = 0.0f;
        int level = 0;
        std::set<std::string> abilities;
    };
    std::map<std::string, Figure> figures;
    for (const auto& [name, value] : kinds.values) {
        SCOPED_TRACE(name);
        // The enum value sets the place along z, 20 units apart, so figures left in the scene do
        // not overlap: value 3 stands at z = 60.
        Character* figure = Spawn(name.c_str(), Vector3(0, 0, 20.0f * static_cast<float>(value)));
        ASSERT_NE(figure, nullptr);
        auto* enemy = dynamic_cast<EnemyCharacter*>(figure);
        ASSERT_NE(enemy, nullptr);
        StepFrames(1);
        auto* selector = figure->GetComponent<EnemyCharacterSelector>();
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(static_cast<int64_t>(selector->section), value);
        EXPECT_EQ(selector->character.Get(), enemy);
        // The name prefix alone decides what is expected of a boss: the isBoss flag here and an
        // ability controller further down, both of which other kinds must lack.
        const bool boss = name.rfind("Boss_", 0) == 0;
        EXPECT_EQ(enemy->isBoss, boss);
        EXPECT_GT(enemy->fovRadius, 0.0f);

        ASSERT_NE(figure->weaponController.Get(), nullptr);
        const Weapon* weapon = figure->weaponController->weapon.Get();
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(weapon->weaponData.Get(), nullptr);
        std::vector<std::string> states = {"idle", "run", "hit", "level_up", "death"};
        // The weapon decides which attack states the rig needs: three for melee, one for ranged,
        // three for magic. A weapon of type None is reported without ending the test, so the
        // remaining checks still run.
        switch (weapon->weaponType) {
            case Weapon::WeaponType::Melee:
                states.insert(states.end(), {"enemy_attack_1", "enemy_attack_2", "enemy_attack_3"});
                break;
            case Weapon::WeaponType::Ranged: states.push_back("attack_once"); break;
            case Weapon::WeaponType::Magic:
                states.insert(states.end(), {"enemy_attack_magic_1", "enemy_attack_magic_2", "enemy_attack_magic_3"});
                break;
            case Weapon::WeaponType::None: ADD_FAILURE() << "a weapon that does nothing"; break;
        }
        Figure& f = figures[name];
        // The family is the text before the first underscore, "Goblin" for "Goblin_4". A name
        // without an underscore would be kept whole, since substr then runs to the end.
        f.family = name.substr(0, name.find('_'));
        f.health = figure->characterData()->stats.health;
        f.level = figure->characterData()->level;
        EXPECT_GT(weapon->weaponData->stats.attackRate, 0.0f);
        const auto* body = dynamic_cast<const CapsuleCollider*>(figure->collider());
        ASSERT_NE(body, nullptr);
        // The capsule height is in local units, so the world scale is applied before figures are
        // compared: height 2 at scale 1.5 counts as 3.
        f.height = body->height * figure->transform()->lossyScale().y;

        AbilityController* abilities = figure->abilityController.Get();
        EXPECT_EQ(abilities != nullptr, boss);
        if (abilities) {
            for (const AbilityData* a : abilities->passiveTimedAbilities()) {
                // The set collects type names rather than asset names, so two assets of the same
                // type count once towards the minimum of three.
                const TypeInfo* type = TypeRegistry::Of(*a->ability.Get());
                ASSERT_NE(type, nullptr);
                f.abilities.insert(type->name);
            }
            EXPECT_GE(f.abilities.size(), 3u);
            // Abilities play states of their own, on top of those the weapon needs. A name may be
            // listed twice, which only repeats the lookup.
            if (f.abilities.count("JumpAbility")) states.push_back("boss_jump");
            if (f.abilities.count("MeteorAbility") || f.abilities.count("SpawnCreepsAbility"))
                states.insert(states.end(), {"enemy_attack_magic_1", "enemy_attack_magic_2", "enemy_attack_magic_3"});
        }
        for (const std::string& s : states) EXPECT_TRUE(figure->animator()->HasState(s)) << s;
    }
    // tiers of a family: each one is tougher than the one before, and no lower in level
    for (const char* family : {"Goblin", "Warrior", "Boss"})
        for (int tier = 2; tier <= (std::string(family) == "Boss" ? 3 : 4); ++tier) {
            const std::string lower = std::string(family) + "_" + std::to_string(tier - 1);
            const std::string upper = std::string(family) + "_" + std::to_string(tier);
            // Health must rise strictly from tier to tier, while level may stay equal. The map's
            // operator[] creates a zeroed entry for an unknown name, so a missing upper tier would
            // fail here.
            EXPECT_GT(figures[upper].health, figures[lower].health) << upper;
            EXPECT_GE(figures[upper].level, figures[lower].level) << upper;
        }
    // warriors stand taller than goblins, bosses at least twice a goblin's height
    float tallestGoblin = 0.0f, shortestWarrior = 1e9f;
    for (const auto& [name, f] : figures) {
        if (f.family == "Goblin") tallestGoblin = std::max(tallestGoblin, f.height);
        if (f.family == "Warrior") shortestWarrior = std::min(shortestWarrior, f.height);
    }
    // Goblin_1 is the yardstick for both checks: if it were 1.0 tall, the shortest warrior would
    // have to exceed 1.2 and each boss reach 2.0.
    EXPECT_GT(shortestWarrior, figures["Goblin_1"].height * 1.2f);
    for (const char* boss : {"Boss_1", "Boss_2", "Boss_3"})
        EXPECT_GE(figures[boss].height, 2.0f * figures["Goblin_1"].height) << boss;
    EXPECT_NE(figures["Boss_1"].abilities, figures["Boss_2"].abilities);
    EXPECT_NE(figures["Boss_1"].abilities, figures["Boss_3"].abilities);
    EXPECT_NE(figures["Boss_2"].abilities, figures["Boss_3"].abilities);
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(FigureTemplates, RunAnimationLeavesFootstepDustAndIdleDoesNot) {
    GameObject* pool = Create("VFXManager");
    // The object is inactive while the manager is added, so VFXData is assigned before activation;
    // the pools are expected to be filled right after it.
    pool->SetActive(false);
    pool->AddComponent<VFXManager>()->VFXData = Resources::LoadAsset<VFXData>("Data/VFX/VFXData");
    pool->SetActive(true);
    VFXManager* manager = pool->GetComponent<VFXManager>();
    ASSERT_FALSE(manager->m_Instances.empty());
    auto& steps = manager->m_Instances[static_cast<size_t>(VFXType::Step_Trail)];
    auto active = [&] {
        int n = 0;
        for (auto& v : steps) n += v->Effect->activeSelf();
        return n;
    };
    for (const char* name : {"Archer", "Goblin"}) {
        SCOPED_TRACE(name);
        // Dust left by the previous figure is switched off, or it would be counted against this
        // one's idle second.
        for (auto& v : steps) v->Effect->SetActive(false);
        Character* figure = Spawn(name, Vector3(3, 0, 8));
        figure->EnableActions(false);  // the test drives the figure, not its own decisions
        StepSeconds(1.0f);
        EXPECT_EQ(active(), 0);
        figure->SetState(CharacterState::Run, false, false);
        StepFrames(20);
        ASSERT_GE(active(), 1);
        for (auto& v : steps)
            if (v->Effect->activeSelf()) {
                // Dust has to appear where the figure stands. The exact spawn point also shows
                // that the run state alone does not move the figure.
                EXPECT_EQ(v->Effect->transform()->position(), Vector3(3, 0, 8));
            }
        // the joystick's way: the move weight alone blends the idle state into the run
        figure->SetState(CharacterState::Idle, false, false);
        // The second lets the run fade out before the effects are cleared, so that dust counted
        // later comes from the blend.
        StepSeconds(1.0f);
        for (auto& v : steps) v->Effect->SetActive(false);
        figure->SetState(CharacterState::Run, true, false);
        figure->SetMoveWeight(1.0f);
        StepSeconds(1.0f);
        // The state is still idle, so the dust counted next can only come from the run motion
        // blended in by weight, not from a change of state.
        EXPECT_EQ(figure->animator()->GetCurrentStateName(0), "idle");
        EXPECT_GE(active(), 2);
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
    // The angle between the legs' local rotations is near 0 when they hang side by side and adds
    // up when they swing apart: 30 degrees forward and 30 back give 60.
    const float standing = Quaternion::Angle(legL->localRotation(), legR->localRotation());
    archer->SetState(CharacterState::Run, false, false);
    float widest = 0.0f;
    // The widest angle over 40 frames is kept, because a single sample could catch the legs just
    // as they pass each other.
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        widest = std::max(widest, Quaternion::Angle(legL->localRotation(), legR->localRotation()));
    }
    EXPECT_LT(standing, 5.0f);
    EXPECT_GT(widest, 50.0f);
    // attacking while moving: the bow arm comes up to the horizontal while the legs keep running
    archer->SetState(CharacterState::AttackMove, false, false);
    StepSeconds(0.5f);
    // The arm's local down axis is its direction in the world: (0, -1, 0) when hanging, (0, 0, 1)
    // when raised straight ahead. A z above 0.9 puts it within about 26 degrees of forward.
    const Vector3 bowArm = armL->TransformDirection(Vector3::down());
    EXPECT_GT(bowArm.z, 0.9f) << bowArm.x << " " << bowArm.y << " " << bowArm.z;
    // Layer 0 keeps the legs running while layer 1 holds the bow pose; both are checked, since
    // either could displace the other.
    EXPECT_EQ(archer->animator()->GetCurrentStateName(0), "run");
    EXPECT_EQ(archer->animator()->GetCurrentStateName(1), "aim");
    // The shot plays once on the upper layer and must give way to the aim by itself within 0.7
    // seconds.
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
    const Case cases[] = {{"Goblin", 1.0f},    {"Caster", 1.0f},   {"Boss", 1.6f},
                          {"Goblin_4", 1.1f}, {"Warrior_3", 1.5f}, {"Boss_3", 2.9f}};
    Ground();
    Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        Character* enemy = Spawn(c.figure, Vector3(0, 0, 0));
        ASSERT_NE(enemy, nullptr);
        enemy->EnableActions(false);
        enemy->SetState(CharacterState::Run, false, false);
        StepSeconds(0.3f);
        Transform* hips = enemy->transform()->Find("Hips");
        Transform* head = enemy->transform()->Find("Hips/Torso/Head");
        // The standing height is read before death, so the fall is judged against each figure's
        // own size.
        const float headStart = head->position().y;
        enemy->Die(Vector3(0, 0, 1));
        StepSeconds(1.8f);
        // fallen: the head is down near the ground, thrown along +z, and nothing sank through the floor
        EXPECT_LT(head->position().y, headStart * 0.5f);
        EXPECT_GT(head->position().z, 0.3f);
        for (const Ref<Rigidbody>& rb : enemy->ragdollBody()->ragdollRigidBody)
            EXPECT_GT(rb->transform()->position().y, -0.05f) << rb->gameObject()->name;
        // the limbs stayed joined: the head is still near the hips
        EXPECT_LT(Vector3::Distance(head->position(), hips->position()), 1.0f * c.size);
        // Only x and z are compared with this snapshot, which catches sliding across the floor.
        const Vector3 fallen = hips->position();
        StepSeconds(0.25f);  // settled: kinematic where it lay
        EXPECT_NEAR(hips->position().x, fallen.x, 0.05f);
        EXPECT_NEAR(hips->position().z, fallen.z, 0.05f);
        StepSeconds(0.5f);
        // By now 1.8 + 0.25 + 0.5 = 2.55 seconds have passed since death. The body is expected to
        // be deactivated, not destroyed, so the test destroys it before spawning the next figure
        // on the same spot.
        EXPECT_FALSE(enemy->gameObject()->activeSelf());
        Object::Destroy(enemy->gameObject());
        StepFrames(1);
    }
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

}  // namespace
