/*
 * Once a frame this gathers the panels that hang over the world, asks LayOutPanels for a spot for
 * each and writes the resulting scale and shift back to their rects. Arrange drives it from a
 * render-stage system that exists only while the component is enabled. The order HangingPanels
 * returns is the order of priority, since LayOutPanels gives earlier requests first choice of
 * room. The boxes that found a place stay in _panelBoxes until the next Arrange, and
 * ShiftClearOfPanels reads them from there.
 */
#include "game/ui/PanelArranger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/ui/BuildingConversionUI.h"
#include "game/ui/BuildingSkillUI.h"
#include "game/ui/CostUI.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/SceneSearch.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

constexpr float kHeroHeight = 2.2f;  // metres of the hero kept clear above its feet

ScreenBox ToBox(const RectTransform::ScreenBounds& bounds) { return {bounds.min, bounds.max}; }

// One rect that follows a world point and may be moved this frame.
struct Hanging {
    RectTransform* rect = nullptr;
    // Only used to measure the distance to the hero, for the sort and the scale. The screen
    // position comes from the rect itself.
    glm::vec3 target{0.0f};
    bool movable = true;  // false while it closes: it is still drawn but no longer follows
    // Stays false for building panels; only prices take it, from the UnlockEvent above them.
    bool keptShown = false;
};

// The top and bottom halves become separate entries with the same target, so each can be shifted
// or hidden without the other.
void AddBuildingPanel(std::vector<Hanging>& out, BuildingPanel& panel) {
    if (!panel.Canvas || !panel.Canvas->IsEnabled()) return;
    for (RectTransform* half :
         {panel.CanvasContentTopRectTransform.Get(), panel.CanvasContentBottomRectTransform.Get()})
        if (half && half->GetGameObject()->ActiveInHierarchy())
            out.push_back({half, panel.FollowedPosition(), panel.IsOpen()});
}

std::vector<Hanging> HangingPanels(const glm::vec3& hero) {
    std::vector<Hanging> panels;
    for (BuildingSkillUI* panel : EnabledInScene<BuildingSkillUI>()) AddBuildingPanel(panels, *panel);
    for (BuildingConversionUI* panel : EnabledInScene<BuildingConversionUI>()) AddBuildingPanel(panels, *panel);
    // Index of the first price. The sort starts here, which leaves the building halves in front in
    // the order they were found.
    const std::size_t buildings = panels.size();
    for (CostUI* cost : EnabledInScene<CostUI>())
        if (RectTransform* card = cost->Card(); card && card->GetGameObject()->ActiveInHierarchy()) {
            const UnlockEvent* event = cost->GetGameObject()->GetComponentInParent<UnlockEvent>();
            panels.push_back({card, cost->UiPosition(), cost->IsShowing(), event && event->KeepCostShown});
        }
    // The building beside the hero keeps its spot; then a price the guide keeps on screen; then the nearest.
    auto kept = [](const Hanging& h) { return h.keptShown; };
    // A kept price 20 m away sorts before an ordinary one at 3 m, because distance only decides
    // between prices with the same flag. Ties keep the order they were found in.
    std::stable_sort(panels.begin() + static_cast<std::ptrdiff_t>(buildings), panels.end(),
                     [&](const Hanging& a, const Hanging& b) {
                         if (kept(a) != kept(b)) return kept(a);
                         return glm::distance(a.target, hero) < glm::distance(b.target, hero);
                     });
    return panels;
}

ScreenBox HeroBox(CameraController& camera, const Transform& hero) {
    const glm::vec3 feet = hero.Position();
    // The planet is centred on the world origin, so up is the direction from there to the feet.
    // Feet exactly at the origin have no direction to normalize, hence the fixed fallback.
    const glm::vec3 up = glm::length(feet) > 0.0f ? glm::normalize(feet) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec2 a(camera.WorldToScreenPoint(feet));
    const glm::vec2 b(camera.WorldToScreenPoint(feet + up * kHeroHeight));
    // Measured between the two projected points, so it holds when the hero stands tilted on
    // screen. The floor of one pixel keeps the box from collapsing. An upright hero 100 pixels
    // tall gets 35 pixels to each side, a box 70 wide and 100 high.
    const float height = std::max(glm::distance(a, b), 1.0f);
    const glm::vec2 halfWidth(height * 0.35f, 0.0f);
    // Screen y runs down and the hero may lean either way, so min and max sort the corners
    // whichever point is higher.
    return {glm::min(a, b) - halfWidth, glm::max(a, b) + halfWidth};
}

void KeepHudClear(std::vector<ScreenBox>& out, GameplayUI* hud) {
    if (!hud) return;
    for (RectTransform* rect : {hud->ResourcesPanel.Get(), hud->DungeonResourcesPanel.Get()})
        if (rect && rect->GetGameObject()->ActiveInHierarchy()) out.push_back(ToBox(rect->ScreenRect()));
    for (Button* button : {hud->SettingsButton.Get(), hud->PlayerSkillLevelButton.Get()})
        if (button && button->GetGameObject()->ActiveInHierarchy())
            if (auto* rect = button->GetGameObject()->GetComponent<RectTransform>())
                out.push_back(ToBox(rect->ScreenRect()));
}

