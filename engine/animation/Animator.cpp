/*
 * Plays an AnimatorController's layered states on the transforms below its object. Rebind turns
 * the names in the controller into indices and records each bone's rest pose; EnsureBound repeats
 * that when another controller is assigned. Each Advance then moves the state times and fires clip
 * events, takes transitions, builds the pose from the rest pose upward through the layers, and
 * writes it to the bones. Parameters set from outside stay in the Runtime, where transitions and
 * blend weights read them, and a trigger stays set until a transition uses it or it is reset.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

/// Mixes a pose part toward another by t (0: a, 1: b).
Vector3 Mix(Vector3 a, Vector3 b, float t) { return t >= 1.0f ? b : Vector3::LerpUnclamped(a, b, t); }
// At t of 1 or more b is returned as it is, so a finished fade or a fully weighted layer ends
// exactly on its target.
Quaternion Mix(Quaternion a, Quaternion b, float t) { return t >= 1.0f ? b : Quaternion::Slerp(a, b, t); }
Vector3 Scale(Vector3 a, Vector3 b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

}  // namespace

// Everything worked out from the bound controller, plus the playing state. Its lists run parallel
// to the controller's: floats and flags by parameter index, layers by layer index, and the lists
// inside a Layer by transition or state index. A change to the number or order of those entries in
// the bound controller needs a Rebind.
struct Animator::Runtime {
    // A bound transform with the local pose it had when Rebind found it. Clip keys are relative to
    // that pose.
    struct Bone {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
    };
    /// A bone's local placement as a layer leaves it.
    struct Pose {
        std::vector<Vector3> position, scale;
        std::vector<Quaternion> rotation;
        std::vector<uint8_t> has;  // keyed by the sampled state
        void Resize(size_t n) {
            position.resize(n);
            scale.resize(n);
            rotation.resize(n);
            has.resize(n);
        }
    };
    // Playback of one controller layer. A state index of -1 means that no state is playing, and
    // such a layer is skipped when times advance and when the pose is built.
    struct Layer {
        int state = -1;
        float time = 0.0f;  // in clip lengths
        bool fresh = true;  // events at the very start still fire
        int previous = -1;  // state faded out of, or -1
        float previousTime = 0.0f;
        float fade = 1.0f;  // 0..1 of the cross-fade
        float fadeDuration = 0.0f;
        std::vector<int> transitionFrom, transitionTo;  // state indices (-1: any)
        std::vector<std::vector<int>> conditionParameters;  // per transition, per condition (-1: none)
        std::vector<int> blendParameters;                   // per state (-1: none)
    };

    std::shared_ptr<AnimatorController> controller;  // the one bound
    // Both lists get an entry for every parameter whatever its type, so one parameter index works
    // in either.
    std::vector<float> floats;
    std::vector<uint8_t> flags;  // bools and triggers
    std::vector<Bone> bones;
    /// Per bound clip, the bone of each of its tracks (-1: none); a handful
    /// of clips, searched in order.
    std::vector<std::pair<const AnimationClip*, std::vector<int>>> clipBones;
    std::vector<Layer> layers;
    // pose gathers the result layer by layer. current and previous are scratch space for the two
    // states of the layer being evaluated.
    Pose pose, current, previous;
    std::vector<std::string> warned;
    std::vector<int> usedTriggers;

    // Null means the clip is not bound. Rebind uses that to bind a shared clip once, and
    // SampleState to skip a clip without a map.
    const std::vector<int>* BonesOf(const AnimationClip* clip) const {
        for (const auto& [bound, map] : clipBones)
            if (bound == clip) return &map;
        return nullptr;
    }

    /// The pose: rest, then each layer over the ones before it.
    void EvaluatePose(const AnimatorController& c);
    /// A state's pose over the pose below into out.
    void SampleState(const AnimatorState& s, int blendParameter, float time, Pose& out);
    /// The pose onto the bones.
    void ApplyPose();
};

Animator::Animator() : _rt(std::make_unique<Runtime>()) {}
// Defined here because destroying Runtime through its smart pointer needs the complete type.
Animator::~Animator() = default;

void Animator::Awake() { EnsureBound(); }

// Compares the assigned controller with the bound one by pointer, so a swap takes effect at the
// next call that gets here, while edits inside the same controller object go unnoticed.
void Animator::EnsureBound() {
    if (_rt->controller != controller.shared()) Rebind();
}

// Drops all playing state and parameter values and starts again from the controller's defaults.
// The order matters: parameters and layers are filled first, binding the clips grows the bone
// list, and the pose buffers are sized last from the final bone count.
void Animator::Rebind() {
    Runtime& rt = *_rt;
    rt.controller = controller.shared();
    rt.bones.clear();
    rt.clipBones.clear();
    rt.layers.clear();
    rt.floats.clear();
    rt.flags.clear();
    const AnimatorController* c = rt.controller.get();
    // Without a controller the lists stay empty, so the getters give their fallbacks and Advance
    // does nothing.
    if (!c) return;
    for (const AnimatorParameter& p : c->parameters) {
        rt.floats.push_back(p.defaultFloat);
        // Triggers and floats start with a flag of 0; only a Bool parameter can start set.
        rt.flags.push_back(p.type == AnimatorParameterType::Bool && p.defaultBool);
    }
    // Shared by all clips of this binding, so tracks with the same path lead to one bone index and
    // the layers mix on the same bone.
    std::unordered_map<std::string, int> boneByPath;
    auto bind = [&](const AnimationClip* clip) {
        if (!clip || rt.BonesOf(clip)) return;
        rt.clipBones.emplace_back(clip, std::vector<int>());
        std::vector<int>& map = rt.clipBones.back().second;
        for (const BoneTrack& track : clip->tracks) {
            auto found = boneByPath.find(track.path);
            if (found == boneByPath.end()) {
                Transform* t = transform()->Find(track.path);
                int index = -1;
                if (!t) {
                    Debug::Log(Format("Animator '{0}': clip '{1}' names the bone '{2}', which it does not have", name(),
                                      clip->assetName(), track.path));
                } else {
                    index = static_cast<int>(rt.bones.size());
                    rt.bones.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
                }
                // A path that was not found is stored too, as -1, so it is logged once per binding
                // however many clips name it.
                found = boneByPath.emplace(track.path, index).first;
            }
            // Each track adds an entry, even -1, which keeps the map's index equal to the track's
            // index in SampleState.
            map.push_back(found->second);
        }
    };
    for (const AnimatorLayer& layer : c->layers) {
        Runtime::Layer lr;
        lr.state = layer.DefaultStateIndex();
        for (const AnimatorTransition& tr : layer.transitions) {
            // -1 stands for an empty name and for a name that was not found. TakeTransitions tells
            // them apart by looking at tr.from again.
            lr.transitionFrom.push_back(tr.from.empty() ? -1 : layer.FindState(tr.from));
            lr.transitionTo.push_back(layer.FindState(tr.to));
            std::vector<int> params;
            for (const AnimatorCondition& cond : tr.conditions) params.push_back(c->FindParameter(cond.parameter));
            lr.conditionParameters.push_back(std::move(params));
        }
        for (const AnimatorState& s : layer.states) {
            int p = s.blendParameter.empty() ? -1 : c->FindParameter(s.blendParameter);
            // A blend parameter of another type is treated as none, which gives the blend clip a
            // weight of 0 beside a main clip.
            if (p >= 0 && c->parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float) p = -1;
            lr.blendParameters.push_back(p);
        }
        rt.layers.push_back(std::move(lr));
        for (const AnimatorState& s : layer.states) {
            bind(s.clip.Get());
            bind(s.blendClip.Get());
        }
    }
    rt.pose.Resize(rt.bones.size());
    rt.current.Resize(rt.bones.size());
    rt.previous.Resize(rt.bones.size());
}

// ---- parameters ----------------------------------------------------------

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

// Finds a parameter for the setters and returns -1 when it is absent or of another type, which
// they take as nothing to do. Each name is logged once at most, so a setter called every frame
// does not flood the log.
int Animator::FindTyped(const std::string& name, AnimatorParameterType type) {
    EnsureBound();
    Runtime& rt = *_rt;
    const AnimatorController* c = rt.controller.get();
    int i = c ? c->FindParameter(name) : -1;
    if (i >= 0 && c->parameters[static_cast<size_t>(i)].type == type) return i;
    if (std::find(rt.warned.begin(), rt.warned.end(), name) == rt.warned.end()) {
        rt.warned.push_back(name);
        if (!c)
            Debug::Log(Format("Animator '{0}': no controller (parameter '{1}')", this->name(), name));
        else if (i < 0)
            Debug::Log(Format("Animator '{0}': no parameter '{1}'", this->name(), name));
        else
            Debug::Log(Format("Animator '{0}': parameter '{1}' is a {2}, not a {3}", this->name(), name,
                              TypeName(c->parameters[static_cast<size_t>(i)].type), TypeName(type)));
    }
    return -1;
}

void Animator::SetTrigger(const std::string& name) {
    EnsureBound();
    int i = FindTyped(name, AnimatorParameterType::Trigger);
    if (i >= 0) _rt->flags[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    EnsureBound();
    int i = FindTyped(name, AnimatorParameterType::Trigger);
    if (i >= 0) _rt->flags[static_cast<size_t>(i)] = 0;
}

// The getters look only at the bound controller and do not bind. Before the first binding, or for
// a wrong name or type, they quietly return false or 0.
bool Animator::GetTrigger(const std::string& name) const {
    const AnimatorController* c = _rt->controller.get();
    int i = c ? c->FindParameter(name) : -1;
    return i >= 0 && c->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger &&
           _rt->flags[static_cast<size_t>(i)];
}

void Animator::SetBool(const std::string& name, bool value) {
    EnsureBound();
    int i = FindTyped(name, AnimatorParameterType::Bool);
    if (i >= 0) _rt->flags[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(const std::string& name) const {
    const AnimatorController* c = _rt->controller.get();
    int i = c ? c->FindParameter(name) : -1;
    return i >= 0 && c->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Bool &&
           _rt->flags[static_cast<size_t>(i)];
}

void Animator::SetFloat(const std::string& name, float value) {
    EnsureBound();
    int i = FindTyped(name, AnimatorParameterType::Float);
    // NaN and infinity become 0, so a value set here can always be compared in conditions and
    // clamped as a blend weight.
    if (i >= 0) _rt->floats[static_cast<size_t>(i)] = std::isfinite(value) ? value : 0.0f;
}

float Animator::GetFloat(const std::string& name) const {
    const AnimatorController* c = _rt->controller.get();
    int i = c ? c->FindParameter(name) : -1;
    return i >= 0 && c->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Float
               ? _rt->floats[static_cast<size_t>(i)]
               : 0.0f;
}

bool Animator::HasParameter(const std::string& name) const {
    const AnimatorController* c = _rt->controller.get();
    return c && c->FindParameter(name) >= 0;
}

// ---- states ---------------------------------------------------------------

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    // Binds first, as the state is looked up in the bound controller and l then indexes the
    // Runtime layers built from it.
    EnsureBound();
    Runtime& rt = *_rt;
    const AnimatorController* c = rt.controller.get();
    int l = -1, s = -1;
    if (c) {
        if (layer >= 0) {
            if (layer < static_cast<int>(c->layers.size())) {
                l = layer;
                s = c->layers[static_cast<size_t>(layer)].FindState(stateName);
            }
        } else {
            // A negative layer searches all layers in order and stops at the first that has the
            // state; l then holds that layer.
            for (size_t i = 0; i < c->layers.size() && s < 0; ++i) {
                s = c->layers[i].FindState(stateName);
                l = static_cast<int>(i);
            }
        }
    }
    if (s < 0) {
        Debug::Log(Format("Animator '{0}': no state '{1}' to play", name(), stateName));
        return false;
    }
    Runtime::Layer& lr = rt.layers[static_cast<size_t>(l)];
    // A negative time means "make sure it plays": a state already playing goes on undisturbed,
    // along with any fade into it. For another state, the max below turns the negative time into a
    // start at 0.
    if (normalizedTime < 0.0f && lr.state == s) return true;
    lr.state = s;
    lr.time = std::max(0.0f, normalizedTime);
    lr.fresh = true;
    // Cuts straight to the state, dropping a fade in progress.
    lr.previous = -1;
    lr.fade = 1.0f;
    return true;
}

// Asks the assigned controller instead of the bound one, so it answers even before binding.
bool Animator::HasState(const std::string& stateName) const {
    const AnimatorController* c = controller.Get();
    if (!c) return false;
    for (const AnimatorLayer& layer : c->layers)
        if (layer.FindState(stateName) >= 0) return true;
    return false;
}

int Animator::layerCount() const { return static_cast<int>(_rt->layers.size()); }

std::string Animator::GetCurrentStateName(int layer) const {
    const AnimatorController* c = _rt->controller.get();
    if (!c || layer < 0 || layer >= static_cast<int>(_rt->layers.size())) return {};
    int s = _rt->layers[static_cast<size_t>(layer)].state;
    return s < 0 ? std::string() : c->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

// Counts whole passes too: 2.25 means a quarter into the third pass. It is not wrapped to 0..1.
float Animator::GetCurrentStateNormalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_rt->layers.size())) return 0.0f;
    return _rt->layers[static_cast<size_t>(layer)].time;
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_rt->layers.size())) return false;
    return _rt->layers[static_cast<size_t>(layer)].previous >= 0;
}

// ---- evaluation -----------------------------------------------------------

namespace {

/// The weight of a state's blend clip (0 without one); p is its blend parameter.
float BlendWeight(const AnimatorState& s, int p, const std::vector<float>& floats) {
    // A blend clip without a main clip has full weight, since there is nothing to mix it with.
    if (!s.blendClip || !s.clip) return s.blendClip ? 1.0f : 0.0f;
    return p < 0 ? 0.0f : std::clamp(floats[static_cast<size_t>(p)], 0.0f, 1.0f);
}

/// Seconds of one pass of the state at that blend weight.
float PassSeconds(const AnimatorState& s, float w) {
    const AnimationClip* a = s.clip.Get();
    const AnimationClip* b = s.blendClip.Get();
    // Both clips share one normalised time, so the pass length is mixed as well and they stay in
    // step. Lengths of 1 and 2 seconds at w = 0.25 give a pass of 1.25 seconds.
    if (a && b) return a->duration() + (b->duration() - a->duration()) * w;
    if (a) return a->duration();
    if (b) return b->duration();
    // A state without clips still counts time, one second to a pass, so its exit times can be
    // reached.
    return 1.0f;
}

/// Clip time of normalised state time n.
float ClipTime(const AnimationClip& clip, float n) {
    // A clip that does not loop holds its end. A looping one wraps: n = 2.25 with a duration of 2
    // gives 4.5 seconds and so 0.5.
    if (!clip.loop) return std::clamp(n, 0.0f, 1.0f) * clip.duration();
    return clip.LocalTime(n * clip.duration());
}

}  // namespace

void Animator::LateUpdate() { Advance(Time::deltaTime); }

// Calls the named method on each component that has it without a parameter, passing over disabled
// behaviours and components about to be destroyed. OnClipEvent is invoked afterwards, even when no
// component had the method.
void Animator::SendEvent(const std::string& function) {
    // by index: a receiver may add components
    GameObject* go = gameObject();
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* component = go->components()[i].get();
        if (component->IsDestroyRequested()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(component); b && !b->enabled()) continue;
        const TypeInfo* info = TypeRegistry::Of(*component);
        const MethodInfo* m = info ? info->FindMethod(function) : nullptr;
        if (m && m->parameter == BindingArgument::Kind::None) m->call(component, BindingArgument{});
    }
    OnClipEvent.Invoke(function);
}

// Times move first so that exit times are tested against the new time, and transitions come before
// the pose so that a state just entered shows in the same step. Negative seconds count as 0.
void Animator::Advance(float seconds) {
    EnsureBound();
    const AnimatorController* c = _rt->controller.get();
    if (!c) return;
    const float dt = std::max(0.0f, seconds) * speed;
    AdvanceTimes(*c, dt);
    TakeTransitions(*c);
    _rt->EvaluatePose(*c);
    _rt->ApplyPose();
}

void Animator::AdvanceTimes(const AnimatorController& c, float dt) {
    Runtime& rt = *_rt;
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        Runtime::Layer& lr = rt.layers[l];
        const AnimatorLayer& layer = c.layers[l];
        if (lr.state < 0) continue;
        const AnimatorState& s = layer.states[static_cast<size_t>(lr.state)];
        const float w = BlendWeight(s, lr.blendParameters[static_cast<size_t>(lr.state)], rt.floats);
        const float before = lr.time;
        // Time is kept in passes: 0.1 seconds at speed 1 in a 2 second pass adds 0.05.
        lr.time += dt * s.speed / PassSeconds(s, w);
        const bool fresh = lr.fresh;
        lr.fresh = false;
        // The state being left keeps running at its own speed, so it does not freeze while it
        // fades out. The fade itself runs on dt, without either state's speed.
        if (lr.previous >= 0) {
            const AnimatorState& p = layer.states[static_cast<size_t>(lr.previous)];
            const float pw = BlendWeight(p, lr.blendParameters[static_cast<size_t>(lr.previous)], rt.floats);
            lr.previousTime += dt * p.speed / PassSeconds(p, pw);
            lr.fade = lr.fadeDuration > 0.0f ? lr.fade + dt / lr.fadeDuration : 1.0f;
            if (lr.fade >= 1.0f) {
                lr.fade = 1.0f;
                // Ends the transition: from here on only the new state is sampled and
                // IsInTransition returns false.
                lr.previous = -1;
            }
        }
        // Events of the clip that weighs most.
        const AnimationClip* clip = (s.blendClip && (w >= 0.5f || !s.clip)) ? s.blendClip.Get() : s.clip.Get();
        if (!clip || clip->events.empty() || lr.time <= before) continue;
        for (const AnimationEvent& e : clip->events) {
            // Pass k fires the event when k + at lies in (before, time], or in
            // [before, time] in the first step of the state.
            const float at = e.time / clip->duration();
            // k counts passes, starting near the one that holds before. With at = 0.25, before =
            // 0.9 and time = 1.3, k = 0 gives 0.25, which is already past, k = 1 gives 1.25 and
            // fires, and k = 2 ends the loop. A long step fires a looping clip's event once for
            // each pass it crosses.
            for (float k = std::max(0.0f, std::floor(before - at)); k + at <= lr.time; k += 1.0f) {
                const float x = k + at;
                // An event exactly at before was fired by the step that ended there, unless the
                // state has only just started.
                if (x < before || (x == before && !fresh)) continue;
                if (!clip->loop && k > 0.0f) break;
                SendEvent(e.function);
            }
        }
    }
}

// Each layer takes at most one transition per step, the first in list order that passes every
// test, so the order of the list is its priority.
void Animator::TakeTransitions(const AnimatorController& c) {
    Runtime& rt = *_rt;
    // All layers against the same parameters; triggers used up afterwards.
    rt.usedTriggers.clear();
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        Runtime::Layer& lr = rt.layers[l];
        const AnimatorLayer& layer = c.layers[l];
        for (size_t t = 0; t < layer.transitions.size(); ++t) {
            const AnimatorTransition& tr = layer.transitions[t];
            const int from = lr.transitionFrom[t], to = lr.transitionTo[t];
            if (to < 0) continue;
            // An index of -1 with a name in tr.from is a source state that was not found. Such a
            // transition is skipped and not treated as one from any state.
            if (from >= 0 ? from != lr.state : !tr.from.empty()) continue;
            // lr.time is not wrapped, so with an exit time of 0.9 the test holds from 0.9 on,
            // through all later passes.
            if (tr.hasExitTime && lr.time < tr.exitTime) continue;
            bool holds = true;
            const std::vector<int>& params = lr.conditionParameters[t];
            for (size_t k = 0; k < tr.conditions.size(); ++k) {
                const AnimatorCondition& cond = tr.conditions[k];
                const int p = params[k];
                // A condition on an unknown parameter fails the whole transition. This also keeps
                // negative indices out of the trigger loop below.
                if (p < 0) {
                    holds = false;
                    break;
                }
                const size_t pi = static_cast<size_t>(p);
                switch (cond.mode) {
                    case AnimatorConditionMode::If: holds = rt.flags[pi] != 0; break;
                    case AnimatorConditionMode::IfNot: holds = rt.flags[pi] == 0; break;
                    case AnimatorConditionMode::Greater: holds = rt.floats[pi] > cond.threshold; break;
                    case AnimatorConditionMode::Less: holds = rt.floats[pi] < cond.threshold; break;
                }
                if (!holds) break;
            }
            if (!holds) continue;
            // Only triggers tested with If are used up. They are noted before the check for a
            // transition to the same state, so a trigger is spent even when that check then skips
            // the transition.
            for (size_t k = 0; k < tr.conditions.size(); ++k) {
                const int p = params[k];
                if (c.parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger &&
                    tr.conditions[k].mode == AnimatorConditionMode::If)
                    rt.usedTriggers.push_back(p);
            }
            if (from < 0 && to == lr.state && !tr.canTransitionToSelf) continue;
            // The playing state becomes the one faded out, with its time carried on. A fade
            // already running is cut short, as only one previous state is kept.
            lr.previous = lr.state;
            lr.previousTime = lr.time;
            lr.state = to;
            lr.time = 0.0f;
            lr.fresh = true;
            lr.fadeDuration = tr.duration;
            lr.fade = tr.duration > 0.0f ? 0.0f : 1.0f;
            // Without a duration the change is a hard cut, and there is no previous state to
            // sample.
            if (lr.fade >= 1.0f) lr.previous = -1;
            break;
        }
    }
    // Cleared only after all layers have been tested, so one trigger can start transitions in
    // several layers during the same step.
    for (int p : rt.usedTriggers) rt.flags[static_cast<size_t>(p)] = 0;
}

// has = 1 where the state's clip keys a bone, 2 where its blend clip does, 3
// where both do.
void Animator::Runtime::SampleState(const AnimatorState& s, int blendParameter, float time, Pose& out) {
    const size_t n = bones.size();
    std::fill(out.has.begin(), out.has.end(), 0);
    const float w = BlendWeight(s, blendParameter, floats);
    const AnimationClip* clips[2] = {s.clip.Get(), s.blendClip.Get()};
    for (int k = 0; k < 2; ++k) {
        const AnimationClip* clip = clips[k];
        const std::vector<int>* map = clip ? BonesOf(clip) : nullptr;
        if (!map) continue;
        // Each clip maps the same normalised time to its own seconds, which keeps a walk and a run
        // of different lengths in phase.
        const float ct = ClipTime(*clip, time);
        const uint8_t bit = static_cast<uint8_t>(1 << k);
        // the blend clip mixes in by its weight (fully when it is the only clip)
        const float amount = (k == 1 && clips[0]) ? w : 1.0f;
        for (size_t t = 0; t < clip->tracks.size(); ++t) {
            const int b = (*map)[t];
            if (b < 0) continue;
            const size_t bi = static_cast<size_t>(b);
            // The first track to reach a bone in this call seeds it from the pose below. Parts the
            // clips do not key keep that value, and a bone keyed by the blend clip alone mixes in
            // from it by w.
            if (!out.has[bi]) {
                out.position[bi] = pose.position[bi];
                out.rotation[bi] = pose.rotation[bi];
                out.scale[bi] = pose.scale[bi];
            }
            out.has[bi] |= bit;
            const Bone& bone = bones[bi];
            AnimationClip::TrackSample key;
            clip->SampleTrack(clip->tracks[t], ct, key);
            // Keys are applied to the rest pose, not to the pose below, so at full amount a keyed
            // part replaces what the lower layers left there.
            if (key.hasPosition) out.position[bi] = Mix(out.position[bi], bone.restPosition + key.position, amount);
            if (key.hasRotation) out.rotation[bi] = Mix(out.rotation[bi], bone.restRotation * key.rotation, amount);
            if (key.hasScale) out.scale[bi] = Mix(out.scale[bi], Scale(bone.restScale, key.scale), amount);
        }
    }
    if (!clips[0] || !clips[1] || w <= 0.0f) return;
    // Bones only the first clip keys fade toward the pose below as the blend clip takes over.
    for (size_t b = 0; b < n; ++b) {
        // With w = 0.25 such a bone keeps three quarters of the clip: a position of 4 over a pose
        // below of 0 becomes 3. Bones keyed by both clips were already mixed in the loop above.
        if (out.has[b] != 1) continue;
        out.position[b] = Mix(out.position[b], pose.position[b], w);
        out.rotation[b] = Mix(out.rotation[b], pose.rotation[b], w);
        out.scale[b] = Mix(out.scale[b], pose.scale[b], w);
    }
}

void Animator::Runtime::EvaluatePose(const AnimatorController& c) {
    const size_t n = bones.size();
    // Starting from the rest pose each time keeps offsets from adding up from one step to the
    // next.
    for (size_t b = 0; b < n; ++b) {
        pose.position[b] = bones[b].restPosition;
        pose.rotation[b] = bones[b].restRotation;
        pose.scale[b] = bones[b].restScale;
    }
    for (size_t l = 0; l < layers.size(); ++l) {
        const Layer& lr = layers[l];
        const AnimatorLayer& layer = c.layers[l];
        if (lr.state < 0) continue;
        // The first layer counts fully whatever its weight says; the weight of the others is
        // limited to 0..1.
        const float weight = l == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f);
        const size_t si = static_cast<size_t>(lr.state);
        SampleState(layer.states[si], lr.blendParameters[si], lr.time, current);
        const bool fading = lr.previous >= 0;
        // Both states are sampled before the loop below changes pose, so they start from the same
        // result of the lower layers.
        if (fading) {
            const size_t pi = static_cast<size_t>(lr.previous);
            SampleState(layer.states[pi], lr.blendParameters[pi], lr.previousTime, previous);
        }
        for (size_t b = 0; b < n; ++b) {
            // A bone keyed by only one of the two states fades to or from the pose below; one
            // keyed by neither is left as the lower layers set it.
            const bool cur = current.has[b], prev = fading && previous.has[b];
            if (!cur && !prev) continue;
            Vector3 p = cur ? current.position[b] : pose.position[b];
            Quaternion q = cur ? current.rotation[b] : pose.rotation[b];
            Vector3 s = cur ? current.scale[b] : pose.scale[b];
            if (fading) {
                // With previous 4, current 10 and a fade of 0.5, p becomes 7. A layer weight of
                // 0.5 over a pose of 0 then leaves 3.5.
                p = Mix(prev ? previous.position[b] : pose.position[b], p, lr.fade);
                q = Mix(prev ? previous.rotation[b] : pose.rotation[b], q, lr.fade);
                s = Mix(prev ? previous.scale[b] : pose.scale[b], s, lr.fade);
            }
            pose.position[b] = Mix(pose.position[b], p, weight);
            pose.rotation[b] = Mix(pose.rotation[b], q, weight);
            pose.scale[b] = Mix(pose.scale[b], s, weight);
        }
    }
}

void Animator::Runtime::ApplyPose() {
    // A bone whose reference gives no transform is skipped, while its index stays in use, so the
    // track maps remain valid.
    for (size_t b = 0; b < bones.size(); ++b)
        if (Transform* t = bones[b].transform.Get()) t->SetLocalPose(pose.position[b], pose.rotation[b], pose.scale[b]);
}

// Only the controller and the speed are registered; the Runtime is rebuilt from the controller by
// Rebind.
FW_REFLECT(Animator) { type.Field("controller", &Animator::controller).Field("speed", &Animator::speed); }
