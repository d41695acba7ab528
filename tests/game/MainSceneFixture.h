#pragma once
#include "engine/data/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/GameFixture.h"

/// The game's own main scene and data from assets/, booted headless, and the
/// player's taps on its screens.
class MainSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Resources::SetAssetsDir(Resources::DefaultAssetsDir());
    }
    void TearDown() override {
        GameFixture::TearDown();
        Resources::UnloadAll();
    }
    /// Loads the main scene and lets the boot reveal fade (1.5 s).
    void BootMainScene() {
        ASSERT_TRUE(Resources::LoadScene("scenes/Main", *scene));
        StepSeconds(1.5f);
    }
    /// A finger down at screen point (x, y) for a frame, then up, and a frame more.
    void TapAt(float x, float y) {
        PointerDown(x, y);
        StepFrames(1);
        PointerUp();
        StepFrames(1);
    }
    /// Taps the middle of the object at path ("Window/fireMinus") under root.
    void TapOn(Transform* root, const char* path) {
        Transform* t = root->Find(path);
        ASSERT_NE(t, nullptr) << path;
        const Vector3 c = t->gameObject()->GetComponent<RectTransform>()->worldCenter();
        TapAt(c.x, c.y);
    }
};
