#pragma once
#include <string>
#include <string_view>
#include <type_traits>

/// Text of values as the game prints them: floats in their shortest
/// round-trip form, bools as "True"/"False".
std::string ToText(float v);
std::string ToText(double v);
inline std::string ToText(bool v) { return v ? "True" : "False"; }
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const char* v) { return v ? std::string(v) : std::string(); }
template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
std::string ToText(T v) {
    return std::to_string(v);
}
template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
std::string ToText(T v) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(v));
}

/// Replaces "{0}", "{1}", ... in format by the arguments' text. "{{" and
/// "}}" stand for single braces; an index without argument stays as written.
std::string FormatList(std::string_view format, const std::string* args, size_t count);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(format, nullptr, 0);
    } else {
        const std::string texts[] = {ToText(args)...};
        return FormatList(format, texts, sizeof...(Args));
    }
}
