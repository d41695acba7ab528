#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataAsset.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class SoundBank;
class SoundDefinition;
class Transform;

/// The game's sound: the one-shot cues the scene binds to buttons and
/// screens (played at the listener), the world's sounds that game code
/// names by event (looked up in the sound bank, played where they happen),
/// and the music loop. Nothing sounds while sound is switched off in the
/// stored progress, read at every cue, event and frame.
class AudioManager : public Behaviour {
public:
    static AudioManager* Instance();

    /// Celebration sounds; one is picked at random per cue.
    std::vector<AssetRef<SoundDefinition>> fireworks;
    AssetRef<SoundDefinition> tap;
    AssetRef<SoundDefinition> gameOver;
    AssetRef<SoundDefinition> levelPassed;
    /// The scene's audio listener, looked up when the component is created.
    Ref<Transform> audioListinerTransfrom;
    /// Game events to sounds, and the music loops.
    AssetRef<SoundBank> soundBank;
    /// Music event of the bank played from the start ("Music").
    std::string music = "Music";

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Tap();
    void GameOver();
    void Fireworks();
    void LevelPassed();

    /// Plays the bank's sound of event at position (the game's one line per
    /// event). Silent without a sound device, without the manager, or with
    /// sound switched off.
    static void Emit(std::string_view event, Vector3 position);
    /// The same for a kind of an event: "event.kind" ("TrapSprung",
    /// "SpikesTrap"), or the event's own sound when the kind has none.
    static void Emit(std::string_view event, std::string_view kind, Vector3 position);
    /// The same with a kind's name that may be null (an enum value without one).
    static void Emit(std::string_view event, const char* kind, Vector3 position) {
        Emit(event, kind ? std::string_view(kind) : std::string_view(), position);
    }
    /// Switches the music to the bank's loop of that event (the same one goes on).
    static void SetMusic(std::string_view event);

private:
    static inline Ref<AudioManager> _Instance;
    static bool SoundOn();
    /// How far the music goes down under the win and lose cues.
    static constexpr float kCueDuck = 0.6f;
    void Play(const AssetRef<SoundDefinition>& clip, float volume, float duck);
    void PlayEvent(std::string_view event, Vector3 position);

    std::string _musicPlaying;
    std::vector<std::string> _missing;  // events without a sound, logged once each
};
