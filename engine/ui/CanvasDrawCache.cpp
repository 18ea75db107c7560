/*
 * Keeps the projected triangles of a canvas between frames and redoes only what changed.
 * Restructure walks the hierarchy depth first into flat lists: nodes for the objects, the canvas
 * groups on them and the graphics to draw, each node owning a run of the other two. Refresh then
 * passes over the nodes, parents first, compares layout and groups with what was last seen, and
 * projects the affected graphics again. When it returns false the lists no longer fit the
 * hierarchy and have to be restructured first. Submit hands the stored triangles to a batch.
 */
#include "engine/ui/CanvasDrawCache.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBatch.h"

namespace tavrill {
namespace {

bool SameRect(const UiRect& a, const UiRect& b) { return a.min == b.min && a.size == b.size; }

// A screen-space element with no rotation or scale of its own: each glyph
// then covers exactly the pixels it was rasterised at.
bool IsAxisAlignedAtScale(CanvasRenderMode mode, const glm::mat4& m) {
    if (mode != CanvasRenderMode::ScreenSpace) return false;
    constexpr float kTolerance = 1e-4f;
    // Only the rotation and scale part is compared with the identity; an element may sit at any
    // offset and still pass.
    return std::abs(m[0][0] - 1.0f) < kTolerance && std::abs(m[1][1] - 1.0f) < kTolerance &&
           std::abs(m[0][1]) < kTolerance && std::abs(m[1][0]) < kTolerance;
}

// Takes the vertices four at a time and shifts each quad as a whole by what rounds its first
// vertex: a corner at (10.3, 20.6) moves all four by (-0.3, +0.4). Rounding each vertex by itself
// could change the quad's size.
void SnapQuadsToPixels(std::vector<UiVertex>& vertices) {
    for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
        const glm::vec2 shift = glm::round(vertices[i].position) - vertices[i].position;
        for (std::size_t k = 0; k < 4; ++k) vertices[i + k].position += shift;
    }
}

}  // namespace

// ---------------------------------------------------------------- structure

void CanvasDrawCache::Restructure(Canvas& canvas) {
    _changed.clear();
    _aboveChanged.clear();
    Walk(canvas, false);
}

// Walks again, but lets subtrees without a noted change be carried over from the last walk.
// _changed holds the objects named and _aboveChanged their ancestors below the root, which must be
// walked to reach the change although their other children may still be carried.
void CanvasDrawCache::Restructure(Canvas& canvas, const std::vector<ObjectRef<GameObject>>& changed) {
    _changed.clear();
    _aboveChanged.clear();
    const GameObject* root = canvas.GetGameObject();
    bool carry = true;
    for (const ObjectRef<GameObject>& ref : changed) {
        const GameObject* object = ref.Get();
        if (!object) continue;  // gone: missing from the walk, or from Refresh's check
        // A change on the canvas object itself can affect the whole tree, so nothing is carried.
        if (object == root) carry = false;
        _changed.insert(object);
        for (const Transform* t = object->GetTransform().Parent(); t && t->GetGameObject() != root; t = t->Parent())
            _aboveChanged.insert(t->GetGameObject());
    }
    Walk(canvas, carry);
}

// Builds the lists anew: the root, then its children depth first, then whatever can be kept from
// the last walk. The old lists must last until KeepWhatWasKnown is done, as both it and CarryOver
// read them by index and move entries out of them.
void CanvasDrawCache::Walk(Canvas& canvas, bool mayCarry) {
    ++_stats.structureWalks;
    // The last walk's lists are set aside; their storage is reused by the next walk.
    std::swap(_nodes, _oldNodes);
    std::swap(_items, _oldItems);
    std::swap(_groups, _oldGroups);
    _nodes.clear();
    _items.clear();
    _groups.clear();

    // The root takes every group from the top of its hierarchy down to the canvas.
    GameObject& root = *canvas.GetGameObject();
    std::vector<GameObject*> chain;
    for (Transform* t = root.GetTransform().Parent(); t; t = t->Parent()) chain.push_back(t->GetGameObject());
    Node& rootNode = _nodes.emplace_back();
    rootNode.object = &root;
    rootNode.seenObject = &root;
    // The chain was climbed upwards, so it is read in reverse: groups are combined in list order,
    // and an inner one that ignores its parents must come after those it overrides.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& component : (*it)->Components())
            if (auto* group = component->As<CanvasGroup>())
                _groups.push_back({group, group, group->OwnState(), group->IgnoreParentGroups(), group->Counts()});
    AddNode(root, nullptr, -1);
    WalkChildren(root, 0, mayCarry);
    _nodes[0].subtreeEnd = static_cast<std::uint32_t>(_nodes.size());
    KeepWhatWasKnown();
    _oldNodes.clear();
    _oldItems.clear();
    _oldGroups.clear();
    _carryFinder.Reset();
    _walked = true;
}

