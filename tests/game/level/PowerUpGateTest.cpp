/*
 * Drives an armed archer through power-up gates built from the level template and reads back what
 * a pass changed: tuning values, health and level, the bow's attack effects, notification cards,
 * haptic requests and the log. Pair builds a pair while it is dormant, sets its kinds and then
 * wakes it; Pass does the same with one gate shown and moves the archer through. The archer and
 * the card screen are shared through the fixture, and tuning values and log lines build up within
 * a test unless it resets them. Later tests count many random draws and look at the icon asset
 * directly.
 */
#include "game/level/PowerUpGate.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/RecordFields.h"
#include "engine/haptics/Haptics.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/PowerUpGateController.h"
#include "game/level/PowerUpIcons.h"
#include "game/level/PowerUpSpritesDataSO.h"
#include "game/level/UsedItemObject.h"
#include "game/ui/GameUI.h"
#include "engine/ui/Image.h"
#include "game/ui/UI_Notification.h"
#include "game/ui/UI_NotificationScreen.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using P = PowerUpType;

class PowerUpGateTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // the screens' manager with the game's notification cards on a canvas
        GameObject* canvas = Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* layer = Create("Notifications", canvas->transform());
        layer->AddComponent<RectTransform>()->StretchToParent();
        cards = layer->AddComponent<UI_NotificationScreen>();
        cards->_notificationTemplate = Resources::Load("Templates/UI/Notification");
        // The screen is both handed to GameUI and kept in cards, so cards shown through the game's
        // UI can be read back by NewestCard.
        Create("GameUI")->AddComponent<GameUI>()->_notificationScreen = cards;
        NewArcher(Vector3(0, 0, -10));
    }

    /// Header and description of the newest card ("" when none shows).
    std::pair<std::string, std::string> NewestCard() const {
        // The newest card is the last in the list. Its handle is tested too, because the list can
        // hold an entry whose card is gone; {} then gives two empty strings.
        if (cards->activeNotifications.empty() || !cards->activeNotifications.back()) return {};
        const UI_Notification* card = cards->activeNotifications.back().Get();
        return {card->header->text, card->description->text};
    }

    /// A fresh archer with a bow and the game's used-item icon.
    void NewArcher(Vector3 at) {
        // On the call from SetUp there is no archer yet, so nothing is destroyed. Later calls
        // replace it, and any pointer taken from the old archer, such as its stats, must be
        // fetched again.
        if (archer) Object::Destroy(archer->gameObject());
        archer = ArmedArcher(at);
        archer->_usedItemObjectTemplate = Resources::Load("Templates/Level/UsedItem");
        StepFrames(1);  // the archer takes its bow
    }

    /// The game's gate pair at z, fixed to the two kinds.
    PowerUpGateController* Pair(P first, P second, float z = 0.0f, bool enable1 = true, bool enable2 = true) {
        // The pair stays dormant until Wake, so its kinds and switches have to be written between
        // the two calls. The template itself asks for random gates; without clearing randomGates
        // the chosen kinds would be overwritten by a draw.
        auto* pair = Dormant<PowerUpGateController>("Templates/Level/PowerUpGates", Vector3(0, 0, z));
        pair->randomGates = false;
        pair->powerUpType1 = first;
        pair->powerUpType2 = second;
        pair->enablePowerUpGate1 = enable1;
        pair->enablePowerUpGate2 = enable2;
        Wake(pair);
        return pair;
    }
    /// Runs the archer through the first gate of a pair of kind at z.
    PowerUpGateController* Pass(P kind, float z = 0.0f) {
        // With the second gate switched off, its Random kind has no effect on the archer, and the
        // first gate alone can grant something.
        PowerUpGateController* pair = Pair(kind, P::Random, z, true, false);
        // The first gate of a pair stands at x = -1.5 and the second at x = 1.5, so the x of the
        // move picks the gate.
        MoveTo(archer, Vector3(-1.5f, 0, z));
        return pair;
    }
    // Counts used gates of whatever kind since the log was last cleared, so a test that passes
    // several gates sees their sum.
    int Uses() const { return LinesStartingWith("Use = "); }

    Character* archer = nullptr;
    UI_NotificationScreen* cards = nullptr;
};

using PP = GameSettings::PlayerParameters;

