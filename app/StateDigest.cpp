/*
 * Turns the state of play into text fields that can be stored and compared exactly. Take reads the
 * game's singletons, writes single values as text, and folds the positions of enemies and
 * projectiles into one hash per list. FirstDifference then compares two digests field by field.
 * The field order is shared by the enum, the names and the values, and has to stay the same in all
 * three.
 */
#include "app/StateDigest.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/characters/EnabledEnemiesDataSO.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectileManager.h"
#include "game/core/GameCore.h"
#include "game/core/GameData.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameUI.h"

namespace {

// Indexes both values and FieldNames. A field added here needs its name at the same position there
// and a larger kFieldCount, or a mismatch is reported under the wrong name.
enum Field {
    kScreen,
    kLevel,
    kMoney,
    kArcherX,
    kArcherY,
    kArcherZ,
    kArcherHealth,
    kEnemiesAlive,
    kEnemiesHealth,
    kEnemiesPositions,
    kProjectiles,
    kProjectilesPositions,
    kRandom,
};

// Floats with every bit kept (nine digits read back to the same float).
std::string Float(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

std::string Hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// FNV-1a over the exact bits of positions, in list order.
struct Hash {
    // The starting value is also the result for an empty list, so no enemies still gives a valid,
    // repeatable text.
    uint64_t h = 0xcbf29ce484222325ULL;
    void Add(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Takes the low byte first by shifting, so the hash does not depend on the machine's
            // byte order.
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 0x100000001b3ULL;
        }
    }
    void Add(float f) {
        // The bits must be a uint32_t to reach the integer overload. Hashing bits rather than
        // values means 0.0 and -0.0 count as different.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(bits);
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

bool Shown(const Behaviour* b) { return b && b->gameObject()->activeInHierarchy(); }

// Several screens can be active at once, so the order of the tests decides: an end screen wins
// over the start screen, and that over the game screen.
std::string ScreenName() {
    const GameUI* ui = GameUI::Instance();
    if (!ui) return "none";
    if (Shown(ui->_winScreen.Get())) return "win";
    if (Shown(ui->_loseScreen.Get())) return "lose";
    if (Shown(ui->_startScreen.Get())) return "start";
    if (Shown(ui->_gameScreen.Get())) return "game";
    return "other";
}

}  // namespace

const std::array<const char*, StateDigest::kFieldCount>& StateDigest::FieldNames() {
    static const std::array<const char*, kFieldCount> names = {
        "screen",       "level",         "money",           "archer.x",    "archer.y",
        "archer.z",     "archer.health", "enemies.alive",   "enemies.health",
        "enemies.positions", "projectiles", "projectiles.positions", "random"};
    return names;
}

StateDigest StateDigest::Take(const Scene&) {
    StateDigest d;
    d.values[kScreen] = ScreenName();
    const GameData* data = GameData::Instance();
    // A dash marks a value that has no source yet, which keeps it apart from a real 0.
    d.values[kLevel] = data ? std::to_string(data->Level()) : "-";
    d.values[kMoney] = data ? std::to_string(data->Money()) : "-";

    const PlayerManager* manager = PlayerManager::Instance();
    const PlayerController* pc = manager ? manager->PlayerController.Get() : nullptr;
    const PlayerCharacter* archer = pc ? pc->character.Get() : nullptr;
    if (archer) {
        const Vector3 at = archer->transform()->position();
        d.values[kArcherX] = Float(at.x);
        d.values[kArcherY] = Float(at.y);
        d.values[kArcherZ] = Float(at.z);
        const CharacterData* stats = archer->characterData();
        d.values[kArcherHealth] = stats ? Float(stats->health()) : "-";
    } else {
        d.values[kArcherX] = d.values[kArcherY] = d.values[kArcherZ] = d.values[kArcherHealth] = "-";
    }

    int alive = 0;
    // A float sum depends on the order of adding, so two runs match here only if rounding falls
    // the same way; the list order matters as it does for the hash.
    float health = 0.0f;
    Hash enemies;
    const GameCore* core = GameCore::Instance();
    if (const EnabledEnemiesDataSO* set = core ? core->enabledEnemiesDataSO.Get() : nullptr) {
        for (const Ref<Character>& ref : set->Items) {
            const Character* c = ref.Get();
            if (!c || c->isDead) continue;
            ++alive;
            // A living enemy without stats still counts and adds its position, but no health.
            if (const CharacterData* stats = c->characterData()) health += stats->health();
            enemies.Add(c->transform()->position());
        }
    }
    d.values[kEnemiesAlive] = std::to_string(alive);
    d.values[kEnemiesHealth] = Float(health);
    d.values[kEnemiesPositions] = Hex(enemies.h);

    int flying = 0;
    Hash projectiles;
    if (const ProjectileManager* pm = ProjectileManager::Instance()) {
        for (const Ref<Projectile>& ref : pm->projectiles()) {
            const Projectile* p = ref.Get();
            // Inactive projectiles may still be listed; they are left out of both the count and
            // the hash.
            if (!p || !p->gameObject()->activeInHierarchy()) continue;
            ++flying;
            projectiles.Add(p->transform()->position());
        }
    }
    d.values[kProjectiles] = std::to_string(flying);
    d.values[kProjectilesPositions] = Hex(projectiles.h);
    d.values[kRandom] = Hex(Random::StateFingerprint());
    return d;
}

// Returns the lowest index, so the enum's order sets what is reported: if money and archer.x both
// differ, the answer is 2, money. Texts are compared whole, with no tolerance for small drifts.
int StateDigest::FirstDifference(const StateDigest& other) const {
    for (int i = 0; i < kFieldCount; ++i)
        if (values[i] != other.values[i]) return i;
    return -1;
}
