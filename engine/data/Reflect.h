#pragma once
// Field reflection: every component, data-asset and plain record type
// registers its serialisable fields once, in its own .cpp. The one table
// serves JSON loading, template copying (Instantiate), the asset checker and
// debug dumps. This header stays free of the JSON library on purpose: it is
// included by every component .cpp, and the JSON code is compiled once in
// engine/data.
//
//   // CharacterData.h (engine/data/Reflected.h is enough here)
//   class CharacterData : public Behaviour {
//       FW_REFLECTED;                          // lets the table see private fields
//   public:
//       struct Stats { float health = 100; int armor = 0; };
//       int level = 1;
//       void IncreseHealth(float amount);
//   private:
//       Stats _baseStats;
//       Ref<Transform> _head;                  // "#head" in a template
//       AssetRef<AttackEffect> _onHit;         // "Data/Effects/Fire"
//   };
//
//   // CharacterData.cpp
//   #include "engine/data/Reflect.h"
//   FW_REFLECT(CharacterData) {                // JSON type name "CharacterData"
//       type.Field("level", &CharacterData::level)
//           .Field("_baseStats", &CharacterData::_baseStats)
//           .Field("_head", &CharacterData::_head)
//           .Field("_onHit", &CharacterData::_onHit)
//           .Method("IncreseHealth", &CharacterData::IncreseHealth);
//   }
//   FW_REFLECT(CharacterData::Stats) {
//       type.Field("health", &CharacterData::Stats::health).Field("armor", &CharacterData::Stats::armor);
//   }
//   FW_REFLECT_ENUM(DamageType) {              // JSON: "Fire" or 1
//       type.Value("Physical", DamageType::Physical).Value("Fire", DamageType::Fire);
//   }
//
// A derived type names its nearest registered base with type.Base<B>() so
// that it inherits the base's fields and methods (Behaviour is implied for
// every behaviour and gives the "enabled" field). Field types: bool, int,
// float, std::string, registered enums, Vector2/3, Quaternion (Euler degrees
// in JSON), Color, AnimationCurve, Gradient, Ref<T>, AssetRef<T>, BindingList,
// std::vector of any of these and registered records. Methods: void or any
// result, no parameter or one bool/int/float/string parameter.
//
// Linking: registration runs from static initialisers. Every executable links
// our libraries whole (see cmake/Library.cmake, fw_link_whole_archives), so
// a type's .cpp is never dropped by the linker even when no code names it;
// a new type needs nothing but its own .cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/data/Binding.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Reflected.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

struct TypeInfo;
struct EnumInfo;

/// The shapes a field value can have.
enum class FieldKind {
    Bool, Int, Float, String, Enum, Vector2, Vector3, Quaternion, Color, Curve, Gradient,
    Layer,      // int layer index; JSON: a layer name or number
    LayerMask,  // int bitmask; JSON: a number, a layer name or a list of names
    ObjectRef,  // Ref<T>; JSON: "#id" inside the same file or a template name
    AssetRef,   // AssetRef<T>; JSON: a data-asset name
    Array,      // std::vector<element>
    Record,     // a registered plain struct; JSON: an object
    Bindings,   // BindingList; JSON: a list of { "target", "method", "argument" }
};

/// Type-erased operations on one C++ value type. Pointers passed in point to
/// a value of that type.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    const std::type_info* cppType = nullptr;
    void* (*create)() = nullptr;  // a default value on the heap (for properties)
    void (*destroy)(void*) = nullptr;
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum, Layer, LayerMask
    int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, int64_t) = nullptr;
    const EnumInfo* enumInfo = nullptr;

    // Array
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;

    // Record: its fields; ObjectRef/AssetRef: the target type when registered
    const TypeInfo* type = nullptr;
    const std::type_info* targetCppType = nullptr;

    // ObjectRef
    Object* (*getObject)(const void*) = nullptr;
    /// False (and the ref left empty) when object is not of the ref's type.
    bool (*setObject)(void*, Object*) = nullptr;
    /// What a ref of this type takes from an object: the object itself, its
    /// Transform or its first component of the type (null when it has none).
    Object* (*pick)(GameObject*) = nullptr;

    // AssetRef
    DataAsset* (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, const std::shared_ptr<DataAsset>&) = nullptr;

    /// Readable name for messages ("int", "Vector3", "Ref<Transform>", "list of DamageType").
    std::string Name() const;
};

