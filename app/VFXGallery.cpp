/*
 * Builds a grid of figures, one for each chosen effect kind, with an effect pool, light, ground,
 * camera and label overlay of its own. The builder fills the driver's cells; after that the
 * driver's Update plays the effects from them on a timer, while the overlay draws the names from
 * its own copy. The pool has to exist before the driver's first Update, which asks VFXManager for
 * effects.
 */
#include "app/VFXGallery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/vfx/VFXData.h"
#include "game/vfx/VFXManager.h"
#include "render/Font.h"
#include "render/Overlay.h"
#include "render/QuadBatch.h"

namespace {

constexpr float kCellWidth = 4.5f;
constexpr float kCellDepth = 6.0f;
/// Camera pitch, about the game's view of the runner.
constexpr float kPitch = 35.0f;
/// Seconds between replays of the free-standing kinds.
constexpr float kReplayEvery = 2.5f;


/// Height over the figure's feet where the game shows the kind.
float HeightOf(VFXType type) {
    // Kinds without a case show at 1.5, so a new kind needs one only when that height doesn't suit
    // it.
    switch (type) {
        case VFXType::Debuff_Stun: return 3.0f;
        case VFXType::Step_Trail:
        case VFXType::Ability_Twirl:
        case VFXType::Ability_Heal:
        case VFXType::Explosion_Meteor:
        case VFXType::Buff_Creep_Spawn:
        case VFXType::Cast_Fire_Attack:
        case VFXType::Cast_Poison_Attack: return 0.0f;
        case VFXType::Ability_JumpHit: return 0.2f;
        case VFXType::Buff_LevelUp:
        case VFXType::Buff_PowerUp: return 0.5f;
        case VFXType::Explosion_Smoke:
        case VFXType::Blast_Money: return 1.0f;
        case VFXType::Impact_Arrow_Base: return 1.2f;
        default: return 1.5f;
    }
}

// base is the point at the figure's feet, from which effect and label positions are worked out;
// figure is a borrowed pointer into the scene.
struct Cell {
    VFXType type;
    Vector3 base;
    Transform* figure = nullptr;
};

class GalleryDriver : public Behaviour {
public:
    std::vector<Cell> cells;
    // Time of the next replay; 0 also marks that nothing has been played yet, which Update uses to
    // tell its first round apart.
    float nextPlay = 0.0f;

    void Update() override {
        // Runs on every frame, ahead of the timer's early return: 720 degrees a second makes 12
        // degrees in a 1/60 s frame.
        for (Cell& c : cells) {
            // the twirl spins with its boss; turn the figure like one
            if (c.type == VFXType::Ability_Twirl && c.figure)
                c.figure->Rotate(Vector3(0.0f, 720.0f * Time::deltaTime, 0.0f));
        }
        if (Time::time < nextPlay) return;
        const bool first = nextPlay == 0.0f;
        nextPlay = Time::time + kReplayEvery;
        for (Cell& c : cells) {
            if (VFXTypeIsAttached(c.type)) {
                // Attached effects are taken from the pool in the first round only; taking them
                // again every 2.5 s would stack copies on the figure.
                if (!first) continue;
                VFXManager::InstancePtr vfx = VFXManager::GetVFX(c.type);
                if (!vfx || !vfx->Effect) continue;
                vfx->Effect->transform()->SetParent(c.figure, false);
                vfx->Effect->transform()->SetLocalPosition(Vector3(0.0f, HeightOf(c.type), 0.0f));
            } else {
                // an arrow strikes the figure's front, not its middle
                Vector3 front(0.0f, 0.0f, c.type == VFXType::Impact_Arrow_Base ? -0.35f : 0.0f);
                VFXManager::PlayVFX(c.type, c.base + front + Vector3(0.0f, HeightOf(c.type), 0.0f));
            }
        }
    }
};

}  // namespace

