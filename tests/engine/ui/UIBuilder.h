#pragma once
// Small helpers that build UI trees in code for the UI and render tests.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace uitest {

/// A screen-space canvas with the default scaler (reference 1080×1920).
inline Canvas* MakeCanvas(Scene& scene, const char* name = "Canvas") {
    GameObject* go = scene.CreateGameObject(name);
    go->AddComponent<RectTransform>();
    return go->AddComponent<Canvas>();
}

/// An element of size w×h whose pivot sits anchoredPosition away from the
/// anchor point (both anchors at anchor).
inline RectTransform* Element(const char* name, Transform* parent, Vector2 anchor, Vector2 anchoredPosition,
                              Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = anchoredPosition;
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return rt;
}

/// An element stretched over its parent, inset by inset on every side.
inline RectTransform* Stretched(const char* name, Transform* parent, float inset = 0.0f) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {-2.0f * inset, -2.0f * inset};
    return rt;
}

inline Image* AddImage(RectTransform* rt, Color color, const char* sprite = nullptr,
                       Image::Type type = Image::Type::Simple) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    if (sprite) img->sprite = Sprite::Find(sprite);
    img->type = type;
    return img;
}

inline Text* AddText(RectTransform* rt, const std::string& s, int size, Color color,
                     TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    return t;
}

}  // namespace uitest
