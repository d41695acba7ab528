#include "engine/data/FieldJson.h"

#include "engine/data/BindingTarget.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonText.h"
#include "engine/data/Resources.h"

// ---- context --------------------------------------------------------------

void LoadContext::Report(const std::string& path, const std::string& message) const {
    Resources::ReportProblem(file, path, message);
}

namespace {

// What a Ref of type t takes from a named object or component (null: none).
Object* PickTarget(const FieldType& t, Object* named) {
    if (auto* go = dynamic_cast<GameObject*>(named)) return t.pick(go);
    auto* c = dynamic_cast<Component*>(named);
    if (!c) return nullptr;
    // a component named directly is taken as it is when it fits
    void* tmp = t.create();
    bool fits = t.setObject(tmp, c);
    t.destroy(tmp);
    return fits ? c : t.pick(c->gameObject());
}

std::string RefTargetName(const FieldType& t) { return TypeRegistry::CppName(*t.targetCppType); }

}  // namespace

void LoadContext::ResolvePending() {
    for (PendingRef& p : refs) {
        auto it = ids.find(p.id);
        if (it == ids.end()) {
            Report(p.path, Format("no object with id '#{0}' in this file", p.id));
            continue;
        }
        Object* target = PickTarget(*p.type, it->second);
        if (!target) {
            Report(p.path, Format("'#{0}' has no {1}", p.id, RefTargetName(*p.type)));
            continue;
        }
        p.type->setObject(p.address, target);
    }
    for (PendingBinding& p : bindings) {
        GameObject* go = nullptr;
        if (!p.id.empty()) {
            auto it = ids.find(p.id);
            if (it == ids.end()) {
                Report(JsonKey(p.path, "target"), Format("no object with id '#{0}' in this file", p.id));
            } else if (auto* g = dynamic_cast<GameObject*>(it->second)) {
                go = g;
            } else if (auto* c = dynamic_cast<Component*>(it->second)) {
                go = c->gameObject();
            }
        }
        p.binding->target = go;
        BindingTarget bt;
        std::string problem;
        if (!ResolveBinding(p.binding->method, go, bt, problem)) {
            Report(JsonKey(p.path, "method"), problem);
            continue;
        }
        using K = BindingArgument::Kind;
        K given = p.binding->argument.kind, wanted = bt.method->parameter;
        bool numeric = (given == K::Int || given == K::Float) && (wanted == K::Int || wanted == K::Float);
        if (given != K::None && given != wanted && !numeric) {
            Report(JsonKey(p.path, "argument"),
                   wanted == K::None ? Format("{0} takes no argument", p.binding->method)
                                     : Format("{0} takes another kind of argument", p.binding->method));
        }
    }
    refs.clear();
    bindings.clear();
}

// ---- paths and messages ---------------------------------------------------

std::string JsonKey(const std::string& path, const std::string& key) { return path + "." + Quote(key); }
std::string JsonIndex(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

std::string JsonDescribe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            return "string \"" + Quote(j.get<std::string>(), 40) + "\"";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number " + j.dump();
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a value";
    }
}

// ---- parsing ----------------------------------------------------------------

Json ParseJson(const std::string& text, const LoadContext& ctx) {
    std::string problem;
    Json j = ParseJsonText(text, &problem);
    if (j.is_discarded()) ctx.Report("$", problem);
    return j;
}

// ---- values, fields --------------------------------------------------------------

void ReadValue(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
    CodecOf(t.kind).read(t, value, j, ctx, path);
}

Json WriteValue(const FieldType& t, const void* value) { return CodecOf(t.kind).write(t, value); }

void ReadField(const FieldInfo& f, void* object, const Json& j, LoadContext& ctx, const std::string& path) {
    if (f.address) {
        ReadValue(*f.type, f.address(object), j, ctx, path);
        return;
    }
    // property: read into a copy of the current value, then set it
    void* tmp = f.type->create();
    f.get(object, tmp);
    ReadValue(*f.type, tmp, j, ctx, path);
    f.set(object, tmp);
    f.type->destroy(tmp);
}

void ReadFields(const TypeInfo& type, void* object, const Json& obj, LoadContext& ctx, const std::string& path,
                std::initializer_list<const char*> skip) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (const char* s : skip)
            if (key == s) skipped = true;
        if (skipped) continue;
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Report(JsonKey(path, key), Format("unknown field '{0}' of {1}", Quote(key), type.name));
            continue;
        }
        ReadField(*f, object, it.value(), ctx, JsonKey(path, key));
    }
}

Json WriteFields(const TypeInfo& type, const void* object) {
    Json out = Json::object();
    type.ForEachField([&](const FieldInfo& f) {
        if (f.address) {
            out[f.name] = WriteValue(*f.type, f.address(const_cast<void*>(object)));
        } else {
            void* tmp = f.type->create();
            f.get(object, tmp);
            out[f.name] = WriteValue(*f.type, tmp);
            f.type->destroy(tmp);
        }
    });
    return out;
}
