#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSprite.h"

namespace tavrill {

enum class ImageType {
    Simple,  // the sprite stretched over the rect
    Sliced,  // 9-slice: corners keep their size, edges and centre stretch
    Filled,  // only fillAmount of the rect, by the fill method
};
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: Left/Right for horizontal fills, Bottom/Top for
// vertical ones, any side's middle for radial ones.
enum class FillOrigin { Left, Right, Bottom, Top };

// A sprite or a flat colour over the element's rect: panels, icons, bars,
// cooldown wheels.
class Image : public Graphic {
public:
    const UiSprite& Sprite() const { return _sprite; }
    void SetSprite(const UiSprite& sprite) { SetMeshInput(_sprite, sprite); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { SetMeshInput(_type, type); }
    FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { SetMeshInput(_fillMethod, method); }
    FillOrigin Origin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { SetMeshInput(_fillOrigin, origin); }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { SetMeshInput(_fillClockwise, clockwise); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { SetMeshInput(_preserveAspect, preserve); }
    // Canvas units per sprite pixel of a 9-slice border.
    float BorderScale() const { return _borderScale; }
    void SetBorderScale(float scale) { SetMeshInput(_borderScale, scale); }

    void PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;

private:
    UiRect DrawnRect(const UiRect& rect) const;
    void AddSliced(UiMesh& mesh, const UiRect& rect, const glm::vec4& color) const;
    void AddLinearFill(UiMesh& mesh, const UiRect& rect, const glm::vec4& color) const;
    void AddRadialFill(UiMesh& mesh, const UiRect& rect, const glm::vec4& color) const;

    UiSprite _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    FillOrigin _fillOrigin = FillOrigin::Top;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
    float _borderScale = 1.0f;
};

}  // namespace tavrill
