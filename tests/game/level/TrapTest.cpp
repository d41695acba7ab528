/*
 * Brings figures onto traps built from the game's templates and checks what the contact does: one
 * use, one hit, then shrinking away or breaking into pieces. The fixture class finds a trap, its
 * pooled explosion effect and its broken pieces, while stepping, moving and log counting come from
 * the base fixture. The tests place their objects, let at least a frame pass, bring a figure onto
 * the trap and then compare collider, health, log and scale. A disabled collider is the sign that
 * a trap has sprung. Several effects run on simulated time, so the waits between checks are part
 * of what is tested.
 */
#include "game/level/Trap.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/HunterTrap.h"
#include "game/level/SpikesTrap.h"
#include "tests/game/level/LevelFixture.h"

namespace {

class TrapTest : public LevelFixture {
protected:
    /// The game's trap template of that kind at position.
    Trap* Place(const std::string& kind, Vector3 position) {
        // A missing template and a template without a Trap component both give null, but only the
        // first records a failure here, naming the kind.
        GameObject* copy = Instantiate(Resources::Load("Templates/Level/" + kind), position, Quaternion::identity());
        EXPECT_NE(copy, nullptr) << kind;
        return copy ? copy->GetComponent<Trap>() : nullptr;
    }
    // Searches the pool of that effect type for a copy that is both active and at the given point;
    // an idle copy left there does not count.
    bool Shown(VFXType type, Vector3 at) const {
        for (auto& copy : vfx->m_Instances[static_cast<size_t>(type)])
            if (copy->Effect->activeSelf() && copy->Effect->transform()->position() == at) return true;
        return false;
    }
    /// The rigid bodies of the trap's broken model.
    static std::vector<Rigidbody*> Pieces(const Trap* trap) {
        std::vector<Rigidbody*> out;
        // The true argument takes in inactive pieces too, which is needed because the pieces are
        // also counted while the broken model is still switched off. A trap without a broken model
        // gives an empty list.
        if (const GameObject* broken = trap->crashObject.Get()) out = broken->GetComponentsInChildren<Rigidbody>(true);
        return out;
    }
    // Reads x alone, so a spike pop, which stretches only y, does not show up in this value.
    static float ScaleOf(const Component* c) { return c->transform()->localScale().x; }
};

struct KindCase {
    const char* kind;
    /// The asset added when created, at the template's level (none: no effect).
    const char* effect;
    int level;
    /// Log line of its use (none: it writes none).
    const char* line;
    /// Breaks into pieces with this explosion; otherwise it shrinks away.
    bool breaks;
    // Checked only when breaks is set; the shrinking rows carry a value that no check reads.
    VFXType explosion;
    /// Seconds until a shrinking trap is gone (its spike pop first).
    float goneAfter;
};

TEST_F(TrapTest, EachKindSpringsOnceOnThePlayerHitsItAndShrinksOrBreaks) {
    const KindCase cases[] = {
        {"HunterTrap", "StunDamageEffect", 5, "Hunter Trap Use", false, VFXType::Explosion_Smoke, 0.25f},
        {"SpikesTrap", "BleedingDamageEffect", 3, nullptr, false, VFXType::Explosion_Smoke, 0.45f},
        {"WoodTrap", "BleedingDamageEffect", 2, nullptr, false, VFXType::Explosion_Smoke, 0.25f},
        {"BarrelTrap", "FireExplosionDamageEffect", 2, "Barrel Trap Use", true, VFXType::Explosion_Fire, 0},
        {"BoxTrap", nullptr, 1, "Box Trap Use", true, VFXType::Explosion_Smoke, 0},
        {"WallTrap", nullptr, 1, "Wall Trap Use", true, VFXType::Explosion_Smoke, 0},
    };
    // Earlier traps stay in the scene, and a break also pushes pieces of a broken trap nearby, so
    // the kinds are placed 30 apart.
    float z = 0.0f;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const Vector3 at(0, 0, z);
        Trap* trap = Place(c.kind, at);
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->level, c.level);
        const WeaponData* weapon = trap->_weaponData.Get();
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(trap->_collider.Get(), nullptr);
        EXPECT_EQ(weapon->WeaponAttackEffects.size(), c.effect ? 1u : 0u);
        if (c.effect) {
            const auto* entry = weapon->FindAttackEffect(c.effect);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->level, c.level);
        }
        if (c.breaks) {
            EXPECT_TRUE(trap->mainObject->activeSelf());
            EXPECT_FALSE(trap->crashObject->activeSelf());
            // The pieces must already be on the Crashed layer before the break; another test here
            // shows that a body on that layer springs no trap.
            EXPECT_GE(Pieces(trap).size(), 6u);
            for (Rigidbody* piece : Pieces(trap))
                EXPECT_EQ(piece->gameObject()->layer, LayerMask::NameToLayer("Crashed"));
        }
        Character* archer = Player(at + Vector3(0, 0, -4));
        StepFrames(1);
        // Drops whatever was logged while placing and starting the objects, so the counts below
        // cover the contact alone.
        log->lines.clear();

        MoveTo(archer, at);
        EXPECT_FALSE(trap->_collider->enabled());
        int uses = 0;  // beside the effects' own lines
        // Matches any kind's use line, so a wrong or repeated one raises the count. Together with
        // the exact text check below, this means one use line and the right one.
        for (const std::string& l : log->lines) uses += l.find("Trap Use") != std::string::npos;
        EXPECT_EQ(uses, c.line ? 1 : 0);
        if (c.line) {
            EXPECT_EQ(Lines(c.line), 1);
        }
        // Only an upper bound, since an attack effect may already have taken more health. Kinds
        // without an effect must match the weapon damage exactly.
        EXPECT_LE(Health(archer), 100.0f - weapon->stats.damage);
        if (!c.effect) {
            EXPECT_FLOAT_EQ(Health(archer), 100.0f - weapon->stats.damage);
        }

        if (c.breaks) {
            EXPECT_FALSE(trap->mainObject->activeSelf());
            EXPECT_TRUE(trap->crashObject->activeSelf());
            EXPECT_TRUE(Shown(c.explosion, at + Vector3::up()));
            StepFrames(2);
            for (Rigidbody* piece : Pieces(trap)) {
                // blown apart and upwards (the centre of the push lies 2 below the trap)
                EXPECT_GT(piece->velocity.y, 1.0f) << piece->gameObject()->name;
                const Vector3 away = piece->transform()->position() - at;
                // The dot product of horizontal velocity and horizontal offset is negative for a
                // piece flying inwards: offset (1, 0, 0) with velocity (-2, 3, 0) gives -2 and
                // fails. The small negative limit lets through a piece sitting almost on the
                // centre line.
                EXPECT_GT(Vector3::Dot(Vector3(piece->velocity.x, 0, piece->velocity.z), Vector3(away.x, 0, away.z)), -1e-3f);
            }
            const float pieceScale = ScaleOf(Pieces(trap)[0]);
            // The two waits bracket the shrinking: the pieces keep their size for 1.9 s and are
            // under a tenth of it 0.35 s later, at about 2.25 s.
            StepSeconds(1.9f);
            EXPECT_FLOAT_EQ(ScaleOf(Pieces(trap)[0]), pieceScale);  // still whole
            StepSeconds(0.35f);
            for (Rigidbody* piece : Pieces(trap)) {
                EXPECT_LT(ScaleOf(piece), 0.1f * pieceScale);
                EXPECT_TRUE(piece->gameObject()->activeInHierarchy());  // left in place, not removed
            }
            // Breaking kinds shrink their pieces one by one and never the trap's root, unlike the
            // other kinds, whose root itself shrinks.
            EXPECT_FLOAT_EQ(ScaleOf(trap), 1.0f);
        } else {
            StepSeconds(c.goneAfter);
            EXPECT_LT(ScaleOf(trap), 0.1f);
            EXPECT_TRUE(trap->gameObject()->activeSelf());
        }
        // the archer walking on finds it spent
        const float health = Health(archer);
        // Leaving and coming back makes a new contact; standing still on the trap would not test a
        // second entry.
        MoveTo(archer, at + Vector3(0, 0, -3));
        MoveTo(archer, at);
        EXPECT_FLOAT_EQ(Health(archer), health);
        Object::Destroy(archer->gameObject());
        z += 30.0f;
    }
}

