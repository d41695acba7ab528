/*
 * Gives each test its own scene, driven in whole frames, and keeps the last pointer position so
 * that PointerUp, which takes no coordinates, releases where the pointer was.
 */
#include "tests/support/SceneFixture.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Random.h"

namespace {
Vector2 g_pointer;
}

void SceneFixture::SetUp() {
    log = std::make_shared<MemoryLogSink>();
    Debug::SetConsoleEnabled(false);
    Debug::AddSink(log);
    Random::InitState(12345);
    scene = std::make_unique<Scene>(Scene::Kind::Live);  // also time, input and every game setting
    g_pointer = {};
}

void SceneFixture::TearDown() {
    // Goes before the sink, so that anything logged while the scene closes is still captured.
    scene.reset();
    Debug::RemoveSink(log);
}

void SceneFixture::StepFrames(int n) {
    for (int i = 0; i < n; ++i) scene->Step(kFrame);
}

void SceneFixture::StepSeconds(float seconds) {
    // The 1e-4 absorbs float error: a quotient of 30.000002 gives 30 frames, where ceil alone
    // would give 31.
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
    StepFrames(frames);
}

void SceneFixture::PointerDown(float x, float y) {
    g_pointer = {x, y};
    Input::SetPointer(true, g_pointer);
}

void SceneFixture::PointerMove(float x, float y) {
    g_pointer = {x, y};
    Input::SetPointerPosition(g_pointer);
}

void SceneFixture::PointerUp() { Input::SetPointer(false, g_pointer); }
