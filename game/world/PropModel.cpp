/*
 * Turns a kind name into a mesh, a material and an optional blob shadow on the same object. Awake
 * asks SharedMesh for the geometry first and stops there if the kind is unknown; the look is then
 * taken from a table by kind. Meshes and materials sit in static caches that are never emptied, so
 * they are shared between props and live as long as the program.
 */
#include "game/world/PropModel.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropMeshes.h"

namespace tavrill {

namespace {

// Only "Tree" reads the stage, and only trees and the two rocks read the seed. A new kind needs a
// branch here and, unless it is still, matte and without a blob, a line in LookOf.
bool BuildKind(const std::string& kind, int stage, std::uint32_t seed, Mesh& out) {
    if (kind == "Tree")
        out = PropMeshes::Tree(stage, seed);
    else if (kind == "Rock")
        out = PropMeshes::Rock(seed);
    else if (kind == "GoldRock")
        out = PropMeshes::GoldRock(seed);
    else if (kind == "Building")
        out = PropMeshes::Building();
    else if (kind == "Gate")
        out = PropMeshes::Gate();
    else if (kind == "Chest")
        out = PropMeshes::Chest();
    else if (kind == "Crate")
        out = PropMeshes::Crate();
    else if (kind == "Coin")
        out = PropMeshes::Coin();
    else if (kind == "Box")
        out = MeshGenerator::Box(glm::vec3(1.0f));
    else if (kind == "Cylinder")
        out = MeshGenerator::Cylinder(0.5f, 1.0f);
    else if (kind == "Cone")
        out = MeshGenerator::Cone(0.5f, 1.0f);
    else if (kind == "Sphere")
        out = MeshGenerator::Icosphere(0.5f, 1);
    else
        return false;
    return true;
}

using Key = std::tuple<std::string, int, int, float, float, float, float, float, float>;

struct KindLook {
    SurfaceMotion motion = SurfaceMotion::None;
    float shine = 0.0f;
    float blobRadius = 0.0f;  // 0: no blob shadow
};

KindLook LookOf(const std::string& kind) {
    if (kind == "Tree") return {SurfaceMotion::Sway, 0.0f, 0.55f};
    if (kind == "Rock") return {SurfaceMotion::None, 0.0f, 0.5f};
    if (kind == "GoldRock") return {SurfaceMotion::None, 0.9f, 0.5f};
    if (kind == "Building") return {SurfaceMotion::None, 0.0f, 0.62f};
    if (kind == "Gate") return {SurfaceMotion::None, 0.0f, 0.7f};
    if (kind == "Chest") return {SurfaceMotion::None, 0.6f, 0.45f};
    if (kind == "Crate") return {SurfaceMotion::None, 0.0f, 0.55f};
    if (kind == "Coin") return {SurfaceMotion::None, 1.0f, 0.0f};
    return {};
}

// One material per look, so props that look alike still draw together.
MaterialPtr SharedMaterial(SurfaceMotion motion, float shine) {
    // A still, matte prop gets no material of its own; null is handed to the renderer.
    if (motion == SurfaceMotion::None && shine <= 0.0f) return nullptr;
    static std::map<std::pair<int, float>, MaterialPtr> cache;
    // The lookup inserts an empty entry for a new look, and the reference lets it be filled in
    // place.
    MaterialPtr& material = cache[{static_cast<int>(motion), shine}];
    if (!material) {
        material = std::make_shared<Material>();
        material->SetMotion(motion);
        material->SetShine(shine);
    }
    return material;
}

}  // namespace

MeshPtr PropModel::SharedMesh(const std::string& kind, int stage, int seed, const glm::vec3& size,
                              const glm::vec3& offset) {
    static std::map<Key, MeshPtr> cache;
    // Every value counts, even those the kind ignores: two coins with different seeds get separate
    // meshes.
    Key key{kind, stage, seed, size.x, size.y, size.z, offset.x, offset.y, offset.z};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Mesh raw;
    if (!BuildKind(kind, stage, static_cast<std::uint32_t>(seed), raw)) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    // Scales first and then moves, so Offset is not stretched: with Size 2 and Offset 1, a vertex
    // at 0.5 ends at 2.
    mesh->Append(raw, glm::scale(glm::translate(glm::mat4(1.0f), offset), size));
    cache.emplace(key, mesh);
    return mesh;
}

void PropModel::Awake() {
    MeshPtr mesh = SharedMesh(Kind, Stage, Seed, Size, Offset);
    if (!mesh) {
        Log::Error("PropModel: unknown kind '", Kind, "' on ", GetGameObject()->Name(), "; nothing is drawn");
        return;
    }
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetGameObject()->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetColor(Color);
    const KindLook look = LookOf(Kind);
    // A Shine of 0 is a real choice: it makes a coin matte, while -1 leaves it at the kind's 1.0.
    renderer->SetMaterial(SharedMaterial(look.motion, Shine >= 0.0f ? Shine : look.shine));
    // The wider horizontal side sets the blob: a tree of Size (2, 3, 1) gets 0.55 * 2 = 1.1. A
    // shadow already on the object keeps its radius.
    if (look.blobRadius > 0.0f && !GetComponent<BlobShadow>())
        GetGameObject()->AddComponent<BlobShadow>()->SetRadius(look.blobRadius * std::max(Size.x, Size.z));
}

}  // namespace tavrill
