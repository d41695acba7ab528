// The game's ability data: the seven kinds, the bosses' variants and the bosses that carry them.
#include <functional>
#include <set>
#include <vector>
#include <string>

#include "engine/data/Instantiate.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "game/abilities/CloningAbility.h"
#include "game/abilities/DashAbility.h"
#include "game/abilities/HealAbility.h"
#include "game/abilities/JumpAbility.h"
#include "game/abilities/MeteorAbility.h"
#include "game/abilities/SpawnCreepsAbility.h"
#include "game/abilities/TwirlAbility.h"
#include "game/characters/EnemyCharacterSelector.h"
#include "tests/game/abilities/AbilityFixture.h"

namespace {

using AbilityAssetsTest = AbilityFixture;

/// The enemy kind a spawn-creeps asset summons; empty for another asset.
std::string CreepKind(const Ability* a) {
    // Each step may give null: the asset may be null or of another kind, the template may be
    // unset, or it may lack a selector. Every such case ends in the empty string, so callers can
    // compare the result without checks of their own.
    auto* s = dynamic_cast<const SpawnCreepsAbility*>(a);
    const auto* kind = s && s->creepTemplate ? s->creepTemplate->GetComponent<EnemyCharacterSelector>() : nullptr;
    // The enum registry looks names up by integer, hence the cast; the result is the enumerator's
    // own spelling, such as "Goblin_1".
    return kind ? EnumOf<EnemyType>().NameOf(static_cast<int64_t>(kind->section)) : "";
}

// Each table row pairs an asset name with a predicate on its runtime type, so one loop covers
// plain kinds and variants alike. A new asset needs only a new row.
TEST_F(AbilityAssetsTest, TheSevenAssetsLoadAsTheirKindsWithASlot) {
    struct Case {
        const char* name;
        std::function<bool(const Ability*)> isKind;
    };
    const Case cases[] = {
        {"JumpAbility", [](const Ability* a) { return dynamic_cast<const JumpAbility*>(a) != nullptr; }},
        {"TwirlAbility", [](const Ability* a) { return dynamic_cast<const TwirlAbility*>(a) != nullptr; }},
        {"DashAbility", [](const Ability* a) { return dynamic_cast<const DashAbility*>(a) != nullptr; }},
        {"MeteorAbility", [](const Ability* a) { return dynamic_cast<const MeteorAbility*>(a) != nullptr; }},
        {"SpawnCreepsAbility",
         [](const Ability* a) {
             auto* s = dynamic_cast<const SpawnCreepsAbility*>(a);
             // The plain summoner may bring any enemy, so only an EnemyCharacter on its template
             // is required; the boss variants below must also name the exact kind.
             return s && s->creepTemplate && s->creepTemplate->GetComponent<EnemyCharacter>();
         }},
        {"HealAbility", [](const Ability* a) { return dynamic_cast<const HealAbility*>(a) != nullptr; }},
        // the bosses' own variants
        {"MeteorStormAbility", [](const Ability* a) { return dynamic_cast<const MeteorAbility*>(a) != nullptr; }},
        {"SpawnGoblinsAbility", [](const Ability* a) { return CreepKind(a) == "Goblin_1"; }},
        {"SpawnWarriorsAbility", [](const Ability* a) { return CreepKind(a) == "Warrior_1"; }},
        {"CloningAbility", [](const Ability* a) { return dynamic_cast<const CloningAbility*>(a) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetRef<Ability> a = Resources::LoadAsset<Ability>(std::string("Data/Abilities/") + c.name);
        // This must stop the test on failure, because the lines below dereference the asset.
        ASSERT_TRUE(a);
        EXPECT_TRUE(c.isKind(a.Get()));
        // The name inside the asset has to equal its file name; the rotation tests below look for
        // these same names in the log.
        EXPECT_EQ(a->name, c.name);
        EXPECT_EQ(a->abilityType, AbilityType::Passive);
        EXPECT_GT(a->timer, 0.0f);
        EXPECT_FALSE(a->GetDescription().empty());
    }
    // The message is built only when the check fails, so front() is never called on an empty log.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(AbilityAssetsTest, TheBossTemplateRunsItsAbilitiesInTurnAgainstTheArcher) {
    GameObject* tmpl = Resources::Load("Templates/Characters/Boss");
    ASSERT_NE(tmpl, nullptr);
    // The boss stands at z = 8 and the half turn about y points it down -z, towards the archer at
    // the origin.
    GameObject* go = Instantiate(tmpl, Vector3(0, 0, 8), Quaternion::Euler({0, 180, 0}));
    auto* boss = go->GetComponent<EnemyCharacter>();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss);
    // The large health leaves room for forty seconds of attacks, and the check below measures
    // damage against the same figure.
    PlayerCharacter* archer = Archer(Vector3::zero(), 100000.0f);
    StepFrames(1);
    ASSERT_NE(boss->abilityController.Get(), nullptr);
    EXPECT_EQ(boss->abilityController->passiveTimedAbilities().size(), 6u);
    boss->Target = archer;
    StepSeconds(40.0f);
    const std::vector<std::string> order = {"Next Ability JumpAbility",        "Next Ability TwirlAbility",
                                            "Next Ability MeteorAbility",      "Next Ability DashAbility",
                                            "Next Ability SpawnCreepsAbility", "Next Ability HealAbility"};
    // The index moves on only when the next expected line appears, so other lines and repeats are
    // skipped. Jump, Jump, Twirl leaves it at 2; reaching 6 means all six came up in this order.
    size_t at = 0;
    for (const std::string& l : log->lines)
        if (at < order.size() && l == order[at]) ++at;
    EXPECT_EQ(at, order.size());
    EXPECT_GE(Lines("JumpAbility>OnUse"), 1);
    // Equal counts mean that no jump is still under way when the forty seconds end.
    EXPECT_EQ(Lines("JumpAbility>OnPostUse"), Lines("JumpAbility>OnUse"));
    EXPECT_GE(Lines("MeteorAbility>OnPostUse"), 1);
    EXPECT_LT(Health(archer), 100000.0f);
    // the creeps it summoned are goblins in the level, on the archer
    int creeps = 0;
    for (Transform* t : level->transform()->children())
        if (auto* e = t->gameObject()->GetComponent<EnemyCharacter>()) {
            ++creeps;
            EXPECT_EQ(e->Target.Get(), archer);
        }
    EXPECT_GE(creeps, 1);
}

// Each boss of the campaign runs its own rotation against the archer: every
// ability of its list comes up in order, and those that summon bring their
// own kind of creep.
TEST_F(AbilityAssetsTest, EachBossFightsWithItsOwnRotation) {
    struct Case {
        const char* boss;
        std::vector<std::string> rotation;
        const char* creep;  // empty: it summons nobody
    };
    const Case cases[] = {
        {"Boss_1", {"JumpAbility", "TwirlAbility", "SpawnGoblinsAbility"}, "Goblin_1"},
        {"Boss_2", {"DashAbility", "MeteorAbility", "HealAbility"}, ""},
        {"Boss_3",
         {"JumpAbility", "DashAbility", "TwirlAbility", "MeteorStormAbility", "SpawnWarriorsAbility", "HealAbility"},
         "Warrior_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss);
        // Lines from the previous boss would otherwise advance the match for this one.
        log->lines.clear();
        GameObject* tmpl = Resources::Load(std::string("Templates/Characters/") + c.boss);
        // A fatal check leaves the whole test, so the bosses after a failing one are not run.
        ASSERT_NE(tmpl, nullptr);
        GameObject* go = Instantiate(tmpl, Vector3(0, 0, 8), Quaternion::Euler({0, 180, 0}));
        auto* boss = go->GetComponent<EnemyCharacter>();
        ASSERT_NE(boss, nullptr);
        PlayerCharacter* archer = Archer(Vector3::zero(), 100000.0f);
        StepFrames(1);
        boss->Target = archer;
        StepSeconds(45.0f);
        size_t at = 0;
        for (const std::string& l : log->lines)
            if (at < c.rotation.size() && l == "Next Ability " + c.rotation[at]) ++at;
        EXPECT_EQ(at, c.rotation.size()) << "stopped before " << (at < c.rotation.size() ? c.rotation[at] : "");
        EXPECT_LT(Health(archer), 100000.0f);
        // The set folds many creeps of one kind into one entry, so five goblins give {"Goblin_1"},
        // while a single creep of another kind breaks the equality below.
        std::set<std::string> creeps;
        for (Transform* t : level->transform()->children())
            if (auto* kind = t->gameObject()->GetComponent<EnemyCharacterSelector>(); kind && t->gameObject() != go)
                creeps.insert(EnumOf<EnemyType>().NameOf(static_cast<int64_t>(kind->section)));
        EXPECT_EQ(creeps, std::string(c.creep).empty() ? std::set<std::string>{} : std::set<std::string>{c.creep});
        // Archer, boss and everything under the level go before the next case, which would
        // otherwise count these creeps as its own. The frame stepped afterwards separates the two
        // fights.
        Object::Destroy(archer->gameObject());
        Object::Destroy(go);
        for (Transform* t : level->transform()->children()) Object::Destroy(t->gameObject());
        StepFrames(1);
    }
}

}  // namespace
