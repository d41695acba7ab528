/*
 * Turns the text of a binding into something callable and fits its argument to the method's
 * parameter. ResolveBinding goes from type to method to component and stops with a message at the
 * first one missing; ConvertArgument cannot fail.
 */
#include "engine/data/BindingTarget.h"

#include "engine/core/Format.h"

bool ResolveBinding(std::string_view method, GameObject* go, BindingTarget& out, std::string& problem) {
    // The last dot splits, so "A.B.Run" gives type "A.B" and method "Run".
    size_t dot = method.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == method.size()) {
        problem = Format("method '{0}' is not of the form Type.Method", Quote(method));
        return false;
    }
    std::string_view typeName = method.substr(0, dot);
    std::string_view methodName = method.substr(dot + 1);
    out.type = TypeRegistry::Find(typeName);
    if (!out.type || out.type->category != TypeCategory::Component) {
        problem = Format("unknown component type '{0}'", Quote(typeName));
        return false;
    }
    out.method = out.type->FindMethod(methodName);
    if (!out.method) {
        problem = Format("unknown method '{0}' of {1}", Quote(methodName), typeName);
        return false;
    }
    // Without an object only the names are checked and out.component is left as it was.
    if (go) {
        out.component = out.type->findOn ? out.type->findOn(go) : nullptr;
        if (!out.component) {
            problem = Format("object '{0}' has no {1}", Quote(go->name), typeName);
            return false;
        }
    }
    return true;
}

BindingArgument ConvertArgument(const BindingArgument& given, BindingArgument::Kind wanted) {
    using K = BindingArgument::Kind;
    BindingArgument a;
    a.kind = wanted;
    a.boolValue = given.boolValue;
    a.intValue = given.intValue;
    a.floatValue = given.floatValue;
    // The string is copied only when wanted, which spares number calls an allocation.
    if (wanted == K::String) a.stringValue = given.stringValue;
    // Equal kinds keep the values copied above. Mixed kinds override the wanted one: Int 3 gives
    // Float 3.0, Float -2.9 gives Int -2. A kind of None leaves zero, false or an empty string.
    if (given.kind == K::Int && wanted == K::Float) a.floatValue = static_cast<float>(given.intValue);
    if (given.kind == K::Float && wanted == K::Int) a.intValue = static_cast<int>(given.floatValue);  // toward zero
    if (given.kind == K::Bool && wanted == K::Int) a.intValue = given.boolValue ? 1 : 0;
    if (given.kind == K::Bool && wanted == K::Float) a.floatValue = given.boolValue ? 1.0f : 0.0f;
    if (given.kind == K::Int && wanted == K::Bool) a.boolValue = given.intValue != 0;
    if (given.kind == K::Float && wanted == K::Bool) a.boolValue = given.floatValue != 0.0f;
    return a;
}
