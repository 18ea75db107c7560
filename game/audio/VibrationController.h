#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class SettingsController;

// Short vibrations for gathering, unlocking and the end-of-level stars, obeying
// the player's vibration switch.
class VibrationController : public Component {
public:
    static constexpr double kPulseInterval = 0.2;  // seconds between two short pulses
    static constexpr int kPulseMilliseconds = 20;
    static constexpr int kPulseAmplitude = 120;  // of 255

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void TriggerHaptic();
    void TriggerVibrate();

private:
    bool IsMuted() const;
    double _lastPulseTime = -1.0;
    ObjectRef<SettingsController> _settingsController;
};

}  // namespace tavrill
