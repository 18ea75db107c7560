#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/options/PlayerOptions.h"

namespace tavrill {

class GameplayUI;
class JoystickArea;
class VirtualJoystick;

// Puts the player's options into the scene it lives in: the joystick's size,
// dead zone and floating base, the music and effects volumes of the sound
// sources, and the HUD mirrored for the left hand. It also keeps the
// screen-space canvases fitted to the window's aspect (the narrower of width
// and height decides their scale).
class OptionsApplier : public Component {
public:
    ObjectRef<tavrill::GameplayUI> GameplayUI;
    ObjectRef<tavrill::JoystickArea> JoystickArea;

    void Start() override;
    void LateUpdate() override;

    void Apply(const PlayerOptions& options);
    bool IsMirrored() const { return _mirrored; }

private:
    void ApplyJoystick(const PlayerOptions& options);
    void ApplyVolumes(const PlayerOptions& options) const;
    void MirrorHud(bool mirrored);
    void FitCanvases();

    Subscription _changed;
    bool _mirrored = false;
};

}  // namespace tavrill
