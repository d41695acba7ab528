#include "app/RosterSheet.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "render/Font.h"
#include "render/Overlay.h"
#include "render/QuadBatch.h"

namespace {

/// One row of figures across the road, at a distance from the camera.
struct Row {
    std::vector<const char*> figures;
    /// World z of the row; the camera stands near z = 0.
    float z;
    /// Units between two figures of the row.
    float spacing;
};

/// Yaw of every figure: turned a little from facing the camera, so that the
/// silhouette shows its depth (noses, weapons, shields).
constexpr float kYaw = 200.0f;

struct Label {
    std::string text;
    Vector3 at;
};

GameObject* Slab(Scene& scene, const char* name, Vector3 position, Vector3 scale, Color color) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Plane;
    r->material.color = color;
    return go;
}

}  // namespace

void BuildRosterSheet(Scene& scene) {
    const std::vector<Row> rows = {
        {{"Archer", "Goblin_1", "Goblin_2", "Goblin_3", "Goblin_4"}, 12.0f, 1.55f},
        {{"Warrior_1", "Warrior_2", "Warrior_3", "Warrior_4"}, 17.5f, 2.3f},
        {{"Boss_1", "Boss_2", "Boss_3"}, 25.0f, 4.4f},
    };

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    sun->AddComponent<Light>();
    Slab(scene, "Ground", Vector3(0.0f, -0.02f, 20.0f), Vector3(8.0f, 1.0f, 8.0f), Color(0.45f, 0.75f, 0.35f));
    Slab(scene, "Road", Vector3(0.0f, 0.0f, 20.0f), Vector3(2.4f, 1.0f, 6.0f), Color(0.93f, 0.8f, 0.55f));

    std::vector<Label> labels;
    for (const Row& row : rows) {
        const float n = static_cast<float>(row.figures.size());
        for (size_t i = 0; i < row.figures.size(); ++i) {
            const std::string name = std::string("Templates/Characters/") + row.figures[i];
            const Vector3 at((static_cast<float>(i) - (n - 1.0f) * 0.5f) * row.spacing, 0.0f, row.z);
            GameObject* tmpl = Resources::Load(name);
            if (!tmpl) {
                Debug::Log(Format("Roster sheet: no figure '{0}'", name));
                continue;
            }
            GameObject* figure = Instantiate(tmpl, at, Quaternion::Euler(Vector3(0.0f, kYaw, 0.0f)));
            if (auto* c = figure ? figure->GetComponent<Character>() : nullptr) c->EnableActions(false);
            // the bars turn to the game camera, which this scene has not: the sheet shows the figures alone
            if (Transform* bar = figure ? figure->transform()->Find("Bar") : nullptr) bar->gameObject()->SetActive(false);
            labels.push_back({row.figures[i], at});
        }
    }

    GameObject* cam = scene.CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;  // the game camera's
    camera->backgroundColor = Color(0.55f, 0.78f, 0.96f);
    cam->transform()->SetPosition(Vector3(0.0f, 7.5f, -1.0f));
    cam->transform()->LookAt(Vector3(0.0f, 3.4f, 18.0f));

    Overlay::Add("roster-sheet", [labels, camera = Ref<Camera>(camera)](QuadBatch& batch, int w, int h) {
        auto font = Font::Default(true);
        if (!font || !camera) return;
        const float size = std::max(9.0f, h * 0.012f);
        for (const Label& l : labels) {
            Vector3 s = camera->WorldToScreenPoint(l.at + Vector3(0.0f, 0.0f, -0.6f));
            if (s.z <= 0.0f) continue;
            ScreenRect line{s.x - w * 0.2f, s.y, w * 0.4f, size * 1.3f};
            batch.DrawText(*font, l.text, line, size, Color(1, 1, 1, 0.95f));
        }
    });
}
