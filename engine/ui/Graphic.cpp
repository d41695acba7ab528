/*
 * Finds a graphic's layout and canvas on request, and registers its fields and the names of the
 * stencil comparisons for reflection.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
// Looked up on each call, so the answer follows changes in the hierarchy; below nested enabled
// canvases it is the outermost one, and null without any.
Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

FW_REFLECT_ENUM(StencilCompare) {
    type.Value("Disabled", StencilCompare::Disabled)
        .Value("Never", StencilCompare::Never)
        .Value("Less", StencilCompare::Less)
        .Value("Equal", StencilCompare::Equal)
        .Value("LessEqual", StencilCompare::LessEqual)
        .Value("Greater", StencilCompare::Greater)
        .Value("NotEqual", StencilCompare::NotEqual)
        .Value("GreaterEqual", StencilCompare::GreaterEqual)
        .Value("Always", StencilCompare::Always);
}
FW_REFLECT(Graphic) {
    type.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("maskable", &Graphic::maskable)
        .Field("stencilComp", &Graphic::stencilComp);
}
