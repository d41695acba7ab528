#include "engine/rendering/BlobShadow.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SpriteRenderer.h"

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
