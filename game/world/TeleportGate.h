#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class CameraController;
class GameObject;
class Transform;
class UserController;

// A gate on a planet: standing in it a moment takes the hero into a dungeon episode.
class TeleportGate : public Component {
public:
    float WaitTime = 0.3f;  // seconds inside before the teleport
    int EpisodeNo = 1;
    int DungeonEpisodeNo = 1;
    tavrill::TeleportGateType TeleportGateType = tavrill::TeleportGateType::DungeonEpisode;
    ObjectRef<GameObject> LandPosition;  // where the hero comes back to the planet
    ObjectRef<GameObject> KeyImageCanvas;
    ObjectRef<GameObject> TeleportGateRay;
    ObjectRef<GameObject> KeyImage;

    void Awake() override;
    void LateUpdate() override;  // the key canvas turns to the camera
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    void FindCamera();

    double _triggerEnterTime = 0.0;
    bool _teleportCalled = false;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::CameraController> _cameraController;
    ObjectRef<GameObject> _lookAtTransform;
    ObjectRef<GameObject> _keyImageTransform;
};

}  // namespace tavrill