/// The numbers an int or float field's readers can use. A value read from
/// data outside it is reported with its file and JSON path, and the field
/// keeps the value it had (its default, or its template's under an override).
struct FieldRange {
    double min = -1e300;
    double max = 1e300;
    bool minOpen = false;  // min itself is outside
    bool maxOpen = false;

    static FieldRange Above(double v) { return {v, 1e300, true, false}; }
    static FieldRange AtLeast(double v) { return {v, 1e300, false, false}; }
    static FieldRange Between(double lo, double hi) { return {lo, hi, false, false}; }
    bool Contains(double v) const {
        return (minOpen ? v > min : v >= min) && (maxOpen ? v < max : v <= max);
    }
    /// "above 0", "at least 1", "from 0 to 100".
    std::string Describe() const;
};

/// One serialisable field: a data member, or a property (getter + setter).
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    /// For int and float members: the usable values (none: any finite number).
    std::optional<FieldRange> range;
    /// For record members: ranges of the record's own fields in this use
    /// (a character's stats, not a modifier's deltas, must have health above 0).
    std::vector<std::pair<std::string, FieldRange>> within;
    /// Address of the member inside an object of the owning type; null for properties.
    std::function<void*(void* object)> address;
    std::function<void(const void* object, void* value)> get;
    std::function<void(void* object, const void* value)> set;
};

/// A method callable from authored bindings.
struct MethodInfo {
    std::string name;
    BindingArgument::Kind parameter = BindingArgument::Kind::None;
    std::function<void(void* object, const BindingArgument& argument)> call;
};

enum class TypeCategory { Record, Component, DataAsset, GameObject };

/// Everything registered about one type. "Object pointers" passed to
/// fields and methods are Component* for components, DataAsset* for data
/// assets, GameObject* for GameObject and T* for records (as void*).
struct TypeInfo {
    std::string name;
    TypeCategory category = TypeCategory::Record;
    bool registered = false;
    const TypeInfo* base = nullptr;
    const std::type_info* cppType = nullptr;
    std::vector<FieldInfo> fields;    // own fields; see ForEachField for inherited ones
    std::vector<MethodInfo> methods;  // own methods

    /// A new component with the class defaults (null for abstract types).
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    std::shared_ptr<DataAsset> (*createAsset)() = nullptr;
    /// First component of this type (or derived) on go, or null.
    Component* (*findOn)(const GameObject* go) = nullptr;
    bool (*isInstance)(const Component*) = nullptr;

    /// Own field or a base's, or null.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    /// Bases' fields first, then own.
    void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
    bool IsA(const TypeInfo* other) const;
};

/// Names of a registered enum.
struct EnumInfo {
    std::string name;
    bool registered = false;
    std::vector<std::pair<std::string, int64_t>> values;

    /// The value of name; false when unknown.
    bool Parse(std::string_view valueName, int64_t& out) const;
    /// Name of value, or null when it has none.
    const char* NameOf(int64_t value) const;
};

/// Look-ups over every registered type.
struct TypeRegistry {
    /// By JSON name ("CharacterData"); null when unknown.
    static const TypeInfo* Find(std::string_view name);
    /// By the exact dynamic C++ type; null when not registered.
    static const TypeInfo* Of(const std::type_info& type);
    static const TypeInfo* Of(const Component& component) { return Of(typeid(component)); }
    static const TypeInfo* Of(const DataAsset& asset) { return Of(typeid(asset)); }
    static const TypeInfo* GameObjectType();
    static std::vector<const TypeInfo*> All();
    /// Readable C++ name for messages.
    static std::string CppName(const std::type_info& type);

    // used by the registration macros
    static void Add(TypeInfo* info);
};

// ---- registration machinery -------------------------------------------

template <class T>
TypeInfo& TypeOf() {
    static TypeInfo info;
    return info;
}

template <class E>
EnumInfo& EnumOf() {
    static EnumInfo info;
    return info;
}

/// Extension point: specialise with `static const FieldType* Get()` to give
/// another value type a field shape (see LayerMaskFieldType below).
template <class V>
struct FieldTypeFor {
    static constexpr bool defined = false;
};

