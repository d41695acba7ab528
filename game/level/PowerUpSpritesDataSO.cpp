/*
 * Ties each power-up kind to its icon field through one table of member pointers, which lookup,
 * validation and data binding all share. Random has no field, so kind k sits at index k - 1 and
 * the table has to follow the enum's order. Data holds texture names: reading an asset turns a
 * name into a shared texture, and writing gives the texture's name back.
 */
#include "game/level/PowerUpSpritesDataSO.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/data/Reflect.h"
#include "engine/rendering/Texture2D.h"
#include "game/level/PowerUpIcons.h"

namespace {
using Field = std::shared_ptr<Texture2D> PowerUpSpritesDataSO::*;

/// The fields in the order of the kinds, FrontArrows first.
constexpr Field kFields[kPowerUpTypeCount - 1] = {
    &PowerUpSpritesDataSO::FrontArrows,      &PowerUpSpritesDataSO::SideArrows,
    &PowerUpSpritesDataSO::AttackDamage,     &PowerUpSpritesDataSO::AttackRate,
    &PowerUpSpritesDataSO::CriticalDamage,   &PowerUpSpritesDataSO::CriticalDamageChance,
    &PowerUpSpritesDataSO::IncreseHealth,    &PowerUpSpritesDataSO::HealthRecovery,
    &PowerUpSpritesDataSO::FireArrows,       &PowerUpSpritesDataSO::IceArrows,
    &PowerUpSpritesDataSO::LightingArrows,   &PowerUpSpritesDataSO::VoidArrows,
    &PowerUpSpritesDataSO::PoisonArrows,     &PowerUpSpritesDataSO::KnockBack,
    &PowerUpSpritesDataSO::Stun,             &PowerUpSpritesDataSO::ObstacleRicochet,
    &PowerUpSpritesDataSO::CharacterRicochet, &PowerUpSpritesDataSO::Penentration,
    &PowerUpSpritesDataSO::Burst,            &PowerUpSpritesDataSO::AddLevel,
    &PowerUpSpritesDataSO::HummingArrows,
};

// An empty name quietly gives null, while a name that matches no texture gives null and a log
// line.
std::shared_ptr<Texture2D> IconByName(const std::string& name) {
    if (name.empty()) return nullptr;
    PowerUpIcons::RegisterAll();  // the drawn icons are findable from here on
    auto texture = Texture2D::Find(name);
    if (!texture) Debug::Log(Format("PowerUpSpritesDataSO: no texture named {0}", name));
    return texture;
}
}  // namespace

std::shared_ptr<Texture2D> PowerUpSpritesDataSO::GetPowerUpSprite(PowerUpType powerUpType) const {
    const int i = static_cast<int>(powerUpType);
    // FireArrows is 9 and reads kFields[8]; Random would read index -1 and 22 would read past the
    // last index, 20.
    if (i < 1 || i >= kPowerUpTypeCount) return nullptr;
    return this->*kFields[i - 1];
}

std::vector<std::string> PowerUpSpritesDataSO::Check() const {
    std::vector<std::string> problems;
    for (int i = 1; i < kPowerUpTypeCount; ++i)
        if (!(this->*kFields[i - 1])) problems.push_back(Format("{0} has no icon", PowerUpTypeName(static_cast<PowerUpType>(i))));
    return problems;
}

FW_REFLECT(PowerUpSpritesDataSO) {
    for (int i = 1; i < kPowerUpTypeCount; ++i) {
        // Both lambdas capture this pointer by value, so each property stays bound to its own
        // field after the loop moves on.
        const Field field = kFields[i - 1];
        // An unset field reads as an empty string, which IconByName turns back into null.
        type.Property<std::string>(
            PowerUpTypeName(static_cast<PowerUpType>(i)),
            [field](const PowerUpSpritesDataSO& o) { return (o.*field) ? (o.*field)->name : std::string(); },
            [field](PowerUpSpritesDataSO& o, const std::string& name) { o.*field = IconByName(name); });
    }
}
