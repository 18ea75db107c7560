#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class GameObject;

// The hero's template and the enemy templates by name.
class PrefabManager : public Component {
public:
    static inline ObjectRef<PrefabManager> Instance;

    ObjectRef<GameObject> PlayerPrefab;
    std::vector<ObjectRef<GameObject>> Mobs;
    std::vector<ObjectRef<GameObject>> BossMobs;
    std::vector<ObjectRef<GameObject>> GenericMobs;

    void Awake() override;
    GameObject* GetMobPrefab(MobName name) const;
    GameObject* GetPlayerPrefab() const { return PlayerPrefab.Get(); }

    // A template's key: its object name with every space removed.
    static std::string KeyOf(const std::string& objectName);

private:
    std::map<std::string, ObjectRef<GameObject>> _mobDictionary;
};

}  // namespace tavrill
