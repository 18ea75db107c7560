#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class Camera;
class CreativeController;
class LevelController;
class SpawnManager;
class VirtualJoystick;

// Follows the anchor node carried by the hero, so the view rides over the
// curved planet and turns with the hero's body frame. At the start of play,
// and again after a failure, it flies in from 100 units behind the hero.
class CameraController : public Component {
public:
    static constexpr float kStartAnimationDuration = 1.5f;
    static constexpr float kFlyInDistance = 100.0f;
    static constexpr float kSkyboxColorDuration = 0.5f;
    static constexpr float kShowPlaceTravel = 0.8f;      // seconds of the pan there, and of the pan back
    static constexpr float kShowPlaceHold = 1.4f;        // seconds it looks at the place
    static constexpr float kShowPlaceSkipReturn = 0.3f;  // seconds back to the hero once the joystick is touched

    float SmoothTime = 0.25f;               // seconds of the position follow
    float RotationSpeed = 100.0f;           // rotation follow factor per second
    ObjectRef<GameObject> CameraReferance;  // the hero's CameraRef, or DungeonCameraRef in dungeon episodes
    ObjectRef<tavrill::Camera> Camera;
    ObjectRef<GameObject> Skybox;  // plane behind everything, used only by the creative background
    glm::vec4 SkyboxDefaultColor{0.47f, 0.72f, 0.93f, 1.0f};
    ObjectRef<tavrill::LevelController> LevelController;
    ObjectRef<tavrill::SpawnManager> SpawnManager;
    ObjectRef<tavrill::CreativeController> CreativeController;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Game state Loaded: picks the anchor on the spawned hero.
    void Init();
    // Game state Playing: the fly-in, or the follow again after a pause.
    void GameStarted();
    // Planets call it with true; a gold dungeon with false and its own colour.
    void ChangeSkyboxColor(bool isInEpisode, const glm::vec4& goldDungeonColor);

    // The anchor and the node the fly-in starts behind (the hero's root),
    // for levels and tests that place the camera without a spawned hero.
    void SetCameraReferance(GameObject* anchor, GameObject* hero);

    // The fly-in's eased progress at `elapsed` seconds: smoothstep of elapsed / duration.
    static float StartAnimationProgress(float elapsed);
    // Pans to look down at a place on the planet (a land that just opened),
    // holds, and pans back to the hero; touching the joystick cuts it short.
    // `up` is the ground's up there. Ignored during the fly-in.
    void ShowPlace(const glm::vec3& point, const glm::vec3& up);
    bool IsShowingPlace() const { return _showPlace.active; }

    // Screen pixels of a world point (top-left origin); z <= 0 behind the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    bool IsPlaying() const { return _isPlaying; }
    bool IsStartAnimationPlaying() const { return _isStartAnimationPlaying; }
    bool EnableZoomTrigger() const { return _enableZoomTrigger; }
    const glm::vec3& SpawnPosition() const { return _spawnPosition; }

private:
    void OnStateChanged(GameState state, int level);
    void StepStartAnimation(float dt);
    void Follow(float dt);
    void ApplyCreativeBackground();
    void StepShowPlace(float dt);
    bool JoystickTouched();

    struct ShowPlaceState {
        enum class Phase { There, Hold, Back };
        bool active = false;
        Phase phase = Phase::There;
        float elapsed = 0.0f;
        float backDuration = kShowPlaceTravel;
        glm::vec3 fromPosition{0.0f}, toPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f}, toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    ShowPlaceState _showPlace;
    ObjectRef<VirtualJoystick> _joystick;

    glm::vec3 _velocity{0.0f};
    bool _isPlaying = false;
    glm::vec3 _spawnPosition{0.0f};
    glm::quat _spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _enableZoomTrigger = true;
    bool _isStartAnimationPlaying = false;
    float _startAnimationElapsedTime = 0.0f;
    float _startAnimationDuration = kStartAnimationDuration;
    bool _useCreativeBackground = false;
    ObjectRef<GameObject> _hero;
    Subscription _stateChanged;
};

}  // namespace tavrill
