#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class BossArea;
class GameObject;
class SplinePath;

/// On the root of every level template: sets the level up when it is
/// created, shows or hides its tutorial hints and runs the two endings of
/// the path. For now the boss ending and the chest-less finish; the path,
/// the chest walk and the enemy raise come with their parts.
class LevelController : public Behaviour {
public:
    /// The path the player follows through this level.
    Ref<SplinePath> levelPath;
    /// Selects the boss or chest icon at the end of the progress bar.
    bool IsBossLevel = false;
    Ref<BossArea> bossArea;
    std::vector<Ref<GameObject>> tutorialsObjects;
    int chestShoots = 1;

    /// Hands the level's path to the player controller.
    void Start() override;
    /// Right after the level is created: spawns the archer.
    void Init();
    void EnableTutorials(bool enable);
    /// End of the path of a boss level (bound in the level template).
    void OnBoss();
    /// End of the path of a chest level (bound in the level template).
    void OnFinish();
};
