/*
 * Builds a fixed showcase scene in code, without loading a scene file: a camera and a light,
 * figures and trees put together from primitive meshes, a particle fountain, a sprite and a text
 * overlay. Figure and Tree each make a root object and hang their pieces on it through Part, so
 * moving, turning or scaling the root carries the whole model. After the build, DemoSpin keeps the
 * gem moving frame by frame, and the overlay callback draws the title.
 */
#include "app/DemoScene.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "render/Font.h"
#include "render/Overlay.h"
#include "render/QuadBatch.h"

namespace {

/// Turns its object about y and bobs it (to show the picture is alive).
class DemoSpin : public Behaviour {
public:
    float degreesPerSecond = 90.0f;
    // Height of the swing in units, up and down from origin; at 0 the position is never written
    // and the object only turns.
    float bob = 0.0f;
    // Taken once in Start. While bob is above 0, Update places the object relative to this point,
    // so a move made by other code after Start is overwritten.
    Vector3 origin;
    void Start() override { origin = transform()->localPosition(); }
    void Update() override {
        // Scaled by the frame time to keep the speed independent of the frame rate: 90 degrees per
        // second is 1.5 degrees in a frame of 1/60 s.
        transform()->Rotate(Vector3(0.0f, degreesPerSecond * Time::deltaTime, 0.0f));
        // Worked out from origin each time instead of added to the last position, so no error
        // builds up. One swing takes about 2.1 s (2 pi / 3).
        if (bob > 0.0f) transform()->SetLocalPosition(origin + Vector3(0.0f, bob * std::sin(Time::time * 3.0f), 0.0f));
    }
};

// pos and scale are local to parent; with a null parent they act as world values.
GameObject* Part(Scene& scene, Transform* parent, const char* name, PrimitiveType type, Vector3 pos, Vector3 scale,
                 Color color) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = type;
    r->material.color = color;
    return go;
}

// The offsets of the pieces are measured from the ground, so at is the point between the feet.
// Only the body and hat colours vary between figures.
GameObject* Figure(Scene& scene, Vector3 at, Color body, Color hat, float yaw) {
    GameObject* root = scene.CreateGameObject("Figure");
    root->transform()->SetPosition(at);
    root->transform()->SetEulerAngles(Vector3(0, yaw, 0));
    Transform* t = root->transform();
    Part(scene, t, "Body", PrimitiveType::Capsule, {0, 0.9f, 0}, {0.7f, 0.45f, 0.5f}, body);
    Part(scene, t, "Head", PrimitiveType::Sphere, {0, 1.65f, 0}, {0.55f, 0.55f, 0.55f}, {1.0f, 0.82f, 0.66f});
    Part(scene, t, "Hat", PrimitiveType::Cone, {0, 2.05f, 0}, {0.6f, 0.45f, 0.6f}, hat);
    Part(scene, t, "LegL", PrimitiveType::Cylinder, {-0.17f, 0.3f, 0}, {0.2f, 0.3f, 0.2f}, {0.3f, 0.25f, 0.35f});
    Part(scene, t, "LegR", PrimitiveType::Cylinder, {0.17f, 0.3f, 0}, {0.2f, 0.3f, 0.2f}, {0.3f, 0.25f, 0.35f});
    Part(scene, t, "Bow", PrimitiveType::Box, {0.45f, 1.0f, 0.15f}, {0.08f, 0.9f, 0.08f}, {0.55f, 0.35f, 0.15f});
    root->AddComponent<BlobShadow>()->radius = 0.55f;
    return root;
}

GameObject* Tree(Scene& scene, Vector3 at, float size) {
    GameObject* root = scene.CreateGameObject("Tree");
    root->transform()->SetPosition(at);
    // Scaling the root also scales the offsets of the pieces, so the tree stays on the ground at
    // any size: at 1.4 the trunk's middle rises from 0.5 to 0.7.
    root->transform()->SetLocalScale(Vector3::one() * size);
    Part(scene, root->transform(), "Trunk", PrimitiveType::Cylinder, {0, 0.5f, 0}, {0.3f, 0.5f, 0.3f},
         {0.45f, 0.3f, 0.18f});
    Part(scene, root->transform(), "Leaves", PrimitiveType::Cone, {0, 1.7f, 0}, {1.5f, 1.8f, 1.5f},
         {0.2f, 0.62f, 0.3f});
    root->AddComponent<BlobShadow>()->radius = 0.9f;
    return root;
}

}  // namespace

