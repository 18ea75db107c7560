#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class BasePlayerController;
class CameraController;
class Canvas;
class CreativeController;
class GameObject;
class HPBarComponent;
class SpawnManager;

// Creates, finds and recycles the health bars over the characters of a fight,
// one per character, and shows them only while the game is played.
class WorldCanvas : public Component {
public:
    static inline ObjectRef<WorldCanvas> Instance;

    ObjectRef<tavrill::CameraController> CameraController;  // the game's when unset
    ObjectRef<SpawnManager> PlayerSpawnManager;             // the game's when unset
    ObjectRef<tavrill::Canvas> Canvas;
    ObjectRef<GameObject> HPBarPlayerPrefab;
    ObjectRef<GameObject> HPBarPrefab;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowHPBar(BasePlayerController* player);
    void HideHPBar(BasePlayerController* player);
    void ResetHPBars();
    void CreatePlayersHpBar();
    void CreateMobsHpBars();

    HPBarComponent* FindHPBar(const BasePlayerController* player) const;
    std::size_t HPBarCount() const { return _hpBarDict.size(); }

private:
    struct Entry {
        ObjectRef<BasePlayerController> Player;
        ObjectRef<HPBarComponent> Bar;
        std::vector<Subscription> Handlers;  // on the character's own events
    };

    HPBarComponent* CreateHPBar(BasePlayerController* player, GameObject* prefab);
    void Subscribe(Entry& entry);
    void OnStateChanged(GameState state);
    void ShowAll();
    void HideAll();
    void RemoveMobBars();
    void RemoveBar(BasePlayerController* player);
    Entry* Find(const BasePlayerController* player);
    BasePlayerController* Hero() const;
    float WorldSize() const;

    std::vector<Entry> _hpBarDict;  // in creation order
    ObjectRef<CreativeController> _creativeController;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill
