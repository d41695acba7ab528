#pragma once
#include <memory>

#include "engine/coroutine/Coroutine.h"
#include "engine/data/DataAsset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class EnabledEnemiesDataSO;
class GameCamera;
class GameData;
class GameInput;
class GameObject;
class GameUI;
class LevelController;
class PlayerManager;

/// The spine of the game: loads the level the stored progress names,
/// starts it, ends it in a win or a loss, turns the end of the path into a
/// boss battle and replaces the level behind the transition overlay. Each
/// step is a fixed sequence of calls into the other parts, in this order.
class GameCore : public Behaviour {
public:
    static GameCore* Instance();

    // Found in the scene when the object is created.
    Ref<::GameUI> GameUI;
    Ref<::GameData> GameData;
    Ref<::GameCamera> GameCamera;
    Ref<::GameInput> GameInput;
    // Scene data.
    Ref<PlayerManager> _playerManager;
    /// The level object loaded now (none before the first load).
    Ref<LevelController> CurrentLevel;
    /// When set, the template numbered DebugLevelNumber is loaded instead.
    bool isLevelDebug = false;
    int DebugLevelNumber = 0;
    /// The enemies enabled at this moment (a shared data asset).
    AssetRef<EnabledEnemiesDataSO> enabledEnemiesDataSO;
    /// The decorative chest a boss's death drops into the level.
    Ref<GameObject> chest;

    /// Template number of a stored level: the signed remainder of the level
    /// divided by 22, with 0 taken as 1.
    static int TemplateNumber(int level);

    void Awake() override;
    void Start() override;

    void StartLevel();
    void LevelWin();
    void LevelLose();
    void LevelBoss();
    void RestartLevel();
    void NextLevel();
    /// Stops (true) or resumes (false) the player's travel along the path.
    void Pause(bool enable);

private:
    static inline Ref<GameCore> _Instance;

    void InitLevel();
    Coroutine LoadLevel();
    Coroutine TranistionToNextLevel();
    Coroutine StartBossBattle();
    /// Cover the screen, then replace the level 0.3 s later.
    void BeginTransition();

    CoroutineHandle _transition;
};
