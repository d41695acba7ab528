#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class PlayerController;

/// Owns the scene's one player controller and offers the flow, the level
/// and the screens their switches on it; the single entry for money and
/// start-level changes.
class PlayerManager : public Behaviour {
public:
    static PlayerManager* Instance();

    Ref<::PlayerController> PlayerController;
    /// Test switch: resets the stored progress when the component starts.
    bool ClearPlayerData = false;

    void Start() override;

    void InitPlayerController();
    void EnablePlayerMove(bool enable);
    void EnablePlayerJoystic(bool enable);
    void EnablePlayerControls(bool enable);
    void EnableBossBattle(bool enable);
    void ResetPlayerController();
    void AddMoney(int amount);
    void IncreasePlayerStartLevel(int amount);
    void EnableControl(bool enable);

private:
    static inline Ref<PlayerManager> _Instance;
};
