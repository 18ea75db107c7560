/*
 * Moves the camera in one of three ways per fixed step: a fly-in toward the hero, a short trip to
 * show a place, or the smooth follow of an anchor object on the hero. Game state changes choose
 * between them: Loaded finds the anchor, Playing starts the fly-in or the follow, Paused and Fail
 * stop the follow. ShowPlace interrupts the follow and hands back to it once the camera has
 * returned. The background is handled separately, either by a gradient plane set up at Awake or by
 * fading the clear colour.
 */
#include "game/characters/CameraController.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/world/BaseEpisode.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

constexpr float kCreativeBackgroundDistance = 200.0f;
// Where the camera looks at a shown place from: higher and farther than the
// hero's view, so a whole land fits in.
constexpr float kShowPlaceHeight = 10.5f;
constexpr float kShowPlaceBack = 8.0f;

// Eases in and out, with input outside 0 to 1 clamped. A quarter of the way in time gives 0.0625 *
// 2.5, about 0.16 of the distance.
float Smooth(float t) {
    t = Math::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Searches depth first, starting with the root itself, and returns null when no name matches.
GameObject* FindInHierarchy(GameObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (Transform* child : root.GetTransform().Children())
        if (GameObject* found = FindInHierarchy(*child->GetGameObject(), name)) return found;
    return nullptr;
}

// Component-wise blend of two rotations along the short way, renormalised.
glm::quat LerpRotation(const glm::quat& a, glm::quat b, float t) {
    // A quaternion and its negative are the same rotation, so flipping the sign of one picks the
    // shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

}  // namespace

void CameraController::Awake() {
    if (!Camera) Camera = GetComponent<tavrill::Camera>();
    if (!CreativeController) CreativeController = CreativeController::Instance.Get();
    _stateChanged =
        GameController::StateChanged.Subscribe([this](GameState s, int level) { OnStateChanged(s, level); });
    ApplyCreativeBackground();
}

void CameraController::OnDestroy() { _stateChanged.Reset(); }

void CameraController::ApplyCreativeBackground() {
    tavrill::CreativeController* creative = CreativeController.Get();
    // The follow settings are taken over even if the creative sky is off, so this has to come
    // before the early return below.
    if (creative && creative->IsActive && creative->EnableCustomCameraFollow) {
        SmoothTime = creative->SmoothTime;
        RotationSpeed = creative->RotationSpeed;
    }
    const bool creativeSky = creative && creative->IsActive && creative->EnableSkyboxColor;
    if (!creativeSky || !Camera || !Skybox) {
        if (Skybox) Skybox->SetActive(false);
        return;
    }
    // The gradient plane fills the view at 200 units; the clear colour goes transparent behind it.
    Camera->SetBackgroundColor(glm::vec4(0.0f));
    // This is the height of the view at the plane's distance: a 60 degree field of view gives 2 *
    // 200 * tan(30), about 231 units. The width follows from the aspect ratio.
    const float height = 2.0f * kCreativeBackgroundDistance * std::tan(Camera->FieldOfView() * Math::kDeg2Rad * 0.5f);
    Transform& sky = Skybox->GetTransform();
    sky.SetLocalScale(glm::vec3(height * Camera->Aspect(), height, 1.0f));
    sky.SetPosition(GetTransform().Position() + GetTransform().Forward() * kCreativeBackgroundDistance);
    sky.SetRotation(GetTransform().Rotation());
    Skybox->SetActive(true);
    // From here on ChangeSkyboxColor does nothing, so the clear colour stays transparent.
    _useCreativeBackground = true;
}

// Fail arms the fly-in for the next Playing, while Paused disarms it, so resuming from a pause
// goes straight back to following.
void CameraController::OnStateChanged(GameState state, int /*level*/) {
    switch (state) {
        case GameState::Loaded:
            Init();
            break;
        case GameState::Playing:
            GameStarted();
            break;
        case GameState::Paused:
            _isPlaying = false;
            _enableZoomTrigger = false;
            break;
        case GameState::Fail:
            _isPlaying = false;
            _enableZoomTrigger = true;
            break;
        default:
            break;
    }
}

void CameraController::Init() {
    if (GameController* game = GameController::Instance.Get()) {
        if (!LevelController) LevelController = game->LevelController();
        if (!SpawnManager) SpawnManager = game->SpawnManager();
    }
    PlayerController* hero = SpawnManager ? SpawnManager->InstantiatedPlayer.Get() : nullptr;
    // Without a spawned hero the previous anchor stays in place.
    if (!hero) return;
    const bool inDungeon = LevelController && LevelController->CurrentEpisode &&
                           LevelController->CurrentEpisode->EpisodeType == EpisodeType::Dungeon;
    GameObject& root = *hero->GetGameObject();
    GameObject* anchor = inDungeon ? hero->DungeonCameraRef.Get() : hero->CameraRef.Get();
    // An unset reference is looked up by name under the hero, and if that fails too the hero's
    // root serves as the anchor.
    if (!anchor) anchor = FindInHierarchy(root, inDungeon ? "DungeonCameraRef" : "CameraRef");
    SetCameraReferance(anchor ? anchor : &root, &root);
}

void CameraController::SetCameraReferance(GameObject* anchor, GameObject* hero) {
    CameraReferance = anchor;
    _hero = hero ? hero : anchor;
}

void CameraController::GameStarted() {
    GameObject* anchor = CameraReferance.Get();
    if (!_enableZoomTrigger) {
        _isPlaying = true;
        return;
    }
    if (!anchor) return;
    const Transform& a = anchor->GetTransform();
    const glm::vec3 heroPosition = _hero ? _hero->GetTransform().Position() : a.Position();
    // Backing away from the hero along the anchor's view direction puts the hero in the centre of
    // the picture at the start.
    GetTransform().SetPositionAndRotation(heroPosition - kFlyInDistance * a.Forward(), a.Rotation());
    _spawnPosition = GetTransform().Position();
    _spawnRotation = GetTransform().Rotation();
    _velocity = glm::vec3(0.0f);
    _startAnimationElapsedTime = 0.0f;
    _startAnimationDuration = kStartAnimationDuration;
    _isStartAnimationPlaying = true;
    // Follow stays off during the fly-in; StepStartAnimation turns it on at the end.
    _isPlaying = false;
}

float CameraController::StartAnimationProgress(float elapsed) {
    const float t = Math::Clamp01(elapsed / kStartAnimationDuration);
    return t * t * (3.0f - 2.0f * t);
}

// The order sets the priority: a fly-in comes before a shown place, and both come before
// following. A shown place moves on even while _isPlaying is false.
void CameraController::FixedUpdate() {
    const float dt = Time::FixedDeltaTime();
    if (_isStartAnimationPlaying)
        StepStartAnimation(dt);
    else if (_showPlace.active)
        StepShowPlace(dt);
    else if (_isPlaying)
        Follow(dt);
}

void CameraController::StepStartAnimation(float dt) {
    GameObject* anchor = CameraReferance.Get();
    _startAnimationElapsedTime += dt;
    // A lost anchor ends the fly-in early, and Follow then waits until there is one again.
    if (!anchor || _startAnimationElapsedTime > _startAnimationDuration) {
        _isStartAnimationPlaying = false;
        _isPlaying = true;
        return;
    }
    const Transform& a = anchor->GetTransform();
    const float s = StartAnimationProgress(_startAnimationElapsedTime);
    // The anchor is read anew each step, so the flight ends at the hero's present place even if
    // the hero has moved.
    GetTransform().SetPositionAndRotation(Math::LerpUnclamped(_spawnPosition, a.Position(), s),
                                          LerpRotation(_spawnRotation, a.Rotation(), s));
}

void CameraController::Follow(float dt) {
    GameObject* anchor = CameraReferance.Get();
    if (!anchor) return;
    const Transform& a = anchor->GetTransform();
    Transform& t = GetTransform();
    // SmoothDamp carries its speed from step to step in _velocity, which is why that is zeroed
    // wherever the camera is moved by other means.
    const glm::vec3 position = Math::SmoothDamp(t.Position(), a.Position(), _velocity, SmoothTime, dt);
    t.SetPositionAndRotation(position, Math::Slerp(t.Rotation(), a.Rotation(), RotationSpeed * dt));
}

void CameraController::ShowPlace(const glm::vec3& point, const glm::vec3& up) {
    // Requests during the fly-in are dropped, not queued. A request during another showing starts
    // over from the camera's present position.
    if (_isStartAnimationPlaying) return;
    const Transform& t = GetTransform();
    const glm::vec3 n = glm::normalize(up);
    // Looking the way the camera already looks, along the ground at the place.
    glm::vec3 ahead = t.Forward() - n * glm::dot(t.Forward(), n);
    // When the camera looks straight along the normal, nothing of its forward direction is left on
    // the ground, so its up direction stands in and the normalisation below does not divide by
    // zero.
    if (glm::length(ahead) < 1e-3f) ahead = t.Up() - n * glm::dot(t.Up(), n);
    ahead = glm::normalize(ahead);
    _showPlace.active = true;
    _showPlace.phase = ShowPlaceState::Phase::There;
    _showPlace.elapsed = 0.0f;
    _showPlace.fromPosition = t.Position();
    _showPlace.fromRotation = t.Rotation();
    // For a place at (0,50,0) with up along y and ahead along z, the camera goes to (0,60.5,-8)
    // and looks down at the place.
    _showPlace.toPosition = point + n * kShowPlaceHeight - ahead * kShowPlaceBack;
    _showPlace.toRotation = Math::LookRotation(point - _showPlace.toPosition, n);
}

bool CameraController::JoystickTouched() {
    // The joystick is looked up on first need and again for as long as none is found.
    if (!_joystick && SpawnManager) _joystick = SpawnManager->FindJoystick();
    const VirtualJoystick* joystick = _joystick.Get();
    return joystick && (joystick->IsDragging() || glm::length(joystick->Direction()) > joystick->DeadZone);
}

void CameraController::StepShowPlace(float dt) {
    ShowPlaceState& s = _showPlace;
    s.elapsed += dt;
    // Touching the stick cuts the showing short and returns from wherever the camera is. The Back
    // phase is excluded, since a held stick would otherwise restart the return on every step.
    if (s.phase != ShowPlaceState::Phase::Back && JoystickTouched()) {
        s.fromPosition = GetTransform().Position();
        s.fromRotation = GetTransform().Rotation();
        s.phase = ShowPlaceState::Phase::Back;
        s.elapsed = 0.0f;
        s.backDuration = kShowPlaceSkipReturn;
    }
    Transform& t = GetTransform();
    switch (s.phase) {
        case ShowPlaceState::Phase::There: {
            const float k = Smooth(s.elapsed / kShowPlaceTravel);
            t.SetPositionAndRotation(Math::LerpUnclamped(s.fromPosition, s.toPosition, k),
                                     LerpRotation(s.fromRotation, s.toRotation, k));
            if (s.elapsed >= kShowPlaceTravel) {
                s.phase = ShowPlaceState::Phase::Hold;
                s.elapsed = 0.0f;
            }
            break;
        }
        case ShowPlaceState::Phase::Hold:
            if (s.elapsed >= kShowPlaceHold) {
                // The hold ends exactly at the shown place, so the return blends from there.
                s.fromPosition = s.toPosition;
                s.fromRotation = s.toRotation;
                s.phase = ShowPlaceState::Phase::Back;
                s.elapsed = 0.0f;
                s.backDuration = kShowPlaceTravel;
            }
            break;
        case ShowPlaceState::Phase::Back: {
            GameObject* anchor = CameraReferance.Get();
            // Without an anchor there is nowhere to return to, so the showing ends where the
            // camera stands.
            if (!anchor || s.elapsed >= s.backDuration) {
                if (anchor)
                    t.SetPositionAndRotation(anchor->GetTransform().Position(), anchor->GetTransform().Rotation());
                s.active = false;
                // Any speed left from before the showing would push the camera off the anchor when
                // Follow resumes.
                _velocity = glm::vec3(0.0f);
                break;
            }
            const float k = Smooth(s.elapsed / s.backDuration);
            t.SetPositionAndRotation(Math::LerpUnclamped(s.fromPosition, anchor->GetTransform().Position(), k),
                                     LerpRotation(s.fromRotation, anchor->GetTransform().Rotation(), k));
            break;
        }
    }
}

void CameraController::ChangeSkyboxColor(bool isInEpisode, const glm::vec4& goldDungeonColor) {
    if (_useCreativeBackground || !Camera) return;
    tavrill::Camera* camera = Camera.Get();
    const glm::vec4 target = isInEpisode ? SkyboxDefaultColor : goldDungeonColor;
    // Tweens are keyed by the camera, so ending the running one keeps two fades from writing the
    // colour at once.
    Tween::Kill(camera);
    Tween::To<glm::vec4>(
        camera, [camera] { return camera->BackgroundColor(); },
        [camera](const glm::vec4& c) { camera->SetBackgroundColor(c); }, target, kSkyboxColorDuration);
}

glm::vec3 CameraController::WorldToScreenPoint(const glm::vec3& world) const {
    if (!Camera) return glm::vec3(0.0f);
    bool inFront = true;
    glm::vec3 screen = Camera->WorldToScreenPoint(world, &inFront);
    // A point behind the camera gets a negative z, which lets callers tell it from one in front.
    // With no camera set the result is all zero.
    if (!inFront) screen.z = -std::abs(screen.z);
    return screen;
}

}  // namespace tavrill