// Keeps what was known of elements still under the same parent, so their
// snapshots say what changed since the last frame.
void CanvasDrawCache::KeepWhatWasKnown() {
    const std::vector<Node>& oldNodes = _oldNodes;
    OldIndexFinder<GameObject> nodeFinder;
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        Node& node = _nodes[i];
        // Carried nodes brought their snapshots with them.
        if (node.carried) continue;
        const std::ptrdiff_t found =
            nodeFinder.Find(node.seenObject, oldNodes, [](const Node& n) { return n.seenObject; });
        if (found < 0) continue;
        const Node& old = oldNodes[static_cast<std::size_t>(found)];
        // Parents are compared as objects, since a node's index may differ between two walks.
        const GameObject* parent = node.parent < 0 ? nullptr : _nodes[node.parent].seenObject;
        const GameObject* oldParent = old.parent < 0 ? nullptr : oldNodes[old.parent].seenObject;
        // The rect, matrices and group state below were worked out under this parent, element and
        // set of groups. If one of them differs, the node is left as new and laid out from
        // scratch.
        if (parent != oldParent || old.seenElement != node.seenElement || old.groupCount != node.groupCount) continue;
        bool sameGroups = true;
        for (std::uint32_t g = 0; g < node.groupCount; ++g)
            sameGroups = sameGroups && _oldGroups[old.firstGroup + g].seen == _groups[node.firstGroup + g].seen;
        if (!sameGroups) continue;
        for (std::uint32_t g = 0; g < node.groupCount; ++g) {
            GroupSeen& seen = _groups[node.firstGroup + g];
            const GroupSeen& before = _oldGroups[old.firstGroup + g];
            // The old values replace those just read by this walk, so that RefreshGroups compares
            // the groups with what was last combined. Otherwise a group altered since the last
            // refresh would look unchanged.
            seen.state = before.state;
            seen.ignoreParents = before.ignoreParents;
            seen.counts = before.counts;
        }
        node.inputs = old.inputs;
        node.laidOut = old.laidOut;
        node.rect = old.rect;
        node.pivot = old.pivot;
        node.toCanvas = old.toCanvas;
        node.drawToCanvas = old.drawToCanvas;
        node.group = old.group;
        node.kept = true;
    }
    OldIndexFinder<Graphic> itemFinder;
    for (Item& item : _items) {
        // Projected vertices hold only for a node whose matrices and group state were kept; the
        // graphics of other nodes are projected anew.
        if (!_nodes[item.node].kept || _nodes[item.node].carried) continue;
        const std::ptrdiff_t found =
            itemFinder.Find(item.seenGraphic, _oldItems, [](const Item& i) { return i.seenGraphic; });
        if (found < 0) continue;
        Item& old = _oldItems[static_cast<std::size_t>(found)];
        item.version = old.version;
        item.screen = std::move(old.screen);
        item.indexed = old.indexed;
    }
}

void CanvasDrawCache::WalkChildren(GameObject& parent, int parentNode, bool mayCarry) {
    for (Transform* child : parent.GetTransform().Children()) {
        GameObject& object = *child->GetGameObject();
        // Leaves out the whole subtree, so an object that becomes active needs another walk to
        // appear.
        if (!object.ActiveInHierarchy()) continue;
        const bool changed = mayCarry && _changed.contains(&object);
        // A changed object passes the ban on carrying down to everything beneath it. One that
        // merely lies above a change is walked itself, but its untouched children can still be
        // carried.
        if (mayCarry && !changed && !_aboveChanged.contains(&object) && CarryOver(object, parentNode)) continue;
        AddNode(object, object.GetComponent<RectTransform>(), parentNode);
        // An index rather than a reference, because the recursion grows _nodes and may move its
        // storage.
        const std::size_t index = _nodes.size() - 1;
        WalkChildren(object, static_cast<int>(index), mayCarry && !changed);
        _nodes[index].subtreeEnd = static_cast<std::uint32_t>(_nodes.size());
    }
}

