/*
 * Turns an arena's mesh into a navigation graph registered with the NavService and takes it out
 * again. NavMeshGraph holds the handle of that graph; rebuilding removes the old graph first, so
 * an arena owns at most one at a time.
 */
#include "game/world/BaseDungeon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavService.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/world/BaseEpisode.h"

namespace tavrill {

namespace {

float LevelScale() {
    GameController* game = GameController::Instance.Get();
    LevelController* levels = game ? game->LevelController() : nullptr;
    if (!levels || !levels->CurrentEpisode) return 1.0f;
    return levels->CurrentEpisode->GetTransform().LossyScale().x;
}

}  // namespace

void BaseDungeon::GenerateGraph() {
    RemoveGraph();
    if (!Mesh) return;
    NavService& nav = Engine::Current().Service<NavService>();
    std::vector<glm::vec3> vertices;
    vertices.reserve(Mesh->vertices.size());
    for (const MeshVertex& v : Mesh->vertices) vertices.push_back(v.position);
    NavMeshSource source{vertices, Mesh->indices};
    // The vertices stay in object space; the source places them with the arena's own position and
    // rotation, but takes its uniform scale from the current episode's x scale, or 1 without an
    // episode.
    source.Position = GetTransform().Position();
    source.Rotation = GetTransform().Rotation();
    source.Scale = glm::vec3(LevelScale());
    NavGraph graph;
    if (!graph.Build(source).Ok()) {
        // The handle is still -1 here, because the old graph was removed before the build.
        Log::Warning("Dungeon ", DungeonNo, ": its ground gives no walkable graph");
        return;
    }
    NavMeshGraph = nav.AddGraph(std::move(graph));
}

void BaseDungeon::RemoveGraph() {
    if (NavMeshGraph < 0) return;
    if (auto* nav = Engine::Current().FindService<NavService>()) nav->RemoveGraph(NavMeshGraph);
    NavMeshGraph = -1;
}

void BaseDungeon::OnDestroy() { RemoveGraph(); }

}  // namespace tavrill
