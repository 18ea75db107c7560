#pragma once
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiCamera.h"

namespace tavrill {

class RectTransform;

// How a canvas maps its space onto the screen, taken once a frame so that
// projecting every vertex costs a multiply, not a lookup.
struct CanvasProjection {
    bool world = false;
    float scale = 1.0f;         // screen-space: pixels per canvas unit
    float screenHeight = 0.0f;  // screen-space: canvas y runs up from the bottom edge
    glm::mat4 toWorld{1.0f};    // world-space: the canvas object's matrix
    UiCamera camera;            // world-space

    bool operator==(const CanvasProjection&) const = default;

    // x, y in screen pixels (top-left origin, y down); z <= 0 behind the camera.
    glm::vec3 ToScreen(const glm::vec2& p) const {
        if (!world) return {p.x * scale, screenHeight - p.y * scale, 1.0f};
        return camera.WorldToScreen(glm::vec3(toWorld * glm::vec4(p, 0.0f, 1.0f)));
    }
};

enum class CanvasRenderMode {
    ScreenSpace,  // drawn over the scene, sized to the screen
    WorldSpace,   // a rect placed in the world by the object's Transform, projected by the UI camera
};

// Root of a tree of interface elements. Screen-space canvases are authored for
// a reference resolution (a portrait phone layout of 1080 x 1920 by default)
// and scaled to the screen; matchWidthOrHeight blends between fitting the
// width (0) and the height (1), logarithmically so that a screen twice as wide
// and half as tall keeps the scale at 0.5.
class Canvas : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    // Higher sort orders draw later (on top). World-space canvases draw
    // before screen-space ones, farthest first.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    // World-space only: screen pixels per canvas unit text is rasterised at.
    float TextPixelsPerUnit() const { return _textPixelsPerUnit; }
    void SetTextPixelsPerUnit(float pixels) { _textPixelsPerUnit = pixels; }

    // Screen pixels per canvas unit (1 for world-space canvases).
    float ScaleFactor() const;
    // Screen pixels a canvas unit covers where text is rasterised.
    float PixelsPerUnit() const {
        return _renderMode == CanvasRenderMode::WorldSpace ? _textPixelsPerUnit : ScaleFactor();
    }
    // Size of the root rect in canvas units.
    glm::vec2 Size() const;
    // The root rect's pivot: screen-space canvases put their origin at the
    // bottom-left corner of the screen.
    glm::vec2 RootPivot() const;
    // A point of the canvas space (root pivot at the origin, y up) on screen:
    // x, y in pixels (top-left origin, y down); z <= 0 when it is behind the camera.
    glm::vec3 CanvasToScreen(const glm::vec2& canvasPoint) const;
    // In the world for world-space canvases; screen pixels with z = 0 otherwise.
    glm::vec3 CanvasToWorld(const glm::vec2& canvasPoint) const;
    glm::vec2 ScreenToCanvas(const glm::vec2& screenPixels) const;  // screen-space canvases
    CanvasProjection Projection() const;

    RectTransform* Rect() const;  // added on Awake when missing
    std::uint64_t CreationIndex() const { return _creationIndex; }

private:
    friend class UiSystem;  // notes and takes back tree changes

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpace;
    int _sortOrder = 0;
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
    float _textPixelsPerUnit = 1.0f;
    std::uint64_t _creationIndex = 0;
    bool _treeChanged = false;  // something in the tree under this root came, went or moved
    // Where it changed, while few places did (else empty with _treeChangedWidely).
    std::vector<ObjectRef<GameObject>> _changedObjects;
    bool _treeChangedWidely = false;
};

}  // namespace tavrill
