#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class GameObject;
class Transform;

// Instances of templates that are reused instead of destroyed. Parked
// instances are inactive; a scene load that destroys them is noticed, not a fault.
class ObjectPool : public EngineService {
public:
    ObjectPool();
    ~ObjectPool() override;
    static ObjectPool& Current() { return Engine::Current().Service<ObjectPool>(); }

    GameObject* Spawn(const GameObject& prefab, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);
    GameObject* Spawn(const GameObject& prefab, Transform* parent);
    template <class T>
    T* Spawn(const T& prefabComponent, const glm::vec3& position, const glm::quat& rotation,
             Transform* parent = nullptr);

    // Parks the instance now, or after `delay` seconds of game time. An object
    // that did not come from a pool is destroyed instead.
    void Despawn(GameObject* instance, float delay = 0.0f);
    // Destroys every parked instance of every pool.
    void ClearAll();

    std::size_t ParkedCount(const GameObject& prefab) const;
    bool IsSpawned(const GameObject* instance) const;

private:
    void ParkNow(GameObject* instance);
    void RunDelayedDespawns();
    // Which spawn of the instance is out now; 0 when it is not out of a pool.
    std::uint64_t SpawnNumber(const GameObject* instance) const;

    struct Spawned {
        ObjectRef<GameObject> instance;  // tells whether the address is still that instance
        const GameObject* prefab;
        std::uint64_t spawn;  // which spawn of the instance this is
    };
    // A timed despawn belongs to one spawn: once the instance is parked (and
    // maybe spawned again) it has nothing more to do.
    struct Delayed {
        ObjectRef<GameObject> instance;
        double at;
        std::uint64_t spawn;  // 0: the instance was not out of a pool when despawned
    };

    std::unordered_map<const GameObject*, std::vector<ObjectRef<GameObject>>> _parked;
    std::unordered_map<const GameObject*, Spawned> _spawnedFrom;
    std::vector<Delayed> _delayed;
    std::vector<Delayed> _due;
    std::uint64_t _spawns = 0;
    Engine::SystemId _system = 0;
};

}  // namespace tavrill

#include "engine/core/GameObject.h"

namespace tavrill {
template <class T>
T* ObjectPool::Spawn(const T& prefabComponent, const glm::vec3& position, const glm::quat& rotation,
                     Transform* parent) {
    GameObject* instance = Spawn(*prefabComponent.GetGameObject(), position, rotation, parent);
    return instance ? instance->GetComponent<T>() : nullptr;
}
}  // namespace tavrill
