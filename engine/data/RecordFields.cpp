/*
 * Compares and copies plain records by walking their field table, with no code per record type.
 * Comparison goes through each field's JSON form, so a value type needs no equality of its own.
 * Copying works on the values themselves, with a temporary between getter and setter when the
 * field is a property.
 */
#include "engine/data/RecordFields.h"

#include "engine/data/FieldJson.h"

namespace {

/// A field's value written as the data files hold it.
Json ValueOf(const FieldInfo& f, const void* record) {
    if (f.address) return WriteValue(*f.type, f.address(const_cast<void*>(record)));
    void* tmp = f.type->create();
    f.get(record, tmp);
    Json out = WriteValue(*f.type, tmp);
    f.type->destroy(tmp);
    return out;
}

}  // namespace

std::vector<std::string> DifferingFields(const TypeInfo& type, const void* a, const void* b) {
    std::vector<std::string> out;
    type.ForEachField([&](const FieldInfo& f) {
        if (ValueOf(f, a) != ValueOf(f, b)) out.push_back(f.name);
    });
    return out;
}

bool CopyFields(const TypeInfo& type, void* dst, const void* src, std::string_view first, std::string_view last) {
    std::vector<const FieldInfo*> fields;
    type.ForEachField([&](const FieldInfo& f) { fields.push_back(&f); });
    size_t from = fields.size(), to = fields.size();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i]->name == first) from = i;
        if (fields[i]->name == last) to = i;
    }
    // size() marks a name that was not found, and names in reverse order are refused too. With
    // fields a, b, c, d, first b and last c give from = 1 and to = 2.
    if (from == fields.size() || to == fields.size() || from > to) return false;
    for (size_t i = from; i <= to; ++i) {
        const FieldInfo& f = *fields[i];
        if (f.address) {
            f.type->copy(f.address(dst), f.address(const_cast<void*>(src)));
        } else {
            void* tmp = f.type->create();
            f.get(src, tmp);
            f.set(dst, tmp);
            f.type->destroy(tmp);
        }
    }
    return true;
}
