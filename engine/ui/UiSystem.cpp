#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFonts.h"

namespace tavrill {
namespace {

bool IsRootCanvas(const Canvas& canvas) {
    for (Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

float PixelsPerUnit(const Canvas& canvas) {
    return canvas.RenderMode() == CanvasRenderMode::WorldSpace ? canvas.TextPixelsPerUnit() : canvas.ScaleFactor();
}

}  // namespace

UiSystem::UiSystem() : _engine(Engine::Current()) {
    _renderSystem = _engine.AddSystem(
        Stage::Render, [this] { Render(UiBatch::Current()); }, kRenderOrder);
}

UiSystem::~UiSystem() { _engine.RemoveSystem(_renderSystem); }

void UiSystem::Register(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}
void UiSystem::Unregister(Canvas* canvas) { std::erase(_canvases, canvas); }

std::array<glm::vec2, 4> UiSystem::Element::ScreenCorners() const {
    const glm::vec2 local[4] = {rect.min, {rect.min.x, rect.Max().y}, rect.Max(), {rect.Max().x, rect.min.y}};
    std::array<glm::vec2, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[i] = glm::vec2(projection->ToScreen(glm::vec2(toCanvas * glm::vec4(local[i], 0.0f, 1.0f))));
    return corners;
}

bool UiSystem::Element::Visible() const {
    return projection->ToScreen(glm::vec2(toCanvas * glm::vec4(rect.Center(), 0.0f, 1.0f))).z > 0.0f;
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    struct Entry {
        Canvas* canvas;
        bool world;
        float depth;
    };
    std::vector<Entry> entries;
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsActiveAndEnabled() || !IsRootCanvas(*canvas)) continue;
        const bool world = canvas->RenderMode() == CanvasRenderMode::WorldSpace;
        const float depth = world ? _camera.WorldToScreen(canvas->GetTransform().Position()).z : 0.0f;
        entries.push_back({canvas, world, depth});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.world != b.world) return a.world;
        if (a.canvas->SortOrder() != b.canvas->SortOrder()) return a.canvas->SortOrder() < b.canvas->SortOrder();
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first
        return a.canvas->CreationIndex() < b.canvas->CreationIndex();
    });
    std::vector<Canvas*> out;
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

void UiSystem::ForEachElement(const std::function<void(const Element&)>& visit) const {
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        const GameObject& object = *canvas->GetGameObject();
        const CanvasProjection projection = canvas->Projection();
        Element root;
        root.canvas = canvas;
        root.projection = &projection;
        root.rect = {-canvas->RootPivot() * canvas->Size(), canvas->Size()};
        root.group = CanvasGroup::EffectiveState(object);
        VisitGraphics(object, root, visit);
        VisitChildren(object.GetTransform(), root, canvas->Size(), canvas->RootPivot(), visit);
    }
}

void UiSystem::VisitChildren(const Transform& parent, const Element& parentElement, const glm::vec2& parentSize,
                             const glm::vec2& parentPivot, const std::function<void(const Element&)>& visit) const {
    for (Transform* child : parent.Children()) {
        const GameObject& object = *child->GetGameObject();
        if (!object.ActiveInHierarchy()) continue;
        const RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect) {
            // A plain grouping object: its children are laid out in the same rect.
            Element passThrough = parentElement;
            passThrough.group = CanvasGroup::Apply(object, parentElement.group);
            VisitChildren(*child, passThrough, parentSize, parentPivot, visit);
            continue;
        }
        const auto layout = rect->LayoutIn(parentSize, parentPivot, false);
        const auto drawLayout = rect->LayoutIn(parentSize, parentPivot, true);
        Element element;
        element.canvas = parentElement.canvas;
        element.projection = parentElement.projection;
        element.rect = {-rect->Pivot() * layout.size, layout.size};
        element.toCanvas = parentElement.toCanvas * layout.toParent;
        element.drawToCanvas = parentElement.drawToCanvas * drawLayout.toParent;
        element.group = CanvasGroup::Apply(object, parentElement.group);
        VisitGraphics(object, element, visit);
        VisitChildren(*child, element, layout.size, rect->Pivot(), visit);
    }
}

void UiSystem::VisitGraphics(const GameObject& object, const Element& element,
                             const std::function<void(const Element&)>& visit) const {
    for (auto& component : object.Components()) {
        auto* graphic = component->As<Graphic>();
        if (!graphic || !graphic->IsActiveAndEnabled() || graphic->IsDestroying()) continue;
        Element copy = element;
        copy.graphic = graphic;
        visit(copy);
    }
}

