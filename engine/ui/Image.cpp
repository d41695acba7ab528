/*
 * Turns an image's sprite and settings into canvas-unit sizes and registers its fields for
 * reflection. Sizing and sliced borders share one rule: texels divided by the sprite's pixels per
 * unit times the multiplier.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteField.h"

// Reflection writes the amount through here too, so a loaded 1.5 becomes 1.
void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite || !sprite->texture) return;
    // A zero or negative multiplier counts as 1, which keeps it from zeroing the divisor.
    const float ppu = sprite->pixelsPerUnit * (pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f);
    // A sprite 200 pixels wide at 100 per unit and multiplier 2 gives 200 / 200 = 1 unit.
    rt->SetSizeWithCurrentAnchors(0, sprite->pixelWidth() / ppu);
    rt->SetSizeWithCurrentAnchors(1, sprite->pixelHeight() / ppu);
}

Sprite::Border Image::SlicedBorder() const {
    if (type != Type::Sliced || !sprite) return {};
    const float ppu = sprite->pixelsPerUnit * (pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f);
    const Sprite::Border& b = sprite->border;
    // A 20-texel border at 100 per unit and multiplier 0.5 becomes 20 / 50 = 0.4 units.
    return {b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu};
}

FW_REFLECT_ENUM(Image::Type) {
    type.Value("Simple", Image::Type::Simple).Value("Sliced", Image::Type::Sliced).Value("Filled", Image::Type::Filled);
}
FW_REFLECT_ENUM(Image::FillMethod) {
    type.Value("Horizontal", Image::FillMethod::Horizontal)
        .Value("Vertical", Image::FillMethod::Vertical)
        .Value("Radial360", Image::FillMethod::Radial360);
}
FW_REFLECT(Image) {
    type.Base<Graphic>();
    SpriteField(type, "sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in a template
        .Field("fillMethod", &Image::fillMethod)
        .Property<float>(
            "fillAmount", [](const Image& i) { return i.fillAmount; },
            [](Image& i, float v) { i.SetFillAmount(v); })
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}
