#pragma once
#include <string>

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/combat/AttackEffect.h"
#include "game/combat/WeaponManager.h"
#include "tests/game/combat/CombatFixture.h"

/// The battlefield of the combat tests plus the attack-effect registry with
/// the game's nine effect assets, and helpers that copy the game's level
/// templates (gates, traps, chest) into the scene.
class LevelFixture : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        GameObject* registry = Create("WeaponManager");
        effects = registry->AddComponent<WeaponManager>();
        effects->fireAttackEffect = Effect("FireDamageEffect");
        effects->iceAttackEffect = Effect("IceDamageEffect");
        effects->lightingAttackEffect = Effect("LightingDamageEffect");
        effects->voidAttackEffect = Effect("VoidDamageEffect");
        effects->poisonAttackEffect = Effect("PoisonDamageEffect");
        effects->bleedingAttackEffect = Effect("BleedingDamageEffect");
        effects->stunAttackEffect = Effect("StunDamageEffect");
        effects->knockAttackEffect = Effect("KnockDamageEffect");
        effects->fireExplosionAttackEffect = Effect("FireExplosionDamageEffect");
    }

    static AssetRef<AttackEffect> Effect(const std::string& name) {
        return Resources::LoadAsset<AttackEffect>("Data/Combat/" + name);
    }

    /// A copy of the template under a holder that stays inactive until
    /// Wake(), so that fields can be set before the copy's Awake.
    template <class T>
    T* Dormant(const char* templateName, Vector3 position) {
        GameObject* holder = Create("Holder");
        holder->SetActive(false);
        GameObject* copy = Instantiate(Resources::Load(templateName), holder->transform());
        EXPECT_NE(copy, nullptr) << templateName;
        if (!copy) return nullptr;
        copy->transform()->SetPosition(position);
        return copy->GetComponent<T>();
    }
    /// Activates the holder of a Dormant copy.
    static void Wake(Component* c) { c->transform()->parent()->gameObject()->SetActive(true); }

    /// The archer with a bow (equipped in the next frame).
    Character* ArmedArcher(Vector3 position) {
        Character* archer = Player(position);
        bow = Arm(archer, Weapon::WeaponType::Ranged);
        return archer;
    }
    /// Entry of the bow's effect of that asset name (null when not carried).
    const WeaponData::WeaponAttackEffect* BowEffect(const std::string& name) const {
        return bow ? bow->weaponData->FindAttackEffect(name) : nullptr;
    }

    /// Teleports the figure and steps one frame (the physics reports entries in it).
    void MoveTo(Character* figure, Vector3 position) {
        figure->transform()->SetPosition(position);
        StepFrames(1);
    }

    WeaponManager* effects = nullptr;
    Weapon* bow = nullptr;
};
