#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SpriteRenderer.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"

namespace {
template <class T>
ActiveList<T>& List() {
    static ActiveList<T> list;
    return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Active() { return List<MeshRenderer>().items(); }
void MeshRenderer::OnEnable() { List<MeshRenderer>().Add(this, _activeSlot); }
void MeshRenderer::OnDisable() { List<MeshRenderer>().Remove(this, _activeSlot); }

const std::vector<SpriteRenderer*>& SpriteRenderer::Active() { return List<SpriteRenderer>().items(); }
void SpriteRenderer::OnEnable() { List<SpriteRenderer>().Add(this, _activeSlot); }
void SpriteRenderer::OnDisable() { List<SpriteRenderer>().Remove(this, _activeSlot); }

const std::vector<BlobShadow*>& BlobShadow::Active() { return List<BlobShadow>().items(); }
void BlobShadow::OnEnable() { List<BlobShadow>().Add(this, _activeSlot); }
void BlobShadow::OnDisable() { List<BlobShadow>().Remove(this, _activeSlot); }

FW_REFLECT_ENUM(PrimitiveType) {
    type.Value("Box", PrimitiveType::Box)
        .Value("Sphere", PrimitiveType::Sphere)
        .Value("Capsule", PrimitiveType::Capsule)
        .Value("Cylinder", PrimitiveType::Cylinder)
        .Value("Cone", PrimitiveType::Cone)
        .Value("Plane", PrimitiveType::Plane)
        .Value("Quad", PrimitiveType::Quad);
}

FW_REFLECT(Material) {
    type.Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("unlit", &Material::unlit)
        .Field("transparent", &Material::transparent);
}

// customMesh is made by code and not part of the data.
FW_REFLECT(MeshRenderer) { type.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material); }

namespace {
/// Textures are named in data ("sprite": "Icons/Heart"); unknown names leave
/// the default look and say so once.
std::shared_ptr<Texture2D> TextureByName(const std::string& name, const char* owner) {
    if (name.empty()) return nullptr;
    auto t = Texture2D::Find(name);
    if (!t) Debug::Log(Format("{0}: no texture named {1}; drawn plain", owner, name));
    return t;
}
}  // namespace

FW_REFLECT(SpriteRenderer) {
    type.Property<std::string>(
            "sprite", [](const SpriteRenderer& s) { return s.sprite ? s.sprite->name : std::string(); },
            [](SpriteRenderer& s, const std::string& name) { s.sprite = TextureByName(name, "SpriteRenderer"); })
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("billboard", &SpriteRenderer::billboard)
        .Field("additive", &SpriteRenderer::additive);
}

FW_REFLECT(BlobShadow) {
    type.Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("groundHeight", &BlobShadow::groundHeight)
        .Field("fadeHeight", &BlobShadow::fadeHeight);
}
