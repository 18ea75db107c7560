/*
 * Tests generated geometry by measuring it instead of comparing it with stored vertex data. The
 * helpers walk the index list three entries at a time and tell whether a mesh is closed, how much
 * volume it encloses and whether its normals follow its winding; the tests feed them generator and
 * prop meshes. Other tests read positions and colours straight from the vertices. An empty mesh
 * passes both the closed and the winding helper, so a triangle count or a volume is checked beside
 * them.
 */
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/PropMeshes.h"

namespace tavrill {
namespace {

using Key = std::tuple<long, long, long>;
// Rounds a position to a grid of 0.0001 units, so corners stored once per face still get one key
// despite small float differences. For example x = 0.50001 gives 5000, the same as x = 0.5.
Key Weld(const glm::vec3& p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

// Closed and consistently wound: welding corners by position, every directed
// edge a->b is matched by as many b->a edges.
bool IsClosed(const Mesh& mesh, std::string* why) {
    // Counts uses instead of flagging them, because two solids touching along an edge use it twice
    // in each direction and are still closed.
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const Key a = Weld(mesh.vertices[mesh.indices[i + k]].position);
            const Key b = Weld(mesh.vertices[mesh.indices[i + (k + 1) % 3]].position);
            // An edge whose ends weld together, as in a triangle collapsed to a line at a pole,
            // has no length and would only be its own reverse.
            if (a != b) ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        // A hole leaves some a->b without its b->a. A flipped neighbour shows up too: both
        // triangles then add to a->b, giving 2 against 0.
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) {
            *why = "unmatched edge";
            return false;
        }
    }
    return true;
}

// Divergence theorem: positive only when faces point outward.
float SignedVolume(const Mesh& mesh) {
    // Summed in double, since large positive and negative terms may cancel and float rounding
    // would build up over many triangles.
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        // Signed volume of the tetrahedron between the origin and this triangle. Faces turned
        // towards the origin subtract, so for a closed mesh the total does not depend on where the
        // origin lies.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

// Every stored normal agrees with its triangle's winding.
bool NormalsMatchWinding(const Mesh& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const glm::vec3 n = glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a.position,
                                       mesh.vertices[mesh.indices[i + 2]].position - a.position);
        // The cross product's length is twice the triangle's area; near zero it has no usable
        // direction, and normalizing it could give NaN.
        if (glm::length(n) < 1e-10f) continue;
        // All three corners must lie within about 8 degrees of the face normal, so smoothly shaded
        // normals on a coarse mesh would fail.
        for (int k = 0; k < 3; ++k)
            if (glm::dot(glm::normalize(n), mesh.vertices[mesh.indices[i + k]].normal) < 0.99f) return false;
    }
    return true;
}

struct SolidCase {
    const char* name;
    std::function<Mesh()> make;
    float volume;     // analytic volume of the smooth shape; 0: only the sign is checked
    float tolerance;  // relative, low-poly shapes are a bit smaller than the smooth ones
};

TEST(MeshGenerator, SolidsAreClosedOutwardAndTheRightSize) {
    const float pi = Math::kPi;
    // The cone is pi * 1 * 1 * 3 / 3 = pi. The capsule's 3.0 is its full height, so the straight
    // part is 3 - 2 * 0.5 = 2 long, plus one sphere of radius 0.5. A 64-sided cylinder holds about
    // 0.16% less than a round one, well inside its 1%.
    const SolidCase cases[] = {
        {"icosphere", [] { return MeshGenerator::Icosphere(1.0f, 3); }, 4.0f / 3.0f * pi, 0.03f},
        {"uv sphere", [] { return MeshGenerator::UvSphere(1.0f, 32, 16); }, 4.0f / 3.0f * pi, 0.04f},
        {"box",
         [] {
             return MeshGenerator::Box({1, 2, 3});
         },
         6.0f, 1e-4f},
        {"cylinder", [] { return MeshGenerator::Cylinder(1.0f, 2.0f, 64); }, 2.0f * pi, 0.01f},
        {"cone", [] { return MeshGenerator::Cone(1.0f, 3.0f, 64); }, pi, 0.01f},
        {"capsule", [] { return MeshGenerator::Capsule(0.5f, 3.0f, 48, 12); },
         pi * 0.25f * 2.0f + 4.0f / 3.0f * pi * 0.125f, 0.02f},
        {"torus", [] { return MeshGenerator::Torus(1.0f, 0.25f, 64, 32); }, 2.0f * pi * pi * 1.0f * 0.0625f, 0.02f},
        {"tree", [] { return PropMeshes::Tree(0); }, 0, 0},
        {"stump", [] { return PropMeshes::Tree(PropMeshes::kTreeStages - 1); }, 0, 0},
        {"rock", [] { return PropMeshes::Rock(4); }, 0, 0},
        {"gold rock", [] { return PropMeshes::GoldRock(4); }, 0, 0},
        {"building", [] { return PropMeshes::Building(); }, 0, 0},
        {"gate", [] { return PropMeshes::Gate(); }, 0, 0},
        {"chest", [] { return PropMeshes::Chest(); }, 0, 0},
        {"coin", [] { return PropMeshes::Coin(); }, 0, 0},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = c.make();
        ASSERT_GT(mesh.TriangleCount(), 0u);
        std::string why;
        EXPECT_TRUE(IsClosed(mesh, &why)) << why;
        EXPECT_TRUE(NormalsMatchWinding(mesh));
        const float volume = SignedVolume(mesh);
        EXPECT_GT(volume, 0.0f) << "faces point inward";
        if (c.volume > 0) {
            EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
        }
    }
}

