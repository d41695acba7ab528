/*
 * Keeps a list of authored calls usable while its own calls change or destroy it. Each running
 * InvokeWith puts an Invocation on its stack and links it into _invokes; RemoveAt shifts the
 * positions in those frames, and StopInvokes marks them gone.
 */
#include "engine/data/Binding.h"

#include "engine/core/Debug.h"
#include "engine/data/BindingTarget.h"
#include "engine/scene/GameObject.h"

BindingList& BindingList::operator=(const BindingList& other) {
    if (this == &other) return *this;
    StopInvokes();
    _bindings = other._bindings;
    return *this;
}

BindingList::~BindingList() { StopInvokes(); }

void BindingList::StopInvokes() const {
    for (Invocation* f = _invokes; f; f = f->outer) f->gone = true;
    _invokes = nullptr;
}

void BindingList::Clear() {
    StopInvokes();
    _bindings.clear();
}

void BindingList::RemoveAt(size_t index) const {
    if (index >= _bindings.size()) return;
    for (Invocation* f = _invokes; f; f = f->outer) {
        // With three bindings, next 2 and end 3, removing index 0 gives next 1 and end 2: the same
        // binding still comes next.
        if (index < f->next) --f->next;
        if (index < f->end) --f->end;
    }
    _bindings.erase(_bindings.begin() + static_cast<long>(index));
}

void BindingList::Invoke() const { InvokeWith(BindingArgument{}); }

void BindingList::InvokeWith(const BindingArgument& value) const {
    if (_bindings.empty()) return;
    Invocation self;
    self.outer = _invokes;
    self.end = _bindings.size();
    _invokes = &self;
    while (self.next < self.end) {
        // Advanced before the call, so a method that removes its own binding does not make the
        // loop skip the following one.
        size_t index = self.next++;
        const Binding& b = _bindings[index];
        GameObject* go = b.target.Get();
        if (!go) {  // target destroyed (or never set): it can never be called
            RemoveAt(index);
            continue;
        }
        BindingTarget t;
        std::string problem;
        if (!ResolveBinding(b.method, go, t, problem)) {
            Debug::Log(Format("Binding '{0}' on '{1}': {2}", Quote(b.method), Quote(go->name), problem));
            continue;
        }
        // The argument is the call's own: the method may change this list.
        BindingArgument argument =
            ConvertArgument(b.argument.kind != BindingArgument::Kind::None ? b.argument : value, t.method->parameter);
        t.method->call(t.component, argument);
        // Only self may be touched here, as this may be destroyed; StopInvokes has already emptied
        // _invokes.
        if (self.gone) return;  // the list was destroyed, cleared or assigned
    }
    _invokes = self.outer;
}
