#include "engine/rendering/RenderLists.h"

#include <memory>

#include "engine/rendering/RenderSettings.h"

namespace {
// The look of a scene belongs to one game as well (see Scene::AddGameReset).
[[maybe_unused]] const bool kGameResetAdded = Scene::AddGameReset(&RenderSettings::Reset);
}  // namespace

RenderLists& RenderLists::Of(Scene& scene) {
    if (auto* lists = scene.GetSystem<RenderLists>()) return *lists;
    return *scene.AddSystem(std::make_unique<RenderLists>());
}

const RenderLists& RenderLists::Current() {
    static const RenderLists kNone;
    Scene* scene = Scene::Current();
    const RenderLists* lists = scene ? scene->GetSystem<RenderLists>() : nullptr;
    return lists ? *lists : kNone;
}