// One row of the table: the kind, the two texts of its card and the state expected after the pass.
// Rows are filled by position and may stop early, leaving the defaults of an unchanged archer, so
// a new member belongs at the end.
struct KindCase {
    P kind;
    const char* title;
    const char* text;
    /// The change of the tuning values (none: they stay).
    std::function<void(PP&)> parameters;
    /// Maximum health, health and level of the archer afterwards (it starts at 100, 40 and 1).
    float maxHealth = 100.0f, health = 40.0f;
    int level = 1;
    /// The attack effect the bow carries at level 1 afterwards (none: it carries none).
    const char* effect = nullptr;
};

TEST_F(PowerUpGateTest, EveryKindMakesTheChangeOfItsRowAndNothingElse) {
    const KindCase cases[] = {
        {P::FrontArrows, "Front Arrows", "+1 front arrows", [](PP& p) { p.projectileForwardLevel += 1; }},
        {P::SideArrows, "Side Arrows", "+1 to side arrows", [](PP& p) { p.projectileSpreadLevel += 1; }},
        {P::AttackDamage, "Attack Damage", "+2 to damage", [](PP& p) { p.damage += 2.0f; }},
        {P::AttackRate, "Attack Rate", "increase attack rate", [](PP& p) { p.weaponRate -= 0.05f; }},
        {P::CriticalDamage, "Critical Damage", "increase critical damage", [](PP& p) { p.criticalDamage += 50.0f; }},
        {P::CriticalDamageChance, "Critical Damage Chance", "increase critical damage chance",
         [](PP& p) { p.criticalChance += 10.0f; }},
        // the fraction 0.4 of the maximum is kept
        {P::IncreseHealth, "Increse Max Health", "+50 to max health", nullptr, 150.0f, 60.0f},
        {P::HealthRecovery, "Health Recovery", "recover 50 health", nullptr, 100.0f, 90.0f},
        {P::FireArrows, "Fire Arrows", "add fire damage to arrows", nullptr, 100, 40, 1, "FireDamageEffect"},
        {P::IceArrows, "Ice Arrows", "add ice damage to arrows", nullptr, 100, 40, 1, "IceDamageEffect"},
        {P::LightingArrows, "Lighting Arrows", "add lighting damage to arrows", nullptr, 100, 40, 1,
         "LightingDamageEffect"},
        {P::VoidArrows, "Void Arrows", "add void damage to arrows", nullptr, 100, 40, 1, "VoidDamageEffect"},
        {P::PoisonArrows, "Poison Arrows", "add poison damage to arrows", nullptr, 100, 40, 1, "PoisonDamageEffect"},
        {P::KnockBack, "Knock Back Arrows", "arrows can knock back enemies", nullptr, 100, 40, 1, "KnockDamageEffect"},
        {P::Stun, "Stun Arrows", "arrows can stun enemies", nullptr, 100, 40, 1, "StunDamageEffect"},
        {P::ObstacleRicochet, "Obstacle Ricochet", "+1 to ricochet from walls",
         [](PP& p) { p.projectileRicochetObstacleLevel += 1; }},
        {P::CharacterRicochet, "Enemy Ricochet", "+1 to ricochet from enemies",
         [](PP& p) { p.projectileRicochetCharacterLevel += 1; }},
        {P::Penentration, "Enemy Penentration", "+1 to enemies penentration",
         [](PP& p) { p.projectilePenetrationLevel += 1; }},
        {P::Burst, "Arrow Burst", "+1 arrow multiple shoot", [](PP& p) { p.projectileBurstLevel += 1; }},
        // the maximum grows by 10 x the new level, keeping the fraction 0.4
        {P::AddLevel, "Increase Level", "+1 to player level", nullptr, 120.0f, 48.0f, 2},
        {P::HummingArrows, "Arrow Tracking", "arrows can track enemies", [](PP& p) { p.projectileTracking = true; }},
    };
    // One row for each kind except Random; a row that gets lost fails here, before the loop could
    // pass without it.
    ASSERT_EQ(std::size(cases), 21u);
    // A copy, not a reference: the gates change the live settings, and each row has to start from
    // the same values again.
    const PP start = settings->playerParameters;
    float z = 0.0f;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(PowerUpTypeName(c.kind));
        settings->playerParameters = start;
        NewArcher(Vector3(0, 0, z - 5.0f));
        // Read after NewArcher, since the stats belong to the archer that was just created.
        CharacterData* stats = archer->characterData();
        // Leaves 40 of 100 health, so that recovering 50 shows as 90 and a larger maximum shows
        // whether the fraction is kept: 0.4 x 150 = 60.
        stats->ChangeHealth(-60);
        // The row's change is applied to a second copy of the starting values, which gives the
        // expected settings without repeating them in the table.
        PP expected = start;
        if (c.parameters) c.parameters(expected);

        Pass(c.kind, z);
        EXPECT_EQ(Lines(std::string("Use = ") + PowerUpTypeName(c.kind)), 1);
        // An empty list means that no field differs, so a gate that also touches an unrelated
        // value fails, and the message names that field.
        EXPECT_EQ(DifferingFields(settings->playerParameters, expected), std::vector<std::string>{});
        EXPECT_FLOAT_EQ(stats->stats.health, c.maxHealth);
        EXPECT_FLOAT_EQ(stats->health(), c.health);
        EXPECT_EQ(stats->level, c.level);
        const auto& carried = bow->weaponData->WeaponAttackEffects;
        if (c.effect) {
            // Exactly one effect is allowed, which also shows that nothing was carried over from
            // the bow of an earlier row.
            ASSERT_EQ(carried.size(), 1u);
            EXPECT_EQ(carried[0].first, c.effect);
            EXPECT_EQ(carried[0].second.level, 1);
        } else {
            EXPECT_TRUE(carried.empty());
        }
        EXPECT_EQ(NewestCard(), std::make_pair(std::string(c.title), std::string(c.text)));
        // Gates stand at z = 0, 10, 20 and so on, and the archer of each row starts 5 before its
        // own, clear of the pairs behind it.
        z += 10.0f;
    }
}