// A screen-space element with no rotation or scale of its own: each glyph
// then covers exactly the pixels it was rasterised at.
bool UiSystem::IsAxisAlignedAtScale(const Element& element) const {
    if (element.canvas->RenderMode() != CanvasRenderMode::ScreenSpace) return false;
    const glm::mat4& m = element.drawToCanvas;
    constexpr float kTolerance = 1e-4f;
    return std::abs(m[0][0] - 1.0f) < kTolerance && std::abs(m[1][1] - 1.0f) < kTolerance &&
           std::abs(m[0][1]) < kTolerance && std::abs(m[1][0]) < kTolerance;
}

void UiSystem::SnapQuadsToPixels() {
    for (std::size_t i = 0; i + 3 < _screenVertices.size(); i += 4) {
        const glm::vec2 shift = glm::round(_screenVertices[i].position) - _screenVertices[i].position;
        for (std::size_t k = 0; k < 4; ++k) _screenVertices[i + k].position += shift;
    }
}

// With no renderer (a headless game test) nobody clears the batch; the
// previous frame's triangles still being there means they were never drawn,
// so they go rather than piling up frame after frame.
void UiSystem::DropUndrawnSubmission(UiBatch& batch) {
    const auto vertices = batch.Vertices();
    if (_lastEndVertex == 0 || vertices.size() < _lastEndVertex) return;
    const UiVertex& first = vertices[_lastSubmission.firstVertex];
    if (first.position == _lastFirstVertex.position && first.uv == _lastFirstVertex.uv &&
        first.color == _lastFirstVertex.color)
        batch.Clear();
}

void UiSystem::Render(UiBatch& batch) {
    if (!batch.Wanted()) return;  // a headless frame nobody draws
    DropUndrawnSubmission(batch);
    _lastSubmission = {batch.Vertices().size(), batch.Indices().size(), 0};
    ForEachElement([&](const Element& element) { Submit(batch, element); });
    _lastSubmission.indexCount = batch.Indices().size() - _lastSubmission.firstIndex;
    _lastEndVertex = batch.Vertices().size() > _lastSubmission.firstVertex ? batch.Vertices().size() : 0;
    if (_lastEndVertex) _lastFirstVertex = batch.Vertices()[_lastSubmission.firstVertex];
    if (auto* fonts = _engine.FindService<UiFonts>()) fonts->UploadChangedPages(batch);
}

void UiSystem::Submit(UiBatch& batch, const Element& element) {
    if (element.group.alpha <= 0.0f) return;
    _mesh.Clear();
    element.graphic->PopulateMesh(_mesh, element.rect, PixelsPerUnit(*element.canvas));
    if (_mesh.indices.empty()) return;
    const glm::vec4 tint = element.graphic->Tint() * glm::vec4(1.0f, 1.0f, 1.0f, element.group.alpha);
    _screenVertices.clear();
    for (const UiVertex& v : _mesh.vertices) {
        const glm::vec2 canvasPoint = glm::vec2(element.drawToCanvas * glm::vec4(v.position, 0.0f, 1.0f));
        const glm::vec3 screen = element.projection->ToScreen(canvasPoint);
        if (screen.z <= 0.0f) return;  // behind the camera: the whole graphic is skipped
        _screenVertices.push_back({glm::vec2(screen), v.uv, v.color * tint});
    }
    if (_mesh.pixelQuads && IsAxisAlignedAtScale(element)) SnapQuadsToPixels();
    if (_mesh.sections.empty()) _mesh.sections.push_back({});
    const std::span<const UiVertex> screen(_screenVertices);
    for (std::size_t s = 0; s < _mesh.sections.size(); ++s) {
        const auto& section = _mesh.sections[s];
        const bool last = s + 1 == _mesh.sections.size();
        const std::size_t vertexEnd = last ? screen.size() : _mesh.sections[s + 1].firstVertex;
        const std::size_t indexEnd = last ? _mesh.indices.size() : _mesh.sections[s + 1].firstIndex;
        _sectionIndices.clear();
        for (std::size_t i = section.firstIndex; i < indexEnd; ++i)
            _sectionIndices.push_back(_mesh.indices[i] - section.firstVertex);
        batch.Submit(section.texture, screen.subspan(section.firstVertex, vertexEnd - section.firstVertex),
                     _sectionIndices);
    }
}

}  // namespace tavrill
