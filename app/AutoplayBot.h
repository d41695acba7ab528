#pragma once
#include <string>

#include "engine/math/Vector2.h"

class Button;
class GameObject;
class Scene;

/// Plays the game as a finger would: before each frame it looks at what the
/// screen shows (which screen is up, where its buttons are, where the
/// archer, enemies and the chest stand) and writes only the primary
/// pointer's state (down, held at a position, up), exactly what a touch or
/// the mouse gives. It taps to start, steers with the joystick while the
/// path runs (and stands to let the archer shoot when enemies are ahead),
/// taps at the chest, swipes around the boss circle and presses the win
/// and lose screens' buttons.
class AutoplayBot {
public:
    /// Writes this frame's pointer state; call before each scene step.
    void BeforeFrame(Scene& scene);

    /// What the bot is doing (for its log lines and tests).
    const std::string& phase() const { return _phase; }
    /// Taps made so far.
    int taps() const { return _taps; }

private:
    enum class Finger { Up, Tapping, Holding };

    void SetPhase(const std::string& phase);
    /// A press this frame and a release the next.
    void Tap(Vector2 at);
    void Hold(Vector2 at);
    void Release();
    /// Taps the button when it is the top-most thing under its centre.
    bool TapButton(Scene& scene, Button* button);
    /// Taps the first point of the screen whose top-most widget belongs to
    /// target and to none of its buttons' children other than target's own.
    bool TapScreenArea(Scene& scene, GameObject* target);

    void Steer(Scene& scene);
    void TapChest();
    void CircleBoss();

    std::string _phase;
    int _phaseFrames = 0;
    Finger _finger = Finger::Up;
    Vector2 _position;
    Vector2 _holdStart;
    int _cooldown = 0;
    int _taps = 0;
    int _frame = 0;
};
