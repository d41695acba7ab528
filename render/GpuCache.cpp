/*
 * Uploads meshes and textures to OpenGL when first asked for and returns the same GL objects
 * afterwards, looked up by the asset's id. A mesh is uploaded once per id, while a texture is
 * uploaded again under its existing GL name when its version has changed. The destructor deletes
 * the GL objects, so the context must still be current then.
 */
#include "render/GpuCache.h"

#include "engine/core/Debug.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/Texture2D.h"

GpuCache::~GpuCache() {
    for (auto& [id, m] : _meshes) {
        if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
        if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.name);
}

const GpuCache::MeshBuffers& GpuCache::Get(const Mesh& mesh) {
    auto it = _meshes.find(mesh.id.value());
    if (it != _meshes.end()) return it->second;
    MeshBuffers b;
    // a made-up mesh with indices past its vertices would read outside the
    // buffer on the GPU: refuse it once (drawn as nothing)
    for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) {
            Debug::Log(Format("Mesh {0} not drawn: index {1} past its {2} vertices", mesh.name, i, mesh.vertices.size()));
            // Keeping the bufferless entry makes later calls return at the lookup, without another
            // scan or log line.
            return _meshes.emplace(mesh.id.value(), b).first->second;
        }
    glGenBuffers(1, &b.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &b.indexBuffer);
    // This binding belongs to the bound vertex array object, so a first upload replaces that
    // object's index buffer; a cache hit binds nothing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return _meshes.emplace(mesh.id.value(), b).first->second;
}

GLuint GpuCache::Get(const Texture2D& tex) {
    TextureEntry& e = _textures[tex.id.value()];
    if (e.name && e.version == tex.version) return e.name;
    if (!e.name) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    const std::vector<uint8_t>& pixels = tex.Pixels();
    // A 2×2 texture must have 16 bytes; on a mismatch one white texel is uploaded, so GL never
    // reads past the vector.
    const bool ok = tex.width > 0 && tex.height > 0 && pixels.size() == static_cast<size_t>(tex.width) * tex.height * 4;
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? tex.width : 1, ok ? tex.height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 ok ? pixels.data() : kWhite);
    GLint filter = tex.filterLinear ? GL_LINEAR : GL_NEAREST;
    // Only level 0 exists, and the default mipmapped filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.version = tex.version;
    return e.name;
}
