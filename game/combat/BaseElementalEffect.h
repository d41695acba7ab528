#pragma once
#include "engine/scene/Ref.h"

class Character;
class CharacterData;

/// A timed effect running on a figure (a burn, a poisoning...). It lives in
/// the figure's CharacterData list, which advances it every frame and drops
/// it when its time is up. Two equal effects never run on one figure at
/// once: the newer replaces the older.
class BaseElementalEffect {
public:
    virtual ~BaseElementalEffect() = default;

    /// Time is up (timer at or below 0).
    bool Done() const { return _timer <= 0.0f; }
    /// Seconds left.
    float currentTime() const { return _timer; }
    /// Full time in seconds.
    float duration() const { return _duration; }
    Character* target() const { return _target.Get(); }
    Character* source() const { return _source.Get(); }

    /// Stores the figures and starts the timer at the full duration.
    virtual void Applied(Character* target, Character* source);
    /// Called when the effect leaves the list (replaced or expired).
    virtual void Removed() {}
    /// One frame of the effect; the base counts the timer down by the frame time.
    virtual void Update(CharacterData& characterData);
    /// True when other may not run beside this one on the same figure.
    virtual bool Equals(const BaseElementalEffect& other) const = 0;

protected:
    explicit BaseElementalEffect(float duration) : _duration(duration) {}

    float _duration = 0.0f;
    float _timer = 0.0f;
    Ref<Character> _target;
    Ref<Character> _source;
};
