#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/ui/CanvasItems.h"
#include "render/QuadBatch.h"

class Canvas;
class Image;
class Scene;
class Text;

/// Draws the UI canvases of a scene into quad batches: world-space ones
/// into a batch flushed through the camera (depth-tested against the 3D
/// scene), screen-space ones into the overlay batch in pixels. A mask whose
/// shape is a rectangle or an image stretched or sliced over one, with no
/// mask inside it, clips its subtree in the fragment shader (QuadBatch::Clip:
/// the bars over the figures share their draws); other masks become stencil
/// writes around their subtree. Canvas-group alpha multiplies the colours.
class UIRenderer {
public:
    /// Queues the world-space canvases, far to near. pixelsPerUnitAtOne is
    /// the height in pixels of one world unit seen one unit in front of
    /// the camera (sizes the text atlases); cameraPos and cameraForward give
    /// each canvas its distance.
    void DrawWorldCanvases(const Scene* scene, QuadBatch& batch, Vector3 cameraPos, Vector3 cameraForward,
                           float pixelsPerUnitAtOne);
    /// Collects the screen-space canvases for DrawScreenCanvases and finds
    /// their cover on a width×height target: the last item that hides all
    /// drawn before it with a plain opaque colour (an image of the simple
    /// kind without a picture, opaque with its canvas groups' alpha, outside
    /// any mask, over every pixel), as the screen that covers the game at
    /// start and between levels. True when there is one: the world and the
    /// items under it cannot show.
    bool CollectScreenCanvases(const Scene* scene, int width, int height);
    /// Queues the screen-space canvases collected last, bottom to top, from
    /// their cover on. The scene must be as it was when they were collected.
    void DrawScreenCanvases(QuadBatch& batch);
    /// Graphics drawn by the last call.
    int graphicsDrawn() const { return _drawn; }

private:
    /// Pixel space: rectangles already in pixels, no transform.
    struct Space {
        bool pixels = false;
        float sx = 1.0f, sy = 1.0f;  // pixels per local unit (pixel space), else 1
        float textPixels = 1.0f;     // screen pixels per local unit, for the font size
    };
    /// A canvas's items from firstItem on.
    void DrawItems(const std::vector<CanvasItem>& items, size_t firstItem, QuadBatch& batch,
                   const Matrix4x4& canvasToTarget, bool screen, float pixelsPerWorldUnit);
    /// A plain colour that replaces every pixel of a width×height target.
    static bool Covers(const CanvasItem& item, const Matrix4x4& canvasToTarget, int width, int height);
    /// clipped: inside a mask tested by the shader (the batch's clip).
    void DrawItem(const CanvasItem& item, QuadBatch& batch, const Matrix4x4& toTarget, bool screen,
                  float pixelsPerWorldUnit, bool shapeOnly, bool clipped);
    /// The item's rectangle and space as it is drawn through toTarget:
    /// straight in pixels where it stands axis-aligned on the screen, else
    /// in its own units (Space::pixels false: the batch draws it through
    /// toTarget).
    static Space Place(const CanvasItem& item, const Matrix4x4& toTarget, bool screen, float pixelsPerWorldUnit,
                       ScreenRect& rect);
    /// The index of the end of the mask begun at items[begin] when the
    /// shader can test it (an outermost mask with no mask inside it), else
    /// SIZE_MAX.
    static size_t ShaderMaskEnd(const std::vector<CanvasItem>& items, size_t begin);
    /// The shape the mask's graphic would draw into the stencil, as a clip;
    /// false for shapes a clip cannot take (text, partly filled images).
    static bool MaskShape(const CanvasItem& mask, const Matrix4x4& toTarget, bool screen, QuadBatch::Clip& clip);
    void DrawImage(const Image& image, QuadBatch& batch, ScreenRect r, const Space& space, Color color);
    void DrawText(const Text& text, QuadBatch& batch, ScreenRect r, const Space& space, Color color);

    /// A screen-space canvas as collected for the frame.
    struct ScreenCanvas {
        Matrix4x4 toTarget;
        std::vector<CanvasItem> items;
    };

    std::vector<CanvasItem> _items;  // a world-space canvas's
    std::vector<ScreenCanvas> _screen;  // the first _screenCount are this frame's (their room is reused)
    size_t _screenCount = 0;
    size_t _coverCanvas = 0, _coverItem = 0;  // where drawing starts
    QuadBatch::Clip _clip;
    std::vector<Canvas*> _roots;
    std::vector<std::string_view> _lines;
    int _drawn = 0;
};
