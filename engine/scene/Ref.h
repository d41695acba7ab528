#pragma once
#include <type_traits>

#include "engine/scene/Object.h"

/// Weak, generation-checked reference to an engine object. It reads as null
/// once the object is destroyed; keep these across frames, never raw
/// pointers. T may be incomplete where the Ref is only declared.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Set(object); }
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Ref(const Ref<U>& other) {
        Set(other.Get());
    }

    Ref& operator=(T* object) {
        Set(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        _ptr = nullptr;
        _id = {};
        return *this;
    }

    /// The object, or null when empty or destroyed.
    T* Get() const { return (_ptr && ObjectTable::Resolve(_id)) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    ObjectId id() const { return _id; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator!=(const Ref& o) const { return !(*this == o); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator!=(std::nullptr_t) const { return Get() != nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator!=(const T* p) const { return Get() != p; }

private:
    void Set(T* object) {
        _ptr = object;
        _id = object ? static_cast<const Object*>(object)->GetInstanceID() : ObjectId{};
    }

    T* _ptr = nullptr;
    ObjectId _id;
};
