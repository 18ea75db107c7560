/*
 * Passes vibration requests to the haptics service unless the player has muted them, and thins out
 * the short pulses. Awake switches the service on, OnDisable switches it off, and Start fetches
 * the settings that both triggers consult.
 */
#include "game/audio/VibrationController.h"

#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/SettingsController.h"

namespace tavrill {

void VibrationController::Awake() { Engine::Current().Service<Haptics>().SetEnabled(true); }

void VibrationController::OnDisable() { Engine::Current().Service<Haptics>().SetEnabled(false); }

void VibrationController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _settingsController = registry->SettingsController;
}

// With no settings controller this answers false, so vibration stays on.
bool VibrationController::IsMuted() const { return _settingsController && _settingsController->IsVibrateMuted(); }

void VibrationController::TriggerHaptic() {
    if (IsMuted()) return;
    double now = Time::RealtimeSinceStartup();
    // A negative last time lets the first pulse through. After a pulse at 10.0 s, a call at 10.1 s
    // is dropped and one at 10.3 s goes out.
    if (_lastPulseTime >= 0.0 && now - _lastPulseTime < kPulseInterval) return;
    _lastPulseTime = now;
    Engine::Current().Service<Haptics>().Pulse(kPulseMilliseconds, kPulseAmplitude);
}

void VibrationController::TriggerVibrate() {
    if (!IsMuted()) Engine::Current().Service<Haptics>().Vibrate();
}

}  // namespace tavrill
