/*
 * Gives attack effects their common ground: hooks that do nothing unless overridden, a key taken
 * from the asset path, a percentage roll and an area explosion. The explosion builds a separate
 * hit for each figure's collider it finds and passes it to CharacterData::Damage, where immunity,
 * death and rewards are settled.
 */
#include "game/combat/AttackEffect.h"

#include <vector>

#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ScratchList.h"
#include "game/characters/Character.h"
#include "game/combat/AttackData.h"
#include "game/combat/CharacterData.h"
#include "game/vfx/VFXManager.h"

namespace {
const Vector3 kExplosionEffectOffset{0.0f, 1.5f, 0.0f};
}

void AttackEffect::OnAttack(CharacterData*, CharacterData*, AttackData&, int) {}
void AttackEffect::OnPostAttack(CharacterData*, CharacterData*, const AttackData&, int) {}

void AttackEffect::OnLoaded() {
    if (!name.empty()) return;
    // Keeps what follows the last slash: "Effects/FireDamageEffect" gives "FireDamageEffect", and
    // a path without a slash is used whole.
    const std::string& path = assetName();
    const size_t slash = path.find_last_of('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// At 25 the draw must fall below 0.25; at 0 or less the roll cannot succeed.
bool AttackEffect::Roll(float percentChance) { return Random::value() < percentChance / 100.0f; }

void AttackEffect::Explosion(VFXType effect, DamageType element, Vector3 position, float radius, int damage,
                             Character* source) {
    VFXManager::PlayVFX(effect, position + kExplosionEffectOffset);
    // Lent from lists kept for the program, so that a hit allocates nothing
    // (a damage that sets off another explosion borrows a list of its own).
    ScratchList<Collider*> hitList;
    std::vector<Collider*>& hits = *hitList;
    Physics::OverlapSphereNonAlloc(position, radius, hits, LayerMask::GetMask("Enemy"));
    // Asked again through the Ref for each hit, since damage to an earlier figure runs death code
    // and listeners in between.
    const Ref<Character> attacker(source);
    for (size_t i = 0; i < hits.size(); ++i) {
        Character* figure = hits[i]->gameObject()->GetComponent<Character>();
        CharacterData* data = figure ? figure->characterData() : nullptr;
        if (!data) continue;
        AttackData attack(figure, attacker.Get());
        attack.AddDamage(element, damage);
        data->Damage(attack);
    }
}

FW_REFLECT(AttackEffect) {
    type.Field("Description", &AttackEffect::Description).Field("damageType", &AttackEffect::damageType);
}
