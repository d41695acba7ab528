// A template or data-asset file as the loader reads it: the bytes become
// the file "Fuzz/Input" of the assets folder, which is loaded as a template
// (into its dormant holder), copied into a live scene, played two frames and
// destroyed; then loaded as a data asset and as a main scene.
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr const char* kName = "Fuzz/Input";
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::Get();
    FuzzWorld::ResetEngineState();
    world.Put(kName, data, size);
    {
        Scene scene(Scene::Kind::Live);
        if (GameObject* templ = Resources::Load(kName)) {
            GameObject* copy = Instantiate(templ);
            scene.Step(kFrame);
            if (copy) Object::Destroy(copy);
            scene.Step(kFrame);
        }
        Resources::LoadAsset(kName);
    }
    {
        Scene main(Scene::Kind::Live);
        Resources::LoadScene(kName, main);
        main.Step(kFrame);
    }
    Resources::Unload(kName);
    return 0;
}
