/*
 * Simulates particle effects on the CPU. Play only resets the clock and sets flags; the work
 * happens in Simulate, which ages and moves the live particles, removes the expired ones, emits
 * what the elapsed time owes and finally checks whether the stop action is due. Emission runs from
 * EmitDue, which turns a time window into counts, through Emit, which limits them to the free
 * room, to EmitOne, which builds one particle. Values stay in the system's simulation space until
 * the Particle... getters convert or evaluate them. A parent reaches its child systems through a
 * flat list that Play, Stop and Clear refill and IsAlive reuses.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/rendering/RenderLists.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

// A constant range returns early and so draws nothing from the shared effects random stream.
float MinMaxFloat::Pick() const { return min == max ? min : Random::Effects().Range(min, max); }

// One random value blends the whole colour, so results lie on the line between the two colours
// instead of varying per channel.
Color MinMaxColor::Pick() const { return min == max ? min : Color::Lerp(min, max, Random::Effects().value()); }

const std::vector<ParticleSystem*>& ParticleSystem::Active() { return RenderLists::Current().particles.items(); }

void ParticleSystem::OnEnable() {
    RenderLists::Of(*gameObject()->scene()).particles.Add(this);
    // Children play with it (restarting one that already began this frame
    // changes nothing).
    if (playOnAwake) Play(true);
}

void ParticleSystem::OnDisable() {
    ActiveList<ParticleSystem>::Leave(this);
    // An effect taken out of the world and put back later starts fresh.
    _particles.clear();
    // With _armed cleared, a disabled system cannot fire its stop action until Play or Emit arms
    // it again.
    _playing = _emitting = _armed = _pendingStart = false;
}

namespace {
// Walks depth first through all descendants, leaving out systems on t's own object. Inactive
// children are collected too; IsAlive filters those out later.
void CollectSystems(const Transform* t, std::vector<Ref<ParticleSystem>>& out) {
    for (Transform* kid : t->children()) {
        for (auto& c : kid->gameObject()->components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->IsDestroyRequested()) out.emplace_back(ps);
        CollectSystems(kid, out);
    }
}
}  // namespace

// The returned reference is to the member list, which the next call empties and refills.
const std::vector<Ref<ParticleSystem>>& ParticleSystem::Children() {
    // refreshed on each Play (the vector keeps its room: no allocation once warm)
    _children.clear();
    if (transform()) CollectSystems(transform(), _children);
    return _children;
}

void ParticleSystem::Play(bool withChildren) {
    _particles.clear();
    _time = 0.0f;
    _delayLeft = std::max(0.0f, startDelay);
    _rateCarry = 0.0f;
    _playing = _emitting = true;
    _armed = true;
    // The first particles come out at the next simulation step, not here:
    // code that activates an effect and then moves it into place gets them
    // at the new place.
    _pendingStart = _delayLeft <= 0.0f;
    // The list already holds every descendant, so each is told false; passing true would restart
    // deeper systems once for each ancestor system.
    if (withChildren)
        for (const Ref<ParticleSystem>& c : Children())
            if (c) c->Play(false);
}

// _armed is left as it is: particles that remain keep ageing in Simulate, and the stop action
// still fires after the last one dies.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    _emitting = false;
    _pendingStart = false;
    _playing = false;
    if (clear) _particles.clear();
    if (withChildren)
        for (const Ref<ParticleSystem>& c : Children())
            if (c) c->Stop(false, clear);
}

// Touches neither the clock nor the flags, so a playing system goes on emitting afterwards.
void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    if (withChildren)
        for (const Ref<ParticleSystem>& c : Children())
            if (c) c->Clear(false);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // Play also starts inactive children, which do not advance through Update, so the loop below
    // ignores them; otherwise one could keep its parent alive for good.
    if (_playing || !_particles.empty()) return true;
    // the children found by the last Play, without walking the tree each frame
    if (withChildren)
        for (const Ref<ParticleSystem>& c : _children)
            if (c && c->isActiveAndEnabled() && c->IsAlive(false)) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    // never more than there is room for: bad data may ask for billions
    const int room = std::max(0, maxParticles) - static_cast<int>(_particles.size());
    // With maxParticles 1000 and 990 alive, a count of 50 spawns 10. A negative count or negative
    // room spawns none.
    for (int i = 0, n = std::min(count, room); i < n; ++i) EmitOne();
    // Arms systems that were never played too, so an effect driven only by Emit still gets its
    // stop action.
    if (!_particles.empty()) _armed = true;
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(_particles.size()) >= std::max(0, maxParticles)) return;
    Vector3 dir, pos;
    switch (shape) {
        case ParticleShape::Cone: {
            Vector2 disc = Random::Effects().insideUnitCircle();
            // The tangent grows without bound towards 90 degrees, hence the clamp at 89. The same
            // disc point sets place and direction: the centre flies straight up, and the rim leans
            // out by the full shapeAngle.
            float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            pos = Vector3(disc.x * shapeRadius, 0.0f, disc.y * shapeRadius);
            dir = Vector3(disc.x * spread, 1.0f, disc.y * spread).normalized();
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            dir = Random::Effects().onUnitSphere();
            if (shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
            // Scaling the direction by a random fraction fills the volume, not just the surface,
            // and each particle flies directly away from the centre.
            pos = dir * (shapeRadius * Random::Effects().value());
            break;
        }
    }
    Particle p;
    p.velocity = dir * startSpeed.Pick();
    p.position = pos;
    // World-space particles are converted once at birth, so later movement of the object leaves
    // them behind. Local ones stay relative to it.
    if (simulationSpace == ParticleSimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    // The minimum keeps age / lifetime finite in ParticleColor and ParticleSize.
    p.lifetime = std::max(1e-3f, startLifetime.Pick());
    p.startSize = std::max(0.0f, startSize.Pick());
    p.startColor = startColor.Pick();
    _particles.push_back(p);
}

// The window excludes from and includes to, so back-to-back steps never fire a burst twice.
// Callers pass (-1, 0) to fire bursts at time 0, which a window starting at 0 would miss.
void ParticleSystem::EmitDue(float from, float to) {
    const int capacity = std::max(0, maxParticles);
    // bursts whose moment lies in (from, to]; the cycles of a burst come in
    // order, so the walk stops at the first one past to (or once full)
    for (const ParticleBurst& b : bursts) {
        if (b.count <= 0) continue;
        const int cycles = std::max(1, b.cycles);
        const float interval = std::max(0.0f, b.interval);
        for (int k = 0; k < cycles; ++k) {
            // For time 0.2, interval 0.1 and 3 cycles the moments are 0.2, 0.3 and 0.4; the window
            // (0.25, 0.35] skips the first, fires the second and stops at the third.
            const float at = b.time + static_cast<float>(k) * interval;
            if (at > to || at > duration + 1e-6f) break;
            if (at > from) Emit(b.count);
            if (static_cast<int>(_particles.size()) >= capacity) break;
            if (interval == 0.0f && at <= from) break;  // every cycle at one moment, already past
        }
    }
    if (to > from && rateOverTime > 0.0f) {
        float span = std::max(0.0f, to - std::max(from, 0.0f));
        // Fractions carry over between steps: at rate 10 and steps of 0.016 s each adds 0.16, so
        // the seventh reaches 1.12, emits one and keeps 0.12. The negated comparison below also
        // catches NaN, which an endless rate times a zero span gives.
        _rateCarry += rateOverTime * span;
        // More than the system holds is never due at once; this also keeps a
        // huge or endless rate from bad data inside the int range.
        if (!(_rateCarry < static_cast<float>(capacity))) _rateCarry = static_cast<float>(capacity);
        // a hair of slack: frame times summed in float fall just short of whole counts
        int n = static_cast<int>(_rateCarry + 1e-3f);
        // May leave the carry slightly below zero, which pays back the slack. The count is
        // deducted even if Emit has no room, so dropped particles are not made up later.
        _rateCarry -= n;
        Emit(n);
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // age and move what is alive
    Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
    // Gravity is turned into the object's axes on every step, so local particles fall towards
    // world down even while the object rotates.
    if (simulationSpace == ParticleSimulationSpace::Local && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so new particles keep age 0 and their starting place until the next
    // step.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime - 1e-5f; }),
                     _particles.end());

    // then emit what this frame is due
    if (_playing && _emitting) {
        // Only set when there is no start delay; otherwise the delay branch below fires the time 0
        // bursts when the delay runs out. A step of zero length still fires them.
        if (_pendingStart) {
            _pendingStart = false;
            EmitDue(-1.0f, 0.0f);
        }
        float left = dt;
        if (_delayLeft > 0.0f) {
            // Time beyond the delay is not lost: with 0.1 s of delay left and a 0.2 s step, the
            // remaining 0.1 s goes into the first cycle.
            float used = std::min(_delayLeft, left);
            _delayLeft -= used;
            left -= used;
            if (_delayLeft <= 0.0f) EmitDue(-1.0f, 0.0f);
        }
        // A zero duration would make every step zero, and a looping system would never leave the
        // loop below.
        float cycle = std::max(1e-3f, duration);
        while (left > 0.0f && _emitting) {
            // Splits a frame at the cycle's end: with duration 1, _time 0.9 and 0.3 left, a
            // looping system emits for (0.9, 1.0], wraps, then emits for (0, 0.2].
            float step = std::min(left, cycle - _time);
            EmitDue(_time, _time + step);
            _time += step;
            left -= step;
            if (_time >= cycle - 1e-6f) {
                if (looping) {
                    _time = 0.0f;
                    EmitDue(-1.0f, 0.0f);
                } else {
                    _time = cycle;
                    // _playing stays true here, and drops below once the last particle has died.
                    _emitting = false;
                }
            }
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
    // Comes last because the stop action may disable or destroy the object.
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    if (!_armed || stopAction == ParticleStopAction::None || IsAlive(true)) return;
    // Cleared before acting, so the action fires once per arming.
    _armed = false;
    GameObject* go = gameObject();
    if (!go) return;
    if (stopAction == ParticleStopAction::Disable) go->SetActive(false);
    else Object::Destroy(go);
}

Vector3 ParticleSystem::ParticleWorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
    if (!colorOverLifetimeEnabled) return p.startColor;
    return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::ParticleSize(const Particle& p) const {
    if (!sizeOverLifetimeEnabled) return p.startSize;
    // A curve value below zero gives size 0 rather than a negative size; start size 2 at curve
    // value 0.5 gives 1.
    return p.startSize * std::max(0.0f, sizeOverLifetime.Evaluate(p.age / p.lifetime));
}

// The quoted names are registered separately from the C++ identifiers, so renaming a member does
// not by itself change its registered name.
FW_REFLECT(MinMaxFloat) { type.Field("min", &MinMaxFloat::min).Field("max", &MinMaxFloat::max); }
FW_REFLECT(MinMaxColor) { type.Field("min", &MinMaxColor::min).Field("max", &MinMaxColor::max); }
FW_REFLECT(ParticleBurst) {
    type.Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
}
FW_REFLECT_ENUM(ParticleSimulationSpace) {
    type.Value("Local", ParticleSimulationSpace::Local).Value("World", ParticleSimulationSpace::World);
}
FW_REFLECT_ENUM(ParticleStopAction) {
    type.Value("None", ParticleStopAction::None)
        .Value("Disable", ParticleStopAction::Disable)
        .Value("Destroy", ParticleStopAction::Destroy);
}
FW_REFLECT_ENUM(ParticleShape) {
    type.Value("Cone", ParticleShape::Cone).Value("Sphere", ParticleShape::Sphere).Value("Hemisphere", ParticleShape::Hemisphere);
}
FW_REFLECT_ENUM(ParticleBlend) { type.Value("Alpha", ParticleBlend::Alpha).Value("Additive", ParticleBlend::Additive); }

// Registers settings only, not running state such as the clock or live particles. The texture is
// exposed by name, and Play and Stop go through the wrappers that take no arguments.
FW_REFLECT(ParticleSystem) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetimeEnabled", &ParticleSystem::sizeOverLifetimeEnabled)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("blend", &ParticleSystem::blend)
        .Property<std::string>(
            "texture", [](const ParticleSystem& p) { return p.texture ? p.texture->name : std::string(); },
            [](ParticleSystem& p, const std::string& name) {
                // An empty name clears the texture quietly, while an unknown one also leaves it
                // null but logs a message.
                p.texture = name.empty() ? nullptr : Texture2D::Find(name);
                if (!name.empty() && !p.texture) Debug::Log(Format("ParticleSystem: no texture named {0}; drawn as a soft dot", name));
            })
        .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::PlayWithChildren))
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::StopWithChildren));
}
