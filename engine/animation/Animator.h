#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/DataAsset.h"
#include "engine/scene/Behaviour.h"

class AnimatorController;
enum class AnimatorParameterType;
class Transform;

/// Plays an AnimatorController on the bone hierarchy below its object: the
/// controller's named parameters (triggers, bools, floats) drive the
/// transitions between its named states, and each layer's current state
/// poses the bones its clips name (paths relative to this object). The
/// pose is evaluated in LateUpdate, after this frame's parameter changes;
/// switched off (enabled = false) the bones keep their last pose.
///
/// Clip events are delivered to every component of this object whose type
/// registers a method of the event's name without a parameter (footsteps
/// call RagdollBody.OnRunAnimation), and to OnClipEvent.
class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    /// The states, parameters and transitions (a data asset).
    AssetRef<AnimatorController> controller;
    /// Playback rate of every layer (1 = as authored).
    float speed = 1.0f;

    /// Raised with the event's function name each time a clip passes it.
    Event<const std::string&> OnClipEvent;

    // ---- parameters (an unknown name logs once and is ignored) ----
    /// Sets a trigger; it stays set until a transition uses it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// True while the trigger is set and not yet used.
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // ---- states ----
    /// Switches at once, without a cross-fade, to the state of that name on
    /// the first layer that has it (or on the given layer, -1: the first),
    /// at normalizedTime (in clip lengths). With normalizedTime < 0 a state
    /// that is already playing goes on where it is, another one starts from
    /// its beginning. False, with a log line, when no such state exists.
    bool Play(const std::string& stateName, int layer = -1, float normalizedTime = -1.0f);
    /// True when some layer has a state of that name.
    bool HasState(const std::string& stateName) const;
    int layerCount() const;
    /// Name of the layer's current state ("" when there is none).
    std::string GetCurrentStateName(int layer = 0) const;
    /// Time into the layer's current state, in clip lengths (0 at its start,
    /// 1 at the end of its first pass).
    float GetCurrentStateNormalizedTime(int layer = 0) const;
    /// True while the layer cross-fades into its current state.
    bool IsInTransition(int layer = 0) const;

    /// Advances by seconds and poses the bones (LateUpdate does this with
    /// the frame time).
    void Advance(float seconds);
    /// Finds the bones again (after the hierarchy below changed) and
    /// restarts every layer at its default state with default parameters.
    void Rebind();

    void Awake() override;
    void LateUpdate() override;

private:
    struct Runtime;
    std::unique_ptr<Runtime> _rt;

    void EnsureBound();
    /// The layers' state times, and the clip events they pass.
    void AdvanceTimes(const AnimatorController& c, float dt);
    /// The first transition of each layer whose conditions hold.
    void TakeTransitions(const AnimatorController& c);
    /// Index of the parameter of that name and type, or -1 (logged once per name).
    int FindTyped(const std::string& name, AnimatorParameterType type);
    /// Calls function on this object's enabled components that have it, then OnClipEvent.
    void SendEvent(const std::string& function);
};
