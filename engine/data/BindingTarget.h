#pragma once
// Resolution of a binding's "Type.Method" (shared by invoking and loading).
#include <string>
#include <string_view>

#include "engine/data/Reflect.h"

struct BindingTarget {
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    Component* component = nullptr;  // set when a target object was given
};

/// Splits "Type.Method" and finds the registered type and method (and, when
/// go is given, the component of that type on it). False with problem set
/// when something is missing.
bool ResolveBinding(std::string_view method, GameObject* go, BindingTarget& out, std::string& problem);

/// The argument as the method's parameter wants it (numbers and bools
/// convert; float to int truncates toward zero; none -> the parameter's zero
/// value).
BindingArgument ConvertArgument(const BindingArgument& given, BindingArgument::Kind wanted);
