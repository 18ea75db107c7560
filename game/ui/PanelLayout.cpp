#include "game/ui/PanelLayout.h"

#include <algorithm>
#include <cmath>

namespace tavrill {

namespace {

constexpr int kRings = 24;          // how far the search for a free spot reaches
constexpr float kRingStep = 12.0f;  // pixels between two rings of candidate shifts

ScreenBox Scaled(const ScreenBox& box, float scale) {
    const glm::vec2 half = box.Size() * 0.5f * scale;
    return {box.Center() - half, box.Center() + half};
}

// The shift that brings box inside the screen (less the margin), or none
// when it is larger than the screen.
bool KeepInside(ScreenBox& box, const PanelLayoutInputs& in) {
    const glm::vec2 low(in.margin);
    const glm::vec2 high = in.screen - glm::vec2(in.margin);
    if (box.Size().x > high.x - low.x || box.Size().y > high.y - low.y) return false;
    glm::vec2 by(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (box.min[axis] < low[axis]) by[axis] = low[axis] - box.min[axis];
        if (box.max[axis] > high[axis]) by[axis] = high[axis] - box.max[axis];
    }
    box = box.Moved(by);
    return true;
}

bool IsFree(const ScreenBox& box, const std::vector<ScreenBox>& taken, float margin) {
    const ScreenBox padded = box.Grown(margin * 0.5f);
    return std::none_of(taken.begin(), taken.end(),
                        [&](const ScreenBox& other) { return padded.Overlaps(other.Grown(margin * 0.5f)); });
}

// Candidate shifts, nearest first: rings of 16 directions, upward first so
// panels prefer to rise above what they would cover.
std::vector<glm::vec2> CandidateShifts() {
    std::vector<glm::vec2> shifts{{0.0f, 0.0f}};
    for (int ring = 1; ring <= kRings; ++ring)
        for (int k = 0; k < 16; ++k) {
            const float sign = k % 2 == 0 ? 1.0f : -1.0f;  // alternate sides of "up"
            const float a = -1.5707963f + sign * static_cast<float>((k + 1) / 2) * 0.39269908f;
            shifts.emplace_back(std::cos(a) * kRingStep * ring, std::sin(a) * kRingStep * ring);
        }
    return shifts;
}

}  // namespace

float PanelScaleForDistance(float distance) {
    const float t = std::clamp((distance - kNearDistance) / (kFarDistance - kNearDistance), 0.0f, 1.0f);
    return 1.0f + (kFarScale - 1.0f) * t;
}

std::vector<PanelPlacement> LayOutPanels(const std::vector<PanelRequest>& panels, const PanelLayoutInputs& inputs) {
    static const std::vector<glm::vec2> shifts = CandidateShifts();
    std::vector<ScreenBox> taken = inputs.keepClear;
    std::vector<PanelPlacement> placements;
    placements.reserve(panels.size());
    for (const PanelRequest& panel : panels) {
        PanelPlacement placement;
        placement.scale = PanelScaleForDistance(panel.distance);
        const ScreenBox wanted = Scaled(panel.box, placement.scale);
        placement.visible = false;
        for (const glm::vec2& shift : shifts) {
            ScreenBox box = wanted.Moved(shift);
            if (!KeepInside(box, inputs) || !IsFree(box, taken, inputs.margin)) continue;
            placement.visible = true;
            placement.box = box;
            placement.shift = box.min - wanted.min;
            break;
        }
        if (placement.visible) taken.push_back(placement.box);
        placements.push_back(placement);
    }
    return placements;
}

}  // namespace tavrill