TEST_F(TrapTest, AnEnemySpringsATrapAndTakesItsHit) {
    Trap* trap = Place("BoxTrap", Vector3::zero());
    Character* goblin = Enemy("Goblin", Vector3(0, 0, 5));
    StepFrames(1);
    MoveTo(goblin, Vector3::zero());
    EXPECT_FALSE(trap->_collider->enabled());
    // The box has no attack effect, so the health lost is exactly the weapon's damage.
    EXPECT_FLOAT_EQ(Health(goblin), 100.0f - trap->_weaponData->stats.damage);
    EXPECT_EQ(Lines("Box Trap Use"), 1);
}

TEST_F(TrapTest, OnlyCharactersOfThePlayerOrEnemyLayerSpringATrap) {
    struct Case {
        const char* what;
        const char* layer;
        bool character;
    };
    // A trap needs both a fitting layer and a Character. The second row fails only on the layer,
    // the third only on the component, and the other two on both.
    const Case cases[] = {
        {"an arrow", "Projectile", false},
        {"a character on the default layer", "Default", true},
        {"a body on the enemy layer without a character", "Enemy", false},
        {"a broken piece", "Crashed", false},
    };
    // One trap serves all the rows, so a row that sprang it would make the following ones fail as
    // well; the trace tells which came first.
    Trap* trap = Place("WoodTrap", Vector3::zero());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureSetup s;
        s.enlist = false;
        Character* figure = Figure("Intruder", Vector3(0, 0, 5), s);
        // Fetched before the component may be destroyed, because figure must not be used after
        // that while the object itself lives on.
        GameObject* go = figure->gameObject();
        go->layer = LayerMask::NameToLayer(c.layer);
        if (!c.character) Object::DestroyImmediate(figure);
        StepFrames(1);
        go->transform()->SetPosition(Vector3::zero());
        StepFrames(2);
        EXPECT_TRUE(trap->_collider->enabled());
        EXPECT_FLOAT_EQ(ScaleOf(trap), 1.0f);
        Object::Destroy(go);
        // Lets the destroyed body leave the scene before the next row places its own.
        StepFrames(1);
    }
}

