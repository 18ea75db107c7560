#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Mesh.h"
#include "game/characters/MobInfo.h"

namespace tavrill {

class GameObject;

// A closed arena with its own walkable mesh and its own enemies; the base of
// every arena kind.
class BaseDungeon : public Component {
public:
    ObjectRef<GameObject> PlayerSpawnPoint;  // where the hero starts when the level begins here
    int DungeonEpisodeNo = 1;
    int DungeonNo = 1;      // counting from 1 within the dungeon episode
    MeshPtr Mesh;           // the walkable ground, in this object's space
    int NavMeshGraph = -1;  // the graph built from Mesh; -1 until built
    std::vector<MobInfo> MobInfos;

    virtual bool EndDungeon() { return true; }
    virtual void OpenGate() {}
    virtual void CloseGate() {}
    virtual void StartDungeon() {}

    // Builds the arena's navigation graph from Mesh (replacing an earlier one).
    void GenerateGraph();
    void OnDestroy() override;

private:
    void RemoveGraph();
};

}  // namespace tavrill
