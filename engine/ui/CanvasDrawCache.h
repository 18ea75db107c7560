#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OldIndexFinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace tavrill {

class GameObject;
class Graphic;
class UiBatch;

// What the interface rebuilt, counted until reset (tests read it).
struct UiRebuildStats {
    int structureWalks = 0;  // canvas trees walked again: an element came, went or moved in the tree
    int layouts = 0;         // elements laid out
    int groupStates = 0;     // canvas-group stacks applied
    int meshes = 0;          // graphics whose triangles were built
    int projections = 0;     // graphics whose screen triangles were rebuilt
};

// One root canvas laid out and turned into screen triangles, kept from frame
// to frame. Each frame it compares what layout reads (rect fields, local
// rotation and scale, canvas groups, the canvas's size and projection, each
// graphic's version) with what it saw, and redoes only the elements and the
// graphics that changed; an unchanged canvas submits the triangles it kept.
class CanvasDrawCache {
public:
    explicit CanvasDrawCache(UiRebuildStats& stats) : _stats(stats) {}

    // Walks the canvas's tree again, keeping what it knew of elements that are still there.
    void Restructure(Canvas& canvas);
    // The same when only the subtrees of `changed` came, went or moved: the
    // rest of the tree is taken over from the last walk, not walked again.
    void Restructure(Canvas& canvas, const std::vector<ObjectRef<GameObject>>& changed);
    bool Walked() const { return _walked; }
    // Brings layout and triangles up to date. False when something it holds
    // is gone or hidden without a word: Restructure, then Refresh again.
    [[nodiscard]] bool Refresh(Canvas& canvas, std::uint32_t meshGeneration);
    void Submit(UiBatch& batch) const;

private:
    struct GroupSeen {
        ObjectRef<CanvasGroup> group;
        const CanvasGroup* seen = nullptr;
        UiGroupState state;
        bool ignoreParents = false;
        bool counts = false;
        bool operator==(const GroupSeen& other) const {
            return state == other.state && ignoreParents == other.ignoreParents && counts == other.counts;
        }
    };
    // An element, or a plain grouping object laid out in its parent's rect.
    struct Node {
        ObjectRef<GameObject> object;
        ObjectRef<RectTransform> element;  // empty for a plain object and for the root
        const GameObject* seenObject = nullptr;
        const RectTransform* seenElement = nullptr;
        int parent = -1;               // -1 for the root
        std::uint32_t subtreeEnd = 0;  // one past the node's last descendant
        std::uint32_t firstGroup = 0, groupCount = 0;
        std::uint32_t firstItem = 0, itemCount = 0;
        RectTransform::LayoutInputs inputs;
        // The layout, valid once laidOut.
        bool laidOut = false;
        UiRect rect;
        glm::vec2 pivot{0.0f};
        glm::mat4 toCanvas{1.0f};
        glm::mat4 drawToCanvas{1.0f};
        UiGroupState group;
        // What changed this frame.
        bool moved = false;
        bool regrouped = false;
        bool kept = false;     // carried over by the last walk
        bool carried = false;  // with its whole subtree, unwalked
    };
    struct Item {
        ObjectRef<Graphic> graphic;
        const Graphic* seenGraphic = nullptr;
        int node = 0;
        std::uint64_t version = 0;  // of the graphic when projected; 0: not yet
        UiMesh screen;              // screen pixels; each section's indices count from its first vertex
        bool indexed = false;       // screen's sections and indices are those of the graphic's current mesh
    };

    void Walk(Canvas& canvas, bool mayCarry);
    // mayCarry: unchanged subtrees below are taken over from the last walk.
    void WalkChildren(GameObject& parent, int parentNode, bool mayCarry = false);
    bool CarryOver(const GameObject& object, int parentNode);
    void KeepWhatWasKnown();
    void AddNode(GameObject& object, RectTransform* element, int parent);
    bool StillThere() const;
    void RefreshRoot(Canvas& canvas, std::uint32_t meshGeneration);
    void RefreshNode(Node& node);
    // Recomputes the node's group state if a group or the parent's state changed; true when it differs.
    bool RefreshGroups(Node& node, const UiGroupState& fromParent, bool parentRegrouped);
    void RefreshItem(Item& item, Graphic& graphic, std::uint32_t meshGeneration);
    void Project(Item& item, const Graphic& graphic, const UiMesh& mesh, bool meshRebuilt, const Node& node);

    UiRebuildStats& _stats;
    bool _walked = false;
    std::vector<Node> _nodes;        // parents before children, in draw order
    std::vector<Item> _items;        // in draw order
    std::vector<GroupSeen> _groups;  // nodes' groups, each node's in a run
    // The last walk's lists while a new walk compares with them; empty
    // otherwise, kept for their storage.
    std::vector<Node> _oldNodes;
    std::vector<Item> _oldItems;
    std::vector<GroupSeen> _oldGroups;
    // While a walk that carries subtrees over runs: the changed objects, their
    // ancestors, and where the last walk's nodes are found.
    std::unordered_set<const GameObject*> _changed, _aboveChanged;
    OldIndexFinder<GameObject> _carryFinder;
    // The canvas as last seen.
    CanvasRenderMode _mode = CanvasRenderMode::ScreenSpace;
    CanvasProjection _projection;
    float _pixelsPerUnit = 0.0f;
    std::uint32_t _meshGeneration = 0;
    bool _projectionChanged = false;
    bool _meshInputsChanged = false;
};

}  // namespace tavrill
