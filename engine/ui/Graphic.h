#pragma once
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiMesh.h"

namespace tavrill {

class RectTransform;

// Something an interface element draws: it fills a mesh in its element's
// space, rebuilt only when what it draws or the rect it fills changes. A
// raycast target also catches pointer presses.
class Graphic : public Component {
public:
    Graphic();
    Graphic(const Graphic& other);

    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color);
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // Multiplies the colour when drawn; buttons tint their graphic with it so
    // a tween of the colour and a pressed look do not fight.
    const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint);

    RectTransform* GetRectTransform() const;

    // Builds the triangles in element space. pixelsPerUnit is how many screen
    // pixels a canvas unit covers (text rasterises at it).
    virtual void PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) = 0;

    // The triangles for this rect, built again only when they are stale.
    // `generation` stands for outside inputs (the fonts); rebuilt tells
    // whether they had to be built.
    const UiMesh& MeshFor(const UiRect& rect, float pixelsPerUnit, std::uint32_t generation, bool& rebuilt);
    // Changes with every change of the look, the tint included; never repeats,
    // so a cache can tell a graphic it saw from a new one at the same address.
    std::uint64_t Version() const { return _version; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    // What the graphic draws changed: the mesh is built again on next use.
    void MarkMeshStale();
    // Sets a field the mesh is built from, marking the mesh stale if it changed.
    template <class T>
    void SetMeshInput(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkMeshStale();
    }

private:
    struct MeshCache {
        bool valid = false;
        UiRect rect;
        float pixelsPerUnit = 0.0f;
        std::uint32_t generation = 0;
        UiMesh mesh;
    };
    static std::uint64_t NextVersion();

    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
    std::uint64_t _version = NextVersion();
    MeshCache _cache;
};

}  // namespace tavrill