TEST_F(PowerUpGateTest, PassingAGateTakesThePairAwayThenShowsTheIconTheBurstAndVibrates) {
    PowerUpGateController* pair = Pair(P::FireArrows, P::IceArrows);
    PowerUpGate* fire = pair->powerUpGate1.Get();
    PowerUpGate* ice = pair->powerUpGate2.Get();
    const auto fireIcon = PowerUpIcons::Get(P::FireArrows);
    EXPECT_EQ(fire->_powerUpVisual->sprite, fireIcon);
    EXPECT_EQ(ice->_powerUpVisual->sprite, PowerUpIcons::Get(P::IceArrows));
    // Drops the lines logged while the level was set up, because the whole log is compared below,
    // including its order.
    log->lines.clear();

    MoveTo(archer, Vector3(-1.5f, 0, 0));
    EXPECT_FALSE(fire->gameObject()->activeSelf());
    EXPECT_FALSE(ice->gameObject()->activeSelf());
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Use = FireArrows", "SpawnUsedItem = PowerUps/FireArrows"}));
    ASSERT_NE(BowEffect("FireDamageEffect"), nullptr);
    EXPECT_EQ(BowEffect("IceDamageEffect"), nullptr);
    // the icon over the archer
    auto* icon = archer->gameObject()->GetComponentInChildren<UsedItemObject>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->_spriteRenderer->sprite, fireIcon);
    EXPECT_EQ(icon->transform()->localPosition(), Vector3::zero());
    // the burst, half a unit above the archer for 1.5 s
    const auto& attached = archer->characterData()->attachedVFX();
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].type, VFXType::Buff_PowerUp);
    EXPECT_EQ(attached[0].position, Vector3(0, 0.5f, 0));
    // A frame of the 1.5 s may already have run off by the time the move returns, hence the
    // tolerance of one frame.
    EXPECT_NEAR(attached[0].vfx->Timer, 1.5f, kFrame + 1e-4f);
    EXPECT_EQ(cards->activeNotifications.size(), 1u);
    EXPECT_EQ(NewestCard(), std::make_pair(std::string("Fire Arrows"), std::string("add fire damage to arrows")));
    // the card's badge is the kind's own icon, not the card's bolt
    const UI_Notification* card = cards->activeNotifications.back().Get();
    ASSERT_TRUE(card->kindIcon && card->defaultBadge);
    EXPECT_TRUE(card->kindIcon->gameObject()->activeInHierarchy());
    ASSERT_NE(card->kindIcon->sprite, nullptr);
    // The gate and the used-item icon hold the texture itself, while the card's image holds a
    // sprite made from it, so the comparison goes through sprite->texture.
    EXPECT_EQ(card->kindIcon->sprite->texture, fireIcon);
    EXPECT_FALSE(card->defaultBadge->activeSelf());
    ASSERT_EQ(haptics->requests.size(), 1u);
    EXPECT_EQ(haptics->requests[0].preset, HapticPreset::MediumImpact);
    // Slightly longer than the burst's 1.5 s, so it must have ended and been detached.
    StepSeconds(1.6f);
    EXPECT_TRUE(archer->characterData()->attachedVFX().empty());
    // gone for good: walking back through grants nothing
    MoveTo(archer, Vector3(-1.5f, 0, -3));
    MoveTo(archer, Vector3(1.5f, 0, 0));
    EXPECT_EQ(Uses(), 1);
}

