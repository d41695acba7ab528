/*
 * Moves values between JSON and reflected C++ objects by way of the field table. ReadFields looks
 * up the field for each key and hands it to ReadField, which picks a plain, range-checked or
 * property read; these end in ReadValue and the codec of the field's kind. A bad value is reported
 * on the LoadContext and reading goes on, so callers learn of failures from its problem count, not
 * from a return value. References by id wait in the context until ResolvePending, which needs the
 * objects of the file to be built first. WriteFields and WriteValue go the other way.
 */
#include "engine/data/FieldJson.h"

#include "engine/data/BindingTarget.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonText.h"
#include "engine/data/Resources.h"

// ---- context --------------------------------------------------------------

void LoadContext::Report(const std::string& path, const std::string& message) const {
    // Counts even when quiet: the range checks below compare this number before and after a read
    // to learn whether the value was taken.
    ++problems;
    if (!quiet) Resources::ReportProblem(file, path, message);
}

namespace {

// What a Ref of type t takes from a named object or component (null: none).
Object* PickTarget(const FieldType& t, Object* named) {
    if (auto* go = dynamic_cast<GameObject*>(named)) return t.pick(go);
    auto* c = dynamic_cast<Component*>(named);
    // A null object ends here too, since dynamic_cast of null gives null.
    if (!c) return nullptr;
    // a component named directly is taken as it is when it fits
    void* tmp = t.create();
    // setObject doubles as the type test. It runs on a scratch Ref, so the real one is untouched
    // when the component does not fit and the search moves on to its GameObject.
    bool fits = t.setObject(tmp, c);
    t.destroy(tmp);
    return fits ? c : t.pick(c->gameObject());
}

std::string RefTargetName(const FieldType& t) { return TypeRegistry::CppName(*t.targetCppType); }

}  // namespace

