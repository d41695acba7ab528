#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

/// A sprite (or a plain rectangle without one) drawn in its element's
/// rectangle, tinted by color.
class Image : public Graphic {
public:
    /// How the sprite covers the rectangle.
    enum class Type {
        /// Stretched over the whole rectangle.
        Simple = 0,
        /// Borders kept at their size, the middle stretched (rounded panels).
        Sliced = 1,
        /// Only fillAmount of it shown (bars, cooldowns).
        Filled = 3,
    };
    /// Which part a filled image shows.
    enum class FillMethod {
        /// From the left (fillOrigin 0) or the right (1).
        Horizontal = 0,
        /// From the bottom (fillOrigin 0) or the top (1).
        Vertical = 1,
        /// Clockwise (or not, fillClockwise) from twelve o'clock.
        Radial360 = 4,
    };

    /// The image; null draws a plain rectangle in color.
    std::shared_ptr<Sprite> sprite;
    /// In templates "imageType" ("type" names the component there).
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Shown fraction 0..1 of a filled image (kept in range by SetFillAmount).
    float fillAmount = 1.0f;
    /// Side a horizontal or vertical fill starts from: 0 left/bottom, 1 right/top.
    int fillOrigin = 0;
    /// Direction of a radial fill.
    bool fillClockwise = true;
    /// Keeps the sprite's proportions inside the rectangle (simple and filled).
    bool preserveAspect = false;
    /// Divides the sprite's pixels per unit: 2 draws a sliced border at half
    /// its size (tighter corners), 0.5 at double.
    float pixelsPerUnitMultiplier = 1.0f;

    void SetFillAmount(float value);
    /// Sizes the rectangle to the sprite's own size in canvas units.
    void SetNativeSize();
    /// Border widths of a sliced image in canvas units (zero when not sliced).
    Sprite::Border SlicedBorder() const;
};
