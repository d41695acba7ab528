#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class Transform;

/// One-shot sound cues, played at the listener while sound is switched on
/// in the stored progress. The scene binds them to buttons and animations.
class AudioManager : public Behaviour {
public:
    std::vector<const AudioClip*> fireworks;
    const AudioClip* tap = nullptr;
    const AudioClip* gameOver = nullptr;
    const AudioClip* levelPassed = nullptr;
    /// The scene's audio listener, looked up when the component is created.
    Ref<Transform> audioListinerTransfrom;

    void Awake() override;

    void Tap();
    void GameOver();
    void Fireworks();
    void LevelPassed();

private:
    void Play(const AudioClip* clip, float volume);
};
