#pragma once
#include <cstdint>

#include "engine/rendering/ActiveList.h"
#include "engine/scene/Scene.h"

class BlobShadow;
class Camera;
class Canvas;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

/// The enabled renderers, cameras, lights, particle systems and UI canvases of one live
/// scene. The scene owns them, so that a new scene starts with none and two
/// live scenes never mix; the renderer reads those of the current scene.
class RenderLists : public SceneSystem {
public:
    /// The lists of scene, made on first use.
    static RenderLists& Of(Scene& scene);
    /// Those of the current scene (empty ones when there is none).
    static const RenderLists& Current();

    ActiveList<MeshRenderer> meshes;
    ActiveList<SpriteRenderer> sprites;
    ActiveList<BlobShadow> shadows;
    ActiveList<ParticleSystem> particles;
    ActiveList<Camera> cameras;
    ActiveList<Light> lights;
    ActiveList<Canvas> canvases;
    /// Cameras enabled so far (Camera::main prefers the earliest among equals).
    uint64_t cameraEnables = 0;
};
