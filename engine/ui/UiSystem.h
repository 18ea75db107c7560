#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiCamera.h"

namespace tavrill {

class Graphic;

// Lays out every canvas and submits its graphics into the UiBatch once a
// frame, at Stage::Render order kRenderOrder, before the renderer draws the
// batch (order 0) and clears it. Each frame the app tells it the screen size
// in pixels and the camera world-space canvases are seen through, and hands
// pointers, typed text and editing keys to UiEventSystem. Each canvas keeps
// its layout and triangles (CanvasDrawCache) and redoes only what changed;
// elements that appear, go or move in the tree say so (NoteStructureChange).
class UiSystem : public EngineService {
public:
    static constexpr int kRenderOrder = -100;

    static UiSystem& Current() { return Engine::Current().Service<UiSystem>(); }
    UiSystem();
    ~UiSystem() override;

    const glm::vec2& ScreenSize() const { return _screenSize; }
    void SetScreenSize(const glm::vec2& pixels) { _screenSize = pixels; }
    // The player's interface size: every screen-space canvas is drawn this much larger (1 = as authored).
    float InterfaceScale() const { return _interfaceScale; }
    void SetInterfaceScale(float scale) {
        if (scale != _interfaceScale) NoteStructureChange();
        _interfaceScale = scale;
    }
    const UiCamera& Camera() const { return _camera; }
    void SetCamera(const UiCamera& camera) { _camera = camera; }

    // A graphic as it is laid out now.
    struct Element {
        Graphic* graphic = nullptr;
        const Canvas* canvas = nullptr;
        const CanvasProjection* projection = nullptr;  // the canvas's, for this pass
        UiRect rect;                                   // in the element's space
        glm::mat4 toCanvas{1.0f};                      // layout, for hit testing
        glm::mat4 drawToCanvas{1.0f};                  // with visual scales, for drawing
        UiGroupState group;
        std::array<glm::vec2, 4> ScreenCorners() const;  // of the layout rect
        bool Visible() const;                            // false behind a world-space canvas's camera
    };
    // Every active graphic in draw order, bottom first.
    void ForEachElement(const std::function<void(const Element&)>& visit) const;
    // The active root canvases in draw order.
    std::vector<Canvas*> CanvasesInDrawOrder() const;

    void Render(UiBatch& batch);
    // Where the last Render put its triangles in the batch (tests read them).
    struct Submission {
        std::size_t firstVertex = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };
    const Submission& LastSubmission() const { return _lastSubmission; }

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // An element, graphic or canvas group was enabled, disabled or moved to
    // another parent: the root canvas it lies under walks its tree again
    // before drawing (every canvas does when it is a canvas's own object).
    static void NoteStructureChange(const Component& changed);
    // Every canvas walks its tree again.
    static void NoteStructureChange();
    const UiRebuildStats& RebuildStats() const { return _rebuildStats; }
    void ResetRebuildStats() { _rebuildStats = {}; }

private:
    struct CanvasEntry {
        Canvas* canvas = nullptr;
        bool root = true;
        std::unique_ptr<CanvasDrawCache> cache;
    };

    void VisitChildren(const Transform& parent, const Element& parentElement, const glm::vec2& parentSize,
                       const glm::vec2& parentPivot, const std::function<void(const Element&)>& visit) const;
    void VisitGraphics(const GameObject& object, const Element& element,
                       const std::function<void(const Element&)>& visit) const;
    void DropUndrawnSubmission(UiBatch& batch);
    // CanvasesInDrawOrder, with the root flags kept since the last structure change.
    std::vector<CanvasEntry*> EntriesInDrawOrder(bool rootsKnown);
    void SubmitCanvas(CanvasEntry& entry, UiBatch& batch, std::uint32_t meshGeneration);

    Engine& _engine;
    Engine::SystemId _renderSystem = 0;
    glm::vec2 _screenSize{540.0f, 960.0f};
    float _interfaceScale = 1.0f;
    UiCamera _camera;
    std::vector<CanvasEntry> _canvases;
    bool _structureChanged = true;
    UiRebuildStats _rebuildStats;
    Submission _lastSubmission;
    std::size_t _lastEndVertex = 0;
    UiVertex _lastFirstVertex{};
};

}  // namespace tavrill
