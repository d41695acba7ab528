#pragma once
// Reading JSON text: the one door every file the game reads as JSON goes
// through (templates, data assets, the scene, the asset checker, the
// progress file, preferences). Include it only where JSON is read.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

/// The deepest nesting of arrays and objects a JSON text may have. Deeper
/// texts are refused before they are parsed: everything that walks a parsed
/// value (readers, printers, copies) recurses once per level. A template's
/// objects may nest 256 deep, and each of them takes two levels (itself and
/// its list of children), so the limit leaves room for that and more.
constexpr int kMaxJsonDepth = 1024;

/// Parses text. On failure the result is discarded (is_discarded()) and
/// problem (when given) says why in one line: "nested deeper than 1024
/// levels at byte 1100", or "malformed JSON: parse error at line 3,
/// column 1: ...".
nlohmann::ordered_json ParseJsonText(std::string_view text, std::string* problem = nullptr);

/// How deep arrays and objects nest in text (0 for a plain value), counted
/// up to limit + 1: what lies inside strings does not count.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth, size_t* where = nullptr);
