#pragma once
#include <cstdint>
#include <unordered_map>

#include "render/GL.h"

class Mesh;
class Texture2D;

/// GL copies of meshes and textures, keyed by their resource ids. Lives
/// with one GL context; everything is released with it.
class GpuCache {
public:
    struct MeshBuffers {
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    /// Uploads on first use.
    const MeshBuffers& Get(const Mesh& mesh);
    /// Uploads on first use and again when the texture's version changed.
    GLuint Get(const Texture2D& texture);

private:
    struct TextureEntry {
        GLuint name = 0;
        uint32_t version = 0;
    };
    std::unordered_map<uint64_t, MeshBuffers> _meshes;
    std::unordered_map<uint64_t, TextureEntry> _textures;
};
