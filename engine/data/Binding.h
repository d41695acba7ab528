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
/// gone is skipped and dropped from the list; one whose method or component
/// cannot be found logs a line and is skipped.
///
/// During an Invoke a called method may change the list or destroy it: a
/// binding added meanwhile is called by the next Invoke, not this one; one
/// removed is not called after its removal (also not by Invokes still
/// running); a nested Invoke calls the bindings present when it starts; once
/// the list is destroyed, cleared or assigned, the running Invokes stop.
/// Invoking allocates nothing (a string constant longer than the short
/// string buffer is copied once per call, so that the called method keeps a
/// valid argument even when it changes the list).
class BindingList {
public:
    BindingList() = default;
    BindingList(const BindingList& other) : _bindings(other._bindings) {}
    BindingList& operator=(const BindingList& other);
    ~BindingList();

    /// Calls every binding with its own constant argument (or none).
    void Invoke() const;
    /// Passes value (a slider's value, a toggle's state) to the bindings
    /// that have no constant argument of their own.
    void Invoke(float value) const { InvokeWith(BindingArgument::Of(value)); }
    void Invoke(int value) const { InvokeWith(BindingArgument::Of(value)); }
    void Invoke(bool value) const { InvokeWith(BindingArgument::Of(value)); }
    void Invoke(const std::string& value) const { InvokeWith(BindingArgument::Of(value)); }
    void InvokeWith(const BindingArgument& value) const;

    bool empty() const { return _bindings.empty(); }
    size_t size() const { return _bindings.size(); }
    const Binding& operator[](size_t index) const { return _bindings[index]; }
    Binding& operator[](size_t index) { return _bindings[index]; }
    std::vector<Binding>::const_iterator begin() const { return _bindings.begin(); }
    std::vector<Binding>::const_iterator end() const { return _bindings.end(); }

    void Add(Binding b) { _bindings.push_back(std::move(b)); }
    void RemoveAt(size_t index) const;
    void Clear();

private:
    // One running Invoke, on its caller's stack; nested ones link outward.
    struct Invocation {
        Invocation* outer = nullptr;
        size_t next = 0;  // index of the next binding to call
        size_t end = 0;   // bindings at and after this index were added meanwhile
        bool gone = false;
    };
    void StopInvokes() const;

    // mutable: a const Invoke drops bindings whose target is gone
    mutable std::vector<Binding> _bindings;
    mutable Invocation* _invokes = nullptr;  // innermost running Invoke
};
