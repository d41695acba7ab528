#pragma once
#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

/// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

enum class FontStyle { Normal = 0, Bold = 1 };

/// What happens to a line wider than the rectangle.
enum class HorizontalWrapMode {
    /// Breaks it between words (a word longer than the width goes alone on its line).
    Wrap = 0,
    /// Lets it run past the edges.
    Overflow = 1,
};

/// What happens to lines below the rectangle.
enum class VerticalWrapMode {
    /// Lines that do not fit wholly are not drawn.
    Truncate = 0,
    /// They run past the edge.
    Overflow = 1,
};

/// A text label drawn in its element's rectangle in color. Lines break at
/// '\n' and, when wrapping, between words. The renderer draws glyphs from
/// an atlas baked near the size they appear on screen, so labels stay sharp.
class Text : public Graphic {
public:
    /// UTF-8.
    std::string text;
    /// Font: "" or "DejaVuSans" (the built-in one), or a .ttf file of the
    /// assets folder ("Fonts/MyFont.ttf"); one that cannot be loaded logs a
    /// line and the built-in font stands in.
    std::string font;
    FontStyle fontStyle = FontStyle::Normal;
    /// Height of a line's letters in canvas units (the em size).
    int fontSize = 40;
    /// Multiplies the distance between baselines.
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Shrinks (or grows) the size between the two limits below to the
    /// largest that fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    /// Outline around the letters, canvas units (0: none).
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    /// Offset of a drop shadow, canvas units (zero: none).
    Vector2 shadowOffset{0.0f, 0.0f};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
};
