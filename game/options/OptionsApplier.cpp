/*
 * Carries option values into the scene's joystick, sound sources and HUD. Start subscribes to
 * Changed and then applies the current values once; after that each change arrives through Apply.
 * Targets that are missing are skipped. Canvas fitting is separate from the options and runs in
 * every LateUpdate.
 */
#include "game/options/OptionsApplier.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioController.h"
#include "game/flow/ControllerManager.h"
#include "game/options/GameOptions.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/JoystickArea.h"
#include "game/ui/SceneSearch.h"

namespace tavrill {

namespace {

// Left and right swapped: the anchors, the pivot and the offset from them.
void MirrorRect(RectTransform& rect) {
    // Both anchors are read before either is written, since each new one comes from the opposite
    // old one: 0..0.25 across becomes 0.75..1. A pivot of 0 becomes 1 and an offset of 20 becomes
    // -20. A second call restores the rect.
    const glm::vec2 min = rect.AnchorMin();
    const glm::vec2 max = rect.AnchorMax();
    rect.SetAnchors({1.0f - max.x, min.y}, {1.0f - min.x, max.y});
    rect.SetPivot({1.0f - rect.Pivot().x, rect.Pivot().y});
    rect.SetAnchoredPosition({-rect.AnchoredPosition().x, rect.AnchoredPosition().y});
}

}  // namespace

void OptionsApplier::Start() {
    GameOptions& options = GameOptions::Current();
    _changed = options.Changed.Subscribe([this](const PlayerOptions& o) { Apply(o); });
    options.ApplyToApp();
    // Needed because loading the options raises no Changed.
    Apply(options.Values());
}

void OptionsApplier::Apply(const PlayerOptions& options) {
    ApplyJoystick(options);
    ApplyVolumes(options);
    MirrorHud(options.LeftHanded);
}

void OptionsApplier::ApplyJoystick(const PlayerOptions& options) {
    if (!JoystickArea) return;
    JoystickArea->SizeScale = options.JoystickSize;
    if (VirtualJoystick* stick = JoystickArea->Joystick.Get()) {
        stick->DeadZone = options.DeadZone;
        stick->FollowPress = options.FloatingJoystick;
    }
}

void OptionsApplier::ApplyVolumes(const PlayerOptions& options) const {
    ControllerManager* registry = ControllerManager::Instance.Get();
    AudioController* audio = registry ? registry->AudioController.Get() : nullptr;
    if (!audio) return;
    if (audio->MusicAudioSource) audio->MusicAudioSource->Volume = options.MusicVolume;
    for (AudioSource* effects : {audio->UIAudioSource.Get(), audio->GameplayAudioSource.Get(),
                                 audio->ResourceAudioSource.Get(), audio->UnlockAudioSource.Get()})
        if (effects) effects->Volume = options.EffectsVolume;
}

void OptionsApplier::MirrorHud(bool mirrored) {
    // Mirroring is its own inverse, so it must run only when the state flips. Without a canvas
    // _mirrored stays as it was, and a later Apply can still do the work.
    if (mirrored == _mirrored || !GameplayUI || !GameplayUI->Canvas) return;
    _mirrored = mirrored;
    // Only direct children are mirrored; what lies inside them keeps its own layout.
    for (Transform* child : GameplayUI->Canvas->GetTransform().Children())
        if (RectTransform* rect = child->GetGameObject()->GetComponent<RectTransform>()) MirrorRect(*rect);
    UiSystem::NoteStructureChange();
}

void OptionsApplier::LateUpdate() { FitCanvases(); }

void OptionsApplier::FitCanvases() {
    const glm::vec2 screen = UiSystem::Current().ScreenSize();
    for (Canvas* canvas : EnabledInScene<Canvas>()) {
        if (canvas->RenderMode() != CanvasRenderMode::ScreenSpace) continue;
        const glm::vec2 reference = canvas->ReferenceResolution();
        // Compares the aspect ratios by cross-multiplying, without a division. With a 1080x1920
        // reference, a 1920x1080 screen is wider and matches height (1); a 1080x2400 screen
        // matches width (0).
        const bool wider = screen.x * reference.y > screen.y * reference.x;
        canvas->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
    }
}

}  // namespace tavrill
