/*
 * Keeps a jaw trap wobbling about its rest pose until Use springs it, then closes it with a
 * coroutine while the inherited Attack and SelfRemove deal with the victim and the trap. Awake
 * must run first, because it records the rest angles both motions are measured from. The flag
 * isClosed hands the jaws over from Update to CloseJaws.
 */
#include "game/level/HunterTrap.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/combat/WeaponManager.h"

namespace {
/// Scale of the jaw assembly at a curve value of 1.
constexpr float kJawScale = 1.5f;
}  // namespace

void HunterTrap::Awake() {
    Trap::Awake();
    if (Transform* left = leftJaw.Get()) {
        leftLocalEulerAngles = left->localEulerAngles();
        baseLeftZ = leftLocalEulerAngles.z;
    }
    if (Transform* right = rightJaw.Get()) {
        rightLocalEulerAngles = right->localEulerAngles();
        baseRightZ = rightLocalEulerAngles.z;
    }
    // The effect is added only here, so a trap created before there is a WeaponManager goes
    // without the stun.
    if (WeaponManager* effects = WeaponManager::Instance()) AddAttackEffect(effects->stunAttackEffect);
}

void HunterTrap::Update() {
    if (isClosed) return;
    // The offset is added to the stored rest angle and not to the current one, so it cannot build
    // up over the frames.
    const float wobble = delta * std::cos(Time::time * freq);
    if (Transform* left = leftJaw.Get())
        left->SetLocalEulerAngles(Vector3(leftLocalEulerAngles.x, leftLocalEulerAngles.y, leftLocalEulerAngles.z + wobble));
    if (Transform* right = rightJaw.Get())
        right->SetLocalEulerAngles(
            Vector3(rightLocalEulerAngles.x, rightLocalEulerAngles.y, rightLocalEulerAngles.z + wobble));
}

void HunterTrap::Use(Character* character) {
    if (isClosed) return;
    // Set before the coroutine starts, so that Update lets go of the jaws and a second call
    // returns at once.
    isClosed = true;
    Debug::Log("Hunter Trap Use");
    StartCoroutine(CloseJaws());
    Attack(character);
    SelfRemove();
}

Coroutine HunterTrap::CloseJaws() {
    // With a closeTime of 0 the loop is skipped, so the division below never sees a zero.
    for (float t = 0.0f; t < closeTime; t += Time::deltaTime) {
        const float s = t / closeTime;
        if (Transform* jaw = trapJaw.Get()) {
            jaw->SetLocalPosition(Vector3::up() * jumpJawsCurve.Evaluate(s));
            jaw->SetLocalScale(Vector3::one() * (kJawScale * scaleJawsCurve.Evaluate(s)));
        }
        // The clamp stops an overshooting curve from turning a jaw past its shut angle. A jaw
        // resting at 10 degrees with a shut angle of 90 stands at 50 when shut is 0.5.
        const float shut = Mathf::Clamp01(closeJawsCurve.Evaluate(s));
        if (Transform* left = leftJaw.Get())
            left->SetLocalEulerAngles(
                Vector3(leftLocalEulerAngles.x, leftLocalEulerAngles.y, baseLeftZ + (leftClosedAngle - baseLeftZ) * shut));
        if (Transform* right = rightJaw.Get())
            right->SetLocalEulerAngles(Vector3(rightLocalEulerAngles.x, rightLocalEulerAngles.y,
                                               baseRightZ + (rightClosedAngle - baseRightZ) * shut));
        co_await NextFrame();
    }
    // The loop ends before s reaches 1, so the assembly's final scale and height are set here.
    if (Transform* jaw = trapJaw.Get()) {
        jaw->SetLocalScale(Vector3::one() * kJawScale);
        jaw->SetLocalPosition(Vector3::zero());
    }
}

FW_REFLECT(HunterTrap) {
    type.Base<Trap>()
        .Field("trapJaw", &HunterTrap::trapJaw)
        .Field("leftJaw", &HunterTrap::leftJaw)
        .Field("rightJaw", &HunterTrap::rightJaw)
        .Field("closeJawsCurve", &HunterTrap::closeJawsCurve)
        .Field("scaleJawsCurve", &HunterTrap::scaleJawsCurve)
        .Field("jumpJawsCurve", &HunterTrap::jumpJawsCurve)
        .Field("isClosed", &HunterTrap::isClosed)
        .Field("leftClosedAngle", &HunterTrap::leftClosedAngle)
        .Field("rightClosedAngle", &HunterTrap::rightClosedAngle)
        .Field("freq", &HunterTrap::freq)
        .Field("delta", &HunterTrap::delta)
        .Field("closeTime", &HunterTrap::closeTime);
}