TEST_F(TrapTest, ATrapKillPaysThePlayerNothing) {
    Character* archer = Player(Vector3(0, 0, -20));
    Trap* trap = Place("WallTrap", Vector3::zero());
    Character* goblin = Enemy("Goblin", Vector3(0, 0, 5), 5.0f, 3);
    StepFrames(1);
    // Taken after the first frame, so only what the kill itself changes can make a difference.
    const int money = data->Money();
    MoveTo(goblin, Vector3::zero());
    EXPECT_TRUE(goblin->isDead);
    EXPECT_FALSE(trap->_collider->enabled());
    EXPECT_EQ(data->Money(), money);
    EXPECT_FLOAT_EQ(archer->characterData()->experience, 0.0f);
}

TEST_F(TrapTest, AJawTrapEnteredByTwoInOneStepSpringsOnce) {
    auto* trap = static_cast<HunterTrap*>(Place("HunterTrap", Vector3::zero()));
    Character* archer = Player(Vector3(0, 0, -5));
    Character* goblin = Enemy("Goblin", Vector3(0, 0, 5));
    StepFrames(1);
    // Both positions are set directly, with no frame in between, so the trap meets the two figures
    // in the same step.
    archer->transform()->SetPosition(Vector3(0, 0, -0.3f));
    goblin->transform()->SetPosition(Vector3(0, 0, 0.3f));
    StepFrames(1);
    EXPECT_EQ(Lines("Hunter Trap Use"), 1);
    const float damage = trap->_weaponData->stats.damage;
    // Adds two truth values: exactly one figure may have taken the full damage. Both hit would
    // give 2, neither 0.
    EXPECT_EQ((Health(archer) <= 100.0f - damage) + (Health(goblin) <= 100.0f - damage), 1);
    // closed: a second use does nothing
    trap->Use(goblin);
    trap->Use(archer);
    EXPECT_EQ(Lines("Hunter Trap Use"), 1);
    // A second hit would take someone down to about 100 - 2 * damage, below this limit for any
    // damage above 1; the extra 1 is slack.
    EXPECT_GE(std::min(Health(archer), Health(goblin)), 100.0f - damage - 1.0f);
}

