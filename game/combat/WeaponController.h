#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Character;
class Weapon;

/// Holds a figure's weapon. Each frame the archer's weapon takes four
/// tuning parameters (forward and spread counts, arrow speed, rate), so a
/// gate's change is felt at the next shot; enemy weapons keep their own.
class WeaponController : public Behaviour {
public:
    Ref<::Weapon> weapon;

    /// Equips the weapon; called by the figure before its first frame.
    void Init(Character* character);
    void Attack();
    void AttackAtPoint(Vector3 point);

    void Update() override;
};
