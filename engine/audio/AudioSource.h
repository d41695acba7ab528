#pragma once
#include "engine/scene/Behaviour.h"

class AudioClip;

/// A sound emitter on an object: the clip, its volume and the mute flag
/// (what the game's switches touch).
class AudioSource : public Behaviour {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    /// A muted source plays silently.
    bool mute = false;
};