void Apply(const Hanging& panel, const PanelPlacement& placement) {
    RectTransform& rect = *panel.rect;
    // Set before the early return: a hidden panel has to get scale 0, and one that needs no shift
    // still has to shrink for its distance.
    rect.SetVisualScale(placement.visible ? placement.scale : 0.0f);
    if (!placement.visible || placement.shift == glm::vec2(0.0f)) return;
    const Canvas* canvas = rect.RootCanvas();
    const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    // Screen y runs down, canvas y up.
    const glm::vec2 by(placement.shift.x / pixelsPerUnit, -placement.shift.y / pixelsPerUnit);
    // Added to the current position, so the panel must have followed its target earlier in the
    // frame; otherwise the shifts would pile up. With a scale factor of 1.5, a shift of 30 pixels
    // right and 15 down becomes 20 units right and 10 down.
    rect.SetAnchoredPosition(rect.AnchoredPosition() + by);
}

}  // namespace

ScreenBox FullSizeScreenBox(RectTransform& rect) {
    Transform& t = rect.GetTransform();
    const glm::vec3 scale = t.LocalScale();
    // Measured at scale 1 and put back at once, so a panel still growing in reserves the room it
    // will need at full size and its animation is not disturbed.
    t.SetLocalScale(glm::vec3(1.0f));
    const ScreenBox box = ToBox(rect.ScreenRect());
    t.SetLocalScale(scale);
    return box;
}

glm::vec2 PanelArranger::ShiftClearOfPanels(const ScreenBox& box) const {
    PanelLayoutInputs inputs;
    inputs.screen = UiSystem::Current().ScreenSize();
    inputs.keepClear = _panelBoxes;
    // Distance 0 is within kNearDistance, so the box is tested at full size. Only the panels and
    // the screen edge count here, not the hero or the HUD. One request gives one placement, so
    // placed[0] exists.
    const std::vector<PanelPlacement> placed = LayOutPanels({{box, 0.0f}}, inputs);
    return placed[0].visible ? placed[0].shift : glm::vec2(0.0f);
}

PanelArranger* PanelArranger::Find() {
    const std::vector<PanelArranger*> found = EnabledInScene<PanelArranger>();
    return found.empty() ? nullptr : found.front();
}

void PanelArranger::OnEnable() {
    // The order lies 20 below the interface's own, so the panels are moved before they are drawn.
    _system = Engine::Current().AddSystem(
        Stage::Render, [this] { Arrange(); }, UiSystem::kRenderOrder - 20);
}

void PanelArranger::OnDisable() {
    if (_system) Engine::Current().RemoveSystem(_system);
    // Zero stands for "not registered", so disabling again removes nothing.
    _system = 0;
}

void PanelArranger::Arrange() {
    // Cleared before any early return, so a frame without a hero or panels leaves an empty list
    // and popups don't dodge panels that are gone.
    _panelBoxes.clear();
    GameController* game = GameController::Instance.Get();
    CameraController* camera = game ? game->CameraController() : nullptr;
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    if (!camera || !hero) return;
    const glm::vec3 heroPosition = hero->GetTransform().Position();
    std::vector<Hanging> panels = HangingPanels(heroPosition);
    if (panels.empty()) return;

    PanelLayoutInputs inputs;
    inputs.screen = UiSystem::Current().ScreenSize();
    inputs.keepClear.push_back(HeroBox(*camera, hero->GetTransform()));
    KeepHudClear(inputs.keepClear, GameplayUI.Get());
    for (const ObjectRef<RectTransform>& rect : KeepClear)
        if (rect && rect->GetGameObject()->ActiveInHierarchy()) inputs.keepClear.push_back(ToBox(rect->ScreenRect()));
    std::vector<PanelRequest> requests;
    for (const Hanging& panel : panels) {
        // A closing panel stays where it is: it is kept clear of, never moved.
        if (!panel.movable) {
            inputs.keepClear.push_back(ToBox(panel.rect->ScreenRect()));
            continue;
        }
        // The distance is taken from the hero, and LayOutPanels turns it into the scale: 19 m is
        // halfway between 8 and 30, which gives 0.8.
        requests.push_back({FullSizeScreenBox(*panel.rect), glm::distance(panel.target, heroPosition)});
    }
    const std::vector<PanelPlacement> placements = LayOutPanels(requests, inputs);
    // Counts only movable panels, because closing ones made no request. With A, a closing B, then
    // C, the requests are A and C, so C takes placements[1]. Both loops must skip the same panels.
    std::size_t next = 0;
    for (const Hanging& panel : panels) {
        if (!panel.movable) continue;
        const PanelPlacement& placement = placements[next++];
        Apply(panel, placement);
        if (placement.visible) _panelBoxes.push_back(placement.box);
    }
}

}  // namespace tavrill