// Takes the object's subtree over from the last walk when it was there under
// the same parent: nodes, their groups and their graphics, with all they knew.
bool CanvasDrawCache::CarryOver(const GameObject& object, int parentNode) {
    const std::ptrdiff_t at = _carryFinder.Find(&object, _oldNodes, [](const Node& n) { return n.seenObject; });
    if (at < 0) return false;
    const auto found = static_cast<std::size_t>(at);
    const Node& old = _oldNodes[found];
    // The bare pointer that matched is not enough: a new object can sit at the address of a
    // destroyed one, so the reference must still lead to this very object.
    if (old.parent < 0 || _oldNodes[old.parent].seenObject != _nodes[parentNode].seenObject ||
        old.object.Get() != &object)
        return false;
    // Depth-first order makes a subtree one unbroken run of nodes, and likewise of groups and
    // items, which end where those of its last node end.
    const std::size_t end = old.subtreeEnd;
    const Node& last = _oldNodes[end - 1];
    // Indices are moved by the distance between the old and new places. A subtree at nodes 5 to 7
    // that now starts at 3 has a shift of -2: a parent index of 5 becomes 3, and an end of 8
    // becomes 6. The shifts are taken before the pushes below change the list sizes.
    const auto nodeShift = static_cast<std::ptrdiff_t>(_nodes.size()) - static_cast<std::ptrdiff_t>(found);
    const auto groupShift = static_cast<std::int64_t>(_groups.size()) - old.firstGroup;
    const auto itemShift = static_cast<std::int64_t>(_items.size()) - old.firstItem;
    for (std::uint32_t g = old.firstGroup; g < last.firstGroup + last.groupCount; ++g)
        _groups.push_back(std::move(_oldGroups[g]));
    for (std::uint32_t i = old.firstItem; i < last.firstItem + last.itemCount; ++i) {
        Item& item = _items.emplace_back(std::move(_oldItems[i]));
        item.node = static_cast<int>(item.node + nodeShift);
    }
    for (std::size_t n = found; n < end; ++n) {
        Node& node = _nodes.emplace_back(std::move(_oldNodes[n]));
        // The top node's old parent lies outside the run, so it takes the new index; the others
        // keep their parent within the run.
        node.parent = n == found ? parentNode : static_cast<int>(node.parent + nodeShift);
        node.subtreeEnd = static_cast<std::uint32_t>(node.subtreeEnd + nodeShift);
        node.firstGroup = static_cast<std::uint32_t>(node.firstGroup + groupShift);
        node.firstItem = static_cast<std::uint32_t>(node.firstItem + itemShift);
        node.kept = true;
        node.carried = true;
    }
    _carryFinder.SkipTo(end);
    return true;
}

// The root node is already there (with its groups) when it is passed here with parent -1.
void CanvasDrawCache::AddNode(GameObject& object, RectTransform* element, int parent) {
    const int index = parent < 0 ? 0 : static_cast<int>(_nodes.size());
    if (parent >= 0) {
        Node& node = _nodes.emplace_back();
        node.object = &object;
        node.seenObject = &object;
        node.element = element;
        node.seenElement = element;
        node.parent = parent;
        node.firstGroup = static_cast<std::uint32_t>(_groups.size());
    }
    // For the root, the groups of the objects above the canvas are already in the list, and the
    // count at the end takes them in with its own.
    _nodes[index].firstItem = static_cast<std::uint32_t>(_items.size());
    for (auto& component : object.Components()) {
        if (auto* group = component->As<CanvasGroup>())
            _groups.push_back({group, group, group->OwnState(), group->IgnoreParentGroups(), group->Counts()});
        auto* graphic = component->As<Graphic>();
        // A disabled graphic gets no item; one that is disabled later makes StillThere fail, which
        // asks for a new walk.
        if (graphic && graphic->IsActiveAndEnabled() && !graphic->IsDestroying())
            _items.push_back({graphic, graphic, index, 0, {}});
    }
    Node& node = _nodes[index];
    node.groupCount = static_cast<std::uint32_t>(_groups.size()) - node.firstGroup;
    node.itemCount = static_cast<std::uint32_t>(_items.size()) - node.firstItem;
}

