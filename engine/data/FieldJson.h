#pragma once
// JSON side of reflection (internal to engine/data: the only place that
// includes the JSON library next to the field table).
#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Format.h"
#include "engine/data/Reflect.h"

using Json = nlohmann::ordered_json;

/// State of reading one file: where problems go, and (for templates) the
/// local ids and the references that wait for them.
struct LoadContext {
    std::string file;  // "Levels/Level_1.json"
    bool localIds = false;
    int depth = 0;  // objects of this file being built, from the root (1) down
    std::unordered_map<std::string, Object*> ids;

    struct PendingRef {
        void* address;  // a Ref<T> inside a component built from this file
        const FieldType* type;
        std::string id;
        std::string path;
    };
    struct PendingBinding {
        Binding* binding;
        std::string id;
        std::string path;
    };
    std::vector<PendingRef> refs;
    std::vector<PendingBinding> bindings;

    /// Problems reported so far; a quiet context only counts them.
    mutable int problems = 0;
    bool quiet = false;

    void Report(const std::string& path, const std::string& message) const;
    /// Resolves every waiting "#id" now that the whole file is built.
    void ResolvePending();
};

/// JSON path of a key / an index below path.
std::string JsonKey(const std::string& path, const std::string& key);
std::string JsonIndex(const std::string& path, size_t index);
/// "string \"abc\"", "number 2.5", "array", ... for messages.
std::string JsonDescribe(const Json& j);

/// Reads j into value (of type t). On a mismatch the value keeps what it
/// had and one problem is reported.
void ReadValue(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path);
void ReadField(const FieldInfo& f, void* object, const Json& j, LoadContext& ctx, const std::string& path);
/// Reads every key of obj as a field of type, except the skipped keys.
void ReadFields(const TypeInfo& type, void* object, const Json& obj, LoadContext& ctx, const std::string& path,
                std::initializer_list<const char*> skip);

Json WriteValue(const FieldType& t, const void* value);
Json WriteFields(const TypeInfo& type, const void* object);

/// Parses text (ParseJsonText: nesting is bounded); on failure reports why
/// and returns a discarded value.
Json ParseJson(const std::string& text, const LoadContext& ctx);
