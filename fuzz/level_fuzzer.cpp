// A level file tried in play: the bytes take the place of Levels/Level_1,
// the main scene boots (which loads level 1 for a new player), and a
// scripted finger taps to start, steers left and right and lets go, for
// a few hundred frames.
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 300;
const uint8_t kNewPlayer[] = "{}";  // a progress file with every default
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::Get();
    FuzzWorld::ResetEngineState();
    world.PutUserData(kNewPlayer, sizeof kNewPlayer - 1);
    world.Put("Levels/Level_1", data, size);
    {
        Scene scene(Scene::Kind::Live);
        if (Resources::LoadScene("scenes/Main", scene)) {
            for (int frame = 0; frame < kFrames; ++frame) {
                // tap at 20, hold and drag from 40 to 200, release
                if (frame == 20) Input::SetPointer(true, {540, 1200});
                if (frame == 22) Input::SetPointer(false, {540, 1200});
                if (frame == 40) Input::SetPointer(true, {540, 1500});
                if (frame > 40 && frame < 200)
                    Input::SetPointerPosition({540.0f + 300.0f * ((frame / 40) % 2 ? 1.0f : -1.0f), 1500});
                if (frame == 200) Input::SetPointer(false, {540, 1500});
                scene.Step(kFrame);
            }
        }
    }
    Resources::Unload("Levels/Level_1");
    return 0;
}
