#pragma once
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/rendering/ActiveList.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Texture2D;

/// A value picked uniformly between min and max for each new particle
/// (min == max for a constant).
struct MinMaxFloat {
    float min = 1.0f;
    float max = 1.0f;
    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const;
};

/// A colour picked between two colours for each new particle.
struct MinMaxColor {
    Color min = Color::white();
    Color max = Color::white();
    MinMaxColor() = default;
    MinMaxColor(Color constant) : min(constant), max(constant) {}
    MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
    Color Pick() const;
};

/// count particles at time seconds into each cycle of the system; repeated
/// cycles times, interval seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleSimulationSpace { Local = 0, World = 1 };
/// What happens to the object once the effect has played out.
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };
/// Where particles start and which way they fly: a cone opens along the
/// object's up (+y); a sphere throws them out in every direction; a
/// hemisphere only upward.
enum class ParticleShape { Cone = 0, Sphere = 1, Hemisphere = 2 };
enum class ParticleBlend { Alpha = 0, Additive = 1 };

/// One live particle. Position and velocity are in the system's space
/// (local or world, see simulationSpace).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor;
    float startSize = 1.0f;
    float lifetime = 1.0f;
    float age = 0.0f;
};

/// A CPU particle emitter: bursts and a steady rate over a duration
/// (optionally looping), each particle with a random lifetime, speed, size
/// and colour, pulled by gravity, tinted and scaled over its life. Drawn
/// by the renderer as camera-facing billboards. Child systems play, stop
/// and clear with their parent.
class ParticleSystem : public Behaviour {
public:
    // ---- main ----
    /// Length of one emission cycle in seconds.
    float duration = 1.0f;
    bool looping = false;
    /// Seconds between Play and the first emission.
    float startDelay = 0.0f;
    MinMaxFloat startLifetime{1.0f};
    /// Units per second along the shape's direction.
    MinMaxFloat startSpeed{5.0f};
    /// Billboard edge length in world units.
    MinMaxFloat startSize{1.0f};
    MinMaxColor startColor{Color::white()};
    /// Multiplies the world's gravity (9.81 units/s² down).
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Starts playing whenever the object becomes active.
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // ---- emission ----
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    // ---- shape ----
    ParticleShape shape = ParticleShape::Cone;
    /// Radius of the emitting disc or sphere (world units before scale).
    float shapeRadius = 0.5f;
    /// Half-angle of the cone in degrees.
    float shapeAngle = 25.0f;

    // ---- over lifetime (t = age / lifetime) ----
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    bool sizeOverLifetimeEnabled = false;
    /// Multiplies the start size.
    AnimationCurve sizeOverLifetime;

    // ---- look ----
    ParticleBlend blend = ParticleBlend::Alpha;
    /// Null draws the soft round default.
    std::shared_ptr<Texture2D> texture;

    // ---- control ----
    /// Restarts from the beginning (clearing particles left from before);
    /// the first particles appear at the next simulation step.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives unless clear.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Play() and Stop() for authored event bindings.
    void PlayWithChildren() { Play(true); }
    void StopWithChildren() { Stop(true, false); }
    /// Spawns count particles now, regardless of the emission settings.
    void Emit(int count);
    /// Started and neither stopped nor played out (a system that stopped
    /// emitting by itself plays until its last particle dies).
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && _emitting; }
    /// Playing or with live particles, here (and in the active child systems
    /// it last played with).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    /// Seconds into the current cycle.
    float time() const { return _time; }

    /// Advances the simulation by dt seconds (Update calls it with the
    /// frame time).
    void Simulate(float dt);

    /// World position, colour and size of a particle right now.
    Vector3 ParticleWorldPosition(const Particle& p) const;
    Color ParticleColor(const Particle& p) const;
    float ParticleSize(const Particle& p) const;

    static const std::vector<ParticleSystem*>& Active();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class ActiveList<ParticleSystem>;
    void EmitOne();
    void EmitDue(float from, float to);
    const std::vector<Ref<ParticleSystem>>& Children();
    void FinishIfDone();

    std::vector<Particle> _particles;
    std::vector<Ref<ParticleSystem>> _children;
    float _time = 0.0f;
    float _delayLeft = 0.0f;
    float _rateCarry = 0.0f;
    bool _playing = false;
    bool _emitting = false;
    /// Seen alive since the last Play: the stop action may fire.
    bool _armed = false;
    bool _pendingStart = false;
    ActiveSlot _activeSlot;
};