// ---------------------------------------------------------------- refresh

bool CanvasDrawCache::StillThere() const {
    // Has to succeed before anything is refreshed, because RefreshGroups and RefreshItem use the
    // groups and graphics without a null check.
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const Node& node = _nodes[i];
        const GameObject* object = node.object.Get();
        if (!object) return false;
        if (i > 0) {
            // Gone from the tree, or moved elsewhere in it (a move says so only to the canvas it goes to).
            const Transform* parent = object->GetTransform().Parent();
            if (!object->ActiveInHierarchy() || !parent || parent->GetGameObject() != _nodes[node.parent].seenObject)
                return false;
        }
        // A node that had no element when it was walked has nothing to lose here.
        if (node.seenElement) {
            const RectTransform* element = node.element.Get();
            if (!element || element->IsDestroying()) return false;
        }
    }
    for (const GroupSeen& seen : _groups)
        if (!seen.group.Get()) return false;
    for (const Item& item : _items) {
        const Graphic* graphic = item.graphic.Get();
        if (!graphic || !graphic->IsActiveAndEnabled() || graphic->IsDestroying()) return false;
    }
    return true;
}

bool CanvasDrawCache::Refresh(Canvas& canvas, std::uint32_t meshGeneration) {
    if (!StillThere()) return false;
    RefreshRoot(canvas, meshGeneration);
    // Parents stand before their children, so a single forward pass finds each parent's moved and
    // regrouped flags already set for this frame. The graphics follow because they read the flags
    // of their nodes.
    for (std::size_t i = 1; i < _nodes.size(); ++i) RefreshNode(_nodes[i]);
    for (Item& item : _items) RefreshItem(item, *item.graphic.Get(), meshGeneration);
    for (Node& node : _nodes) node.kept = false;
    return true;
}

// Combines the parent's state with the node's own groups and returns whether the outcome differs
// from the last one. When nothing was touched it stops early, and when the outcome is the same the
// nodes below are not told of a change.
bool CanvasDrawCache::RefreshGroups(Node& node, const UiGroupState& fromParent, bool parentRegrouped) {
    bool changed = !node.laidOut || parentRegrouped;
    for (std::uint32_t g = 0; g < node.groupCount; ++g) {
        GroupSeen& seen = _groups[node.firstGroup + g];
        const CanvasGroup& group = *seen.group.Get();
        const GroupSeen now{{}, seen.seen, group.OwnState(), group.IgnoreParentGroups(), group.Counts()};
        if (now == seen) continue;
        changed = true;
        seen.state = now.state;
        seen.ignoreParents = now.ignoreParents;
        seen.counts = now.counts;
    }
    if (!changed) return false;
    UiGroupState state = fromParent;
    for (std::uint32_t g = 0; g < node.groupCount; ++g) {
        const GroupSeen& seen = _groups[node.firstGroup + g];
        // A group that does not count is passed over, and one that ignores its parents discards
        // what was gathered so far, including the state from the parent node.
        if (seen.counts) state = seen.ignoreParents ? seen.state : state.Combined(seen.state);
    }
    if (node.groupCount > 0) ++_stats.groupStates;
    const bool differs = !node.laidOut || !(state == node.group);
    node.group = state;
    return differs;
}