// In a convex solid around the origin, the vector to a face's middle and the face's normal point
// the same way. Checking each face finds a single inverted one that a positive total volume could
// hide.
TEST(MeshGenerator, ConvexSolidsFaceAwayFromTheirCentre) {
    for (const Mesh& mesh : {MeshGenerator::Icosphere(1.0f, 1), MeshGenerator::Box(glm::vec3(2.0f)),
                             MeshGenerator::Cylinder(), MeshGenerator::Cone(), MeshGenerator::Capsule()})
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec3 centroid =
                (mesh.vertices[mesh.indices[i]].position + mesh.vertices[mesh.indices[i + 1]].position +
                 mesh.vertices[mesh.indices[i + 2]].position) /
                3.0f;
            ASSERT_GT(glm::dot(mesh.vertices[mesh.indices[i]].normal, centroid), 0.0f);
        }
}

TEST(MeshGenerator, FacingQuadsLookTowardsMinusZ) {
    for (const Mesh& mesh : {MeshGenerator::Quad(), MeshGenerator::GradientDisc(glm::vec4(1), glm::vec4(0), 12)})
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
            const glm::vec3 n = glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a,
                                           mesh.vertices[mesh.indices[i + 2]].position - a);
            // Strictly below zero, so a triangle without area, whose n.z is 0, fails as well.
            ASSERT_LT(n.z, 0.0f);
        }
}

TEST(MeshGenerator, CapPatchLiesOnItsSphereAndFacesOut) {
    CapPatchDesc desc;
    // Must be unit length, because the angle check below takes dot products with it directly.
    desc.center = glm::normalize(glm::vec3(0.3f, -0.5f, 0.8f));
    desc.angularRadius = 0.4f;
    desc.sphereRadius = 12.0f;
    desc.height = 0.5f;
    desc.colorNoise = 0.2f;
    const Mesh mesh = MeshGenerator::CapPatch(desc);
    ASSERT_GT(mesh.TriangleCount(), 0u);
    EXPECT_TRUE(NormalsMatchWinding(mesh));
    float maxAngle = 0.0f;
    for (const MeshVertex& v : mesh.vertices) {
        // 12 + 0.5: the height is added to the sphere radius over the whole patch.
        EXPECT_NEAR(glm::length(v.position), 12.5f, 1e-3f);
        // The clamp keeps a dot product rounded slightly above 1 out of acos, which would return
        // NaN.
        maxAngle =
            std::max(maxAngle, std::acos(std::clamp(glm::dot(glm::normalize(v.position), desc.center), -1.0f, 1.0f)));
        EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.9f);
        EXPECT_LE(v.color.g, 1.0f);
    }
    // The rim has to reach the asked angle, not merely stay inside it.
    EXPECT_NEAR(maxAngle, desc.angularRadius, 1e-3f);

    // Noise varies faces but stays near the asked colour.
    float minGreen = 1.0f, maxGreen = 0.0f;
    for (const MeshVertex& v : mesh.vertices) {
        minGreen = std::min(minGreen, v.color.g);
        maxGreen = std::max(maxGreen, v.color.g);
    }
    EXPECT_GT(maxGreen - minGreen, 0.02f);
    // Noise of 0.2 may darken a face to 0.8 of the colour; 0.79 leaves room for rounding.
    EXPECT_GE(minGreen, desc.color.g * 0.79f);
}

