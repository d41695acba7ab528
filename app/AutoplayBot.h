#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/level/PowerUpType.h"

class Button;
class Character;
class GameObject;
class PowerUpGateController;
class Trap;
class PlayerCharacter;
class PlayerController;
class Scene;

/// Plays the game as a finger would: before each frame it looks at what the
/// screen shows (which screen is up, where its buttons are, where the
/// archer, the gates with their icons, the traps, the enemies and the chest
/// stand) and writes only the primary pointer's state (down, held at a
/// position, up), exactly what a touch or the mouse gives. It buys a start
/// level when the money covers it, taps to start, steers with the joystick
/// through the better gate of each pair and around the traps, and when
/// enemies come into the archer's sight it lets the world run past the
/// resting archer (which shoots), stepping forward again each time the
/// rear of the box drags it along; it taps at the chest, circles the boss
/// and presses the win and lose screens' buttons.
class AutoplayBot {
public:
    /// Below this skill the bot makes no gate choice: it keeps its place
    /// across the road and takes whichever gate stands there.
    static constexpr float kGateChoice = 0.5f;
    /// At skill 0 the bot looks at the road again only every this many
    /// frames (half a second), acting on what it saw in between.
    static constexpr int kSlowestReaction = 30;

    /// skill 0..1: 1 is the full bot, which looks every frame; lower looks
    /// less often (reacts later), and below kGateChoice chooses no gate.
    explicit AutoplayBot(float skill = 1.0f);

    /// Writes this frame's pointer state; call before each scene step.
    void BeforeFrame(Scene& scene);

    /// What the bot is doing (for its log lines and tests).
    const std::string& phase() const { return _phase; }
    /// Taps made so far.
    int taps() const { return _taps; }

    /// How much the bot wants a gate of the kind shown by a power-up icon
    /// (higher is better); the archer's health fraction makes healing
    /// worth more when it is low.
    static int GateScore(PowerUpType kind, float healthFraction);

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

    /// The start screen: buys start levels while the money covers the price, then taps to play.
    void StartScreen(Scene& scene);
    void Steer(Scene& scene);
    /// The sideways offset to run at: the better gate of the next pair,
    /// moved off the traps just ahead.
    float ChooseLane(const PlayerController* pc, const PlayerCharacter* archer);
    /// A living enemy stands where the archer can shoot it.
    bool EnemyInSight(const PlayerController* pc, const PlayerCharacter* archer) const;
    /// The gate pairs and traps of the level loaded now: found once when a
    /// level is loaded (the level brings them all), shown ones read each frame.
    void KnowLevel(Scene& scene);
    /// Holds the stick pushed by (h, v), each -1..1.
    void Push(const PlayerController* pc, float h, float v);
    void TapChest();
    /// Runs round the boss circle to keep the boss across it.
    void CircleBoss(Scene& scene);

    float _skill = 1.0f;
    /// Frames between two looks at the road (0: every frame).
    int _reaction = 0;
    int _sinceLook = 0;
    /// What the last look saw.
    float _lane = 0.0f;
    bool _enemyInSight = false;

    ObjectId _level;
    std::vector<Ref<PowerUpGateController>> _pairs;
    std::vector<Ref<Trap>> _traps;
    struct Span {
        float from, to;
    };
    std::vector<Span> _blocked;
    std::string _phase;
    int _phaseFrames = 0;
    Finger _finger = Finger::Up;
    Vector2 _position;
    Vector2 _holdStart;
    int _cooldown = 0;
    int _taps = 0;
    /// Letting the world run past the archer while it shoots.
    bool _resting = false;
    /// The archer's forward offset in the box last frame.
    float _lastZ = 0.0f;
    /// Frames since the offset last changed while resting or pushing forward.
    int _stillFrames = 0;
    /// Running round the boss circle, and which way (the finger's side).
    bool _circling = false;
    float _circleSide = 1.0f;
};
