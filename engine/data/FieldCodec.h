#pragma once
// How each field kind reads from JSON and writes back (internal to
// engine/data). One codec per FieldKind, each with its reader beside its
// writer; ReadValue and WriteValue dispatch on the field type's kind.
#include "engine/data/FieldJson.h"

struct FieldCodec {
    /// Reads j into value (of type t). On a mismatch the value keeps what it
    /// had and one problem is reported.
    void (*read)(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path);
    /// The value as JSON (debug dumps).
    Json (*write)(const FieldType& t, const void* value);
};

/// The codec of a field kind.
const FieldCodec& CodecOf(FieldKind kind);
