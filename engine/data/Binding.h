#pragma once
#include <string>
#include <vector>

#include "engine/scene/Ref.h"

class GameObject;

/// The one constant an authored call may pass (a button's +1 / -1, a name).
struct BindingArgument {
    enum class Kind { None, Bool, Int, Float, String };
    Kind kind = Kind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    static BindingArgument Of(bool v) { BindingArgument a; a.kind = Kind::Bool; a.boolValue = v; return a; }
    static BindingArgument Of(int v) { BindingArgument a; a.kind = Kind::Int; a.intValue = v; return a; }
    static BindingArgument Of(float v) { BindingArgument a; a.kind = Kind::Float; a.floatValue = v; return a; }
    static BindingArgument Of(std::string v) {
        BindingArgument a;
        a.kind = Kind::String;
        a.stringValue = std::move(v);
        return a;
    }
};

/// One authored call: the method "Type.Method" of the Type component on the
/// target object. JSON: { "target": "#id", "method": "LevelController.OnBoss",
/// "argument": 1 } (argument optional).
struct Binding {
    Ref<GameObject> target;
    std::string method;
    BindingArgument argument;
};

/// A list of authored calls (button click handlers, end-of-path events,
/// slider and toggle handlers), invoked in order. A binding whose target is
/// gone is skipped; one whose method or component cannot be found logs a
/// line and is skipped.
class BindingList {
public:
    std::vector<Binding> bindings;

    /// Calls every binding with its own constant argument (or none).
    void Invoke() const;
    /// Passes value (a slider's value, a toggle's state) to the bindings
    /// that have no constant argument of their own.
    void Invoke(float value) const { InvokeWith(BindingArgument::Of(value)); }
    void Invoke(int value) const { InvokeWith(BindingArgument::Of(value)); }
    void Invoke(bool value) const { InvokeWith(BindingArgument::Of(value)); }
    void Invoke(const std::string& value) const { InvokeWith(BindingArgument::Of(value)); }
    void InvokeWith(const BindingArgument& value) const;
    bool empty() const { return bindings.empty(); }
    size_t size() const { return bindings.size(); }
    void Add(Binding b) { bindings.push_back(std::move(b)); }
};
