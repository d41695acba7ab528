// A figure's bar follows its CharacterData: level label, health fill, and
// a full experience fill raising the level exactly once.
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CharacterBar.h"
#include "game/ui/SlidingFill.h"
#include "tests/game/combat/CombatFixture.h"

namespace {
class CharacterBarLinkTest : public CombatFixture {
protected:
    struct Bar {
        GameObject* object;
        CharacterBar* bar;
        Image* health;
        Image* level;
        Text* label;
    };
    GameObject* Widget(const char* name, GameObject* parent) {
        GameObject* go = Create(name, parent->transform());
        go->AddComponent<RectTransform>();
        return go;
    }
    // The fields are wired by hand, and the fills sit under the bar object. The caller hands
    // b.object to the figure through FigureSetup::bar, so the bar has to exist before the figure
    // is made.
    Bar MakeBar() {
        Bar b{};
        b.object = Create("Bar");
        b.bar = b.object->AddComponent<CharacterBar>();
        b.health = Widget("Health", b.object)->AddComponent<Image>();
        b.level = Widget("Level", b.object)->AddComponent<Image>();
        b.label = Create("Label", b.object->transform())->AddComponent<Text>();
        b.bar->_healthBarFill = b.health;
        b.bar->_levelBarFill = b.level;
        b.bar->_characterLevel = b.label;
        return b;
    }
};
}  // namespace

TEST_F(CharacterBarLinkTest, BarShowsLevelHealthAndRaisesTheLevelOnceWhenFull) {
    Bar bar = MakeBar();
    FigureSetup s;
    s.player = true;
    s.bar = bar.object;
    Character* archer = Figure("Archer", Vector3::zero(), s);
    Character* goblin = Enemy("Goblin", Vector3(0, 0, 5), 10.0f, 1);
    StepFrames(1);
    EXPECT_EQ(bar.label->text, "lvl.1");

    // This hit takes 4 of the goblin's 10 health. It survives with 6, so no experience is paid yet
    // and the level stays 1 while the health fill is checked.
    AttackData hit(goblin, archer);
    hit.AddDamage(DamageType::Physical, 4);
    goblin->characterData()->Damage(hit);
    AttackData onArcher(archer, goblin);
    onArcher.AddDamage(DamageType::Physical, 25);
    archer->characterData()->Damage(onArcher);
    StepFrames(2);
    // The archer has 75 of 100 health left, hence 0.75. The expected place comes from the bar's
    // own offset through SlidingFill, so the check holds for whatever offset the bar uses.
    EXPECT_EQ(bar.health->rectTransform()->anchoredPosition, SlidingFill::Position(bar.bar->_maxOffsetPosition, 0.75f));

    AttackData kill(goblin, archer);
    kill.AddDamage(DamageType::Physical, 50);
    goblin->characterData()->Damage(kill);  // experience 1 of 1: the level fill is full
    StepFrames(3);
    EXPECT_EQ(archer->characterData()->level, 2);
    EXPECT_EQ(bar.label->text, "lvl.2");
    // The fill is back at its empty position, because raising the level uses up the experience. A
    // fill still standing at 1 could raise the level again in the three frames stepped above.
    EXPECT_EQ(bar.level->rectTransform()->anchoredPosition, SlidingFill::Position(bar.bar->_maxLevelOffsetPosition, 0.0f));
}