void BuildDemoScene(Scene& scene) {
    GameObject* cam = scene.CreateGameObject("Main Camera");
    // Looking down by 28 degrees from a height of 7.5, the middle of the view meets the ground
    // about 14 units ahead, near z = 5, among the figures.
    cam->transform()->SetPosition(Vector3(0.0f, 7.5f, -9.0f));
    cam->transform()->SetEulerAngles(Vector3(28.0f, 0.0f, 0.0f));
    cam->AddComponent<Camera>()->fieldOfView = 60.0f;

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    sun->AddComponent<Light>();

    Part(scene, nullptr, "Ground", PrimitiveType::Plane, {0, 0, 40}, {16, 1, 16}, {0.45f, 0.75f, 0.35f});
    // The box is 0.1 high and centred at -0.04, so its top lies at 0.01, just above the ground
    // plane; level with it, the two surfaces would flicker.
    Part(scene, nullptr, "Path", PrimitiveType::Box, {0, -0.04f, 20}, {4.0f, 0.1f, 120.0f}, {0.93f, 0.8f, 0.55f});

    Figure(scene, {0, 0, 0}, {0.2f, 0.5f, 0.95f}, {0.1f, 0.3f, 0.7f}, 0.0f);
    Figure(scene, {-1.2f, 0, 6}, {0.9f, 0.25f, 0.25f}, {0.5f, 0.1f, 0.1f}, 180.0f);
    Figure(scene, {1.4f, 0, 9}, {0.9f, 0.25f, 0.25f}, {0.5f, 0.1f, 0.1f}, 200.0f);
    Figure(scene, {0.2f, 0, 13}, {0.6f, 0.3f, 0.8f}, {0.3f, 0.1f, 0.5f}, 170.0f)->transform()->SetLocalScale(
        Vector3::one() * 1.6f);

    // Trees alternate sides every 4 units, while i % 3 varies distance and size. For i = 4 that
    // gives x = -5.8, z = 18 and size 1.2.
    for (int i = 0; i < 10; ++i) {
        float side = (i % 2 == 0) ? -1.0f : 1.0f;
        Tree(scene, {side * (4.5f + (i % 3) * 1.3f), 0, 2.0f + i * 4.0f}, 1.0f + 0.2f * (i % 3));
    }

    // a spinning gem with a sparkling fountain over it
    GameObject* gem = Part(scene, nullptr, "Gem", PrimitiveType::Box, {2.0f, 1.2f, 3.5f}, {0.5f, 0.5f, 0.5f},
                           {1.0f, 0.85f, 0.2f});
    gem->transform()->SetEulerAngles(Vector3(45.0f, 0.0f, 45.0f));
    gem->GetComponent<MeshRenderer>()->material.emission = Color(0.35f, 0.25f, 0.0f);
    auto* spin = gem->AddComponent<DemoSpin>();
    // The gem was placed at a height of 1.2, so it moves between 1.05 and 1.35.
    spin->bob = 0.15f;
    GameObject* fx = scene.CreateGameObject("Fountain");
    fx->transform()->SetPosition(Vector3(-2.6f, 0.2f, 4.5f));
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 2.0f;
    // With lifetimes of 0.8 to 1.4 s, this rate keeps about 44 particles alive once the fountain
    // is running.
    ps->rateOverTime = 40.0f;
    ps->startLifetime = MinMaxFloat(0.8f, 1.4f);
    ps->startSpeed = MinMaxFloat(3.5f, 5.0f);
    ps->startSize = MinMaxFloat(0.15f, 0.3f);
    ps->startColor = MinMaxColor(Color(1.0f, 0.55f, 0.1f), Color(1.0f, 0.9f, 0.3f));
    ps->gravityModifier = 0.6f;
    ps->shapeAngle = 15.0f;
    ps->shapeRadius = 0.1f;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->blend = ParticleBlend::Additive;
    ps->colorOverLifetimeEnabled = true;
    // The first list holds colours and the second opacity, each with its time from 0 to 1; opacity
    // reaches 0 at the end of life, so particles fade out instead of vanishing.
    ps->colorOverLifetime = Gradient({{Color::white(), 0.0f}, {Color(1.0f, 0.4f, 0.2f), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);

    // a world icon over the front figure
    GameObject* icon = scene.CreateGameObject("Icon");
    icon->transform()->SetPosition(Vector3(0.0f, 2.9f, 0.0f));
    auto* sr = icon->AddComponent<SpriteRenderer>();
    sr->sprite = Texture2D::SoftCircle();
    sr->color = Color(1.0f, 0.95f, 0.4f, 0.9f);
    sr->size = Vector2(0.6f, 0.6f);

    // The callback runs after this function has returned, so it captures none of the locals here.
    // It takes its measures from the width and height passed in, so the title follows the window's
    // size.
    Overlay::Add("demo-title", [](QuadBatch& batch, int width, int height) {
        auto font = Font::Default(true);
        if (!font) return;
        // At a height of 1000 pixels the text is 45 high and its shadow is shifted by 2.7.
        const float size = height * 0.045f;
        ScreenRect line{0.0f, height * 0.86f, static_cast<float>(width), size * 1.5f};
        ScreenRect shadow = line;
        shadow.x += size * 0.06f;
        shadow.y -= size * 0.06f;
        // The shadow goes first so that the white text covers it.
        batch.DrawText(*font, "Fletchway", shadow, size, Color(0, 0, 0, 0.35f));
        batch.DrawText(*font, "Fletchway", line, size, Color::white());
    });
}