template <class V>
const FieldType* FieldTypeOf();

namespace reflect_detail {

template <class V>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {
    using Element = V;
};
template <class V>
struct IsRef : std::false_type {};
template <class V>
struct IsRef<Ref<V>> : std::true_type {
    using Target = V;
};
template <class V>
struct IsAssetRef : std::false_type {};
template <class V>
struct IsAssetRef<AssetRef<V>> : std::true_type {
    using Target = V;
};

template <class T>
T* Cast(void* object) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(static_cast<Component*>(object));
    else if constexpr (std::is_base_of_v<DataAsset, T>)
        return static_cast<T*>(static_cast<DataAsset*>(object));
    else
        return static_cast<T*>(object);
}
template <class T>
const T* Cast(const void* object) {
    return Cast<T>(const_cast<void*>(object));
}

template <class V>
void FillBasics(FieldType& t, FieldKind kind) {
    t.kind = kind;
    t.cppType = &typeid(V);
    t.create = [] { return static_cast<void*>(new V()); };
    t.destroy = [](void* p) { delete static_cast<V*>(p); };
    t.copy = [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); };
}

template <class T>
Object* Pick(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>)
        return go;
    else if constexpr (std::is_same_v<T, Transform>)
        return go->transform();
    else if constexpr (std::is_base_of_v<Component, T>)
        return go->GetComponent<T>();
    else
        return nullptr;
}

template <class V>
FieldType Make() {
    FieldType t;
    if constexpr (FieldTypeFor<V>::defined) {
        return *FieldTypeFor<V>::Get();
    } else if constexpr (std::is_same_v<V, bool>) {
        FillBasics<V>(t, FieldKind::Bool);
    } else if constexpr (std::is_same_v<V, int>) {
        FillBasics<V>(t, FieldKind::Int);
    } else if constexpr (std::is_same_v<V, float>) {
        FillBasics<V>(t, FieldKind::Float);
    } else if constexpr (std::is_same_v<V, std::string>) {
        FillBasics<V>(t, FieldKind::String);
    } else if constexpr (std::is_same_v<V, ::Vector2>) {
        FillBasics<V>(t, FieldKind::Vector2);
    } else if constexpr (std::is_same_v<V, ::Vector3>) {
        FillBasics<V>(t, FieldKind::Vector3);
    } else if constexpr (std::is_same_v<V, ::Quaternion>) {
        FillBasics<V>(t, FieldKind::Quaternion);
    } else if constexpr (std::is_same_v<V, ::Color>) {
        FillBasics<V>(t, FieldKind::Color);
    } else if constexpr (std::is_same_v<V, AnimationCurve>) {
        FillBasics<V>(t, FieldKind::Curve);
    } else if constexpr (std::is_same_v<V, ::Gradient>) {
        FillBasics<V>(t, FieldKind::Gradient);
    } else if constexpr (std::is_same_v<V, BindingList>) {
        FillBasics<V>(t, FieldKind::Bindings);
    } else if constexpr (std::is_enum_v<V>) {
        FillBasics<V>(t, FieldKind::Enum);
        t.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const V*>(p)); };
        t.setInt = [](void* p, int64_t v) { *static_cast<V*>(p) = static_cast<V>(v); };
        t.enumInfo = &EnumOf<V>();
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        FillBasics<V>(t, FieldKind::Array);
        t.element = FieldTypeOf<E>();
        t.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
        t.resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        FillBasics<V>(t, FieldKind::ObjectRef);
        t.targetCppType = &typeid(T);
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>) t.type = &TypeOf<T>();
        t.getObject = [](const void* p) -> Object* { return static_cast<const V*>(p)->Get(); };
        t.setObject = [](void* p, Object* o) {
            T* typed = o ? dynamic_cast<T*>(o) : nullptr;
            *static_cast<V*>(p) = typed;
            return o == nullptr || typed != nullptr;
        };
        t.pick = &Pick<T>;
    } else if constexpr (IsAssetRef<V>::value) {
        using T = typename IsAssetRef<V>::Target;
        FillBasics<V>(t, FieldKind::AssetRef);
        t.targetCppType = &typeid(T);
        t.type = &TypeOf<T>();
        t.getAsset = [](const void* p) -> DataAsset* { return static_cast<const V*>(p)->Get(); };
        t.setAsset = [](void* p, const std::shared_ptr<DataAsset>& a) {
            auto typed = std::dynamic_pointer_cast<T>(a);
            *static_cast<V*>(p) = AssetRef<T>(typed);
            return a == nullptr || typed != nullptr;
        };
    } else if constexpr (std::is_class_v<V> && std::is_default_constructible_v<V> && std::is_copy_assignable_v<V>) {
        FillBasics<V>(t, FieldKind::Record);
        t.type = &TypeOf<V>();
    } else {
        static_assert(sizeof(V) == 0, "this field type cannot be reflected");
    }
    return t;
}

