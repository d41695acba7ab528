/*
 * Pairs each DamageType enumerator with a text name for reflection; a new enumerator needs its own
 * entry here.
 */
#include "game/combat/DamageType.h"

#include "engine/data/Reflect.h"

FW_REFLECT_ENUM(DamageType) {
    type.Value("Physical", DamageType::Physical)
        .Value("Fire", DamageType::Fire)
        .Value("Ice", DamageType::Ice)
        .Value("Lighting", DamageType::Lighting)
        .Value("Void", DamageType::Void)
        .Value("Poison", DamageType::Poison);
}
