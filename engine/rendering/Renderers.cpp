/*
 * Ties three renderer behaviours to the per-scene render lists and describes their data fields for
 * reflection. Enabling one adds it to the list of its own object's scene, while Active reads the
 * current scene's list, so a renderer enabled in another live scene does not appear there. Sprites
 * pass through data by texture name and are looked up again when the data is read.
 */
#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SpriteRenderer.h"

#include "engine/core/Debug.h"
#include "engine/data/Reflect.h"
#include "engine/rendering/RenderLists.h"
#include "engine/scene/GameObject.h"

const std::vector<MeshRenderer*>& MeshRenderer::Active() { return RenderLists::Current().meshes.items(); }
// SyncState calls this only while the object is active in a live scene, so scene() is not null
// here.
void MeshRenderer::OnEnable() { RenderLists::Of(*gameObject()->scene()).meshes.Add(this); }
// Takes no scene: when an object moves, SyncState calls this after scene() already names the new
// one, so looking the list up through the object would pick the wrong list.
void MeshRenderer::OnDisable() { ActiveList<MeshRenderer>::Leave(this); }

const std::vector<SpriteRenderer*>& SpriteRenderer::Active() { return RenderLists::Current().sprites.items(); }
void SpriteRenderer::OnEnable() { RenderLists::Of(*gameObject()->scene()).sprites.Add(this); }
void SpriteRenderer::OnDisable() { ActiveList<SpriteRenderer>::Leave(this); }

const std::vector<BlobShadow*>& BlobShadow::Active() { return RenderLists::Current().shadows.items(); }
void BlobShadow::OnEnable() { RenderLists::Of(*gameObject()->scene()).shadows.Add(this); }
void BlobShadow::OnDisable() { ActiveList<BlobShadow>::Leave(this); }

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
    // An empty name is how the getter below writes a null sprite, so it means "no texture" and is
    // not logged.
    if (name.empty()) return nullptr;
    // Also null for a registered name whose texture has since been freed, as the name table does
    // not keep textures alive.
    auto t = Texture2D::Find(name);
    if (!t) Debug::Log(Format("{0}: no texture named {1}; drawn plain", owner, name));
    return t;
}
}  // namespace

FW_REFLECT(SpriteRenderer) {
    // Only the name is stored, so a texture made by code must be registered, and still held by
    // someone, for its name to lead back to it.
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
