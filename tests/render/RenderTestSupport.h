#pragma once
#include <memory>
#include <string>

#include "render/ImageIO.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"
#include "tests/support/SceneFixture.h"

/// A scene fixture with a surfaceless GL context and a renderer, shared by
/// the tests of one program (made once: contexts are slow to create).
class RenderFixture : public SceneFixture {
protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    void SetUp() override;
    void TearDown() override;

    /// Renders the scene and returns the picture.
    ImageData Render();

    /// Compares with tests/render/golden/<name>.png: a pixel differs when a
    /// channel is off by more than 8 levels; up to 0.1 % may differ. With
    /// FW_UPDATE_GOLDEN=1 the golden is rewritten instead.
    void ExpectMatchesGolden(const ImageData& image, const std::string& name);

    static OffscreenContext* context();
    Renderer& renderer() { return *_renderer; }

private:
    std::unique_ptr<Renderer> _renderer;
};
