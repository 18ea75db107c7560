#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tavrill {

// Draws a mesh with its object's transform. The colour multiplies the
// material's colour and the mesh's vertex colours. Renderers sharing a mesh
// and a material are drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr, const glm::vec4& color = glm::vec4(1.0f));
    MeshRenderer(const MeshRenderer& other);

    const MeshPtr& GetMesh() const { return _mesh; }
    void SetMesh(MeshPtr mesh) { _mesh = std::move(mesh); }
    const MaterialPtr& GetMaterial() const { return _material; }
    void SetMaterial(MaterialPtr material) { _material = std::move(material); }
    const glm::vec4& GetColor() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    // Renderer colour times material colour: what the instance is drawn with.
    glm::vec4 FinalColor() const;
    bool Transparent() const;
    bool FacesCamera() const { return _facesCamera; }
    // Opaque renderers cast into the shadow map unless told not to (the
    // ground and the sea only receive).
    bool CastsShadows() const { return _castsShadows; }
    void SetCastsShadows(bool casts) { _castsShadows = casts; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    bool _facesCamera = false;

private:
    friend class Renderer;
    MeshPtr _mesh;
    MaterialPtr _material;
    glm::vec4 _color{1.0f};
    bool _castsShadows = true;
    std::size_t _renderSlot = static_cast<std::size_t>(-1);
};

// A mesh that always turns its -Z face to the camera: sprites, the glow behind the planet.
class Billboard : public MeshRenderer {
public:
    Billboard() { _facesCamera = true; }
    explicit Billboard(MeshPtr mesh, MaterialPtr material = nullptr, const glm::vec4& color = glm::vec4(1.0f))
        : MeshRenderer(std::move(mesh), std::move(material), color) {
        _facesCamera = true;
    }
};

}  // namespace tavrill
