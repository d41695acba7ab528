/*
 * Draws a frame of a scene in two stages and lays the screen UI over it. Collect walks the active
 * components, drops what the camera cannot see and turns the rest into instance records grouped by
 * mesh or texture; Submit uploads the groups and draws opaque meshes first, then blended things
 * with depth writes off. Render runs the steps in their needed order: cover test, Collect, Submit,
 * DrawOverlay. The stages share the camera, the lists and _stats, which Collect resets and the
 * later stages add to. Submit and DrawOverlay draw nothing until Init has succeeded.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "engine/core/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "render/Overlay.h"

namespace {

// Locations 2 to 7 are six vec4s per instance: four matrix columns, colour, emission.
// DrawMeshBatch sets them up in this order, so the two must change together. Location 1 is not
// read.
const char* kMeshVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec3 vEmission;
void main() {
    vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vColor = iColor;
    vEmission = iEmission.rgb;
    gl_Position = uViewProj * w;
}
)";

// Faceted look: the normal of each triangle comes from the screen-space
// slopes of the world position, which also stays right under any scale.
const char* kMeshFS = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uUnlit;
out vec4 oColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toCam = uCamPos - vWorld;
    if (dot(n, toCam) < 0.0) n = -n;
    vec3 c = vColor.rgb;
    if (uUnlit < 0.5) {
        float ndl = max(dot(n, -uLightDir), 0.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        c *= ambient + uLightColor * ndl;
    }
    c += vEmission;
    float f = uFog.z * clamp((length(toCam) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(c, uFogColor, f), vColor.a);
}
)";

// aCorner runs from -1 to 1, so iRight and iUp are half extents, and the same corner picks the uv
// between iUV.xy (-1) and iUV.zw (1). The slot arrives as a float; adding 0.5 before truncating
// rounds it to the nearest whole slot.
const char* kQuadVS = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCentre;
layout(location = 2) in vec3 iRight;
layout(location = 3) in vec3 iUp;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iUV;
layout(location = 6) in float iSlot;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
flat out int vSlot;
void main() {
    vec3 p = iCentre + iRight * aCorner.x + iUp * aCorner.y;
    vUV = mix(iUV.xy, iUV.zw, aCorner * 0.5 + 0.5);
    vColor = iColor;
    vSlot = int(iSlot + 0.5);
    vWorld = p;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// GLSL ES 3.00 indexes sampler arrays by constant expressions only, hence the branches on vSlot;
// the 8 must match QuadBatch::kTextureSlots. Fog from 10 to 50 gives f = 0.5 at distance 30.
// Additive quads fade to black instead of to the fog colour, which would add the fog's light a
// second time.
const char* kQuadFS = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
flat in int vSlot;
uniform sampler2D uTex[8];
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uAdditive;
out vec4 oColor;
// The textures have no mipmaps: a sample inside a branch reads what it
// would outside one.
vec4 Sample() {
    if (vSlot < 4) {
        if (vSlot < 2) return vSlot == 0 ? texture(uTex[0], vUV) : texture(uTex[1], vUV);
        return vSlot == 2 ? texture(uTex[2], vUV) : texture(uTex[3], vUV);
    }
    if (vSlot < 6) return vSlot == 4 ? texture(uTex[4], vUV) : texture(uTex[5], vUV);
    return vSlot == 6 ? texture(uTex[6], vUV) : texture(uTex[7], vUV);
}
void main() {
    vec4 c = Sample() * vColor;
    float f = uFog.z * clamp((length(uCamPos - vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    if (uAdditive > 0.5) c.rgb *= 1.0 - f;
    else c.rgb = mix(c.rgb, uFogColor, f);
    oColor = c;
}
)";

void Put(float* dst, Vector3 v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}
void Put(float* dst, Color c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

// Compares pointers only. The collectors use it because the Active lists are not asked for by
// scene; c must be attached to an object.
bool InScene(const Component* c, const Scene* scene) { return c->gameObject()->scene() == scene; }

// held here so that the per-object loops copy no shared pointers
const std::shared_ptr<Texture2D>& White() {
    // Made on the first call and held until the program ends, so the raw pointer DrawQuads takes
    // from it stays valid.
    static const std::shared_ptr<Texture2D> t = Texture2D::White();
    return t;
}
const std::shared_ptr<Texture2D>& SoftCircle() {
    static const std::shared_ptr<Texture2D> t = Texture2D::SoftCircle();
    return t;
}

}  // namespace

Renderer::Renderer() = default;

// Names still zero are skipped, so a renderer whose Init never got as far as creating them deletes
// nothing here. Otherwise the GL context must still be current.
Renderer::~Renderer() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    GLuint buffers[] = {_meshInstanceBuffer, _quadInstanceBuffer, _quadCorners, _quadIndices};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
}

// May be called again: once ready it returns at once, and after a failure it starts over.
// Everything that can fail comes before the first glGen call, so a failed try leaves none of the
// buffers below behind.
bool Renderer::Init() {
    if (_ready) return true;
    if (!_meshShader.Build("mesh", kMeshVS, kMeshFS) || !_quadShader.Build("quad", kQuadVS, kQuadFS)) return false;
    if (!_overlay.Init(&_cache) || !_worldUI.Init(&_cache)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_meshInstanceBuffer);
    glGenBuffers(1, &_quadInstanceBuffer);
    glGenBuffers(1, &_quadCorners);
    glGenBuffers(1, &_quadIndices);
    // Corners at ±1 match the half extents in the instances. The two triangles share the diagonal
    // 0-2, and the 16-bit indices match GL_UNSIGNED_SHORT in DrawQuads.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    _shadows.texture = Texture2D::SoftCircle();
    // All shadows are black, and blending one colour twice gives the same in either order:
    // opacities 0.5 and 0.2 leave 0.4 of the ground both ways. So no depths are kept for them.
    _shadows.sorted = false;
    _ready = true;
    return true;
}

Renderer::MeshBatch& Renderer::BatchFor(const std::shared_ptr<const Mesh>& mesh, bool unlit, bool transparent) {
    // The two low bits hold the flags: id 5, transparent and lit, gives 5 * 4 + 2 = 22. Colour and
    // emission are left out because they travel with each instance, so objects differing only in
    // those share a draw.
    uint64_t key = (mesh->id.value() << 2) | (transparent ? 2u : 0u) | (unlit ? 1u : 0u);
    MeshBatch& b = _meshBatches[key];
    // ClearLists empties an entry but leaves it in the map, so a null mesh means first use in this
    // frame, not only a new key.
    if (!b.mesh) {
        b.mesh = mesh;
        b.unlit = unlit;
        b.transparent = transparent;
    }
    return b;
}

Renderer::QuadList& Renderer::QuadsFor(const std::shared_ptr<Texture2D>& texture, bool additive) {
    // One low bit for the blend mode: id 5 gives 10 for alpha blending and 11 for additive, so a
    // texture used both ways gets two lists.
    uint64_t key = (texture->id.value() << 1) | (additive ? 1u : 0u);
    QuadList& q = _quadLists[key];
    if (!q.texture) {
        q.texture = texture;
        q.additive = additive;
        q.sorted = !additive;  // additive light adds up in any order
    }
    return q;
}

// Radius of the sphere around the mesh's own origin, not around its middle, because CollectMeshes
// tests it at the object's position. It is measured once per mesh id; vertices changed later under
// the same id do not alter it.
float Renderer::MeshRadius(const Mesh& mesh) {
    auto it = _meshRadius.find(mesh.id.value());
    if (it != _meshRadius.end()) return it->second;
    float r = 0.0f;
    // Compares squared lengths, so one square root at the end is enough. A mesh without vertices
    // gets radius 0.
    for (const MeshVertex& v : mesh.vertices) r = std::max(r, v.position.sqrMagnitude());
    r = std::sqrt(r);
    _meshRadius.emplace(mesh.id.value(), r);
    return r;
}

// right and up are half extents in world units, and the whole texture is shown. Slot 0 suits
// shadows, which are drawn with a single texture; DrawQuadLists writes the real slot into its own
// copies.
void Renderer::AddQuad(QuadList& list, Vector3 c, Vector3 right, Vector3 up, Color color, float depth) {
    QuadInstance q;
    Put(q.center, c);
    Put(q.right, right);
    Put(q.up, up);
    Put(q.color, color);
    q.uv[0] = 0.0f;
    q.uv[1] = 0.0f;
    q.uv[2] = 1.0f;
    q.uv[3] = 1.0f;
    q.slot = 0.0f;
    list.quads.push_back(q);
    // In a sorted list depths runs parallel to quads, entry for entry, and SortFarToNear relies on
    // that.
    if (list.sorted) list.depths.push_back(depth);
}

// Tests a sphere against the view volume. depth, the distance along the view direction, is written
// even when the answer is false. A sphere just outside a corner, near two planes at once, may
// still pass, which costs a draw but loses nothing.
bool Renderer::ViewVolume::Sees(Vector3 world, float radius, float& depth) const {
    Vector3 d = world - position;
    float z = Vector3::Dot(d, forward);
    depth = z;
    if (z + radius < nearPlane || z - radius > farPlane) return false;
    float x = Vector3::Dot(d, right), y = Vector3::Dot(d, up);
    // distance outside the planes |x| = z / sx, |y| = z / sy
    if ((std::fabs(x) - z / sx) / kx > radius) return false;
    // With sy = 1 (a 90 degree view), z = 10 and y = 12 the point lies 2 outside measured along y,
    // and 2 / 1.414 = 1.41 from the plane itself: radius 1 is culled, radius 2 is kept.
    if ((std::fabs(y) - z / sy) / ky > radius) return false;
    return true;
}

// Keeps the map entries and the vectors' room for the next frame but lets go of the meshes and
// textures, so the lists do not keep unused ones alive. The shadow texture stays, since only Init
// sets it.
void Renderer::ClearLists() {
    _worldUI.Discard();
    for (auto& [key, b] : _meshBatches) {
        b.instances.clear();
        b.depths.clear();
        b.mesh.reset();
    }
    for (auto& [key, q] : _quadLists) {
        q.quads.clear();
        q.depths.clear();
        q.texture.reset();
    }
    _shadows.quads.clear();
    _shadows.depths.clear();
}

void Renderer::Collect(const Scene* scene, int width, int height) {
    _width = width;
    _height = height;
    _scene = scene;
    _stats = FrameStats{};
    // Emptied before any early return below, so a frame without a camera cannot show the last
    // frame's lists.
    ClearLists();

    Camera* cam = Camera::main();
    if (cam && !InScene(cam, scene)) cam = nullptr;
    // The size test also guards the division by height in the aspect ratio.
    _haveCamera = cam != nullptr && width > 0 && height > 0;
    // Set before the returns below because Submit clears the target even when there is no camera.
    _clear = cam ? cam->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1.0f);
    if (_covered) _haveCamera = false;  // nothing of the world shows
    if (!_haveCamera) return;

    const Transform* ct = cam->transform();
    _cameraPos = ct->position();
    Quaternion cr = ct->rotation();
    _cameraRight = cr * Vector3::right();
    _cameraUp = cr * Vector3::up();
    _cameraForward = cr * Vector3::forward();
    const float aspect = static_cast<float>(width) / height;
    Matrix4x4 proj = cam->ProjectionMatrix(aspect);
    _viewProj = proj * cam->worldToCameraMatrix();
    _view.position = _cameraPos;
    _view.right = _cameraRight;
    _view.up = _cameraUp;
    _view.forward = _cameraForward;
    // The diagonal terms are the cotangents of the half view angles, so the side planes lie at |x|
    // = z / sx and |y| = z / sy.
    _view.sx = proj.at(0, 0);
    _view.sy = proj.at(1, 1);
    // Turns a distance measured along x into one perpendicular to the slanted side plane; for sx =
    // 1 it is the square root of 2.
    _view.kx = std::sqrt(1.0f + 1.0f / (_view.sx * _view.sx));
    _view.ky = std::sqrt(1.0f + 1.0f / (_view.sy * _view.sy));
    _view.nearPlane = cam->nearClipPlane;
    _view.farPlane = cam->farClipPlane;

    if (Light* light = Light::main(); light && InScene(light, scene)) {
        _lightDir = light->transform()->forward().normalized();
        _lightColor = light->color * light->intensity;
    } else {
        _lightDir = Vector3(0.0f, -1.0f, 0.0f);
        // A black light adds nothing whatever its direction, so lit meshes show ambient light and
        // emission only.
        _lightColor = Color::black();
    }

    CollectMeshes(scene);
    CollectShadows(scene);
    CollectSprites(scene);
    CollectParticles(scene);
    // world-space canvases
    const float focal = static_cast<float>(height) * 0.5f * proj.at(1, 1);  // pixels per unit at distance 1
    // A height of 1000 and at(1, 1) = 2 give focal = 1000: one unit spans 1000 pixels at distance
    // 1 and 100 at distance 10. The quads wait in _worldUI until Submit flushes it.
    _ui.DrawWorldCanvases(scene, _worldUI, _cameraPos, _cameraForward, focal);
    _stats.uiGraphics = _ui.graphicsDrawn();
    // Must come after all collectors, when the lists are complete.
    SortBlended();
}

void Renderer::CollectMeshes(const Scene* scene) {
    for (MeshRenderer* r : MeshRenderer::Active()) {
        if (!InScene(r, scene)) continue;
        const std::shared_ptr<const Mesh>& mesh = r->sharedMesh();
        if (!mesh || mesh->indices.empty()) continue;
        const Transform* t = r->transform();
        const Matrix4x4& m = t->localToWorldMatrix();
        Vector3 s = t->lossyScale();
        // The largest axis scale keeps the whole mesh inside the sphere under uneven scaling:
        // radius 2 with scale (1, -3, 0.5) gives 6. The absolute values cover mirrored objects.
        float radius = MeshRadius(*mesh) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        float depth = 0.0f;
        if (!_view.Sees(m.GetPosition(), radius, depth)) continue;
        const Material& mat = r->material;
        MeshBatch& b = BatchFor(mesh, mat.unlit, mat.transparent);
        MeshInstance inst;
        std::copy(std::begin(m.m), std::end(m.m), inst.model);
        Put(inst.color, mat.color);
        Put(inst.emission, mat.emission);
        b.instances.push_back(inst);
        // Only transparent batches are sorted, so only they keep depths, one per instance.
        if (b.transparent) b.depths.push_back(depth);
    }
}

void Renderer::CollectShadows(const Scene* scene) {
    for (BlobShadow* s : BlobShadow::Active()) {
        if (!InScene(s, scene)) continue;
        Vector3 p = s->transform()->position();
        float height = p.y - s->groundHeight;
        // An object up to half a unit below its ground height still gets a shadow, at full
        // strength, because the clamp below turns a negative height into 0.
        if (height < -0.5f) continue;
        // With fadeHeight 4, an object 1 unit up has fade 0.75. A fadeHeight of 0 or less means
        // the shadow does not fade with height.
        float fade = s->fadeHeight > 0.0f ? 1.0f - std::clamp(height / s->fadeHeight, 0.0f, 1.0f) : 1.0f;
        if (fade <= 0.0f || s->opacity <= 0.0f) continue;
        Vector3 scale = s->transform()->lossyScale();
        // The blob shrinks as it fades, down to 60% of its radius: fade 0.75 gives a factor of
        // 0.9.
        float rx = s->radius * std::fabs(scale.x) * (0.6f + 0.4f * fade);
        float rz = s->radius * std::fabs(scale.z) * (0.6f + 0.4f * fade);
        // Lifted a little above the ground so that the two do not fight for the same depth; the
        // polygon offset in Submit helps at grazing angles.
        Vector3 c(p.x, s->groundHeight + 0.01f, p.z);
        float depth = 0.0f;
        if (!_view.Sees(c, std::max(rx, rz), depth)) continue;
        // Half extents along world x and z lay the quad flat, however the object or the camera is
        // turned.
        AddQuad(_shadows, c, Vector3(rx, 0, 0), Vector3(0, 0, rz), Color(0, 0, 0, s->opacity * fade), depth);
    }
}

void Renderer::CollectSprites(const Scene* scene) {
    for (SpriteRenderer* sr : SpriteRenderer::Active()) {
        if (!InScene(sr, scene)) continue;
        const Transform* t = sr->transform();
        Vector3 scale = t->lossyScale();
        // Halved because the quad's corners run from -1 to 1. A negative scale makes the half
        // extent negative and mirrors the image, which still shows because quads are drawn without
        // culling.
        float hx = 0.5f * sr->size.x * scale.x, hy = 0.5f * sr->size.y * scale.y;
        Vector3 p = t->position();
        float depth = 0.0f;
        if (!_view.Sees(p, std::max(std::fabs(hx), std::fabs(hy)), depth)) continue;
        // A billboard takes the camera's axes, so its own rotation has no effect, while its scale
        // still counts through hx and hy.
        Vector3 right = sr->billboard ? _cameraRight : t->right();
        Vector3 up = sr->billboard ? _cameraUp : t->up();
        const std::shared_ptr<Texture2D>& tex = sr->sprite ? sr->sprite : White();
        AddQuad(QuadsFor(tex, sr->additive), p, right * hx, up * hy, sr->color, depth);
        ++_stats.sprites;
    }
}

void Renderer::CollectParticles(const Scene* scene) {
    for (ParticleSystem* ps : ParticleSystem::Active()) {
        if (!InScene(ps, scene) || ps->particleCount() == 0) continue;
        const std::shared_ptr<Texture2D>& tex = ps->texture ? ps->texture : SoftCircle();
        // Looked up once, since all particles of a system share texture and blend mode. The loop
        // adds nothing to _quadLists, so the reference holds.
        QuadList& list = QuadsFor(tex, ps->blend == ParticleBlend::Additive);
        for (const Particle& p : ps->particles()) {
            Vector3 w = ps->ParticleWorldPosition(p);
            float half = 0.5f * ps->ParticleSize(p);
            float depth = 0.0f;
            if (half <= 0.0f || !_view.Sees(w, half, depth)) continue;
            AddQuad(list, w, _cameraRight * half, _cameraUp * half, ps->ParticleColor(p), depth);
            ++_stats.particles;
        }
    }
}

// Orders the instances inside each group; the groups themselves are drawn in the order of their
// maps. Additive lists and opaque batches are left as collected.
void Renderer::SortBlended() {
    for (auto& [key, b] : _meshBatches)
        if (b.transparent && b.instances.size() > 1) SortFarToNear(b.instances, b.depths, _order, _meshScratch);
    for (auto& [key, q] : _quadLists)
        if (q.sorted && q.quads.size() > 1) SortFarToNear(q.quads, q.depths, _order, _quadScratch);
}

// Sorts indices instead of the large records, then gathers the records in that order: depths 2, 9,
// 5 give the order 1, 2, 0. depths must have an entry for each item and is not reordered, so
// afterwards it no longer matches items.
template <class T>
void Renderer::SortFarToNear(std::vector<T>& items, std::vector<float>& depths, std::vector<size_t>& order,
                             std::vector<T>& scratch) {
    order.resize(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // ties keep their order (stable, but without stable_sort's scratch allocation)
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return depths[a] != depths[b] ? depths[a] > depths[b] : a < b; });
    scratch.clear();
    for (size_t i : order) scratch.push_back(items[i]);
    items.swap(scratch);  // both keep their room for the next frame
}

// Expects _vao bound and the mesh shader in use. The caller chooses blending, culling and depth
// writes.
void Renderer::DrawMeshBatch(MeshBatch& b) {
    if (b.instances.empty() || !b.mesh) return;
    const GpuCache::MeshBuffers& mb = _cache.Get(*b.mesh);
    if (mb.indexCount == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, mb.vertexBuffer);
    glEnableVertexAttribArray(0);
    // The pointer call records the buffer bound at that moment, so binding the instance buffer
    // below does not disturb attribute 0.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glVertexAttribDivisor(0, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mb.indexBuffer);

    glBindBuffer(GL_ARRAY_BUFFER, _meshInstanceBuffer);
    // One buffer serves all batches. Giving it a new store each time lets the driver keep the old
    // data for draws still under way instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(MeshInstance)),
                 b.instances.data(), GL_STREAM_DRAW);
    for (int i = 0; i < 6; ++i) {
        GLuint loc = 2 + i;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(i * 16)));
        // Divisor 1 steps the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    glUniform1f(_meshShader.Uniform("uUnlit"), b.unlit ? 1.0f : 0.0f);
    glDrawElementsInstanced(GL_TRIANGLES, mb.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    ++_stats.drawCalls;
    _stats.instances += static_cast<int>(b.instances.size());
    _stats.meshInstances += static_cast<int>(b.instances.size());
    _stats.triangles += static_cast<int>(b.instances.size()) * (mb.indexCount / 3);
}

// Expects the quad shader in use and BindQuadCorners called since the last mesh draw. textures
// needs only textureCount entries; those past it are not read.
void Renderer::DrawQuads(const QuadInstance* quads, size_t count, const Texture2D* const* textures,
                         int textureCount, bool additive) {
    if (count == 0) return;
    // every slot is bound (the white texture where unused): a software GL
    // compiles the program again for each new set of bound kinds
    for (int i = 0; i < QuadBatch::kTextureSlots; ++i) {
        const Texture2D* tex = i < textureCount && textures[i] ? textures[i] : White().get();
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, _cache.Get(*tex));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, _quadInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(QuadInstance)), quads, GL_STREAM_DRAW);
    const int sizes[] = {3, 3, 3, 4, 4, 1};
    // Offsets in floats: centre, right, up, colour, uv, slot. They must follow the layout of
    // QuadInstance, where the slot is float 17, at byte 68.
    const int offsets[] = {0, 3, 6, 9, 13, 17};
    for (int i = 0; i < 6; ++i) {
        GLuint loc = 1 + i;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, sizes[i], GL_FLOAT, GL_FALSE, sizeof(QuadInstance),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offsets[i] * 4)));
        glVertexAttribDivisor(loc, 1);
    }
    // Both modes keep the target's alpha (factors zero and one). Additive leaves what is behind at
    // full strength, while alpha blending dims it by the source's alpha.
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUniform1f(_quadShader.Uniform("uAdditive"), additive ? 1.0f : 0.0f);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    ++_stats.drawCalls;
    _stats.instances += static_cast<int>(count);
    _stats.triangles += static_cast<int>(count) * 2;
}

// Joins the lists of one blend mode into draws of up to kTextureSlots textures: ten lists make two
// draws, with eight and two textures.
void Renderer::DrawQuadLists(bool additive) {
    // the lists follow one another as their draws did one list a draw, so
    // every pixel sees the same quads in the same order
    const Texture2D* textures[QuadBatch::kTextureSlots];
    int textureCount = 0;
    _quadsMerged.clear();
    auto flush = [&] {
        DrawQuads(_quadsMerged.data(), _quadsMerged.size(), textures, textureCount, additive);
        _quadsMerged.clear();
        textureCount = 0;
    };
    for (auto& [key, q] : _quadLists) {
        if (q.additive != additive || q.quads.empty() || !q.texture) continue;
        // Flushes only when a further list needs a slot, so a list is never split between draws.
        if (textureCount == QuadBatch::kTextureSlots) flush();
        const float slot = static_cast<float>(textureCount);
        textures[textureCount++] = q.texture.get();
        for (const QuadInstance& quad : q.quads) {
            _quadsMerged.push_back(quad);
            _quadsMerged.back().slot = slot;
        }
    }
    // Draws the last, partly filled group; with nothing queued, DrawQuads returns at once.
    flush();
}

void Renderer::ResetAttributes() {
    // A pass leaves no array enabled that the next program does not read:
    // WebGL refuses draws whose enabled arrays are shorter than the draw.
    for (GLuint i = 0; i < 8; ++i) {
        // The divisor has to go back too: location 2 is per instance in both programs, but
        // location 0 is per vertex. These settings live in the bound vertex array, so _vao must be
        // bound.
        glVertexAttribDivisor(i, 0);
        glDisableVertexAttribArray(i);
    }
}

void Renderer::BindQuadCorners() {
    ResetAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, _quadCorners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // DrawMeshBatch puts the mesh's index buffer into the same vertex array, so the quad indices
    // must be bound again after it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
}

void Renderer::Submit() {
    if (!_ready) return;
    glViewport(0, 0, _width, _height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the write masks, so colour and depth writes are switched on before it.
    glDepthMask(GL_TRUE);
    glClearColor(_clear.r, _clear.g, _clear.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Comes after the clear, so a frame without a camera or under a cover still starts from the
    // background colour.
    if (!_haveCamera) return;
    // the picture stays opaque whatever the surfaces' alpha
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glBindVertexArray(_vao);

    const Color fogC = RenderSettings::fogColor;
    const float fog[3] = {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                          RenderSettings::fog ? 1.0f : 0.0f};

    // ---- opaque meshes ----
    _meshShader.Use();
    glUniformMatrix4fv(_meshShader.Uniform("uViewProj"), 1, GL_FALSE, _viewProj.m);
    glUniform3f(_meshShader.Uniform("uCamPos"), _cameraPos.x, _cameraPos.y, _cameraPos.z);
    glUniform3f(_meshShader.Uniform("uLightDir"), _lightDir.x, _lightDir.y, _lightDir.z);
    glUniform3f(_meshShader.Uniform("uLightColor"), _lightColor.r, _lightColor.g, _lightColor.b);
    const Color sky = RenderSettings::ambientSkyColor, ground = RenderSettings::ambientGroundColor;
    glUniform3f(_meshShader.Uniform("uSky"), sky.r, sky.g, sky.b);
    glUniform3f(_meshShader.Uniform("uGround"), ground.r, ground.g, ground.b);
    glUniform3f(_meshShader.Uniform("uFogColor"), fogC.r, fogC.g, fogC.b);
    glUniform3fv(_meshShader.Uniform("uFog"), 1, fog);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // outward faces wind clockwise on screen in the left-handed world
    glDisable(GL_BLEND);
    for (auto& [key, b] : _meshBatches)
        if (!b.transparent) DrawMeshBatch(b);

    // ---- blended things: shadows, then transparent meshes, then quads ----
    glEnable(GL_BLEND);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut
    // holes into each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    _quadShader.Use();
    glUniformMatrix4fv(_quadShader.Uniform("uViewProj"), 1, GL_FALSE, _viewProj.m);
    glUniform3f(_quadShader.Uniform("uCamPos"), _cameraPos.x, _cameraPos.y, _cameraPos.z);
    glUniform3f(_quadShader.Uniform("uFogColor"), fogC.r, fogC.g, fogC.b);
    glUniform3fv(_quadShader.Uniform("uFog"), 1, fog);
    static const GLint kUnits[QuadBatch::kTextureSlots] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Sampler i reads texture unit i, where DrawQuads binds slot i.
    glUniform1iv(_quadShader.Uniform("uTex"), QuadBatch::kTextureSlots, kUnits);
    BindQuadCorners();
    if (!_shadows.quads.empty()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the shadows slightly towards the viewer in depth, so they win against the ground
        // they lie on.
        glPolygonOffset(-1.0f, -1.0f);
        const Texture2D* shadow = _shadows.texture.get();
        DrawQuads(_shadows.quads.data(), _shadows.quads.size(), &shadow, 1, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
        _stats.shadows = static_cast<int>(_shadows.quads.size());
    }

    bool anyTransparent = false;
    for (auto& [key, b] : _meshBatches) anyTransparent |= b.transparent && !b.instances.empty();
    if (anyTransparent) {
        ResetAttributes();
        _meshShader.Use();
        // Set here because with no shadows queued no DrawQuads call has chosen a blend function
        // yet in this frame.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glEnable(GL_CULL_FACE);
        for (auto& [key, b] : _meshBatches)
            if (b.transparent) DrawMeshBatch(b);
        glDisable(GL_CULL_FACE);
        // The uniforms set earlier stay with their program, so only the program and the quad
        // arrays have to be put back.
        _quadShader.Use();
        BindQuadCorners();
    }
    // alpha-blended quads first, additive glow on top
    DrawQuadLists(false);
    DrawQuadLists(true);

    ResetAttributes();
    // Unbound so that later attribute calls by other code do not change _vao.
    glBindVertexArray(0);
    // bars over figures: in the scene, behind what stands in front of them
    _stats.overlayQuads += _worldUI.quadCount();
    // The flush empties the queue, so quadCount is read before it, while drawCalls describes this
    // flush and is read after it.
    _worldUI.FlushInWorld(_viewProj, _width, _height);
    _stats.drawCalls += _worldUI.drawCalls();
    _stats.drawCalls2D += _worldUI.drawCalls();
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void Renderer::DrawOverlay() {
    if (!_ready) return;
    // Without a collected scene only what Overlay::Run draws appears.
    if (_scene) {
        _ui.DrawScreenCanvases(_overlay);
        _stats.uiGraphics += _ui.graphicsDrawn();
    }
    Overlay::Run(_overlay, _width, _height);
    // Keeps the alpha of the target at the 1 it was cleared to; the full mask is restored after
    // the flush.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    _stats.overlayQuads += _overlay.quadCount();
    _overlay.Flush(_width, _height);
    _stats.drawCalls += _overlay.drawCalls();
    _stats.drawCalls2D += _overlay.drawCalls();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::Render(const Scene* scene, int width, int height) {
    // a screen that hides the whole picture under a plain opaque colour (the
    // cover at start and between levels) leaves the world and what lies
    // under it undrawn
    _covered = _ui.CollectScreenCanvases(scene, width, height);
    // _covered must be known by now, since Collect uses it to skip the world.
    Collect(scene, width, height);
    Submit();
    DrawOverlay();
    // Reset so that a later Collect called outside Render is not held back by this frame's cover.
    _covered = false;
}

// Reads the framebuffer bound for reading as tightly packed RGBA, bottom row first, as GL delivers
// it.
void Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& out) {
    out.assign(static_cast<size_t>(width) * height * 4, 0);
    if (width <= 0 || height <= 0) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // Forces every pixel opaque, whatever alpha the target holds.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
}
