#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiMesh.h"

namespace tavrill {

class RectTransform;

// Something an interface element draws: it fills a mesh in its element's
// space each frame. A raycast target also catches pointer presses.
class Graphic : public Component {
public:
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // Multiplies the colour when drawn; buttons tint their graphic with it so
    // a tween of the colour and a pressed look do not fight.
    const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }

    RectTransform* GetRectTransform() const;

    // Builds this frame's triangles in element space. pixelsPerUnit is how
    // many screen pixels a canvas unit covers (text rasterises at it).
    virtual void PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) = 0;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
};

}  // namespace tavrill
