#include "game/core/AudioManager.h"

#include "engine/data/Reflect.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/GameData.h"

void AudioManager::Awake() {
    if (audioListinerTransfrom) return;
    Scene* s = gameObject()->scene();
    if (AudioListener* listener = s ? s->FindObjectOfType<AudioListener>(true) : nullptr)
        audioListinerTransfrom = listener->transform();
}

void AudioManager::Play(const AudioClip* clip, float volume) {
    GameData* data = GameData::Instance();
    if (!data || !data->Sound()) return;
    // Without a listener in the scene the cue sounds where the manager is.
    Transform* at = audioListinerTransfrom ? audioListinerTransfrom.Get() : transform();
    Audio::PlayClipAtPoint(clip, at->position(), volume);
}

void AudioManager::Tap() { Play(tap, 2.0f); }
void AudioManager::GameOver() { Play(gameOver, 2.0f); }
void AudioManager::LevelPassed() { Play(levelPassed, 1.2f); }

void AudioManager::Fireworks() {
    if (fireworks.empty()) return;
    GameData* data = GameData::Instance();
    if (!data || !data->Sound()) return;
    Play(fireworks[static_cast<size_t>(Random::Sound().Range(0, static_cast<int>(fireworks.size())))], 1.5f);
}

// The clips join the table once sound clips are authored data.
FW_REFLECT(AudioManager) {
    type.Field("audioListinerTransfrom", &AudioManager::audioListinerTransfrom)
        .Method("Tap", &AudioManager::Tap)
        .Method("GameOver", &AudioManager::GameOver)
        .Method("Fireworks", &AudioManager::Fireworks)
        .Method("LevelPassed", &AudioManager::LevelPassed);
}
