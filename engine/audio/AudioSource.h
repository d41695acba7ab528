#pragma once
#include "engine/scene/Behaviour.h"

class AudioClip;

/// A sound emitter on an object. Only what the game's switches touch so far:
/// the clip, its volume and the mute flag.
class AudioSource : public Behaviour {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    /// A muted source plays silently.
    bool mute = false;
};
