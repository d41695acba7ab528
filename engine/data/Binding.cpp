#include "engine/data/Binding.h"

#include "engine/core/Debug.h"
#include "engine/data/BindingTarget.h"
#include "engine/scene/GameObject.h"

void BindingList::Invoke() const { InvokeWith(BindingArgument{}); }

void BindingList::InvokeWith(const BindingArgument& value) const {
    // Work on a copy: a handler may change this list (or destroy its owner).
    std::vector<Binding> calls = bindings;
    for (const Binding& b : calls) {
        GameObject* go = b.target.Get();
        if (!go) continue;  // target destroyed: nothing to call
        BindingTarget t;
        std::string problem;
        if (!ResolveBinding(b.method, go, t, problem)) {
            Debug::Log(Format("Binding '{0}' on '{1}': {2}", b.method, go->name, problem));
            continue;
        }
        const BindingArgument& given = b.argument.kind != BindingArgument::Kind::None ? b.argument : value;
        t.method->call(t.component, ConvertArgument(given, t.method->parameter));
    }
}
