#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class CameraController;
class DungeonGold;
class GameObject;

// The gate of a gold dungeon, standing on a land: leaving its trigger on the
// front side enters the gold dungeon, on the back side leaves it.
class TeleportGateGold : public Component {
public:
    static inline Event<tavrill::DungeonGold*, bool> ShowLands;    // false while the hero is inside
    static inline Event<tavrill::DungeonGold*, bool> ShowDungeon;  // true while the hero is inside

    ObjectRef<GameObject> GoldImageCanvas;  // turned to face the camera
    ObjectRef<GameObject> TeleportImage;
    ObjectRef<GameObject> GoldSprite;  // the picture shown outside: the way in
    ObjectRef<GameObject> HomeSprite;  // the picture shown inside: the way home
    ObjectRef<tavrill::DungeonGold> DungeonGold;

    void Awake() override;
    void LateUpdate() override;
    void OnTriggerExit(Collider& other) override;

    // Which way the hero left the trigger: positive in front of the gate.
    float SideOf(const glm::vec3& heroPosition) const;
    void HeroLeft(const glm::vec3& heroPosition);

private:
    void ShowPicture(bool home);

    ObjectRef<tavrill::CameraController> _cameraController;
    ObjectRef<GameObject> _lookAtTransform;
    ObjectRef<GameObject> _teleportImageTransform;
};

}  // namespace tavrill