template <class A>
constexpr BindingArgument::Kind ParameterKind() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return BindingArgument::Kind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return BindingArgument::Kind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return BindingArgument::Kind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return BindingArgument::Kind::String;
    else
        static_assert(sizeof(D) == 0, "a bound method's parameter must be bool, int, float or string");
}

template <class A>
decltype(auto) ArgumentValue(const BindingArgument& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return a.boolValue;
    else if constexpr (std::is_same_v<D, int>)
        return a.intValue;
    else if constexpr (std::is_same_v<D, float>)
        return a.floatValue;
    else
        return (a.stringValue);
}

template <class T, class M>
MethodInfo MakeMethod0(std::string name, M method) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [method](void* o, const BindingArgument&) { (Cast<T>(o)->*method)(); };
    return m;
}

template <class T, class P, class M>
MethodInfo MakeMethod1(std::string name, M method) {
    MethodInfo m;
    m.name = std::move(name);
    m.parameter = ParameterKind<P>();
    m.call = [method](void* o, const BindingArgument& a) { (Cast<T>(o)->*method)(ArgumentValue<P>(a)); };
    return m;
}

template <class T, class C, class R>
MethodInfo MakeMethod(std::string name, R (C::*method)()) {
    return MakeMethod0<T>(std::move(name), method);
}
template <class T, class C, class R>
MethodInfo MakeMethod(std::string name, R (C::*method)() const) {
    return MakeMethod0<T>(std::move(name), method);
}
template <class T, class C, class R, class P>
MethodInfo MakeMethod(std::string name, R (C::*method)(P)) {
    return MakeMethod1<T, P>(std::move(name), method);
}
template <class T, class C, class R, class P>
MethodInfo MakeMethod(std::string name, R (C::*method)(P) const) {
    return MakeMethod1<T, P>(std::move(name), method);
}

void RegisterBehaviourBase(TypeInfo& info);

}  // namespace reflect_detail

template <class V>
const FieldType* FieldTypeOf() {
    static const FieldType t = reflect_detail::Make<V>();
    return &t;
}

/// Field shape for a value type stored as an int layer bitmask in member M
/// (e.g. the physics LayerMask: FieldTypeFor<LayerMask>::Get() returns
/// LayerMaskFieldType<LayerMask, &LayerMask::value>()).
template <class T, int T::*M>
const FieldType* LayerMaskFieldType() {
    static const FieldType t = [] {
        FieldType f;
        reflect_detail::FillBasics<T>(f, FieldKind::LayerMask);
        f.getInt = [](const void* p) { return static_cast<int64_t>(static_cast<const T*>(p)->*M); };
        f.setInt = [](void* p, int64_t v) { static_cast<T*>(p)->*M = static_cast<int>(v); };
        return f;
    }();
    return &t;
}

