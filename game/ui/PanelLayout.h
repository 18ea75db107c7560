#pragma once
#include <vector>

#include <glm/vec2.hpp>

namespace tavrill {

// A rectangle on screen in pixels (top-left origin, y down).
struct ScreenBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Overlaps(const ScreenBox& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    ScreenBox Moved(const glm::vec2& by) const { return {min + by, max + by}; }
    ScreenBox Grown(float margin) const { return {min - glm::vec2(margin), max + glm::vec2(margin)}; }
};

// One panel that wants to hang at `box` (its full-size rectangle where it
// follows its target) and is `distance` metres from the camera's focus.
struct PanelRequest {
    ScreenBox box;
    float distance = 0.0f;
};

// Where the panel ends: its shift from where it wanted to be, the scale it is
// drawn at (about its centre), and whether it found room at all.
struct PanelPlacement {
    glm::vec2 shift{0.0f};
    float scale = 1.0f;
    bool visible = true;
    ScreenBox box;  // as drawn
};

struct PanelLayoutInputs {
    glm::vec2 screen{540.0f, 960.0f};
    std::vector<ScreenBox> keepClear;  // the hero, the HUD
    float margin = 6.0f;               // pixels kept between panels and from the screen edge
};

// Full size up to kNearDistance, shrinking to kFarScale at kFarDistance and beyond.
float PanelScaleForDistance(float distance);

// Places the panels in the order given (the first keeps its spot best): each
// is shrunk for its distance, kept inside the screen and moved by the
// shortest shift that clears the screen areas to keep clear and the panels
// placed before it. A panel with no such spot is hidden, so no two drawn
// panels ever overlap.
std::vector<PanelPlacement> LayOutPanels(const std::vector<PanelRequest>& panels, const PanelLayoutInputs& inputs);

inline constexpr float kNearDistance = 8.0f;
inline constexpr float kFarDistance = 30.0f;
inline constexpr float kFarScale = 0.6f;

}  // namespace tavrill
