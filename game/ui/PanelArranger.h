#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/PanelLayout.h"

namespace tavrill {

class GameplayUI;
class RectTransform;

// Keeps the panels that hang over the planet readable: after they have
// followed their targets for the frame, and before the interface is drawn,
// it shrinks the far ones, keeps them inside the screen and moves them off
// each other, the hero and the HUD (PanelLayout). A panel with no free spot
// is not drawn that frame.
class PanelArranger : public Component {
public:
    ObjectRef<tavrill::GameplayUI> GameplayUI;        // its counters and buttons are kept clear
    std::vector<ObjectRef<RectTransform>> KeepClear;  // more of the screen kept clear while shown

    void OnEnable() override;
    void OnDisable() override;

    // The last frame's drawn panels, on screen.
    const std::vector<ScreenBox>& PanelBoxes() const { return _panelBoxes; }

    void Arrange();
    // The shortest screen shift that keeps a box (the whole path of a rising
    // popup) off the panels drawn last frame; zero when there is no room.
    glm::vec2 ShiftClearOfPanels(const ScreenBox& box) const;
    // The scene's arranger, if it has one.
    static PanelArranger* Find();

private:
    Engine::SystemId _system = 0;
    std::vector<ScreenBox> _panelBoxes;
};

// The screen rectangle of a rect at full size (ignoring its grow-in scale).
ScreenBox FullSizeScreenBox(RectTransform& rect);

}  // namespace tavrill
