#pragma once
#include <string_view>
#include <vector>

class Font;

/// Line breaking for UI text.
struct TextLayout {
    /// Breaks text into lines: always at '\n'; with wrap, also between words
    /// so that no line is wider than maxWidth at pixelSize (a word wider
    /// than that stays whole on its own line). Spaces at a wrapped break are
    /// dropped. The views point into text.
    static void BreakLines(const Font& font, std::string_view text, float pixelSize, float maxWidth, bool wrap,
                           std::vector<std::string_view>& out);
    /// Height of n lines at pixelSize with baselines lineSpacing line heights apart.
    static float BlockHeight(const Font& font, size_t lines, float pixelSize, float lineSpacing);
    /// How many of the lines fit wholly into height (at least 0).
    static size_t LinesThatFit(const Font& font, size_t lines, float pixelSize, float lineSpacing, float height);
};
