#pragma once
// The small part of reflection a class header needs: put FW_REFLECTED; in a
// class body so that its FW_REFLECT (in the .cpp, see engine/data/Reflect.h)
// may register private fields and methods.

/// Specialised by FW_REFLECT(T).
template <class T>
struct Reflector;

#define FW_REFLECTED            \
    template <class FwReflectT> \
    friend struct ::Reflector
