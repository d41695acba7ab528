/*
 * Reduces a weapon's attack effects to one flag per element, then switches each trail object to
 * match its flag. Every trail is set on every call, on or off, so a reused projectile keeps no
 * trail from its previous launch.
 */
#include "game/combat/ProjectileDamageVisual.h"

#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/combat/WeaponData.h"

namespace {
void Show(const Ref<GameObject>& trail, bool on) {
    // A trail reference that resolves to nothing is skipped, so a projectile may lack some of the
    // trails.
    if (GameObject* go = trail.Get()) go->SetActive(on);
}
}  // namespace

void ProjectileDamageVisual::UpdateVisual(const WeaponData* weaponData) {
    bool fire = false, ice = false, lighting = false, voidTrail = false, poison = false;
    // A null weaponData leaves every flag false, which turns all trails off. Flags add up: two
    // fire effects and one poison effect show the fire and poison trails together.
    if (weaponData)
        for (const auto& [key, entry] : weaponData->WeaponAttackEffects) {
            switch (entry.damageType) {
                case DamageType::Fire: fire = true; break;
                case DamageType::Ice: ice = true; break;
                case DamageType::Lighting: lighting = true; break;
                case DamageType::Void: voidTrail = true; break;
                case DamageType::Poison: poison = true; break;
                case DamageType::Physical: break;
            }
        }
    Show(fireParticles, fire);
    Show(iceParticles, ice);
    Show(lightingParticles, lighting);
    Show(voidParticles, voidTrail);
    Show(poisonParticles, poison);
}

FW_REFLECT(ProjectileDamageVisual) {
    type.Field("fireParticles", &ProjectileDamageVisual::fireParticles)
        .Field("iceParticles", &ProjectileDamageVisual::iceParticles)
        .Field("lightingParticles", &ProjectileDamageVisual::lightingParticles)
        .Field("voidParticles", &ProjectileDamageVisual::voidParticles)
        .Field("poisonParticles", &ProjectileDamageVisual::poisonParticles);
}
