/*
 * Adds the bleeding effect to the trap's hit on waking, then on use strikes at once and plays the
 * spike pop before the trap shrinks away.
 */
#include "game/level/SpikesTrap.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/combat/WeaponManager.h"

void SpikesTrap::Awake() {
    // The base call comes first because it fetches the weapon data that AddAttackEffect writes to.
    Trap::Awake();
    if (WeaponManager* effects = WeaponManager::Instance()) AddAttackEffect(effects->bleedingAttackEffect);
}

void SpikesTrap::Use(Character* character) {
    Attack(character);
    StartCoroutine(SpikePop());
}

Coroutine SpikesTrap::SpikePop() {
    const Vector3 scale = transform()->localScale();
    for (float t = 0.0f; t <= kPopTime; t += Time::deltaTime) {
        // Half a sine wave: at 0.1 s lift is 1 and the height scale 3, and at either end it is
        // back to 1.
        const float lift = Mathf::Clamp01(std::sin(Mathf::PI * t / kPopTime));
        transform()->SetLocalScale(Vector3(scale.x, 1.0f + kPopHeight * lift, scale.z));
        co_await NextFrame();
    }
    SelfRemove();
}

FW_REFLECT(SpikesTrap) { type.Base<Trap>(); }
