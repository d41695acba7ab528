#pragma once
#include <vector>

#include "engine/coroutine/Coroutine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class BossArea;
class Character;
class ChestController;
class GameObject;
class SplinePath;

/// On the root of every level template: hands the level's path to the
/// player controller, sets up the player, the chest and the enemies' levels
/// when the level is created, shows or hides its tutorial hints, and runs
/// the two endings of the path (bound to events of the level): the boss
/// battle, and the chest, where the archer walks to the middle of the path
/// and each tap shoots at the chest until it has paid out.
class LevelController : public Behaviour {
public:
    /// The path the player follows through this level.
    Ref<SplinePath> levelPath;
    /// Selects the boss or chest icon at the end of the progress bar.
    bool IsBossLevel = false;
    Ref<BossArea> bossArea;
    /// The chest at the end of the path, or none.
    Ref<ChestController> chest;
    std::vector<Ref<GameObject>> tutorialsObjects;
    /// Shots the chest was expected to take when the path ended.
    int chestShoots = 1;

    /// Nearer to the world origin first: the three-way comparison of the
    /// two characters' distances from it (negative, zero or positive).
    static int EnemyOrder(const Character* a, const Character* b);

    /// Hands the level's path to the player controller.
    void Start() override;
    /// Right after the level is created: spawns the archer, sets up the
    /// chest, then raises the enemies' levels by distance rank.
    void Init();
    void EnableTutorials(bool enable);
    /// End of the path of a boss level (bound in the level template).
    void OnBoss();
    /// The level's first boss figure still alive; null when it has none.
    Character* LivingBoss() const;
    /// End of the path of a chest level (bound in the level template).
    void OnFinish();

private:
    Coroutine MovePlayerToCenter();
    Coroutine ShootAtChest();
};
