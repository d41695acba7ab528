#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "render/FrameStats.h"
#include "render/GL.h"
#include "render/GpuCache.h"
#include "render/QuadBatch.h"
#include "render/Shader.h"
#include "render/UIRenderer.h"

class Scene;
class Mesh;
class Texture2D;

/// Forward renderer of a scene: the main camera's view of every enabled
/// MeshRenderer (instanced, one draw call per mesh and material kind),
/// blob shadows, sprites and particles as textured quads (instanced, the
/// lists of several textures in one draw), world-space UI
/// canvases, then the screen-space canvases and the 2D overlay passes. One directional light, hemispheric ambient, linear fog.
///
/// A frame is two halves that benchmarks time apart: Collect walks the
/// scene into draw lists (no GL), Submit sends them to GL.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Builds shaders and buffers in the current GL context; false (with a
    /// log line) when the context cannot run them.
    bool Init();
    bool ready() const { return _ready; }

    /// Collect + Submit + overlay into the bound framebuffer of width×height.
    void Render(const Scene* scene, int width, int height);
    /// Walks the scene into draw lists for a width×height target.
    void Collect(const Scene* scene, int width, int height);
    /// Draws the collected lists (3D, with the world-space canvases).
    void Submit();

    const FrameStats& stats() const { return _stats; }
    QuadBatch& overlay() { return _overlay; }
    GpuCache& cache() { return _cache; }

    /// Reads the bound framebuffer (RGBA8, rows bottom to top, alpha 255).
    static void ReadPixels(int width, int height, std::vector<uint8_t>& out);

private:
    /// Draws the screen-space canvases Render collected, then runs the
    /// overlay passes and draws their 2D quads on top.
    void DrawOverlay();

    struct MeshInstance {
        float model[16];
        float color[4];
        float emission[4];
    };
    struct MeshBatch {
        std::shared_ptr<const Mesh> mesh;
        bool unlit = false;
        bool transparent = false;
        std::vector<MeshInstance> instances;
        std::vector<float> depths;  // for far-to-near order of transparent ones
    };
    struct QuadInstance {
        float center[3];
        float right[3];
        float up[3];
        float color[4];
        float uv[4];
        /// The slot of its list's texture in the draw that draws it.
        float slot;
    };
    struct QuadList {
        std::shared_ptr<Texture2D> texture;
        bool additive = false;
        bool sorted = false;  // far to near
        std::vector<QuadInstance> quads;
        std::vector<float> depths;
    };

    /// The camera's view volume of the frame, for a sphere test in camera space.
    struct ViewVolume {
        Vector3 position, right, up, forward;
        float sx = 1.0f, sy = 1.0f;  // projection scales
        float kx = 1.0f, ky = 1.0f;  // lengths of the side planes' normals
        float nearPlane = 0.0f, farPlane = 0.0f;
        /// The sphere is at least partly inside; depth: its distance along forward.
        bool Sees(Vector3 world, float radius, float& depth) const;
    };
    // ---- the sections of Collect ----
    /// Empties the lists of the last frame (their memory is kept).
    void ClearLists();
    void CollectMeshes(const Scene* scene);
    void CollectShadows(const Scene* scene);
    void CollectSprites(const Scene* scene);
    void CollectParticles(const Scene* scene);
    /// Far to near where blending needs it.
    void SortBlended();

    MeshBatch& BatchFor(const std::shared_ptr<const Mesh>& mesh, bool unlit, bool transparent);
    QuadList& QuadsFor(const std::shared_ptr<Texture2D>& texture, bool additive);
    float MeshRadius(const Mesh& mesh);
    void AddQuad(QuadList& list, Vector3 centre, Vector3 right, Vector3 up, Color c, float depth);
    void DrawMeshBatch(MeshBatch& b);
    void ResetAttributes();
    void BindQuadCorners();
    /// Draws quads reading up to QuadBatch::kTextureSlots textures (by
    /// their slots) with one blend.
    void DrawQuads(const QuadInstance* quads, size_t count, const Texture2D* const* textures, int textureCount,
                   bool additive);
    /// The quad lists of one blend in their order, as many lists a draw as
    /// it has texture slots.
    void DrawQuadLists(bool additive);
    template <class T>
    static void SortFarToNear(std::vector<T>& items, std::vector<float>& depths, std::vector<size_t>& order,
                              std::vector<T>& scratch);

    bool _ready = false;
    GpuCache _cache;
    Shader _meshShader;
    Shader _quadShader;
    GLuint _vao = 0;
    GLuint _meshInstanceBuffer = 0;
    GLuint _quadInstanceBuffer = 0;
    GLuint _quadCorners = 0;
    GLuint _quadIndices = 0;
    QuadBatch _overlay;
    QuadBatch _worldUI;
    UIRenderer _ui;
    // a screen canvas covers this frame (set through Render)
    bool _covered = false;
    const Scene* _scene = nullptr;

    // ---- collected frame ----
    int _width = 0, _height = 0;
    bool _haveCamera = false;
    Color _clear;
    Matrix4x4 _viewProj;
    Vector3 _cameraPos, _cameraRight, _cameraUp, _cameraForward;
    ViewVolume _view;
    Vector3 _lightDir;
    Color _lightColor;
    std::map<uint64_t, MeshBatch> _meshBatches;  // ordered: a stable draw order
    std::map<uint64_t, QuadList> _quadLists;
    QuadList _shadows;
    std::unordered_map<uint64_t, float> _meshRadius;
    std::vector<size_t> _order;
    std::vector<MeshInstance> _meshScratch;
    std::vector<QuadInstance> _quadScratch;
    std::vector<QuadInstance> _quadsMerged;  // the lists of one draw, end to end
    FrameStats _stats;
};
