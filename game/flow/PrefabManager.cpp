/*
 * Indexes the enemy templates by name on waking, so that a MobName leads to its template through
 * one map lookup. Until Awake has run the dictionary is empty and GetMobPrefab returns null, as it
 * does for a name without a template.
 */
#include "game/flow/PrefabManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tavrill {

std::string PrefabManager::KeyOf(const std::string& objectName) {
    std::string key = objectName;
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    return key;
}

void PrefabManager::Awake() {
    if (!Instance) Instance = this;
    _mobDictionary.clear();
    // The order decides key clashes: a template in Mobs beats one in BossMobs, which beats one in
    // GenericMobs.
    for (const auto* list : {&Mobs, &BossMobs, &GenericMobs}) {
        for (const ObjectRef<GameObject>& ref : *list) {
            GameObject* prefab = ref.Get();
            if (!prefab) continue;
            std::string key = KeyOf(prefab->Name());
            // The first template under a key wins; a second one is a data mistake worth a line.
            if (!_mobDictionary.emplace(key, prefab).second)
                Log::Error("PrefabManager: two enemy templates share the key '", key, "'; keeping the first");
        }
    }
}

GameObject* PrefabManager::GetMobPrefab(MobName name) const {
    auto it = _mobDictionary.find(std::string(ToString(name)));
    return it == _mobDictionary.end() ? nullptr : it->second.Get();
}

}  // namespace tavrill
