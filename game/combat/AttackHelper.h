#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/combat/AttackDirect.h"

namespace tavrill {

class BasePlayerController;
class CreativeController;
class GameObject;

// Turns an attack request (direction, pattern, flags, speed) into launched
// attack objects taken from the pool. One per attack state entry; the arrows
// it launched share its ricochet list and may outlive it.
class AttackHelper {
public:
    struct AttackOptions {
        bool IsRicochet = false;
        bool IsBouncing = false;
        bool IsBackArrow = false;
        bool IsTreeCrossArrow = false;
        bool IsSideArrow = false;
        bool IsTwoFrontArrow = false;
        bool IsTwiceFrontAttack = false;
        float AttackSpeed = 10.0f;  // launch speed; the hero's arrows fly at 50
    };

    static constexpr float kTwoArrowOffset = 0.3f;     // each of two parallel arrows, to the side of the model
    static constexpr float kCrossAngle = 45.0f;        // degrees off forward of the diagonal arrows and lobs
    static constexpr float kDelayedAttackTime = 0.2f;  // seconds before the second volley

    explicit AttackHelper(BasePlayerController* playerController);

    void HandleAttack(const AttackOptions& options);
    void CreateAttack(const glm::vec3& direction, bool isRicochet, bool isBouncing, float speed);
    void CreateAttackTwo(const glm::vec3& direction, const glm::vec3& left, bool isRicochet, bool isBouncing,
                         float speed);
    void CreateTreeCrossArrow(const glm::vec3& forward, const glm::vec3& up, bool isRocochet, bool isBouncing,
                              float speed);
    static void GetCrossDirections(const glm::vec3& forward, const glm::vec3& up, glm::vec3& leftCross,
                                   glm::vec3& rightCross);
    void DelayedAttack(const glm::vec3& direction, bool isRicochet, bool isBouncing, float speed);
    void DelayedAttackTwo(const glm::vec3& direction, const glm::vec3& left, bool isRicochet, bool isBouncing,
                          float speed);

    glm::vec3 CalculateProjectile(GameObject* me, GameObject* meChild, GameObject* target, float speed,
                                  glm::vec3& gravityVector) const;
    glm::vec3 CalculateProjectileWithAngle(GameObject* me, GameObject* meChild, GameObject* target, float speed,
                                           float angle, glm::vec3& gravityVector) const;
    void CalculateAndProjectileAttack(GameObject* me, GameObject* meChild, GameObject* target, float speed,
                                      int attackIndex);
    void CalculateCrossAndProjectileAttack(GameObject* me, GameObject* meChild, GameObject* target, float speed,
                                           int attackIndex);
    void CreateProjectileAttackWithGravity(const glm::vec3& speedV3, float vx0, int attackIndex,
                                           const glm::vec3& gravityDirection);

    const RicochetList& Ricochets() const { return *_ricochetList; }

private:
    // Launches one direct attack from a point (the model's position unless offset).
    void LaunchDirect(const glm::vec3& position, const glm::vec3& direction, bool isRicochet, bool isBouncing,
                      float speed);
    void FillRicochetList();
    GameObject* Model() const;
    static Routine DelayedRoutine(AttackHelper helper, glm::vec3 direction, glm::vec3 left, bool two, bool isRicochet,
                                  bool isBouncing, float speed);

    ObjectRef<BasePlayerController> _playerController;
    std::shared_ptr<RicochetList> _ricochetList = std::make_shared<RicochetList>();
    ObjectRef<CreativeController> _creativeController;
};

}  // namespace tavrill