void BuildVFXGallery(Scene& scene, const std::string& filter) {
    std::vector<VFXType> kinds;
    for (int i = 0; i < kVFXTypeCount; ++i) {
        const char* name = VFXTypeName(static_cast<VFXType>(i));
        if (filter.empty() || std::string(name).find(filter) != std::string::npos) kinds.push_back(static_cast<VFXType>(i));
    }
    if (kinds.empty()) {
        Debug::Log(Format("VFX gallery: no effect kind contains '{0}'; showing all", filter));
        for (int i = 0; i < kVFXTypeCount; ++i) kinds.push_back(static_cast<VFXType>(i));
    }
    const int n = static_cast<int>(kinds.size());
    // About sqrt(0.6 n) columns, at least 1 and at most n: 20 kinds give sqrt(12) = 3.46, so 3
    // columns, and rounding the division up gives 7 rows.
    const int cols = std::max(1, std::min(n, static_cast<int>(std::lround(std::sqrt(n * 0.6f)))));
    const int rows = (n + cols - 1) / cols;

    GameObject* pool = scene.CreateGameObject("VFXManager");
    // Kept inactive until its table is set, so that the manager isn't switched on without VFXData.
    pool->SetActive(false);
    pool->AddComponent<VFXManager>()->VFXData = Resources::LoadAsset<VFXData>("Data/VFX/VFXData");
    pool->SetActive(true);

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    sun->AddComponent<Light>();

    auto* driver = scene.CreateGameObject("Gallery")->AddComponent<GalleryDriver>();
    const float width = cols * kCellWidth;
    for (int k = 0; k < n; ++k) {
        // The columns are centred on x = 0 and the first row stands farthest off: with 3 columns
        // and 7 rows, k = 0 is at x = -4.5, z = 36 and the last row is at z = 0.
        int col = k % cols, row = k / cols;
        // rows run away from the camera over the grass, as characters stand in a level
        Vector3 base((col - (cols - 1) * 0.5f) * kCellWidth, 0.0f, (rows - 1 - row) * kCellDepth);
        GameObject* floor = scene.CreateGameObject("Floor");
        floor->transform()->SetPosition(base + Vector3(0.0f, -0.05f, 0.0f));
        floor->transform()->SetLocalScale(Vector3(kCellWidth * 0.8f, 0.05f, 2.0f));
        auto* fr = floor->AddComponent<MeshRenderer>();
        fr->mesh = PrimitiveType::Cylinder;
        fr->material.color = Color(0.93f, 0.8f, 0.55f);  // the path's sand
        GameObject* figure = scene.CreateGameObject("Figure");
        figure->transform()->SetPosition(base);
        GameObject* body = scene.CreateGameObject("Body", figure->transform());
        body->transform()->SetLocalPosition(Vector3(0.0f, 0.9f, 0.0f));
        body->transform()->SetLocalScale(Vector3(0.6f, 0.9f, 0.6f));
        auto* br = body->AddComponent<MeshRenderer>();
        br->mesh = PrimitiveType::Capsule;
        br->material.color = Color(0.55f, 0.55f, 0.6f);
        driver->cells.push_back({kinds[static_cast<size_t>(k)], base, figure->transform()});
    }

    GameObject* ground = scene.CreateGameObject("Ground");
    ground->transform()->SetPosition(Vector3(0.0f, -0.1f, rows * kCellDepth * 0.5f));
    ground->transform()->SetLocalScale(Vector3(width, 1.0f, rows * kCellDepth + 40.0f) * 0.2f);
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->mesh = PrimitiveType::Plane;
    gr->material.color = Color(0.45f, 0.75f, 0.35f);  // the levels' grass

    GameObject* cam = scene.CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 30.0f;
    // far enough back that the whole grid fits a portrait phone screen
    const float pitch = kPitch * 3.14159265f / 180.0f;
    const float depth = rows * kCellDepth;
    // 15 degrees is half the fieldOfView set above; change both together.
    const float tanHalf = std::tan(15.0f * 3.14159265f / 180.0f);
    // Seen at this pitch the grid's depth shrinks by sin(pitch), and 4 units are added as margin;
    // half that height over the tangent of half the field of view is the distance. For 3 columns
    // and 7 rows, fitH is about 52 and fitW about 59, so the width decides.
    const float fitH = (depth * std::sin(pitch) + 4.0f) * 0.5f / tanHalf;
    const float fitW = (width + 1.0f) * 0.5f / (tanHalf * (390.0f / 844.0f));
    const float distance = std::max(fitH, fitW);
    Vector3 centre(0.0f, 1.5f, (rows - 1) * kCellDepth * 0.5f);
    cam->transform()->SetPosition(centre + Vector3(0.0f, std::sin(pitch), -std::cos(pitch)) * distance);
    cam->transform()->LookAt(centre);

    // The overlay callback gets its own copy of the cells and holds the camera through a Ref that
    // it tests at each draw, so it doesn't depend on the driver.
    std::vector<Cell> cells = driver->cells;
    Overlay::Add("vfx-gallery", [cells, camera = Ref<Camera>(camera)](QuadBatch& batch, int w, int h) {
        auto font = Font::Default(true);
        if (!font || !camera) return;
        const float size = std::max(10.0f, h * 0.014f);
        for (const Cell& c : cells) {
            Vector3 s = camera->WorldToScreenPoint(c.base + Vector3(0.0f, 0.0f, -1.6f));
            if (s.z <= 0.0f) continue;
            ScreenRect line{s.x - w * 0.25f, s.y - size, w * 0.5f, size * 1.3f};
            batch.DrawText(*font, VFXTypeName(c.type), line, size, Color(1, 1, 1, 0.85f));
        }
    });
}
