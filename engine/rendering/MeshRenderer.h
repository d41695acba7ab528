#pragma once
#include <memory>
#include <vector>

#include "engine/rendering/ActiveList.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"
#include "engine/scene/Behaviour.h"

/// Draws a mesh (a primitive, or a custom one) at its object's placement
/// with a material.
class MeshRenderer : public Behaviour {
public:
    PrimitiveType mesh = PrimitiveType::Box;
    /// When set, drawn instead of the primitive.
    std::shared_ptr<const Mesh> customMesh;
    Material material;

    /// The mesh that is drawn.
    const std::shared_ptr<const Mesh>& sharedMesh() const {
        return customMesh ? customMesh : Mesh::Primitive(mesh);
    }

    /// Every enabled renderer of the current scene.
    static const std::vector<MeshRenderer*>& Active();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<MeshRenderer>;
    ActiveSlot _activeSlot;
};