void CanvasDrawCache::RefreshRoot(Canvas& canvas, std::uint32_t meshGeneration) {
    Node& root = _nodes[0];
    const CanvasProjection projection = canvas.Projection();
    const float pixelsPerUnit = canvas.PixelsPerUnit();
    // These two flags concern the whole canvas: either one sends every graphic through MeshFor and
    // Project again, even where its own node stood still.
    _projectionChanged = !root.laidOut || !(projection == _projection) || canvas.RenderMode() != _mode;
    _meshInputsChanged = !root.laidOut || pixelsPerUnit != _pixelsPerUnit || meshGeneration != _meshGeneration;
    _projection = projection;
    _mode = canvas.RenderMode();
    _pixelsPerUnit = pixelsPerUnit;
    _meshGeneration = meshGeneration;

    const glm::vec2 size = canvas.Size(), pivot = canvas.RootPivot();
    // Puts the pivot at the origin: a size of 200 x 100 with pivot (0.5, 0.5) starts at (-100,
    // -50).
    const UiRect rect{-pivot * size, size};
    root.moved = !root.laidOut || !SameRect(rect, root.rect) || pivot != root.pivot;
    if (root.moved) ++_stats.layouts;
    root.rect = rect;
    root.pivot = pivot;
    // Starts from a default state, since the groups above the canvas are in the root's own list.
    root.regrouped = RefreshGroups(root, UiGroupState{}, false);
    root.laidOut = true;
}

// Lays the node out again only if its own inputs changed or its parent moved, then brings its
// groups up to date. The parent must already have been refreshed this frame.
void CanvasDrawCache::RefreshNode(Node& node) {
    const Node& parent = _nodes[node.parent];
    RectTransform* rect = node.element.Get();
    bool inputsChanged = false;
    if (rect) {
        const RectTransform::LayoutInputs inputs = rect->Inputs();
        inputsChanged = !(inputs == node.inputs);
        node.inputs = inputs;
    }
    node.moved = false;
    if (!node.laidOut || parent.moved || inputsChanged) {
        // A node without an element hands on its parent's layout, so elements below it are laid
        // out against the nearest rect above.
        UiRect laid = parent.rect;
        glm::vec2 pivot = parent.pivot;
        glm::mat4 toCanvas = parent.toCanvas, drawToCanvas = parent.drawToCanvas;
        if (rect) {
            ++_stats.layouts;
            // Most elements have no visual scale: drawn where they are laid out.
            const bool drawnAsLaid = rect->VisualScale() == 1.0f;
            const auto layout = rect->LayoutIn(parent.rect.size, parent.pivot, false);
            const auto drawLayout = drawnAsLaid ? layout : rect->LayoutIn(parent.rect.size, parent.pivot, true);
            pivot = rect->Pivot();
            laid = {-pivot * layout.size, layout.size};
            toCanvas = parent.toCanvas * layout.toParent;
            // Visual scale goes only into drawToCanvas, the matrix Project uses, so it never
            // disturbs the layout of children. The product is shared only when neither this
            // element nor anything above it makes the two matrices differ.
            drawToCanvas = drawnAsLaid && parent.drawToCanvas == parent.toCanvas
                               ? toCanvas
                               : parent.drawToCanvas * drawLayout.toParent;
        }
        // A new layout that lands on the same values is not a move, which stops the change here
        // instead of passing it through the subtree.
        node.moved = !node.laidOut || !SameRect(laid, node.rect) || pivot != node.pivot || toCanvas != node.toCanvas ||
                     drawToCanvas != node.drawToCanvas;
        node.rect = laid;
        node.pivot = pivot;
        node.toCanvas = toCanvas;
        node.drawToCanvas = drawToCanvas;
    }
    node.regrouped = RefreshGroups(node, parent.group, parent.regrouped);
    node.laidOut = true;
}

void CanvasDrawCache::RefreshItem(Item& item, Graphic& graphic, std::uint32_t meshGeneration) {
    const Node& node = _nodes[item.node];
    // With the node, the canvas and the graphic's own version all unchanged, the stored triangles
    // still hold.
    if (!node.moved && !node.regrouped && !_projectionChanged && !_meshInputsChanged &&
        item.version == graphic.Version())
        return;
    bool rebuilt = false;
    const UiMesh& mesh = graphic.MeshFor(node.rect, _pixelsPerUnit, meshGeneration, rebuilt);
    if (rebuilt) ++_stats.meshes;
    Project(item, graphic, mesh, rebuilt, node);
    item.version = graphic.Version();
}

