#pragma once

/// What the last frame cost the GPU side: read by benchmarks and the debug
/// overlay.
struct FrameStats {
    int drawCalls = 0;
    /// Of drawCalls, those of the 2D layer: UI canvases, the overlay and the
    /// bars over figures.
    int drawCalls2D = 0;
    int triangles = 0;
    /// Objects drawn through instanced batches (meshes, quads, particles).
    int instances = 0;
    int meshInstances = 0;
    int particles = 0;
    int sprites = 0;
    int shadows = 0;
    /// 2D quads and text glyphs of the overlay and the UI canvases.
    int overlayQuads = 0;
    /// UI graphics (images, texts) drawn from canvases.
    int uiGraphics = 0;
};