TEST_F(PowerUpGateTest, OnlyACharacterOnThePlayerLayerPassesAGate) {
    struct Case {
        const char* what;
        const char* layer;
        bool character;
    };
    const Case cases[] = {
        {"an enemy", "Enemy", true},
        {"a character on the default layer", "Default", true},
        {"a body on the player layer without a character", "Player", false},
        {"an arrow", "Projectile", false},
    };
    PowerUpGateController* pair = Pair(P::AddLevel, P::FrontArrows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureSetup s;
        // The intruder is built like an ordinary figure; its layer and, for two rows, its missing
        // Character are what set it apart.
        s.enlist = false;
        Character* figure = Figure("Intruder", Vector3(-1.5f, 0, -5), s);
        GameObject* go = figure->gameObject();
        go->layer = LayerMask::NameToLayer(c.layer);
        // The component must be gone before the body reaches a gate, so it is destroyed at once.
        // go was taken beforehand because figure may not be used after this.
        if (!c.character) Object::DestroyImmediate(figure);
        // Places the body in each gate in turn and steps a frame, so that the overlap is noticed
        // at both.
        for (float x : {-1.5f, 1.5f}) {
            go->transform()->SetPosition(Vector3(x, 0, 0));
            StepFrames(1);
        }
        EXPECT_TRUE(pair->powerUpGate1->gameObject()->activeSelf());
        EXPECT_TRUE(pair->powerUpGate2->gameObject()->activeSelf());
        EXPECT_EQ(Uses(), 0);
        Object::Destroy(go);
        StepFrames(1);
    }
    // The same pair still works for the archer, which shows that the intruders were turned down
    // and the gates were not simply dead.
    MoveTo(archer, Vector3(1.5f, 0, 0));
    EXPECT_EQ(Lines("Use = FrontArrows"), 1);
}

TEST_F(PowerUpGateTest, TouchingBothGatesInOneStepGrantsOnlyOne) {
    PowerUpGateController* pair = Pair(P::AddLevel, P::AddLevel);
    MoveTo(archer, Vector3(0, 0, 0));  // the capsule overlaps both gates' volumes
    EXPECT_EQ(Uses(), 1);
    // Both gates raise the level, so a second grant in the same step would show as level 3.
    EXPECT_EQ(archer->characterData()->level, 2);
    EXPECT_FALSE(pair->powerUpGate1->gameObject()->activeSelf());
    EXPECT_FALSE(pair->powerUpGate2->gameObject()->activeSelf());
}

TEST_F(PowerUpGateTest, RepeatedGatesStack) {
    // Three gates take 0.05 each: 0.1 - 0.15 = -0.05.
    settings->playerParameters.weaponRate = 0.1f;
    for (int i = 0; i < 3; ++i) Pass(P::AttackRate, 10.0f * i);
    // no lower bound
    EXPECT_NEAR(settings->playerParameters.weaponRate, -0.05f, 1e-6f);
    Pass(P::FireArrows, 30.0f);
    Pass(P::FireArrows, 40.0f);
    ASSERT_EQ(bow->weaponData->WeaponAttackEffects.size(), 1u);
    // The second gate raises the level of the effect already carried instead of adding another
    // entry, so the list above still has size 1.
    EXPECT_EQ(BowEffect("FireDamageEffect")->level, 2);
}

TEST_F(PowerUpGateTest, FixedPairsShowTheirGatesAndDrawOnlyKindsLeftAtRandom) {
    PowerUpGateController* one = Pair(P::Stun, P::Burst, 0.0f, true, false);
    EXPECT_TRUE(one->powerUpGate1->gameObject()->activeSelf());
    EXPECT_FALSE(one->powerUpGate2->gameObject()->activeSelf());
    EXPECT_EQ(one->powerUpGate1->powerUpType(), P::Stun);
    EXPECT_EQ(one->powerUpType2, P::Burst);  // a hidden gate keeps its kind

    std::set<P> drawn;
    for (int i = 0; i < 40; ++i) {
        PowerUpGateController* pair = Pair(P::Random, P::Penentration, 20.0f + i * 5.0f);
        EXPECT_NE(pair->powerUpType1, P::Random);
        EXPECT_EQ(pair->powerUpGate1->powerUpType(), pair->powerUpType1);
        EXPECT_NE(pair->powerUpGate1->_powerUpVisual->sprite, nullptr);
        EXPECT_EQ(pair->powerUpGate2->powerUpType(), P::Penentration);
        drawn.insert(pair->powerUpType1);
    }
    // Forty even draws from 21 kinds give about 18 different ones on average, so more than 10
    // leaves wide room for chance while a draw stuck on a few kinds still fails.
    EXPECT_GT(drawn.size(), 10u);
}