TEST_F(TrapTest, JawsWobbleWhileOpenThenJumpAndSnapShut) {
    auto* trap = static_cast<HunterTrap*>(Place("HunterTrap", Vector3::zero()));
    Transform* left = trap->leftJaw.Get();
    Transform* right = trap->rightJaw.Get();
    Transform* jaws = trap->trapJaw.Get();
    ASSERT_TRUE(left && right && jaws);
    EXPECT_FLOAT_EQ(trap->baseLeftZ, 0.0f);
    EXPECT_FLOAT_EQ(trap->baseRightZ, 0.0f);
    // Turns the angle into a signed one, so 300 degrees reads as -60 and the two jaws can be
    // compared by sign.
    auto z = [](const Transform* t) { return Mathf::DeltaAngle(0.0f, t->localEulerAngles().z); };
    for (int i = 0; i < 20; ++i) {
        StepFrames(1);
        // With both base angles at 0 the wobble is the whole angle, and the left and right jaw
        // share its sign; only closing turns them opposite ways.
        const float wobble = trap->delta * std::cos(Time::time * trap->freq);
        EXPECT_NEAR(z(left), wobble, 1e-3f);
        EXPECT_NEAR(z(right), wobble, 1e-3f);  // in the same phase
    }

    Character* archer = Player(Vector3(0, 0, -5));
    StepFrames(1);
    MoveTo(archer, Vector3::zero());
    EXPECT_TRUE(trap->isClosed);
    // At 0.4 of the closing time the jaws must be in mid-jump and past 60 degrees; the next wait
    // brings the total to 1.4 closing times, when everything has settled.
    StepSeconds(trap->closeTime * 0.4f);
    EXPECT_GT(jaws->localPosition().y, 0.3f);  // in the air
    EXPECT_LT(z(left), -60.0f);
    EXPECT_GT(z(right), 60.0f);
    StepSeconds(trap->closeTime);
    EXPECT_EQ(jaws->localPosition(), Vector3::zero());
    EXPECT_EQ(jaws->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_NEAR(z(left), trap->leftClosedAngle, 1e-3f);
    EXPECT_NEAR(z(right), trap->rightClosedAngle, 1e-3f);
    // no wobble once shut
    StepFrames(10);
    // A wobble still running would pull the jaw off its closed angle by up to delta.
    EXPECT_NEAR(z(left), trap->leftClosedAngle, 1e-3f);
}

TEST_F(TrapTest, SpikesPopUpTripleThenShrinkAway) {
    auto* trap = static_cast<SpikesTrap*>(Place("SpikesTrap", Vector3::zero()));
    Character* archer = Player(Vector3(0, 0, -5));
    StepFrames(1);
    MoveTo(archer, Vector3::zero());
    float highest = 0.0f;
    // Samples before stepping, so the moment of contact counts too. Width and depth must hold at 1
    // throughout, meaning the shrinking starts only after these samples.
    for (int i = 0; i < 12; ++i) {
        const Vector3 s = trap->transform()->localScale();
        EXPECT_FLOAT_EQ(s.x, 1.0f);
        EXPECT_FLOAT_EQ(s.z, 1.0f);
        highest = std::max(highest, s.y);
        StepFrames(1);
    }
    // The tolerance allows for the peak falling between two frames.
    EXPECT_NEAR(highest, 3.0f, 0.05f);
    StepSeconds(0.25f);
    EXPECT_LT(ScaleOf(trap), 0.1f);
}

TEST_F(TrapTest, ABreakPushesThePiecesOfAnotherBrokenTrapNearbyAgain) {
    Trap* first = Place("BoxTrap", Vector3(0, 0, 0));
    Trap* second = Place("BoxTrap", Vector3(0, 0, 6));
    Character* archer = Player(Vector3(0, 0, -5));
    StepFrames(1);
    MoveTo(archer, Vector3(0, 0, 0));
    // Long enough for the pieces to fly, yet well before they start to shrink, so the second push
    // meets them at full size.
    StepSeconds(0.5f);
    std::vector<Vector3> before;
    for (Rigidbody* piece : Pieces(first)) before.push_back(piece->velocity);
    MoveTo(archer, Vector3(0, 0, 6));
    ASSERT_FALSE(second->_collider->enabled());
    StepFrames(1);
    int pushed = 0;
    // Pieces are matched with their earlier velocities by index, which holds only while the broken
    // model's hierarchy stays the same.
    const std::vector<Rigidbody*> pieces = Pieces(first);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // away from the second box (towards -z) and up
        const Vector3 change = pieces[i]->velocity - before[i];
        // A piece going from z velocity 0.4 to -0.6 changes by -1 and counts if it also gained
        // height speed. Gravity alone only lowers y, so the upward gain has to come from the push.
        pushed += change.z < -0.5f && change.y > 0.2f;
    }
    EXPECT_EQ(pushed, static_cast<int>(pieces.size()));
    // and shrunk away again 2 s after the second break, from the size they then had
    StepSeconds(2.3f);
    for (Rigidbody* piece : Pieces(first)) EXPECT_LT(ScaleOf(piece), 0.1f);
}

}  // namespace
