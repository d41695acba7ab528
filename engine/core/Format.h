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

/// How many bytes of an outside value a log line quotes.
inline constexpr size_t kQuotedLength = 60;

/// An outside value (a name or value read from a file, a flag's text) as a
/// log line shows it: at most maxLength bytes, with control characters
/// written as \n, \t or \xNN (one value stays on one line), and, when the
/// value was longer, "... (N bytes)" after the part shown. A 20 MB string
/// read from a file gives a line of a few dozen characters.
std::string Quote(std::string_view value, size_t maxLength = kQuotedLength);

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
