/*
 * Plays one-shot cues and world sounds, and keeps the music loop in step with the chosen name.
 * Cues go through Play, which sounds them at the listener; named events go through Emit, which
 * makes the checks and hands over to PlayEvent for the bank lookup. Music is indirect: SetMusic
 * only stores a name, and Update compares it with _musicPlaying and makes the change. All three
 * paths ask SoundOn, so the stored switch takes effect without a notification.
 */
#include "game/core/AudioManager.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/MusicDefinition.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Transform.h"
#include "game/core/GameData.h"

AudioManager* AudioManager::Instance() { return FindInstance(_Instance); }

// A scene without GameData counts as sound off.
bool AudioManager::SoundOn() {
    GameData* data = GameData::Instance();
    return data && data->Sound();
}

void AudioManager::Awake() {
    // A transform already set in the scene data wins over the search.
    if (audioListinerTransfrom) return;
    Scene* s = gameObject()->scene();
    if (AudioListener* listener = s ? s->FindObjectOfType<AudioListener>(true) : nullptr)
        audioListinerTransfrom = listener->transform();
}

void AudioManager::Play(const AssetRef<SoundDefinition>& clip, float volume, float duck) {
    if (!clip || !SoundOn()) return;
    // Without a listener in the scene the cue sounds where the manager is.
    Transform* at = audioListinerTransfrom ? audioListinerTransfrom.Get() : transform();
    PlayOptions options;
    options.volume = volume;
    options.duck = duck;
    Audio::Play(clip->sharedClip(), at->position(), options);
}

void AudioManager::Tap() { Play(tap, 2.0f, 0.0f); }
void AudioManager::GameOver() { Play(gameOver, 2.0f, kCueDuck); }
void AudioManager::LevelPassed() { Play(levelPassed, 1.2f, kCueDuck); }

void AudioManager::Fireworks() {
    // The empty check must come before the draw: with no sounds there is no valid index to pick.
    if (fireworks.empty() || !SoundOn()) return;
    // the sound stream: a sound never shifts the game's random draws (gates, enemies)
    Play(fireworks[static_cast<size_t>(Random::Sound().Range(0, static_cast<int>(fireworks.size())))], 1.5f, kCueDuck);
}

void AudioManager::PlayEvent(std::string_view event, Vector3 position) {
    const SoundBank::Sound* s = soundBank ? soundBank->Find(event) : nullptr;
    if (!s || !s->sound) {
        // Each unknown name is kept in _missing, so an event fired every frame logs one line, not
        // one per frame.
        if (std::find(_missing.begin(), _missing.end(), event) == _missing.end()) {
            _missing.emplace_back(event);
            Debug::Log(Format("No sound for the event {0}", std::string(event)));
        }
        return;
    }
    if (s->volume <= 0.0f) return;  // silenced by the author: no voice is taken
    Audio::Play(s->sound->sharedClip(), position, s->Options());
}

void AudioManager::Emit(std::string_view event, Vector3 position) {
    if (!Audio::backend()) return;  // no device: nothing to look up
    AudioManager* am = Instance();
    if (!am || !am->isActiveAndEnabled() || !SoundOn()) return;
    // PlayEvent does not look at the sound switch itself; it relies on the checks above.
    am->PlayEvent(event, position);
}

void AudioManager::Emit(std::string_view event, std::string_view kind, Vector3 position) {
    if (!Audio::backend()) return;
    char name[96];
    // The joined name must fit in 95 characters; "TrapSprung" and "SpikesTrap" take 10 + 1 + 10 =
    // 21. An empty kind or a longer name falls back to the plain event. No terminator is written,
    // as the view carries the length.
    if (kind.empty() || event.size() + kind.size() + 1 >= sizeof name) return Emit(event, position);
    std::memcpy(name, event.data(), event.size());
    name[event.size()] = '.';
    std::memcpy(name + event.size() + 1, kind.data(), kind.size());
    Emit(std::string_view(name, event.size() + 1 + kind.size()), position);
}

void AudioManager::SetMusic(std::string_view event) {
    if (AudioManager* am = Instance()) am->music = std::string(event);
}

void AudioManager::SetLevelMusic(std::string_view theme) {
    const size_t space = theme.find(' ');
    // Only the theme's first word counts: "Forest Night" gives "Music.Forest". Without a space,
    // find returns npos and substr takes the whole theme.
    SetMusic(theme.empty() ? std::string("Music") : "Music." + std::string(theme.substr(0, space)));
}

void AudioManager::Update() {
    // the music follows the switch and the chosen loop, checked every frame
    const bool on = SoundOn();
    if (on ? music == _musicPlaying : _musicPlaying.empty()) return;
    // The name is recorded even when the bank has no loop for it, so the music is stopped once
    // instead of being looked up again every frame.
    _musicPlaying = on ? music : std::string();
    const SoundBank::Music* m = soundBank && on ? soundBank->FindMusic(music) : nullptr;
    if (m && m->music)
        Audio::PlayMusic(m->music->sharedScore(), m->volume);
    else
        Audio::PlayMusic(nullptr);
}

void AudioManager::OnDisable() {
    if (!_musicPlaying.empty()) Audio::PlayMusic(nullptr);
    // With the name cleared, Update sees a difference after the component is enabled again and
    // restarts the loop.
    _musicPlaying.clear();
}

FW_REFLECT(AudioManager) {
    type.Field("fireworks", &AudioManager::fireworks)
        .Field("tap", &AudioManager::tap)
        .Field("gameOver", &AudioManager::gameOver)
        .Field("levelPassed", &AudioManager::levelPassed)
        .Field("audioListinerTransfrom", &AudioManager::audioListinerTransfrom)
        .Field("soundBank", &AudioManager::soundBank)
        .Field("music", &AudioManager::music)
        .Method("Tap", &AudioManager::Tap)
        .Method("GameOver", &AudioManager::GameOver)
        .Method("Fireworks", &AudioManager::Fireworks)
        .Method("LevelPassed", &AudioManager::LevelPassed);
}
