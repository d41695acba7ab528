#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/scene/Scene.h"

/// A fresh live scene per test (which starts with time, input and the game
/// settings at their defaults): fixed 1/60 s frames, seeded random, the
/// debug log captured in memory (and kept off the console).
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    /// Steps n frames of kFrame seconds.
    void StepFrames(int n = 1);
    /// Steps whole frames until at least seconds of unscaled time passed.
    void StepSeconds(float seconds);

    // Scripted primary pointer; takes effect in the next stepped frame.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp();

    GameObject* Create(const char* name = "GameObject", Transform* parent = nullptr) {
        return scene->CreateGameObject(name, parent);
    }

    std::unique_ptr<Scene> scene;
    std::shared_ptr<MemoryLogSink> log;
};