TEST_F(PowerUpGateTest, RandomPairsShowOneGateOrBothAboutAThirdOfTheTimeEach) {
    constexpr int kLoads = 900;
    int firstOnly = 0, secondOnly = 0, both = 0, sameKind = 0;
    std::vector<int> kinds(kPowerUpTypeCount, 0);
    for (int i = 0; i < kLoads; ++i) {
        auto* pair = Dormant<PowerUpGateController>("Templates/Level/PowerUpGates", Vector3::zero());
        ASSERT_TRUE(pair->randomGates);  // the game's pairs are drawn
        pair->powerUpType1 = P::Stun;    // overwritten: a drawn pair draws its kinds
        Wake(pair);
        const bool a = pair->powerUpGate1->gameObject()->activeSelf();
        const bool b = pair->powerUpGate2->gameObject()->activeSelf();
        ASSERT_TRUE(a || b);
        // One of the three counters rises per load, since at least one gate is shown. With 900
        // loads about 300 are expected in each, and the bounds below accept 253 to 350.
        firstOnly += a && !b;
        secondOnly += !a && b;
        both += a && b;
        if (a) ++kinds[static_cast<int>(pair->powerUpGate1->powerUpType())];
        if (b) ++kinds[static_cast<int>(pair->powerUpGate2->powerUpType())];
        sameKind += a && b && pair->powerUpType1 == pair->powerUpType2;
        // The controller sits below the root of the template, so its parent is destroyed to remove
        // the whole pair.
        Object::Destroy(pair->transform()->parent()->gameObject());
        if (i % 100 == 99) StepFrames(1);
    }
    for (int n : {firstOnly, secondOnly, both}) {
        EXPECT_GT(n, kLoads * 0.28);
        EXPECT_LT(n, kLoads * 0.39);
    }
    EXPECT_EQ(kinds[0], 0);  // never Random
    // A load with both gates adds two kinds to the tally. Around 1200 gates are shown, about 57
    // per kind; the integer bounds then are 28 and 114.
    const int shown = firstOnly + secondOnly + 2 * both;
    for (int k = 1; k < kPowerUpTypeCount; ++k) {
        EXPECT_GT(kinds[k], shown / 21 / 2) << PowerUpTypeName(static_cast<P>(k));
        EXPECT_LT(kinds[k], shown / 21 * 2) << PowerUpTypeName(static_cast<P>(k));
    }
    // Roughly 300 loads show both gates, and one in 21 of those should match, about 14.
    EXPECT_GT(sameKind, 0);  // the two gates are drawn independently
}

TEST_F(PowerUpGateTest, IconAssetHoldsADistinctDrawnIconForEveryKind) {
    auto icons = Resources::LoadAsset<PowerUpSpritesDataSO>("Data/PowerUps/PowerUpSprites");
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->Check().empty());
    std::set<const Texture2D*> seen;
    for (int k = 1; k < kPowerUpTypeCount; ++k) {
        const P kind = static_cast<P>(k);
        SCOPED_TRACE(PowerUpTypeName(kind));
        const auto sprite = icons->GetPowerUpSprite(kind);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, std::string("PowerUps/") + PowerUpTypeName(kind));
        // The asset and the lookup used by the gates must return the same texture object, not
        // merely equal pictures.
        EXPECT_EQ(sprite, PowerUpIcons::Get(kind));
        // a round badge: opaque in the middle, clear in the corners
        EXPECT_GT(sprite->GetPixel(64, 64).a, 0.99f);
        EXPECT_LT(sprite->GetPixel(2, 2).a, 0.01f);
        seen.insert(sprite.get());
    }
    // The set holds addresses, so two kinds sharing one texture would leave fewer than 21 entries.
    EXPECT_EQ(seen.size(), 21u);
    EXPECT_EQ(icons->GetPowerUpSprite(P::Random), nullptr);
    // The kinds run from 1 to 21. A value just past the end or below zero must give null and not
    // reach outside the table.
    EXPECT_EQ(icons->GetPowerUpSprite(static_cast<P>(22)), nullptr);
    EXPECT_EQ(icons->GetPowerUpSprite(static_cast<P>(-1)), nullptr);
}

}  // namespace