// Writes through the raw addresses stored while reading, so the components that hold those Refs
// and Bindings must not have moved or died since.
void LoadContext::ResolvePending() {
    for (PendingRef& p : refs) {
        auto it = ids.find(p.id);
        if (it == ids.end()) {
            // The Ref keeps what it had, and the remaining references are still resolved.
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
        // Stays null when the binding names no id; ResolveBinding is then asked with a null
        // target.
        GameObject* go = nullptr;
        if (!p.id.empty()) {
            auto it = ids.find(p.id);
            if (it == ids.end()) {
                // Unlike an unknown id in the loop above, this does not skip the entry: the method
                // is still looked up, with a null target.
                Report(JsonKey(p.path, "target"), Format("no object with id '#{0}' in this file", p.id));
            } else if (auto* g = dynamic_cast<GameObject*>(it->second)) {
                go = g;
            } else if (auto* c = dynamic_cast<Component*>(it->second)) {
                go = c->gameObject();
            }
        }
        // Stored before the method is checked, so the target is set even if the method turns out
        // not to resolve.
        p.binding->target = go;
        BindingTarget bt;
        std::string problem;
        if (!ResolveBinding(p.binding->method, go, bt, problem)) {
            Report(JsonKey(p.path, "method"), problem);
            continue;
        }
        using K = BindingArgument::Kind;
        K given = p.binding->argument.kind, wanted = bt.method->parameter;
        // Int and Float stand in for each other: an Int argument for a method that wants a Float
        // is no problem. A binding without an argument passes as well, whatever the method wants.
        bool numeric = (given == K::Int || given == K::Float) && (wanted == K::Int || wanted == K::Float);
        if (given != K::None && given != wanted && !numeric) {
            Report(JsonKey(p.path, "argument"),
                   wanted == K::None ? Format("{0} takes no argument", p.binding->method)
                                     : Format("{0} takes another kind of argument", p.binding->method));
        }
    }
    // Emptied so that a second call does not write through the same addresses again; ids stays
    // filled.
    refs.clear();
    bindings.clear();
}

// ---- paths and messages ---------------------------------------------------

std::string JsonKey(const std::string& path, const std::string& key) { return path + "." + Quote(key); }
std::string JsonIndex(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// A bound of 1e300 or more in size counts as no bound. With min 0, minOpen set and max 1e300, the
// second line answers "above" and the minimum; with minOpen unset, "at least".
std::string FieldRange::Describe() const {
    if (min <= -1e300 && max >= 1e300) return "any number";
    if (max >= 1e300) return Format(minOpen ? "above {0}" : "at least {0}", min);
    if (min <= -1e300) return Format(maxOpen ? "below {0}" : "at most {0}", max);
    return Format("from {0} to {1}", min, max);
}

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
    // "$" stands for the root of the document. The discarded value is still returned, so the
    // caller has to test for it.
    if (j.is_discarded()) ctx.Report("$", problem);
    return j;
}

// ---- values, fields --------------------------------------------------------------

void ReadValue(const FieldType& t, void* value, const Json& j, LoadContext& ctx, const std::string& path) {
    CodecOf(t.kind).read(t, value, j, ctx, path);
}

Json WriteValue(const FieldType& t, const void* value) { return CodecOf(t.kind).write(t, value); }

namespace {

/// The number an int or float value holds.
double NumberAt(const FieldType& t, const void* value) {
    // Any kind but Float is read as an int, so callers must check IsNumber first.
    return t.kind == FieldKind::Float ? double(*static_cast<const float*>(value)) : double(*static_cast<const int*>(value));
}

bool IsNumber(const FieldType& t) { return t.kind == FieldKind::Float || t.kind == FieldKind::Int; }

/// Reads a number into value; one outside range is reported and value keeps what it had.
void ReadInRange(const FieldType& t, const FieldRange& range, void* value, const Json& j, LoadContext& ctx,
                 const std::string& path) {
    // A double holds any float or 32-bit int exactly, so casting back below restores the very same
    // value.
    const double before = NumberAt(t, value);
    const int problems = ctx.problems;
    ReadValue(t, value, j, ctx, path);
    if (ctx.problems != problems) return;  // not a number of the field's kind: reported and not taken
    const double read = NumberAt(t, value);
    // The check comes after the store. With a range of 0 to 10, a field at 3 and a JSON value of
    // 12, the field briefly holds 12, the test fails, and 3 is written back.
    if (range.Contains(read)) return;
    ctx.Report(path, Format("{0} is out of range (must be {1}); keeping {2}", JsonDescribe(j), range.Describe(),
                            ToText(before)));
    if (t.kind == FieldKind::Float)
        *static_cast<float*>(value) = static_cast<float>(before);
    else
        *static_cast<int*>(value) = static_cast<int>(before);
}

/// Reads a record whose own fields have ranges in this use; a field read
/// outside its range keeps the value it had before this file.
void ReadRecordWithin(const FieldInfo& f, void* record, const Json& j, LoadContext& ctx, const std::string& path) {
    const TypeInfo* type = f.type->type;
    if (!type) {
        ReadValue(*f.type, record, j, ctx, path);
        return;
    }
    std::vector<double> before(f.within.size());
    const size_t count = f.within.size();
    // Null for names the type does not have, for properties without an address and for fields that
    // are not numbers; such entries get no range check here.
    auto numberField = [&](size_t i) -> const FieldInfo* {
        const FieldInfo* sub = type->FindField(f.within[i].first);
        return sub && sub->address && IsNumber(*sub->type) ? sub : nullptr;
    };
    // Must run before the record is read, which overwrites these values.
    for (size_t i = 0; i < count; ++i)
        if (const FieldInfo* sub = numberField(i)) before[i] = NumberAt(*sub->type, sub->address(record));
    ReadValue(*f.type, record, j, ctx, path);
    // Without keys there is nothing to match the ranges against.
    if (!j.is_object()) return;
    for (size_t i = 0; i < count; ++i) {
        const FieldInfo* sub = numberField(i);
        const auto& [name, range] = f.within[i];
        auto it = j.find(name);
        // A field the file does not mention is not checked, so its present value stays even if it
        // lies outside the range.
        if (!sub || it == j.end()) continue;
        void* at = sub->address(record);
        // read alone, quietly: a value that was not taken is reported already
        LoadContext alone;
        alone.quiet = true;
        double probe[2] = {};  // room for an int or a float
        ReadValue(*sub->type, probe, *it, alone, path);
        // With a range of 0 to 1, an old value of 0.5 and 2 in the file, the probe reads without a
        // problem, the field holds 2, and 0.5 is put back. Text in place of the number makes the
        // probe count a problem, and the entry is skipped, as the field was never changed.
        if (alone.problems > 0 || range.Contains(NumberAt(*sub->type, at))) continue;
        ctx.Report(JsonKey(path, name), Format("{0} is out of range (must be {1}); keeping {2}", JsonDescribe(*it),
                                               range.Describe(), ToText(before[i])));
        if (sub->type->kind == FieldKind::Float)
            *static_cast<float*>(at) = static_cast<float>(before[i]);
        else
            *static_cast<int*>(at) = static_cast<int>(before[i]);
    }
}

}  // namespace

void ReadField(const FieldInfo& f, void* object, const Json& j, LoadContext& ctx, const std::string& path) {
    if (f.address) {
        if (f.range && IsNumber(*f.type))
            ReadInRange(*f.type, *f.range, f.address(object), j, ctx, path);
        else if (!f.within.empty() && f.type->kind == FieldKind::Record)
            ReadRecordWithin(f, f.address(object), j, ctx, path);
        else
            ReadValue(*f.type, f.address(object), j, ctx, path);
        return;
    }
    // property: read into a copy of the current value, then set it
    void* tmp = f.type->create();
    // The copy starts from the current value because a mismatch leaves it as it was; the setter,
    // which runs in either case, then gets the current value back.
    f.get(object, tmp);
    ReadValue(*f.type, tmp, j, ctx, path);
    f.set(object, tmp);
    f.type->destroy(tmp);
}

// obj must be a JSON object: key() throws on the iterator of a non-empty list. Fields are set in
// the order of the file, since ordered_json keeps it, which matters where a property's setter
// depends on other fields.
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
            // An unknown key costs only itself; the keys after it are still read.
            ctx.Report(JsonKey(path, key), Format("unknown field '{0}' of {1}", Quote(key), type.name));
            continue;
        }
        ReadField(*f, object, it.value(), ctx, JsonKey(path, key));
    }
}

Json WriteFields(const TypeInfo& type, const void* object) {
    // Made an object at once, so a type without fields writes {} and not null.
    Json out = Json::object();
    type.ForEachField([&](const FieldInfo& f) {
        if (f.address) {
            // address takes a mutable pointer, hence the cast; the value is only read through it.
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
