// Numbers over hit figures and the hit flash, in the main scene with
// level 1: hits made by the game's own combat code, heals, and a volley
// larger than the pool.
#include "game/ui/UI_DamageNumbers.h"

#include <functional>
#include <vector>

#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/characters/EnemyCharacter.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponController.h"
#include "game/core/GameCore.h"
#include "game/core/GameSettings.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"
#include "tests/game/MainSceneFixture.h"

namespace {

class DamageNumbersTest : public MainSceneFixture {
protected:
    void Boot() {
        BootMainScene();
        numbers = GameUI::Instance()->gameObject()->GetComponentInChildren<UI_DamageNumbers>();
        ASSERT_NE(numbers, nullptr);
        const PlayerController* pc = PlayerManager::Instance()->PlayerController.Get();
        archer = pc ? pc->character.Get() : nullptr;
        ASSERT_NE(archer, nullptr);
        const WeaponController* wc = archer->weaponController.Get();
        bow = wc ? wc->weapon.Get() : nullptr;
        ASSERT_NE(bow, nullptr);
        GameCore::Instance()->CurrentLevel->gameObject()->GetComponentsInChildren<EnemyCharacter>(enemies);
        ASSERT_FALSE(enemies.empty());
    }
    GameSettings::PlayerParameters& Params() { return GameSettings::Instance()->playerParameters; }

    UI_DamageNumbers* numbers = nullptr;
    PlayerCharacter* archer = nullptr;
    Weapon* bow = nullptr;
    std::vector<EnemyCharacter*> enemies;
};

// Each kind of change as the combat code makes it, and how its number reads.
TEST_F(DamageNumbersTest, HitsAndHealsShowTheirNumberInTheirKindsLook) {
    Boot();
    EnemyCharacter* goblin = enemies.front();
    // health enough for every case
    CharacterData* goblinData = goblin->characterData();
    goblinData->stats.health = 1000.0f;
    goblinData->RecoverHealth(1000);
    CharacterData* archerData = archer->characterData();
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool(const std::string&)> reads;
        Color color;
        bool bigger;
    };
    const auto digitsOnly = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    const Case cases[] = {
        {"an arrow", [&] { Params().criticalChance = -1.0f; bow->Attack(goblin); }, digitsOnly, numbers->damageColor,
         false},
        {"a critical arrow", [&] { Params().criticalChance = 100.0f; bow->Attack(goblin); }, digitsOnly,
         numbers->criticalColor, true},
        {"burning", [&] {
             AttackData burn(goblin, nullptr);
             burn.AddDamage(DamageType::Fire, 3);
             goblin->characterData()->Damage(burn);
         },
         [](const std::string& t) { return t == "3"; }, numbers->fireColor, false},
        {"poison with a little of the arrow's own", [&] {
             AttackData hit(goblin, nullptr);
             hit.AddDamage(DamageType::Physical, 1);
             hit.AddDamage(DamageType::Poison, 4);
             goblin->characterData()->Damage(hit);
         },
         [](const std::string& t) { return t == "5"; }, numbers->poisonColor, false},
        {"a goblin's blow on the archer", [&] {
             AttackData blow(archer, goblin);
             blow.AddDamage(DamageType::Physical, 6);
             blow.critical = true;
             archerData->Damage(blow);
         },
         [](const std::string& t) { return t == "6"; }, numbers->hurtColor, true},
        {"a heal", [&] {
             archerData->ChangeHealth(-40);
             archerData->RecoverHealth(25);
         },
         [](const std::string& t) { return t == "+25"; }, numbers->healColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        StepFrames(1);
        const Text* text = numbers->latest();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(c.reads(text->text)) << text->text;
        EXPECT_NEAR(text->color.r, c.color.r, 1e-3f);
        EXPECT_NEAR(text->color.g, c.color.g, 1e-3f);
        EXPECT_NEAR(text->color.b, c.color.b, 1e-3f);
        EXPECT_GT(text->color.a, 0.5f);
        const float scale = text->transform()->localScale().x;
        if (c.bigger)
            EXPECT_GE(scale, numbers->criticalScale);
        else
            EXPECT_FLOAT_EQ(scale, 1.0f);
    }
    // a heal that finds the health full shows nothing
    archerData->RecoverHealth(1000);
    const int shown = numbers->shownCount();
    archerData->RecoverHealth(5);
    EXPECT_EQ(numbers->shownCount(), shown);
}

// A volley larger than the pool takes the oldest numbers over: no text is
// made after the layer starts, the newest hit always shows, and every number
// fades away after its life.
TEST_F(DamageNumbersTest, AVolleyLargerThanThePoolReusesItsTexts) {
    Boot();
    const size_t pool = numbers->pool().size();
    ASSERT_EQ(pool, static_cast<size_t>(numbers->poolSize));
    const size_t children = numbers->transform()->childCount();
    CharacterData* target = enemies.front()->characterData();
    for (int i = 0; i < numbers->poolSize + 16; ++i) {
        CharacterData::HealthChange c;
        c.data = target;
        c.amount = -(100 + i);
        CharacterData::OnAnyHealthChange.Invoke(c);
    }
    StepFrames(1);
    EXPECT_EQ(numbers->transform()->childCount(), children);
    EXPECT_EQ(numbers->shownCount(), numbers->poolSize);
    ASSERT_NE(numbers->latest(), nullptr);
    EXPECT_EQ(numbers->latest()->text, std::to_string(100 + numbers->poolSize + 15));
    StepSeconds(numbers->lifeTime + 0.1f);
    EXPECT_EQ(numbers->shownCount(), 0);
    for (const Ref<Text>& t : numbers->pool()) EXPECT_FLOAT_EQ(t->color.a, 0.0f);
}

// The flash brightens every part of the hit figure for a moment and then
// gives each part back its own glow, also the parts that glow of themselves.
TEST_F(DamageNumbersTest, AHitFigureFlashesAndGetsItsOwnColoursBack) {
    Boot();
    EnemyCharacter* goblin = enemies.front();
    std::vector<MeshRenderer*> parts;
    goblin->gameObject()->GetComponentsInChildren<MeshRenderer>(parts);
    ASSERT_FALSE(parts.empty());
    parts.front()->material.emission = Color(0.2f, 0.1f, 0.0f, 1.0f);  // a part with a glow of its own
    std::vector<Color> own;
    for (MeshRenderer* r : parts) own.push_back(r->material.emission);
    Params().criticalChance = -1.0f;
    bow->Attack(goblin);
    StepFrames(1);
    EXPECT_TRUE(numbers->IsFlashing(goblin));
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_GT(parts[i]->material.emission.g, own[i].g) << i;
    // hit again while flashing: the flash starts over and still ends on the own colours
    StepFrames(3);
    bow->Attack(goblin);
    StepSeconds(numbers->flashTime + 0.05f);
    EXPECT_FALSE(numbers->IsFlashing(goblin));
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->material.emission, own[i]) << i;
}

}  // namespace
