// The registry of reflected types, plus the engine's own basics
// (GameObject, Transform, Behaviour).
#include "engine/data/Reflect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"

namespace {

// Two indexes over the same TypeInfo objects. It stores bare pointers, so a registered TypeInfo
// has to outlive its use here. The transparent std::less<> lets Find search by string_view without
// building a string.
struct Registry {
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& R() {
    // Created on the first call, so registration works whatever order the static initialisers of
    // different files run in.
    static Registry* r = new Registry;  // never freed: used by static initialisers
    return *r;
}

}  // namespace

// ---- TypeInfo / EnumInfo ------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Goes from the type itself towards its bases, so a field of a derived type hides a base field
    // of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

// Visits base fields first, the reverse of the lookup order in FindField. A name declared on both
// levels is visited twice.
void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
    if (base) base->ForEachField(visit);
    for (const FieldInfo& f : fields) visit(f);
}

// Compares TypeInfo addresses, not names. A type counts as its own kind, and a null other gives
// false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

// Matches the exact spelling, case included. out is left untouched when the name is unknown.
bool EnumInfo::Parse(std::string_view valueName, int64_t& out) const {
    for (auto& [n, v] : values)
        if (n == valueName) {
            out = v;
            return true;
        }
    return false;
}

// When several names share a value, the first one listed is returned. The pointer refers to the
// string held in values.
const char* EnumInfo::NameOf(int64_t value) const {
    for (auto& [n, v] : values)
        if (v == value) return n.c_str();
    return nullptr;
}

// ---- registry -----------------------------------------------------------

void TypeRegistry::Add(TypeInfo* info) {
    Registry& r = R();
    auto it = r.byName.find(info->name);
    // Adding the same TypeInfo again is silent; only a different one under a taken name is logged.
    if (it != r.byName.end() && it->second != info)
        Debug::Log(Format("Reflection: two types are registered as '{0}'; the later one wins", info->name));
    r.byName[info->name] = info;
    // Keyed by C++ type, so after a name clash between two different types Of still finds the
    // earlier one, while Find gives the later.
    r.byType[std::type_index(*info->cppType)] = info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const std::type_info& type) {
    Registry& r = R();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // The map is ordered, so the result comes out sorted by name.
    for (auto& [n, t] : R().byName) out.push_back(t);
    return out;
}

std::string TypeRegistry::CppName(const std::type_info& type) {
    if (const TypeInfo* t = Of(type)) return t->name;
    int status = 0;
    // The demangled text is malloc'ed and belongs to the caller, so it is copied into out before
    // being freed. If demangling fails, the raw type name is used.
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : type.name();
    std::free(d);
    return out;
}

// Builds a readable type name, recursing through lists: an array of references to Transform reads
// "list of Ref<Transform>". Array needs element set, and both reference kinds need targetCppType.
std::string FieldType::Name() const {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vector2: return "Vector2";
        case FieldKind::Vector3: return "Vector3";
        case FieldKind::Quaternion: return "rotation";
        case FieldKind::Color: return "Color";
        case FieldKind::Curve: return "AnimationCurve";
        case FieldKind::Gradient: return "Gradient";
        case FieldKind::Layer: return "layer";
        case FieldKind::LayerMask: return "layer mask";
        case FieldKind::Bindings: return "list of bindings";
        case FieldKind::Enum:
            // An enum that has not been registered falls back to its C++ name; records do the same
            // below.
            return enumInfo && enumInfo->registered ? enumInfo->name : TypeRegistry::CppName(*cppType);
        case FieldKind::ObjectRef: return "Ref<" + TypeRegistry::CppName(*targetCppType) + ">";
        case FieldKind::AssetRef: return "AssetRef<" + TypeRegistry::CppName(*targetCppType) + ">";
        case FieldKind::Array: return "list of " + element->Name();
        case FieldKind::Record: return type && type->registered ? type->name : TypeRegistry::CppName(*cppType);
    }
    return "?";
}

// ---- engine basics --------------------------------------------------------

FW_REFLECT(GameObject) {
    // These names are the JSON keys that ApplyObjectKeys accepts on an object. "active" reads the
    // object's own flag and is written through SetActive.
    type.Field("name", &GameObject::name)
        .LayerField("layer", &GameObject::layer)
        .Property<bool>("active", &GameObject::activeSelf, &GameObject::SetActive);
}

FW_REFLECT(Transform) {
    // All three are local values, relative to the parent, and are written through the setters
    // instead of directly into members.
    type.Property<Vector3>("position", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property<Quaternion>("rotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property<Vector3>("scale", &Transform::localScale, &Transform::SetLocalScale);
}

FW_REFLECT(Behaviour) { type.Property<bool>("enabled", &Behaviour::enabled, &Behaviour::SetEnabled); }

const TypeInfo* TypeRegistry::GameObjectType() { return &TypeOf<GameObject>(); }

// Links a type to Behaviour, so that FindField and ForEachField reach "enabled" through the base
// chain. Only the address is stored here.
void reflect_detail::RegisterBehaviourBase(TypeInfo& info) {
    // Types registered before Behaviour itself still find its (lazily
    // filled) TypeInfo; its one field is described by then at the latest.
    info.base = &TypeOf<Behaviour>();
}
