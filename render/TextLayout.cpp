/*
 * Splits text into line views and measures how tall a stack of lines is. BreakLines handles each
 * paragraph between newlines on its own and wraps it greedily by measured width; the line count it
 * yields is what BlockHeight and LinesThatFit work from. Widths and heights share the unit of
 * pixelSize.
 */
#include "render/TextLayout.h"

#include "render/Font.h"

namespace {
float Advance(const Font& font, std::string_view s, float pixelSize) { return font.MeasureWidth(s, pixelSize); }

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
}  // namespace

void TextLayout::BreakLines(const Font& font, std::string_view text, float pixelSize, float maxWidth, bool wrap,
                            std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    // Runs once per newline plus once more, so empty text gives one empty line and "a\n" gives "a"
    // and an empty line.
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!wrap || maxWidth <= 0.0f || Advance(font, para, pixelSize) <= maxWidth) {
            out.push_back(para);
        } else {
            // greedy: as many words as fit on each line
            size_t lineStart = 0;
            while (lineStart < para.size()) {
                size_t fitEnd = std::string_view::npos;  // end of the last word that fits
                size_t i = lineStart;
                while (i < para.size()) {
                    size_t wordEnd = para.find(' ', i);
                    if (wordEnd == std::string_view::npos) wordEnd = para.size();
                    std::string_view candidate = para.substr(lineStart, wordEnd - lineStart);
                    // The first word is accepted whatever its width, which keeps the outer loop
                    // advancing. With characters 1 wide and maxWidth 10, "hello big world" takes
                    // "hello big" (9), breaks at 15, and leaves "world" for the next line.
                    if (Advance(font, candidate, pixelSize) > maxWidth && fitEnd != std::string_view::npos) break;
                    fitEnd = wordEnd;
                    i = wordEnd;
                    while (i < para.size() && para[i] == ' ') ++i;
                }
                out.push_back(TrimRight(para.substr(lineStart, fitEnd - lineStart)));
                lineStart = fitEnd;
                while (lineStart < para.size() && para[lineStart] == ' ') ++lineStart;
            }
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

float TextLayout::BlockHeight(const Font& font, size_t lines, float pixelSize, float lineSpacing) {
    if (lines == 0) return 0.0f;
    // With ascent 12, descent 4, line height 20 and spacing 1, three lines take 16 + 2 * 20 = 56.
    return font.Ascent(pixelSize) + font.Descent(pixelSize) +
           font.LineHeight(pixelSize) * lineSpacing * static_cast<float>(lines - 1);
}

size_t TextLayout::LinesThatFit(const Font& font, size_t lines, float pixelSize, float lineSpacing, float height) {
    // The half unit of slack keeps rounding from dropping a line that just fits.
    size_t n = 0;
    while (n < lines && BlockHeight(font, n + 1, pixelSize, lineSpacing) <= height + 0.5f) ++n;
    return n;
}
