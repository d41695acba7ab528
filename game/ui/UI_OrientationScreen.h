#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

/// The phone held sideways: while the screen is wider than tall, a "TURN
/// YOUR PHONE" message covers the game, which stands still; turned back
/// upright, the message goes and the game goes on where it was.
class UI_OrientationScreen : public Behaviour {
public:
    /// The message with its backdrop.
    Ref<GameObject> message;

    /// The screen is wider than it is tall (Screen, in pixels).
    static bool Sideways();
    bool showing() const { return _showing; }

    void Start() override;
    /// Follows the screen's shape each frame (also while the game stands still).
    void Update() override;
    /// Switched off while showing, it lets the game run again.
    void OnDisable() override;

private:
    void Show(bool sideways);
    bool _showing = false;
};
