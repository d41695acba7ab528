/*
 * Resolves state and parameter names to indices and checks that the names a controller's parts use
 * for each other lead somewhere. The lookups are linear scans that return the first match, and
 * Check relies on this both to find dangling names and to spot duplicates. The reflection blocks
 * at the end register the fields of the nested data under string names, from single parameters and
 * conditions up to the controller itself.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"

// Names compare exactly, including case. When two states share a name, the later one can't be
// reached through this lookup.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorLayer::DefaultStateIndex() const {
    if (states.empty()) return -1;
    // A defaultState that matches nothing isn't an error here: the -1 becomes 0, so a layer with
    // states yields a valid index. Callers need to handle -1 only for a layer without states.
    int i = FindState(defaultState);
    return i < 0 ? 0 : i;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Collects every problem instead of stopping at the first, so one pass reports them all; an empty
// result means nothing was found. The text prefixes nest (layer, then transition) to show where
// each problem sits.
std::vector<std::string> AnimatorController::Check() const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) problems.push_back(Format("parameters[{0}]: no name", i));
        // A name's first holder finds itself, a later one finds the earlier index. With "Run",
        // "Jump", "Run", index 2 finds 0 and is reported, while index 0 is not.
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            problems.push_back(Format("parameters[{0}]: '{1}' is named twice", i, parameters[i].name));
    }
    if (layers.empty()) problems.push_back("no layers");
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        const std::string where = Format("layers[{0}] ('{1}')", l, layer.name);
        if (layer.states.empty()) problems.push_back(where + ": no states");
        // An empty defaultState is allowed, as it selects the first state.
        if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
            problems.push_back(Format("{0}: default state '{1}' is not one of its states", where, layer.defaultState));
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorState& state = layer.states[s];
            if (state.name.empty()) problems.push_back(Format("{0}: states[{1}]: no name", where, s));
            if (layer.FindState(state.name) != static_cast<int>(s))
                problems.push_back(Format("{0}: state '{1}' is named twice", where, state.name));
            if (state.blendClip && state.blendParameter.empty())
                problems.push_back(Format("{0}: state '{1}' blends without a blendParameter", where, state.name));
            // Tested even without a blendClip, so a leftover blendParameter must still name a
            // float parameter.
            if (!state.blendParameter.empty()) {
                int p = FindParameter(state.blendParameter);
                // The p < 0 test has to come first: it keeps -1 from being cast to a huge index.
                if (p < 0 || parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
                    problems.push_back(Format("{0}: state '{1}' blends by '{2}', which is no float parameter", where,
                                              state.name, state.blendParameter));
            }
        }
        for (size_t t = 0; t < layer.transitions.size(); ++t) {
            const AnimatorTransition& tr = layer.transitions[t];
            const std::string at = Format("{0}: transitions[{1}]", where, t);
            // An empty from stands for any state and passes; to has no such exemption, since a
            // transition needs a definite target.
            if (!tr.from.empty() && layer.FindState(tr.from) < 0)
                problems.push_back(Format("{0}: from '{1}' is not one of the layer's states", at, tr.from));
            if (layer.FindState(tr.to) < 0)
                problems.push_back(Format("{0}: to '{1}' is not one of the layer's states", at, tr.to));
            // An empty condition list holds trivially, so without an exit time nothing would hold
            // the transition back.
            if (tr.conditions.empty() && !tr.hasExitTime)
                problems.push_back(at + ": neither a condition nor an exit time");
            for (const AnimatorCondition& c : tr.conditions) {
                int p = FindParameter(c.parameter);
                if (p < 0) {
                    problems.push_back(Format("{0}: no parameter '{1}'", at, c.parameter));
                    // Skips the type test, which would index parameters with -1.
                    continue;
                }
                const bool isFloat = parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Float;
                const bool floatMode =
                    c.mode == AnimatorConditionMode::Greater || c.mode == AnimatorConditionMode::Less;
                // Greater and Less fit only floats, If and IfNot only bools and triggers. A float
                // tested with If gives true != false and is reported; a trigger tested with IfNot
                // gives false != false and passes.
                if (isFloat != floatMode)
                    problems.push_back(Format("{0}: parameter '{1}' cannot be tested that way", at, c.parameter));
            }
        }
    }
    return problems;
}

// The strings are separate from the C++ identifiers: renaming an enumerator leaves its registered
// name unchanged, and a new enumerator needs its own line here.
FW_REFLECT_ENUM(AnimatorParameterType) {
    type.Value("Float", AnimatorParameterType::Float)
        .Value("Bool", AnimatorParameterType::Bool)
        .Value("Trigger", AnimatorParameterType::Trigger);
}

FW_REFLECT_ENUM(AnimatorConditionMode) {
    type.Value("If", AnimatorConditionMode::If)
        .Value("IfNot", AnimatorConditionMode::IfNot)
        .Value("Greater", AnimatorConditionMode::Greater)
        .Value("Less", AnimatorConditionMode::Less);
}

FW_REFLECT(AnimatorParameter) {
    type.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

FW_REFLECT(AnimatorCondition) {
    type.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

// Fields are listed by hand, so a member added to the struct stays unregistered until it is added
// here too.
FW_REFLECT(AnimatorTransition) {
    type.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

FW_REFLECT(AnimatorState) {
    type.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("blendClip", &AnimatorState::blendClip)
        .Field("blendParameter", &AnimatorState::blendParameter)
        .Field("speed", &AnimatorState::speed);
}

FW_REFLECT(AnimatorLayer) {
    type.Field("name", &AnimatorLayer::name)
        .Field("weight", &AnimatorLayer::weight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
}

FW_REFLECT(AnimatorController) {
    type.Field("parameters", &AnimatorController::parameters).Field("layers", &AnimatorController::layers);
}
