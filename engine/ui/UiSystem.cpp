/*
 * Once a frame Render puts the active root canvases in draw order and has each one's
 * CanvasDrawCache append triangles to the batch. Tree changes reach it in two ways:
 * _structureChanged makes the canvases walk their trees in full, while a change inside one canvas
 * is left on its root as a list of objects, which SubmitCanvas takes and hands to the cache.
 * ForEachElement is a separate path that lays the tree out afresh without the caches and hands
 * graphics to a visitor.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFonts.h"

namespace tavrill {
namespace {

// The climb starts at the parent, so the canvas's own component does not count. Whether a canvas
// found above is enabled is not asked.
bool IsRootCanvas(const Canvas& canvas) {
    for (Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// World-space canvases first, farthest first; then by sort order and age.
template <class T, class CanvasOf>
void SortForDrawing(std::vector<T>& items, const UiCamera& camera, CanvasOf canvasOf) {
    struct Keyed {
        T item;
        bool world;
        float depth;
    };
    std::vector<Keyed> keyed;
    for (const T& item : items) {
        const Canvas& canvas = canvasOf(item);
        const bool world = canvas.RenderMode() == CanvasRenderMode::WorldSpace;
        // Other canvases get depth 0, so the depth test below ties for them and creation order
        // decides.
        keyed.push_back({item, world, world ? camera.WorldToScreen(canvas.GetTransform().Position()).z : 0.0f});
    }
    // Sort order is compared before depth: a world-space canvas with sort order 1 at depth 5 is
    // drawn after one with sort order 0 at depth 2, although it is farther away.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.world != b.world) return a.world;
        const Canvas &ca = canvasOf(a.item), &cb = canvasOf(b.item);
        if (ca.SortOrder() != cb.SortOrder()) return ca.SortOrder() < cb.SortOrder();
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first
        return ca.CreationIndex() < cb.CreationIndex();
    });
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].item;
}

}  // namespace

UiSystem::UiSystem() : _engine(Engine::Current()) {
    _renderSystem = _engine.AddSystem(
        Stage::Render, [this] { Render(UiBatch::Current()); }, kRenderOrder);
}

// The registered lambda holds this, so it must not outlive the system.
UiSystem::~UiSystem() { _engine.RemoveSystem(_renderSystem); }

void UiSystem::Register(Canvas* canvas) {
    auto same = [&](const CanvasEntry& e) { return e.canvas == canvas; };
    if (std::find_if(_canvases.begin(), _canvases.end(), same) == _canvases.end())
        _canvases.push_back({canvas, true, nullptr});
    // Also makes the next Render work out the root flags again; until then a new entry merely
    // assumes it is a root.
    _structureChanged = true;
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase_if(_canvases, [&](const CanvasEntry& e) { return e.canvas == canvas; });
    _structureChanged = true;
}

void UiSystem::NoteStructureChange(const Component& changed) {
    if (!Engine::HasCurrent() || Engine::Current().IsShuttingDown()) return;
    auto* system = Engine::Current().FindService<UiSystem>();
    if (!system) return;
    const GameObject* object = changed.GetGameObject();
    if (!object || object->GetComponent<Canvas>()) {
        system->_structureChanged = true;  // a canvas itself: which canvases are roots may change
        return;
    }
    Canvas* root = nullptr;
    // The climb goes on past the first canvas found, so the outermost one wins; only root canvases
    // have entries that are drawn.
    for (const Transform* t = &object->GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>()) root = canvas;
    if (!root) return;
    root->_treeChanged = true;
    constexpr std::size_t kFewPlaces = 1024;  // more, and the whole tree is walked again
    auto& places = root->_changedObjects;
    // Only the last entry is compared, so components of one object reporting in a row are stored
    // once, but changes to A, B and A again store three entries.
    if (!places.empty() && places.back() == object) return;  // its next component
    // The list stops growing at 1024 entries; the next change sets the flag instead, which
    // outranks the list in SubmitCanvas.
    if (places.size() < kFewPlaces)
        places.emplace_back(const_cast<GameObject*>(object));
    else
        root->_treeChangedWidely = true;
}

void UiSystem::NoteStructureChange() {
    if (!Engine::HasCurrent() || Engine::Current().IsShuttingDown()) return;
    if (auto* system = Engine::Current().FindService<UiSystem>()) system->_structureChanged = true;
}

// The order is bottom-left, top-left, top-right, bottom-right with y up: a rect from (-50, -20) to
// (50, 20) starts at (-50, -20) and goes on to (-50, 20).
std::array<glm::vec2, 4> UiSystem::Element::ScreenCorners() const {
    const glm::vec2 local[4] = {rect.min, {rect.min.x, rect.Max().y}, rect.Max(), {rect.Max().x, rect.min.y}};
    std::array<glm::vec2, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[i] = glm::vec2(projection->ToScreen(glm::vec2(toCanvas * glm::vec4(local[i], 0.0f, 1.0f))));
    return corners;
}

// Only the centre is tested, so an element reaching across the camera plane counts as wholly
// visible or wholly hidden.
bool UiSystem::Element::Visible() const {
    return projection->ToScreen(glm::vec2(toCanvas * glm::vec4(rect.Center(), 0.0f, 1.0f))).z > 0.0f;
}

// The returned pointers point into _canvases, so they hold only until a canvas is registered or
// unregistered.
std::vector<UiSystem::CanvasEntry*> UiSystem::EntriesInDrawOrder(bool rootsKnown) {
    std::vector<CanvasEntry*> entries;
    for (CanvasEntry& e : _canvases) {
        if (!rootsKnown) e.root = IsRootCanvas(*e.canvas);
        if (e.root && e.canvas->IsActiveAndEnabled()) entries.push_back(&e);
    }
    SortForDrawing(entries, _camera, [](const CanvasEntry* e) -> const Canvas& { return *e->canvas; });
    return entries;
}

// Works out the roots itself, because the stored flags can be out of date between a structure
// change and the next Render.
std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> canvases;
    for (const CanvasEntry& e : _canvases)
        if (e.canvas->IsActiveAndEnabled() && IsRootCanvas(*e.canvas)) canvases.push_back(e.canvas);
    SortForDrawing(canvases, _camera, [](const Canvas* c) -> const Canvas& { return *c; });
    return canvases;
}

void UiSystem::ForEachElement(const std::function<void(const Element&)>& visit) const {
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        const GameObject& object = *canvas->GetGameObject();
        // The elements point at this local, so a visitor must not keep an Element's projection
        // after the call.
        const CanvasProjection projection = canvas->Projection();
        Element root;
        root.canvas = canvas;
        root.projection = &projection;
        // The origin lies at the pivot: a 540 by 960 canvas with pivot (0.5, 0.5) gets a rect
        // starting at (-270, -480).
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
            // Only the group state changes here; the matrices stay the parent's, so the grouping
            // object's own transform does not affect its children.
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
        // The child's matrix is on the right, so a point goes from the element to its parent first
        // and then on to the canvas.
        element.toCanvas = parentElement.toCanvas * layout.toParent;
        element.drawToCanvas = parentElement.drawToCanvas * drawLayout.toParent;
        element.group = CanvasGroup::Apply(object, parentElement.group);
        // An element's own graphics are visited before its children, which puts the children on
        // top.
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

// With no renderer (a headless game test) nobody clears the batch; the
// previous frame's triangles still being there means they were never drawn,
// so they go rather than piling up frame after frame.
void UiSystem::DropUndrawnSubmission(UiBatch& batch) {
    const auto vertices = batch.Vertices();
    // Zero means the last Render added nothing. Fewer vertices than it left behind mean the batch
    // has been cleared since; passing this test also keeps the index below in range.
    if (_lastEndVertex == 0 || vertices.size() < _lastEndVertex) return;
    const UiVertex& first = vertices[_lastSubmission.firstVertex];
    // The batch may have been cleared and refilled to the same size, so the count alone proves
    // nothing; an unchanged first vertex is taken as the sign of old triangles.
    if (first.position == _lastFirstVertex.position && first.uv == _lastFirstVertex.uv &&
        first.color == _lastFirstVertex.color)
        batch.Clear();
}

void UiSystem::Render(UiBatch& batch) {
    if (!batch.Wanted()) return;  // a headless frame nobody draws
    DropUndrawnSubmission(batch);
    // Recorded after the drop above, which may have emptied the batch and moved the start back to
    // 0.
    _lastSubmission = {batch.Vertices().size(), batch.Indices().size(), 0};
    const UiFonts* fonts = _engine.FindService<UiFonts>();
    const std::uint32_t meshGeneration = fonts ? fonts->Generation() : 0;
    for (CanvasEntry* entry : EntriesInDrawOrder(!_structureChanged)) SubmitCanvas(*entry, batch, meshGeneration);
    // Reset only after the loop, since SubmitCanvas reads the flag for each canvas.
    _structureChanged = false;
    _lastSubmission.indexCount = batch.Indices().size() - _lastSubmission.firstIndex;
    _lastEndVertex = batch.Vertices().size() > _lastSubmission.firstVertex ? batch.Vertices().size() : 0;
    if (_lastEndVertex) _lastFirstVertex = batch.Vertices()[_lastSubmission.firstVertex];
    // The fonts may have come to be while the text was built.
    if (auto* loaded = _engine.FindService<UiFonts>()) loaded->UploadChangedPages(batch);
}

void UiSystem::SubmitCanvas(CanvasEntry& entry, UiBatch& batch, std::uint32_t meshGeneration) {
    if (!entry.cache) entry.cache = std::make_unique<CanvasDrawCache>(_rebuildStats);
    CanvasDrawCache& cache = *entry.cache;
    Canvas& canvas = *entry.canvas;
    const bool treeChanged = std::exchange(canvas._treeChanged, false);
    const bool widely = std::exchange(canvas._treeChangedWidely, false);
    const std::vector<ObjectRef<GameObject>> changed = std::move(canvas._changedObjects);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly before new
    // changes are noted.
    canvas._changedObjects.clear();
    if (_structureChanged || widely || !cache.Walked())
        cache.Restructure(canvas);
    else if (treeChanged)
        cache.Restructure(canvas, changed);
    if (!cache.Refresh(*entry.canvas, meshGeneration)) {
        // Something went without a word (destroyed outside the frame): walk again.
        cache.Restructure(*entry.canvas);
        // A second failure leaves this canvas out of the frame instead of trying without end.
        if (!cache.Refresh(*entry.canvas, meshGeneration)) return;
    }
    cache.Submit(batch);
}

}  // namespace tavrill
