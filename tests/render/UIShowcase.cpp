/*
 * Builds a complete sample screen whose rendered frame is compared with a golden image.
 * BuildShowcase first calls World for the camera, light, ground, figure and floating bar, then
 * lays a screen canvas over them. Siblings are drawn in the order they are added, later ones on
 * top, so moving a block can change the picture as much as changing a number. A visible change
 * here calls for a new golden image.
 */
#include "tests/render/UIShowcase.h"

#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UIBuilder.h"

namespace uitest {

namespace {
const Color kInk{0.12f, 0.14f, 0.22f, 1.0f};
const Color kGold{1.0f, 0.78f, 0.15f, 1.0f};
const Color kGreen{0.25f, 0.78f, 0.35f, 1.0f};

void World(Scene& scene) {
    GameObject* cam = scene.CreateGameObject("cam");
    cam->transform()->SetPosition(Vector3(0, 4, -7));
    cam->transform()->SetEulerAngles(Vector3(25, 0, 0));
    cam->AddComponent<Camera>();
    GameObject* sun = scene.CreateGameObject("sun");
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
    sun->AddComponent<Light>();
    GameObject* ground = scene.CreateGameObject("ground");
    ground->transform()->SetPosition(Vector3(0, 0, 8));
    ground->transform()->SetLocalScale(Vector3(3, 1, 4));
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->mesh = PrimitiveType::Plane;
    gr->material.color = Color(0.45f, 0.75f, 0.35f);
    GameObject* box = scene.CreateGameObject("figure");
    // Half of the 1.5 height scale, which stands a box one unit high on the ground at y 0.
    box->transform()->SetPosition(Vector3(0, 0.75f, 2));
    box->transform()->SetLocalScale(Vector3(1, 1.5f, 1));
    auto* br = box->AddComponent<MeshRenderer>();
    br->material.color = Color(0.9f, 0.35f, 0.3f);

    // a health bar floating over the figure, facing the camera
    GameObject* barRoot = scene.CreateGameObject("bar");
    barRoot->transform()->SetPosition(Vector3(0, 2.0f, 2));
    // Must match the camera's pitch above: the bar is then parallel to the view plane and shows as
    // an upright rectangle.
    barRoot->transform()->SetEulerAngles(Vector3(25, 0, 0));
    barRoot->transform()->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    auto* barRect = barRoot->AddComponent<RectTransform>();
    // At the scale of 0.01 this is 2 by 0.4 world units.
    barRect->sizeDelta = {200, 40};
    barRoot->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    RectTransform* frame = Stretched("frame", barRoot->transform());
    AddImage(frame, Color(0, 0, 0, 0.6f), "UI/RoundedRect", Image::Type::Sliced)->pixelsPerUnitMultiplier = 2.4f;
    // The frame is both the dark backing and the clip shape, so the fill has to be its child to be
    // cut at the rounded edge.
    frame->gameObject()->AddComponent<Mask>();
    RectTransform* fill = Stretched("fill", frame->transform(), 5.0f);
    // Inside its inset of 5 the fill runs over 5..195 of the 200-wide frame, and the move brings
    // its right end to 135. The rounded end keeps its form, and the mask cuts what leaves on the
    // left.
    fill->anchoredPosition = {-60, 0};  // 70 % full: moved, not scaled
    AddImage(fill, Color(0.95f, 0.25f, 0.25f), "UI/RoundedRect", Image::Type::Sliced)->pixelsPerUnitMultiplier = 3.0f;
}
}  // namespace

void BuildShowcase(Scene& scene) {
    World(scene);
    Canvas* canvas = MakeCanvas(scene);
    Transform* root = canvas->transform();

    // money counter: a dark pill with a coin and the amount
    RectTransform* money = Element("money", root, {1, 1}, {-40, -40}, {360, 110}, {1, 1});
    AddImage(money, Color(0, 0, 0, 0.45f), "UI/RoundedRect", Image::Type::Sliced)->pixelsPerUnitMultiplier = 0.9f;
    RectTransform* coin = Element("coin", money->transform(), {0, 0.5f}, {60, 0}, {80, 80});
    AddImage(coin, kGold, "UI/Circle");
    // The coin is centred on 60 and covers 20..100. The left pivot starts this box at 115 and ends
    // it at 345 of the pill's 360.
    RectTransform* amount = Element("amount", money->transform(), {0, 0.5f}, {115, 0}, {230, 100}, {0, 0.5f});
    AddText(amount, "1250", 64, Color::white(), TextAnchor::MiddleLeft)->fontStyle = FontStyle::Bold;

    // level title with an outline
    RectTransform* level = Element("level", root, {0.5f, 1}, {0, -220}, {800, 130});
    Text* lt = AddText(level, "LEVEL 3", 96, Color::white());
    lt->fontStyle = FontStyle::Bold;
    lt->outlineWidth = 5.0f;
    lt->outlineColor = Color(0.1f, 0.1f, 0.2f, 0.8f);

    // progress bar: the fill slides inside a rounded mask
    RectTransform* bar = Element("progress", root, {0.5f, 1}, {0, -330}, {700, 56});
    AddImage(bar, Color(0, 0, 0, 0.4f), "UI/RoundedRect", Image::Type::Sliced)->pixelsPerUnitMultiplier = 1.7f;
    bar->gameObject()->AddComponent<Mask>();
    RectTransform* barFill = Stretched("fill", bar->transform());
    // The fill is as wide as the bar, so a move of -280 leaves 420 of 700 showing. For a share p
    // the offset is -(1 - p) * 700.
    barFill->anchoredPosition = {-280, 0};  // 60 %
    AddImage(barFill, kGold, "UI/RoundedRect", Image::Type::Sliced)->pixelsPerUnitMultiplier = 1.7f;

    // a card with a dimmed lower band that has a round hole (stencil not-equal) over the dial
    RectTransform* card = Element("card", root, {0.5f, 0.5f}, {0, -100}, {860, 520});
    AddImage(card, Color(0, 0, 0, 0.25f), "UI/Shadow", Image::Type::Sliced);
    // The inset leaves 24 units of the shadow image on each side and makes the face 860 - 48 = 812
    // wide, the width that dim repeats below.
    RectTransform* face = Stretched("face", card->transform(), 24.0f);
    AddImage(face, Color::white(), "UI/RoundedRect", Image::Type::Sliced);
    face->gameObject()->AddComponent<Mask>();
    RectTransform* title = Stretched("title", face->transform(), 50.0f);
    Text* tt = AddText(title, "Upgrade your archer and tap to play", 70, kInk, TextAnchor::UpperCenter);
    tt->fontStyle = FontStyle::Bold;
    RectTransform* cooldown = Element("cooldown", face->transform(), {0.5f, 0}, {0, 130}, {150, 150});
    Image* radial = AddImage(cooldown, kGreen, "UI/Circle", Image::Type::Filled);
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillAmount = 0.7f;
    // Shares the dial's centre but is 190 wide against 150, so a ring of 20 units round the dial
    // stays undimmed too.
    RectTransform* hole = Element("hole", face->transform(), {0.5f, 0}, {0, 130}, {190, 190});
    AddImage(hole, Color::white(), "UI/Circle");
    // The white circle only marks the stencil. Drawn, it would cover the dial, which was added
    // before it.
    hole->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // Centred 130 above the face's lower edge, the band covers 30..230, and the hole at 35..225
    // fits inside it with 5 units to spare.
    RectTransform* dim = Element("dim", hole->transform(), {0.5f, 0.5f}, {0, 0}, {812, 200});
    AddImage(dim, Color(0.1f, 0.1f, 0.3f, 0.5f))->stencilComp = StencilCompare::NotEqual;

    // a faded group: the hint text at half alpha
    RectTransform* hint = Element("hint", root, {0.5f, 0}, {0, 540}, {900, 90});
    hint->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Text* ht = AddText(hint, "Swipe to steer", 60, Color::white());
    ht->shadowOffset = {4, -4};

    // the big button with its label
    RectTransform* button = Element("play", root, {0.5f, 0}, {0, 330}, {640, 200});
    AddImage(button, kGreen, "UI/Button", Image::Type::Sliced);
    button->gameObject()->AddComponent<Button>();
    RectTransform* label = Stretched("label", button->transform());
    label->anchoredPosition = {0, 8};
    AddText(label, "PLAY", 110, Color::white())->fontStyle = FontStyle::Bold;

    // a horizontal fill from the right, half full
    RectTransform* strip = Element("strip", root, {0.5f, 0}, {0, 120}, {700, 40});
    Image* sf = AddImage(strip, Color(1, 1, 1, 0.8f), nullptr, Image::Type::Filled);
    // Origin 1 starts the fill at the right end, so the right 350 of the 700 units show.
    // fillMethod is left at its default.
    sf->fillOrigin = 1;
    sf->fillAmount = 0.5f;
}

}  // namespace uitest
