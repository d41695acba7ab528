#pragma once
#include "engine/data/Reflected.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Collider;
class GameObject;

/// The treasure chest at the end of a chest level: its level and money are
/// set from the enemies' and the player's levels, and every arrow that
/// enters its trigger volume knocks money out of it into the player's
/// purse; ten hits empty it.
class ChestController : public Behaviour {
    FW_REFLECTED;

public:
    /// Money left in the chest.
    int money = 100;
    /// The chest model.
    Ref<GameObject> chest;
    int level = 1;
    /// Money one hit takes out.
    int moneyPerShoot = 10;
    /// The player's level when Init ran.
    int playerLevel = 1;

    int baseMoney() const { return _baseMoney; }

    /// Level = enabled enemies' levels + the player's; money = 10 × level.
    void Init();
    /// The shots the chest is expected to take: 1 at the player's level of
    /// Init, rising toward 10 as the player reaches the chest's level.
    int GetChestShoots() const;
    /// One paying hit.
    void DropMoney();

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

private:
    int _baseMoney = 100;
};
