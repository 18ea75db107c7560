/*
 * Reuses instances by moving them between two records: _parked lists idle ones by prefab, and
 * _spawnedFrom holds those in use with the prefab they return to. Spawn takes a parked instance or
 * creates one, and Despawn parks it at once or queues it for a system that runs at the start of a
 * frame. Both records hold ObjectRefs, since an instance may be destroyed elsewhere, and every
 * spawn gets a new number so that an old timed despawn can't park a later use.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/pool/Poolable.h"

namespace tavrill {

namespace {
void ForEachPoolable(GameObject& root, void (Poolable::*hook)()) {
    // Collected before any hook is called, so a hook that changes the hierarchy doesn't disturb
    // the loop.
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
    // The last one parked is reused first. References to destroyed instances come back null and
    // are dropped on the way.
    while (!parked.empty() && !instance) {
        instance = parked.back().Get();
        parked.pop_back();
    }
    if (!instance) {
        instance = Instantiate(prefab, nullptr);
        // A new instance is switched off so that it takes the same path as a reused one: placed
        // first, then activated, then told through OnSpawn.
        instance->SetActive(false);
    }
    instance->GetTransform().SetParent(parent, false);
    instance->GetTransform().SetPositionAndRotation(position, rotation);
    instance->GetTransform().SetLocalScale(prefab.GetTransform().LocalScale());
    // Numbers start at 1, which leaves 0 free to mean "not spawned". Assigning also replaces a
    // stale record left at the same address.
    _spawnedFrom[instance] = {ObjectRef<GameObject>(instance), &prefab, ++_spawns};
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
        _delayed.push_back({ObjectRef<GameObject>(instance), Time::Now() + delay, SpawnNumber(instance)});
        return;
    }
    ParkNow(instance);
}

void ObjectPool::ParkNow(GameObject* instance) {
    auto it = _spawnedFrom.find(instance);
    // A matching address is not enough: a new object can occupy the address of a destroyed one, so
    // the reference must still lead to this instance.
    if (it == _spawnedFrom.end() || it->second.instance.Get() != instance) {
        if (it != _spawnedFrom.end()) _spawnedFrom.erase(it);
        if (IsParked(_parked, instance)) return;  // despawned twice: it is parked already
        if (!instance->IsDestroying()) {
            Log::Warning("ObjectPool: '", instance->Name(), "' did not come from a pool; destroying it");
            Destroy(instance);
        }
        return;
    }
    const GameObject* prefab = it->second.prefab;
    _spawnedFrom.erase(it);
    // Runs while the instance is still active and under its parent.
    ForEachPoolable(*instance, &Poolable::OnDespawn);
    instance->SetActive(false);
    instance->GetTransform().SetParent(nullptr, false);
    _parked[prefab].emplace_back(instance);
}

void ObjectPool::RunDelayedDespawns() {
    if (_delayed.empty()) return;
    const double now = Time::Now();
    // The due ones leave in the order they were asked for; the rest keep theirs.
    std::size_t waiting = 0;
    // Compacts in place: with A and C due out of A, B, C, D, B moves to slot 0 and D to slot 1,
    // and the list is cut to 2.
    for (std::size_t i = 0; i < _delayed.size(); ++i) {
        if (_delayed[i].at <= now + 1e-5)
            _due.push_back(std::move(_delayed[i]));
        else if (waiting++ != i)
            _delayed[waiting - 1] = std::move(_delayed[i]);
    }
    _delayed.resize(waiting);
    // Hooks run from here may queue new timed despawns; those go to _delayed and leave this list
    // alone.
    for (Delayed& d : _due) {
        GameObject* instance = d.instance.Get();
        // If spawn 7 was parked early and the instance is now out as spawn 8, the timer for 7 is
        // skipped.
        if (!instance || (d.spawn != 0 && SpawnNumber(instance) != d.spawn)) continue;
        ParkNow(instance);
    }
    _due.clear();
}

std::uint64_t ObjectPool::SpawnNumber(const GameObject* instance) const {
    auto it = _spawnedFrom.find(instance);
    return it != _spawnedFrom.end() && it->second.instance.Get() == instance ? it->second.spawn : 0;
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
    // Destroyed instances stay listed until Spawn or ClearAll removes them, so only live
    // references count.
    for (auto& ref : it->second) n += ref ? 1 : 0;
    return n;
}

bool ObjectPool::IsSpawned(const GameObject* instance) const { return SpawnNumber(instance) != 0; }

}  // namespace tavrill
