// The game's ability data: the seven assets and the boss that carries them.
#include <functional>
#include <string>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/abilities/CloningAbility.h"
#include "game/abilities/DashAbility.h"
#include "game/abilities/HealAbility.h"
#include "game/abilities/JumpAbility.h"
#include "game/abilities/MeteorAbility.h"
#include "game/abilities/SpawnCreepsAbility.h"
#include "game/abilities/TwirlAbility.h"
#include "tests/game/abilities/AbilityFixture.h"

namespace {

using AbilityAssetsTest = AbilityFixture;

// Loads each asset by name and tells its kind by a dynamic_cast, so an asset that loads as another
// ability type fails even when its name is right.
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
             // The cast alone would pass with a broken reference, so the template must also
             // resolve and carry the EnemyCharacter that takes over the user's target.
             auto* s = dynamic_cast<const SpawnCreepsAbility*>(a);
             return s && s->creepTemplate && s->creepTemplate->GetComponent<EnemyCharacter>();
         }},
        {"HealAbility", [](const Ability* a) { return dynamic_cast<const HealAbility*>(a) != nullptr; }},
        {"CloningAbility", [](const Ability* a) { return dynamic_cast<const CloningAbility*>(a) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetRef<Ability> a = Resources::LoadAsset<Ability>(std::string("Data/Abilities/") + c.name);
        // Fatal, because the lines below dereference the asset.
        ASSERT_TRUE(a);
        EXPECT_TRUE(c.isKind(a.Get()));
        EXPECT_EQ(a->name, c.name);
        EXPECT_EQ(a->abilityType, AbilityType::Passive);
        // A passive ability with a zero timer is never scheduled, so this is what gives the asset
        // a slot in the rotation.
        EXPECT_GT(a->timer, 0.0f);
        EXPECT_FALSE(a->GetDescription().empty());
    }
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

// Runs the real boss for 40 s and reads the outcome from the log, the archer's health and the
// creeps left in the level.
TEST_F(AbilityAssetsTest, TheBossTemplateRunsItsAbilitiesInTurnAgainstTheArcher) {
    GameObject* tmpl = Resources::Load("Templates/Characters/Boss");
    ASSERT_NE(tmpl, nullptr);
    // Turned half round, the boss faces the archer at the origin.
    GameObject* go = Instantiate(tmpl, Vector3(0, 0, 8), Quaternion::Euler({0, 180, 0}));
    auto* boss = go->GetComponent<EnemyCharacter>();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss);
    // The health is this high so that the archer outlives the whole run; the rotation needs a
    // living target.
    PlayerCharacter* archer = Archer(Vector3::zero(), 100000.0f);
    StepFrames(1);
    ASSERT_NE(boss->abilityController.Get(), nullptr);
    // Six and not seven: CloningAbility is not among those the boss takes in turn, as the list
    // below shows.
    EXPECT_EQ(boss->abilityController->passiveTimedAbilities().size(), 6u);
    boss->Target = archer;
    StepSeconds(40.0f);
    const std::vector<std::string> order = {"Next Ability JumpAbility",        "Next Ability TwirlAbility",
                                            "Next Ability MeteorAbility",      "Next Ability DashAbility",
                                            "Next Ability SpawnCreepsAbility", "Next Ability HealAbility"};
    // Counts how far the expected order has been matched. Other lines and later rounds are passed
    // over, and at reaches 6 only if all six names appear in this sequence.
    size_t at = 0;
    for (const std::string& l : log->lines)
        if (at < order.size() && l == order[at]) ++at;
    EXPECT_EQ(at, order.size());
    EXPECT_GE(Lines("JumpAbility>OnUse"), 1);
    // Every jump that was begun has also reported its end.
    EXPECT_EQ(Lines("JumpAbility>OnPostUse"), Lines("JumpAbility>OnUse"));
    EXPECT_GE(Lines("MeteorAbility>OnPostUse"), 1);
    EXPECT_LT(Health(archer), 100000.0f);
    // the creeps it summoned are goblins in the level, on the archer
    int creeps = 0;
    // Children without an EnemyCharacter are skipped.
    for (Transform* t : level->transform()->children())
        if (auto* e = t->gameObject()->GetComponent<EnemyCharacter>()) {
            ++creeps;
            EXPECT_EQ(e->Target.Get(), archer);
        }
    EXPECT_GE(creeps, 1);
}

}  // namespace
