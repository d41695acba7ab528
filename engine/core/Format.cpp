/*
 * Builds the text of log lines: numbers in short form, templates with their arguments filled in,
 * and outside values cut to length. The functions share no state, and each returns a new string.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Shortest decimal text that reads back to the same value. snprintf keeps
// this identical on every toolchain (the web library lacks float to_chars).
template <class T>
std::string Shortest(T v, int maxDigits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Zero must leave here, since the logarithm below has no finite value for it.
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[64];
    int digits = maxDigits;
    for (int p = 1; p <= maxDigits; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
        // Compares in the type of v, so 0.1f is already matched by "0.1" at one digit, although
        // its double value differs from 0.1.
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) {
            digits = p;
            break;
        }
    }
    // Plain decimals for everyday magnitudes (100, not 1e+02).
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(v)))));
    if (exponent >= -5 && exponent < 15) {
        // Digits wanted after the point: 0.25 has 2 digits and exponent -1, which gives 2; 100 has
        // 1 digit and exponent 2, which gives -2, used as 0.
        int decimals = digits - 1 - exponent;
        std::snprintf(buf, sizeof buf, "%.*f", decimals > 0 ? decimals : 0, static_cast<double>(v));
    }
    return buf;
}

}  // namespace

std::string ToText(float v) { return Shortest(v, 9); }
std::string ToText(double v) { return Shortest(v, 17); }

// Makes one pass over the format; inserted text is not scanned again, so braces inside an argument
// stay as they are.
std::string FormatList(std::string_view format, const std::string* args, size_t count) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(format[k] - '0');
                }
                // Otherwise only the brace is copied and the scan goes on behind it, which leaves
                // "{7}" with two arguments, or "{name}", as written.
                if (digits && index < count) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string Quote(std::string_view value, size_t maxLength) {
    std::string out;
    size_t shown = 0;
    // The limit applies to the text produced, escapes included, while shown counts the input bytes
    // used.
    for (; shown < value.size() && out.size() < maxLength; ++shown) {
        const unsigned char c = static_cast<unsigned char>(value[shown]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // Never end inside a character of several bytes.
    if (shown < value.size())
        while (shown > 0 && (static_cast<unsigned char>(value[shown]) & 0xC0) == 0x80) {
            // The first byte left out continues a character, so its start is taken back as well.
            // With 59 plain bytes before a three-byte character and a limit of 60, one byte is
            // removed and 59 remain.
            --shown;
            out.pop_back();
        }
    // The number is the length of the whole value, not of the part left out.
    if (shown < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}
