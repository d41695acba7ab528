/*
 * Describes the text label to the reflection system, so that its settings can be reached by name.
 * The enums are registered as name and value pairs, and the label's fields are bound to its
 * members directly. No layout or drawing happens here.
 */
#include "engine/ui/Text.h"

#include "engine/data/Reflect.h"

// These strings are the spelling used in data. Changing one breaks data that uses it, even if the
// enumerator keeps its number.
FW_REFLECT_ENUM(TextAnchor) {
    type.Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
}
FW_REFLECT_ENUM(FontStyle) { type.Value("Normal", FontStyle::Normal).Value("Bold", FontStyle::Bold); }
// Both wrap modes have a value named "Overflow"; each enum is registered on its own, so the names
// do not clash.
FW_REFLECT_ENUM(HorizontalWrapMode) {
    type.Value("Wrap", HorizontalWrapMode::Wrap).Value("Overflow", HorizontalWrapMode::Overflow);
}
FW_REFLECT_ENUM(VerticalWrapMode) {
    type.Value("Truncate", VerticalWrapMode::Truncate).Value("Overflow", VerticalWrapMode::Overflow);
}
// Base brings in what Graphic reflects. Every public field of Text is listed, and a new one needs
// its own entry here to be reachable by name.
FW_REFLECT(Text) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontStyle", &Text::fontStyle)
        .Field("fontSize", &Text::fontSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Field("shadowColor", &Text::shadowColor);
}