/// Fills a TypeInfo inside FW_REFLECT(T) { type.Field(...)... }.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// A data member. V is the member's type.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTypeOf<V>();
        f.address = [member](void* o) -> void* { return &(reflect_detail::Cast<T>(o)->*member); };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    /// A data member whose values must lie in range (int or float members).
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member, FieldRange range) {
        static_assert(std::is_same_v<V, int> || std::is_same_v<V, float>, "a range is for int and float fields");
        Field(std::move(name), member);
        _info.fields.back().range = range;
        return *this;
    }

    /// A range for a field of the record member registered last, in this use.
    TypeBuilder& Within(std::string recordField, FieldRange range) {
        _info.fields.back().within.emplace_back(std::move(recordField), range);
        return *this;
    }

    /// An int member that holds a layer index (JSON: a layer name or number).
    TypeBuilder& LayerField(std::string name, int T::*member) {
        static const FieldType layerType = [] {
            FieldType f;
            reflect_detail::FillBasics<int>(f, FieldKind::Layer);
            f.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const int*>(p)); };
            f.setInt = [](void* p, int64_t v) { *static_cast<int*>(p) = static_cast<int>(v); };
            return f;
        }();
        Field(std::move(name), member);
        _info.fields.back().type = &layerType;
        return *this;
    }

    /// A value read and written through a getter and a setter.
    template <class V, class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTypeOf<V>();
        f.get = [getter](const void* o, void* out) {
            *static_cast<V*>(out) = std::invoke(getter, *reflect_detail::Cast<T>(o));
        };
        f.set = [setter](void* o, const void* in) {
            std::invoke(setter, *reflect_detail::Cast<T>(o), *static_cast<const V*>(in));
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    /// A method for authored bindings ("Type.Name").
    template <class M>
    TypeBuilder& Method(std::string name, M method) {
        _info.methods.push_back(reflect_detail::MakeMethod<T>(std::move(name), method));
        return *this;
    }

    /// The nearest registered base (its fields and methods are inherited).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>(): B must be a base of T");
        _info.base = &TypeOf<B>();
        return *this;
    }

private:
    TypeInfo& _info;
};

template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(EnumInfo& info) : _info(info) {}
    EnumBuilder& Value(std::string name, E value) {
        _info.values.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }

private:
    EnumInfo& _info;
};

template <class T>
bool RegisterType(const char* name) {
    TypeInfo& info = TypeOf<T>();
    info.name = name;
    info.cppType = &typeid(T);
    info.registered = true;
    if constexpr (std::is_same_v<T, GameObject>) {
        info.category = TypeCategory::GameObject;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        info.category = TypeCategory::Component;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createComponent = [] { return std::unique_ptr<Component>(GameObject::NewComponent<T>()); };
        info.findOn = [](const GameObject* go) -> Component* { return go ? go->GetComponent<T>() : nullptr; };
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<T, Behaviour>)
            reflect_detail::RegisterBehaviourBase(info);
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
        info.category = TypeCategory::DataAsset;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createAsset = [] { return std::shared_ptr<DataAsset>(new T()); };
    }
    TypeBuilder<T> builder(info);
    Reflector<T>::Describe(builder);
    TypeRegistry::Add(&info);
    return true;
}

template <class E>
bool RegisterEnum(const char* name) {
    EnumInfo& info = EnumOf<E>();
    info.name = name;
    info.registered = true;
    EnumBuilder<E> builder(info);
    Reflector<E>::Describe(builder);
    return true;
}

#define FW_REFLECT_CAT2(a, b) a##b
#define FW_REFLECT_CAT(a, b) FW_REFLECT_CAT2(a, b)

/// Registers T under the JSON name jsonName; the braces that follow fill `type`.
#define FW_REFLECT_NAMED(T, jsonName)                                                          \
    template <>                                                                                \
    struct Reflector<T> {                                                                      \
        static void Describe(TypeBuilder<T>& type);                                            \
    };                                                                                         \
    [[maybe_unused]] static const bool FW_REFLECT_CAT(fwReflected_, __LINE__) = RegisterType<T>(jsonName); \
    void Reflector<T>::Describe([[maybe_unused]] TypeBuilder<T>& type)

/// Registers T under its own name (the last part of a nested name is kept
/// as written: CharacterData::Stats).
#define FW_REFLECT(T) FW_REFLECT_NAMED(T, #T)

/// Registers the value names of enum E; the braces that follow fill `type`.
#define FW_REFLECT_ENUM(E)                                                                      \
    template <>                                                                                 \
    struct Reflector<E> {                                                                       \
        static void Describe(EnumBuilder<E>& type);                                             \
    };                                                                                          \
    [[maybe_unused]] static const bool FW_REFLECT_CAT(fwReflected_, __LINE__) = RegisterEnum<E>(#E); \
    void Reflector<E>::Describe([[maybe_unused]] EnumBuilder<E>& type)
