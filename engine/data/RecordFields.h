#pragma once
// Copies and comparisons of plain records read off their field table, so a
// record's fields are listed once (in its FW_REFLECT) and every copy or
// comparison of a part of it follows a field added there.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Reflect.h"

/// Names of the registered fields whose values differ between a and b, two
/// records of type, in declaration order; empty when every field matches.
std::vector<std::string> DifferingFields(const TypeInfo& type, const void* a, const void* b);

template <class T>
std::vector<std::string> DifferingFields(const T& a, const T& b) {
    return DifferingFields(TypeOf<T>(), &a, &b);
}

/// Copies the fields from first to last (both included, declaration order)
/// of src into dst; false, copying nothing, when either name is not a field.
bool CopyFields(const TypeInfo& type, void* dst, const void* src, std::string_view first, std::string_view last);

template <class T>
bool CopyFields(T& dst, const T& src, std::string_view first, std::string_view last) {
    return CopyFields(TypeOf<T>(), &dst, &src, first, last);
}
