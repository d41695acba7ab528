#pragma once
#include <cstddef>
#include <vector>

#include "engine/ui/CanvasItems.h"

class Canvas;
class Scene;

/// Where the screen canvases hide everything drawn before: the last item
/// that covers a width×height target with a plain opaque colour (an image
/// of the simple kind without a picture, opaque with its canvas groups'
/// alpha, outside any mask, over the whole target), as the screen that
/// covers the game at start and between levels. The world and every item
/// under it cannot show: the renderer leaves them undrawn.
struct ScreenCover {
    /// The root canvas holding it (null: nothing covers the target).
    const Canvas* root = nullptr;
    /// Its index in that canvas's items (CollectCanvasItems).
    size_t item = 0;

    /// The cover of the scene's screen canvases; roots and items are room
    /// reused from frame to frame.
    static ScreenCover Find(const Scene* scene, int width, int height, std::vector<Canvas*>& roots,
                            std::vector<CanvasItem>& items);
};
