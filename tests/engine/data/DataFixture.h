#pragma once
#include <string>

#include "engine/data/Resources.h"
#include "tests/support/SceneFixture.h"

/// A live scene with the data tests' own assets folder (good or bad inputs).
class DataFixture : public SceneFixture {
protected:
    static std::string AssetsRoot(const char* which) {
        return std::string(FW_SOURCE_DIR) + "/tests/engine/data/assets/" + which;
    }
    void SetUp() override {
        SceneFixture::SetUp();
        Resources::SetAssetsDir(AssetsRoot("good"));
    }
    void TearDown() override {
        Resources::UnloadAll();
        SceneFixture::TearDown();
    }
};
