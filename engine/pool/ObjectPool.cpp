#include "engine/pool/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/pool/Poolable.h"

namespace tavrill {

namespace {
void ForEachPoolable(GameObject& root, void (Poolable::*hook)()) {
    std::vector<Poolable*> poolables;
    root.GetComponentsInChildren(poolables, true);
    for (Poolable* p : poolables) (p->*hook)();
}
bool IsParked(const std::unordered_map<const GameObject*, std::vector<ObjectRef<GameObject>>>& parked,
              const GameObject* instance) {
    for (auto& [prefab, list] : parked)
        for (auto& ref : list)
            if (ref == instance) return true;
    return false;
}
}  // namespace

ObjectPool::ObjectPool() {
    _system = Engine::Current().AddSystem(Stage::FrameStart, [this] { RunDelayedDespawns(); });
}

ObjectPool::~ObjectPool() {
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(_system);
}

GameObject* ObjectPool::Spawn(const GameObject& prefab, const glm::vec3& position, const glm::quat& rotation,
                              Transform* parent) {
    GameObject* instance = nullptr;
    auto& parked = _parked[&prefab];
    while (!parked.empty() && !instance) {
        instance = parked.back().Get();
        parked.pop_back();
    }
    if (!instance) {
        instance = Instantiate(prefab, nullptr);
        instance->SetActive(false);
    }
    instance->GetTransform().SetParent(parent, false);
    instance->GetTransform().SetPositionAndRotation(position, rotation);
    instance->GetTransform().SetLocalScale(prefab.GetTransform().LocalScale());
    _spawnedFrom[instance] = {ObjectRef<GameObject>(instance), &prefab};
    instance->SetActive(true);
    ForEachPoolable(*instance, &Poolable::OnSpawn);
    return instance;
}

GameObject* ObjectPool::Spawn(const GameObject& prefab, Transform* parent) {
    const Transform& t = prefab.GetTransform();
    GameObject* instance = Spawn(prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
    instance->GetTransform().SetLocalPositionAndRotation(t.LocalPosition(), t.LocalRotation());
    return instance;
}

void ObjectPool::Despawn(GameObject* instance, float delay) {
    if (!instance) return;
    if (delay > 0.0f) {
        _delayed.emplace_back(ObjectRef<GameObject>(instance), Time::Now() + delay);
        return;
    }
    ParkNow(instance);
}

void ObjectPool::ParkNow(GameObject* instance) {
    auto it = _spawnedFrom.find(instance);
    if (it == _spawnedFrom.end() || it->second.first.Get() != instance) {
        if (it != _spawnedFrom.end()) _spawnedFrom.erase(it);
        if (IsParked(_parked, instance)) return;  // despawned twice: it is parked already
        if (!instance->IsDestroying()) {
            Log::Warning("ObjectPool: '", instance->Name(), "' did not come from a pool; destroying it");
            Destroy(instance);
        }
        return;
    }
    const GameObject* prefab = it->second.second;
    _spawnedFrom.erase(it);
    // A pending timed despawn must not park the instance once it is spawned again.
    std::erase_if(_delayed, [instance](auto& d) { return d.first == instance; });
    ForEachPoolable(*instance, &Poolable::OnDespawn);
    instance->SetActive(false);
    instance->GetTransform().SetParent(nullptr, false);
    _parked[prefab].emplace_back(instance);
}

void ObjectPool::RunDelayedDespawns() {
    if (_delayed.empty()) return;
    const double now = Time::Now();
    auto due = std::move(_delayed);
    _delayed.clear();
    for (auto& [ref, at] : due) {
        GameObject* instance = ref.Get();
        if (!instance) continue;
        if (at <= now + 1e-5)
            ParkNow(instance);
        else
            _delayed.emplace_back(ref, at);
    }
}

void ObjectPool::ClearAll() {
    for (auto& [prefab, list] : _parked)
        for (auto& ref : list)
            if (GameObject* o = ref.Get()) Destroy(o);
    _parked.clear();
}

std::size_t ObjectPool::ParkedCount(const GameObject& prefab) const {
    auto it = _parked.find(&prefab);
    if (it == _parked.end()) return 0;
    std::size_t n = 0;
    for (auto& ref : it->second) n += ref ? 1 : 0;
    return n;
}

bool ObjectPool::IsSpawned(const GameObject* instance) const {
    auto it = _spawnedFrom.find(instance);
    return it != _spawnedFrom.end() && it->second.first.Get() == instance;
}

}  // namespace tavrill