TEST(MeshGenerator, CapPatchWallsRiseAndSkirtsDropAtTheRim) {
    CapPatchDesc desc;
    desc.sphereRadius = 10.0f;
    desc.height = 0.2f;
    desc.wallHeight = 0.6f;
    desc.skirtDepth = 0.5f;
    const Mesh mesh = MeshGenerator::CapPatch(desc);
    float lowest = 1e9f, highest = 0.0f;
    bool wallColored = false;
    for (const MeshVertex& v : mesh.vertices) {
        lowest = std::min(lowest, glm::length(v.position));
        highest = std::max(highest, glm::length(v.position));
        wallColored = wallColored || v.color == desc.wallColor;
    }
    // The wall's top is 10 + 0.2 + 0.6. The skirt's foot is 10 - 0.5, so its depth counts from the
    // sphere radius, not from the raised surface.
    EXPECT_NEAR(highest, 10.8f, 1e-3f);
    EXPECT_NEAR(lowest, 9.5f, 1e-3f);
    EXPECT_TRUE(wallColored);
    // The wall's inner side faces the middle of the arena, its outer side away.
    int inward = 0, outward = 0;
    for (const MeshVertex& v : mesh.vertices) {
        // Takes out the part along the centre axis, leaving the direction away from the middle. A
        // vertex exactly on the axis leaves zero, which normalizes to NaN; both comparisons are
        // then false and it counts on neither side.
        const glm::vec3 sideways = v.position - desc.center * glm::dot(v.position, desc.center);
        const float s = glm::dot(v.normal, glm::normalize(sideways));
        // Walls stand radially, so they lean with the planet: not quite sideways.
        if (s < -0.5f) ++inward;
        if (s > 0.5f) ++outward;
    }
    EXPECT_GT(inward, 0);
    EXPECT_GT(outward, 0);
}

TEST(PropMeshes, TreesLoseLeavesStageByStageDownToAStump) {
    auto leaves = [](const Mesh& m) {
        int n = 0;
        // Leaves are recognised by colour alone: green must exceed both red and blue by more than
        // 0.1.
        for (const auto& v : m.vertices) n += v.color.g > v.color.r + 0.1f && v.color.g > v.color.b + 0.1f;
        return n;
    };
    auto height = [](const Mesh& m) {
        float top = 0.0f;
        for (const auto& v : m.vertices) top = std::max(top, v.position.y);
        return top;
    };
    for (int stage = 1; stage < PropMeshes::kTreeStages; ++stage) {
        SCOPED_TRACE(stage);
        const Mesh before = PropMeshes::Tree(stage - 1), after = PropMeshes::Tree(stage);
        EXPECT_LT(height(after), height(before));
        // Once a tree is bare the count cannot drop further, so the strict comparison applies only
        // while leaves remain.
        if (leaves(before) > 0) {
            EXPECT_LT(leaves(after), leaves(before));
        }
    }
    EXPECT_EQ(leaves(PropMeshes::Tree(3)), 0);
    EXPECT_LT(height(PropMeshes::Tree(4)), 0.2f);
    // Out of range stages clamp instead of reading past the table.
    EXPECT_EQ(PropMeshes::Tree(99).TriangleCount(), PropMeshes::Tree(PropMeshes::kTreeStages - 1).TriangleCount());
    EXPECT_EQ(PropMeshes::Tree(-1).TriangleCount(), PropMeshes::Tree(0).TriangleCount());
}

TEST(PropMeshes, PropsCarryTheirColoursInTheVertices) {
    const Mesh gold = PropMeshes::GoldRock(2), rock = PropMeshes::Rock(2);
    auto yellowish = [](const Mesh& m) {
        for (const auto& v : m.vertices)
            if (v.color.r > 0.8f && v.color.b < 0.5f) return true;
        return false;
    };
    EXPECT_TRUE(yellowish(gold));
    EXPECT_FALSE(yellowish(rock));
    for (const Mesh& m : {PropMeshes::Building(), PropMeshes::Gate(), PropMeshes::Chest(), PropMeshes::Tree(0)}) {
        float lowest = 1e9f;
        for (const auto& v : m.vertices) lowest = std::min(lowest, v.position.y);
        EXPECT_NEAR(lowest, 0.0f, 0.02f) << "props stand on the origin";
    }
}

TEST(Mesh, AppendWithAMirrorKeepsFacesOutward) {
    Mesh mesh;
    // Negating x has determinant -1, which turns every triangle inside out unless its index order
    // is reversed as well. With the old order the unit box would measure -1 instead of 1.
    mesh.Append(MeshGenerator::Box(),
                glm::mat4(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1)));
    EXPECT_NEAR(SignedVolume(mesh), 1.0f, 1e-4f);
    EXPECT_TRUE(NormalsMatchWinding(mesh));
}

}  // namespace
}  // namespace tavrill