// Moves the element-space triangles onto the screen with the tint and the
// groups' alpha; a graphic with a vertex behind the camera is skipped whole.
// The triangles are those of the mesh, so they are copied only when the mesh
// was built again; a moving or fading element redoes only its vertices.
void CanvasDrawCache::Project(Item& item, const Graphic& graphic, const UiMesh& mesh, bool meshRebuilt,
                              const Node& node) {
    ++_stats.projections;
    UiMesh& screen = item.screen;
    // Dropping the indices means they must be copied again when the graphic reappears, even if its
    // mesh has not been rebuilt by then; the cleared flag sees to that.
    auto skipWhole = [&] {
        screen.Clear();
        item.indexed = false;
    };
    if (meshRebuilt) item.indexed = false;
    if (node.group.alpha <= 0.0f || mesh.indices.empty()) return skipWhole();
    const glm::vec4 tint = graphic.Tint() * glm::vec4(1.0f, 1.0f, 1.0f, node.group.alpha);
    // Copied whole, then moved in place: each vertex is written field by field
    // rather than built on the stack and stored, which stalls on every vertex.
    screen.vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
    if (_projection.world) {
        for (UiVertex& v : screen.vertices) {
            const glm::vec2 canvasPoint = glm::vec2(node.drawToCanvas * glm::vec4(v.position, 0.0f, 1.0f));
            const glm::vec3 onScreen = _projection.ToScreen(canvasPoint);
            if (onScreen.z <= 0.0f) return skipWhole();
            v.position = glm::vec2(onScreen);
            v.color *= tint;
        }
    } else {
        // Flat on the screen: the element's layout is a 2D affine map, nothing falls behind a camera.
        const glm::mat4& m = node.drawToCanvas;
        const float scale = _projection.scale, height = _projection.screenHeight;
        for (UiVertex& v : screen.vertices) {
            const glm::vec2 p = v.position;
            const float canvasX = m[0][0] * p.x + m[1][0] * p.y + m[3][0];
            const float canvasY = m[0][1] * p.x + m[1][1] * p.y + m[3][1];
            // At scale 2 on a screen 1920 high, canvas point (100, 50) becomes pixel (200, 1820).
            v.position.x = canvasX * scale;
            v.position.y = height - canvasY * scale;
            v.color *= tint;
        }
    }
    // Comes after the projection, as the rounding is meant for whole screen pixels.
    if (mesh.pixelQuads && IsAxisAlignedAtScale(_mode, node.drawToCanvas)) SnapQuadsToPixels(screen.vertices);
    if (item.indexed) return;
    screen.indices.clear();
    screen.sections = mesh.sections;
    // A mesh that names no sections is treated as a single default one, so the loops here and in
    // Submit need no special case.
    if (screen.sections.empty()) screen.sections.push_back({});
    for (std::size_t s = 0; s < screen.sections.size(); ++s) {
        const auto& section = screen.sections[s];
        const std::size_t indexEnd =
            s + 1 == screen.sections.size() ? mesh.indices.size() : screen.sections[s + 1].firstIndex;
        // Indices are made relative to their section, because Submit passes each section its own
        // span of vertices: with firstVertex 8, index 9 becomes 1.
        for (std::size_t i = section.firstIndex; i < indexEnd; ++i)
            screen.indices.push_back(mesh.indices[i] - section.firstVertex);
    }
    item.indexed = true;
}

void CanvasDrawCache::Submit(UiBatch& batch) const {
    // Items go out in the order of the walk, so a parent's graphics are submitted before those of
    // its children.
    for (const Item& item : _items) {
        const UiMesh& screen = item.screen;
        const std::span<const UiVertex> vertices(screen.vertices);
        const std::span<const std::uint32_t> indices(screen.indices);
        for (std::size_t s = 0; s < screen.sections.size(); ++s) {
            const auto& section = screen.sections[s];
            const bool last = s + 1 == screen.sections.size();
            // Sections store only where they start, so each ends where the next begins and the
            // last runs to the end of the list.
            const std::size_t vertexEnd = last ? vertices.size() : screen.sections[s + 1].firstVertex;
            const std::size_t indexEnd = last ? indices.size() : screen.sections[s + 1].firstIndex;
            batch.Submit(section.texture, vertices.subspan(section.firstVertex, vertexEnd - section.firstVertex),
                         indices.subspan(section.firstIndex, indexEnd - section.firstIndex));
        }
    }
}

}  // namespace tavrill
