#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class WeaponData;

/// The element trails of a projectile: one shows for each element among
/// the launching weapon's attack effects (physical effects show none).
class ProjectileDamageVisual : public Behaviour {
public:
    Ref<GameObject> fireParticles;
    Ref<GameObject> iceParticles;
    Ref<GameObject> lightingParticles;
    Ref<GameObject> voidParticles;
    Ref<GameObject> poisonParticles;

    /// Hides every trail, then shows those of weaponData's effects.
    void UpdateVisual(const WeaponData* weaponData);
};
