#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class CanvasGroup;
class LevelController;
class SpawnManager;
class Text;
class Transform;
class GameObject;

// The key icon of the dungeon panel (on the HUD root, which is always awake): hidden, it keeps count of the creative
// unlock arenas completed in this level.
class KeyUI : public Component {
public:
    ObjectRef<Text> KeyText;
    ObjectRef<GameObject> KeyTransform;
    ObjectRef<CanvasGroup> KeyCanvasGroup;
    ObjectRef<GameObject> TargetTransform;

    void Awake() override;
    void OnDestroy() override;
    const std::vector<int>& CompletedDungeons() const { return _completedDungeons; }

private:
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    ObjectRef<tavrill::LevelController> _levelController;
    std::vector<int> _completedDungeons;
    glm::vec3 _startPosition{0.0f};
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill
