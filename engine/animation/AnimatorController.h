#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/data/DataAsset.h"

enum class AnimatorParameterType { Float = 0, Bool = 1, Trigger = 2 };

/// A named value the game sets and the transitions test.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    /// The bool is true or the trigger is set.
    If = 0,
    /// The bool is false or the trigger is not set.
    IfNot = 1,
    /// The float is above the threshold.
    Greater = 2,
    /// The float is below the threshold.
    Less = 3,
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// A way from one state to another: taken when every condition holds (and,
/// with an exit time, once the state has played that far). The triggers it
/// tests are used up when it is taken.
struct AnimatorTransition {
    /// The state it leaves; empty: any state of the layer.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// In clip lengths (1: the end of the first pass).
    float exitTime = 1.0f;
    /// Seconds of cross-fade.
    float duration = 0.1f;
    /// An any-state transition also restarts the state it leads to when that
    /// state is already playing; otherwise its triggers are only used up.
    bool canTransitionToSelf = false;
};

/// A named state. It plays `clip`; with `blendClip` and `blendParameter`
/// it blends from clip (parameter 0) to blendClip (parameter 1), both at
/// the same point of their cycles. A state without clips poses nothing
/// (on a layer above the first, the layers below show through).
struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;
    AssetRef<AnimationClip> blendClip;
    std::string blendParameter;
    /// Playback rate of this state.
    float speed = 1.0f;
};

/// A layer poses the bones its current state's clips key, over the layers
/// before it, at `weight`.
struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    /// Where the layer starts (empty: its first state).
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    /// Index of the state of that name, or -1.
    int FindState(std::string_view stateName) const;
    /// The default state's index (0 when it names none; -1 without states).
    int DefaultStateIndex() const;
};

/// States, parameters and transitions of an Animator (data asset).
class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Index of the parameter of that name, or -1.
    int FindParameter(std::string_view name) const;

    std::vector<std::string> Check() const override;
};
