#pragma once
#include "engine/coroutine/Coroutine.h"
#include "engine/data/Reflected.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CharacterBar;
class Collider;
class GameObject;

/// The treasure chest at the end of a chest level. Its level is the sum of
/// the enabled enemies' levels and the player's level when the level is set
/// up; it holds 10 × its level in money and every arrow that enters its
/// trigger volume knocks a tenth out, paying the player what is left in
/// the chest (9 L, 8 L, ... L, 0 over ten hits). Each hit wobbles the model;
/// the tenth plays the big money blast and takes the chest away.
class ChestController : public Behaviour {
    FW_REFLECTED;

public:
    /// Hits that empty a chest.
    static constexpr int kHitsToEmpty = 10;
    /// Range of a hit wobble's length (s).
    static constexpr float kMinWobble = 0.25f;
    static constexpr float kMaxWobble = 0.5f;

    /// Money left in the chest.
    int money = 100;
    /// The model the wobble scales and turns.
    Ref<GameObject> chest;
    /// The bar over the chest (may be absent): its health fill shows the
    /// money left, its label the chest's level.
    Ref<CharacterBar> _characterBar;
    int level = 1;
    /// Money one hit takes out.
    int moneyPerShoot = 10;
    /// The hit wobble over 0..1: x scale, y scale and y angle (degrees), each
    /// times its length factor.
    AnimationCurve _scaleXCurve;
    AnimationCurve _scaleYCurve;
    AnimationCurve _rotationYCurve;
    float _scaleXLength = 1.0f;
    float _scaleYLength = 1.0f;
    float _rotationYLength = 1.0f;
    /// The player character's level when Init ran.
    int playerLevel = 1;

    /// The chest's full money (the bar's whole).
    int baseMoney() const { return _baseMoney; }

    /// Level = the enabled enemies' levels + the player's; money = 10 × level;
    /// one hit takes a tenth.
    void Init();
    /// The shots the chest is expected to take: 1 while the player is at its
    /// level of Init, rising to 10 as it reaches the chest's level. A chest
    /// set up without enemies takes 1.
    int GetChestShoots() const;
    /// Shows or hides the bar and switches the chest's own collider (when it
    /// has one) on or off.
    void EnableBar(bool enable);
    /// One paying hit.
    void DropMoney();
    /// The wobble of one hit, time seconds long (several may overlap).
    Coroutine HitAnimation(float time);

    /// Takes the model's rest pose and the full money.
    void Awake() override;
    /// The H key wobbles the chest (a development aid).
    void Update() override;
    /// An arrow (a Projectile on the "Projectile" layer) goes back to its pool and pays.
    void OnTriggerEnter(Collider& other) override;

private:
    /// Sum of the levels of the enabled enemies now.
    static int EnemiesLevel();
    /// The player character's level now (1 without one).
    static int PlayerLevelNow();
    void StartWobble();

    int _baseMoney = 100;
    Vector3 _baseLocalEulerAngles;
    Vector3 _baseLocalScale = Vector3::one();
};
