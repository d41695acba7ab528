#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundLayer.h"
#include "engine/audio/Synthesised.h"
#include "engine/data/DataAsset.h"

/// A sound kept as data ("Sounds/BowShot"): layers played together, an
/// overall gain and an optional echo. It is rendered into its clip once:
/// in the background from when the asset is loaded, or when the clip is
/// first asked for, whichever comes first.
class SoundDefinition : public DataAsset {
public:
    std::vector<SoundLayer> layers;
    /// Level of the whole sound (1: the layers' own).
    float gain = 1.0f;
    /// Echo: seconds between repeats (0: none) and the share of each repeat
    /// that comes back, 0..0.9.
    float echoDelay = 0.0f;
    float echoFeedback = 0.0f;
    /// Samples per second of the clip, 8000..44100: a deep sound (a thud, a
    /// roar) is as good at half the game's rate, at half the memory.
    int sampleRate = 44100;

    /// The rendered sound (empty for a definition without layers).
    const AudioClip& clip() const { return *_clip.Get(); }
    /// The same, for backends that keep it while it plays.
    const std::shared_ptr<const AudioClip>& sharedClip() const { return _clip.Get(); }
    /// Renders the layers into the clip again, now (after changing them in code).
    void Render() { _clip = Synthesised<AudioClip>(Make()); }
    /// Replaces the clip by one made elsewhere (tests).
    void SetClip(AudioClip clip) { _clip = Synthesised<AudioClip>(std::make_shared<const AudioClip>(std::move(clip))); }

    void OnLoaded() override;
    std::vector<std::string> Check() const override;

    /// Longest a sound may last, echo included (s).
    static constexpr float kMaxSeconds = 6.0f;

private:
    std::shared_ptr<const AudioClip> Make() const;

    Synthesised<AudioClip> _clip{std::make_shared<const AudioClip>()};
};
