#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class SphereCollider;
class UserController;
struct EpisodeData;

// A level object: a planet (Episode) or a dungeon level (DungeonEpisode).
class BaseEpisode : public Component {
public:
    int EpisodeNo = 0;
    int DungeonEpisodeNo = -1;
    float WorldSize = 2.0f;  // scale of the characters and pickups spawned on this level
    ObjectRef<SphereCollider> EpisodeCollider;
    ObjectRef<SphereCollider> SeaCollider;
    tavrill::EpisodeType EpisodeType = tavrill::EpisodeType::Normal;
    int EarnedGold = 0;
    int StartGold = 0;
    glm::vec3 ColliderDifference{0.0f};

    void Awake() override;
    virtual void Init() {}
    virtual tavrill::EpisodeType SetEpisodeType() { return tavrill::EpisodeType::Normal; }
    virtual void LoadData(EpisodeData& /*data*/) {}

protected:
    ObjectRef<tavrill::UserController> _userController;
};

}  // namespace tavrill
