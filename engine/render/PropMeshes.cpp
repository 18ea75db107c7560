/*
 * Builds low-poly props by appending coloured primitives, each moved into place by its own matrix,
 * to one mesh. The natural props push the corners of icospheres in or out with a hash of position
 * and seed, so the same seed gives the same shape. Most props end with a colour jitter over the
 * finished mesh, which is why it comes after the last Append. Heights are worked out from the
 * ground up, with parts overlapping slightly or standing proud of each other so that no gaps or
 * coinciding faces show.
 */
#include "engine/render/PropMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/MathUtil.h"
#include "engine/render/MeshGenerator.h"

namespace tavrill::PropMeshes {
namespace {

using glm::vec3;
using glm::vec4;

const vec4 kBark{0.45f, 0.30f, 0.19f, 1};
const vec4 kCutWood{0.86f, 0.72f, 0.50f, 1};
const vec4 kLeaves[3] = {{0.16f, 0.52f, 0.18f, 1}, {0.24f, 0.62f, 0.21f, 1}, {0.34f, 0.72f, 0.25f, 1}};
const vec4 kStone{0.58f, 0.58f, 0.62f, 1};
const vec4 kDarkStone{0.45f, 0.46f, 0.52f, 1};
const vec4 kGold{1.0f, 0.78f, 0.22f, 1};
const vec4 kDeepGold{0.86f, 0.6f, 0.12f, 1};
const vec4 kBrick{0.62f, 0.32f, 0.24f, 1};
const vec4 kPlank{0.74f, 0.53f, 0.3f, 1};
const vec4 kPaleGold{1.0f, 0.88f, 0.45f, 1};
const vec4 kPlaster{0.95f, 0.89f, 0.78f, 1};
const vec4 kRoof{0.83f, 0.33f, 0.27f, 1};
const vec4 kWood{0.58f, 0.38f, 0.22f, 1};
const vec4 kWindow{0.45f, 0.70f, 0.90f, 1};

// The matrix scales first, then turns, then moves, so a scale acts along the part's own axes
// before the turn. The lids and roofs laid on their side below depend on that order.
glm::mat4 Place(const vec3& position, const vec3& eulerDegrees = vec3(0), const vec3& scale = vec3(1)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(Math::Euler(eulerDegrees));
    return glm::scale(m, scale);
}

float Noise(const vec3& p, std::uint32_t seed) {
    // Same corner, same offset: quantise so the triangles meeting there stay joined.
    const auto q = [](float v) { return static_cast<std::int32_t>(std::lround(v * 1000.0f)); };
    std::uint32_t h = seed * 0x9e3779b9u;
    for (std::int32_t v : {q(p.x), q(p.y), q(p.z)}) {
        h ^= static_cast<std::uint32_t>(v) + 0x7f4a7c15u + (h << 6) + (h >> 2);
        h *= 0x85ebca6bu;
        h ^= h >> 13;
    }
    // The low 16 bits give a value from 0 to 1, both ends included.
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// A lumpy flat-shaded boulder: an icosphere with every corner pushed in or out.
Mesh Boulder(std::uint32_t seed, const vec4& color, float lumpiness, int subdivisions) {
    Mesh mesh = MeshGenerator::Icosphere(0.5f, subdivisions, color);
    // The noise is centred on zero, so a lumpiness of 0.45 scales a corner's distance from the
    // centre by 0.775 to 1.225.
    for (auto& v : mesh.vertices) v.position *= 1.0f + lumpiness * (Noise(v.position, seed) - 0.5f);
    mesh.Flatten();
    return mesh;
}

}  // namespace

Mesh Tree(int stage, std::uint32_t seed) {
    // Out-of-range stages are pulled in: -2 builds the full tree, 9 the stump.
    stage = std::clamp(stage, 0, kTreeStages - 1);
    Mesh tree;
    // Stages 0, 1, 2 and 3 give 3, 2, 1 and 0 layers, and so trunks of 0.90, 0.75, 0.60 and 0.45.
    const int layers = 3 - std::min(stage, 3);  // stage 3: bare trunk, stage 4: stump
    if (stage < kTreeStages - 1) {
        const float trunkHeight = 0.45f + 0.15f * static_cast<float>(layers);
        tree.Append(MeshGenerator::Cylinder(0.07f, trunkHeight, 6, kBark), Place({0, trunkHeight / 2, 0}));
        for (int i = 0; i < layers; ++i) {
            // Layers start at 0.38, 0.60 and 0.82 and are 0.42 tall, so neighbours overlap by
            // 0.20. Chopping drops the highest index first, which leaves the lower layers where
            // they were.
            const float y = 0.38f + 0.22f * static_cast<float>(i);
            const float r = 0.40f - 0.09f * static_cast<float>(i);
            // Seed 1 turns the layers by 11, 28 and 45 degrees. Seeds that differ by 7 share these
            // angles and differ in the colour jitter alone.
            const float twist = 17.0f * static_cast<float>(i) + 11.0f * static_cast<float>(seed % 7);
            tree.Append(MeshGenerator::Cone(r, 0.42f, 7, kLeaves[i]), Place({0, y + 0.21f, 0}, {0, twist, 0}));
        }
        if (layers == 0)
            tree.Append(MeshGenerator::Cylinder(0.035f, 0.18f, 3, kBark), Place({0.07f, 0.4f, 0}, {0, 0, -50}));
    } else {
        tree.Append(MeshGenerator::Cylinder(0.09f, 0.14f, 7, kBark), Place({0, 0.07f, 0}));
        // The pale disc spans 0.139 to 0.151, so it sinks a little into the bark, which ends at
        // 0.14, and shows above it.
        tree.Append(MeshGenerator::Cylinder(0.075f, 0.012f, 7, kCutWood), Place({0, 0.145f, 0}));
    }
    tree.JitterFaceColors(0.06f, seed);
    return tree;
}

Mesh Rock(std::uint32_t seed) {
    Mesh rock;
    rock.Append(Boulder(seed, kStone, 0.45f, 1), Place({0, 0.26f, 0}, {0, 0, 0}, {0.9f, 0.6f, 0.75f}));
    // The next seed gives the small stone lumps of its own instead of a copy of the big one's.
    rock.Append(Boulder(seed + 1, kDarkStone, 0.5f, 0), Place({0.3f, 0.13f, 0.12f}, {0, 40, 0}, {0.42f, 0.3f, 0.38f}));
    rock.JitterFaceColors(0.08f, seed);
    return rock;
}

// A gold vein reads from afar by its colour and its crown of crystals: a
// golden lump on a grey foot, with pointed shards standing out of it.
Mesh GoldRock(std::uint32_t seed) {
    Mesh rock;
    rock.Append(Boulder(seed + 7, kDarkStone, 0.4f, 0), Place({0, 0.1f, 0}, {0, 20, 0}, {0.95f, 0.3f, 0.8f}));
    rock.Append(Boulder(seed, kDeepGold, 0.35f, 1), Place({0, 0.3f, 0}, {0, 0, 0}, {0.75f, 0.5f, 0.65f}));
    struct Shard {
        vec3 at, tilt;
        float radius, height;
    };
    const Shard shards[] = {{{0.0f, 0.5f, 0.0f}, {0, 0, 0}, 0.11f, 0.42f},
                            {{0.17f, 0.42f, -0.06f}, {0, 0, -28}, 0.09f, 0.32f},
                            {{-0.18f, 0.4f, 0.02f}, {0, 0, 32}, 0.08f, 0.3f},
                            {{0.02f, 0.4f, -0.2f}, {-30, 0, 0}, 0.07f, 0.26f},
                            {{-0.04f, 0.42f, 0.18f}, {28, 0, 0}, 0.07f, 0.24f}};
    // The count must match the table above. Even entries are gold and odd ones pale gold.
    for (int i = 0; i < 5; ++i) {
        const Shard& s = shards[i];
        // Lifting by 0.4 of the height instead of half sinks a tenth of the shard below its
        // anchor: the upright one is 0.42 tall and starts at 0.458 under an anchor at 0.5. The
        // extra 37 degrees per shard keeps their facets from lining up.
        rock.Append(MeshGenerator::Cone(s.radius, s.height, 5, i % 2 ? kPaleGold : kGold),
                    Place(s.at + vec3(0, s.height * 0.4f, 0), s.tilt + vec3(0, 37.0f * i, 0)));
    }
    rock.JitterFaceColors(0.06f, seed);
    return rock;
}

Mesh Building() {
    Mesh b;
    // The parts stack without gaps: the foot ends at 0.08, the walls run from there to 0.63, and
    // the roof from there to 1.05.
    b.Append(MeshGenerator::Box({0.9f, 0.08f, 0.8f}, kDarkStone), Place({0, 0.04f, 0}));
    b.Append(MeshGenerator::Box({0.8f, 0.55f, 0.7f}, kPlaster), Place({0, 0.355f, 0}));
    // Four-sided cone turned 45 degrees is a hipped roof over the square walls.
    b.Append(MeshGenerator::Cone(0.66f, 0.42f, 4, kRoof), Place({0, 0.84f, 0}, {0, 45, 0}, {1.0f, 1.0f, 0.9f}));
    // The chimney: brick with a darker cap, so it reads as one from above.
    b.Append(MeshGenerator::Box({0.12f, 0.32f, 0.12f}, kBrick), Place({0.22f, 0.95f, 0.12f}));
    b.Append(MeshGenerator::Box({0.16f, 0.04f, 0.16f}, kDarkStone), Place({0.22f, 1.12f, 0.12f}));
    b.Append(MeshGenerator::Box({0.2f, 0.32f, 0.04f}, kWood), Place({0, 0.24f, -0.36f}));
    for (float x : {-0.26f, 0.26f})
        b.Append(MeshGenerator::Box({0.15f, 0.15f, 0.04f}, kWindow), Place({x, 0.42f, -0.36f}));
    // These two windows sit on the +X wall; the -X wall stays blank.
    for (float z : {-0.15f, 0.15f})
        b.Append(MeshGenerator::Box({0.04f, 0.15f, 0.15f}, kWindow), Place({0.41f, 0.42f, z}));
    // A fixed seed makes each call return the same colours.
    b.JitterFaceColors(0.04f, 3);
    return b;
}

Mesh Gate() {
    Mesh g;
    for (float x : {-0.45f, 0.45f}) {
        g.Append(MeshGenerator::Box({0.22f, 0.9f, 0.22f}, kStone), Place({x, 0.45f, 0}));
        g.Append(MeshGenerator::Box({0.28f, 0.08f, 0.28f}, kDarkStone), Place({x, 0.94f, 0}));
    }
    g.Append(MeshGenerator::Box({1.2f, 0.14f, 0.3f}, kWood), Place({0, 1.0f, 0}));
    // A three-sided cylinder laid along X serves as the ridged roof, stretched in depth by 1.4.
    g.Append(MeshGenerator::Cylinder(0.16f, 1.3f, 3, kRoof), Place({0, 1.11f, 0}, {0, 0, 90}, {1.0f, 1.0f, 1.4f}));
    // Both leaves turn about their own centres, by 25 degrees in opposite directions, so the gate
    // stands ajar.
    for (float x : {-0.17f, 0.17f})
        g.Append(MeshGenerator::Box({0.3f, 0.72f, 0.05f}, kWood), Place({x, 0.38f, 0}, {0, x > 0 ? -25.0f : 25.0f, 0}));
    g.JitterFaceColors(0.05f, 5);
    return g;
}

Mesh Chest() {
    Mesh c;
    c.Append(MeshGenerator::Box({0.7f, 0.34f, 0.45f}, kWood), Place({0, 0.17f, 0}));
    // A flattened log along X makes the rounded lid.
    c.Append(MeshGenerator::Cylinder(0.225f, 0.7f, 10, kWood), Place({0, 0.34f, 0}, {0, 0, 90}, {0.6f, 1.0f, 1.0f}));
    for (float x : {-0.25f, 0.25f}) {
        // The bands are 0.02 deeper than the 0.45 box, so they stand out by 0.01 at front and
        // back.
        c.Append(MeshGenerator::Box({0.06f, 0.36f, 0.47f}, kGold), Place({x, 0.18f, 0}));
        c.Append(MeshGenerator::Cylinder(0.235f, 0.06f, 8, kGold),
                 Place({x, 0.34f, 0}, {0, 0, 90}, {0.62f, 1.0f, 1.0f}));
    }
    c.Append(MeshGenerator::Box({0.12f, 0.14f, 0.05f}, kPaleGold), Place({0, 0.32f, -0.235f}));
    c.JitterFaceColors(0.05f, 7);
    return c;
}

Mesh Crate() {
    Mesh c;
    c.Append(MeshGenerator::Box({0.9f, 0.9f, 0.9f}, kPlank), Place({0, 0.45f, 0}));
    // Dark battens round every face's rim and a diagonal brace across the front and the sides.
    for (float y : {0.04f, 0.86f})
        for (float z : {-0.44f, 0.44f}) c.Append(MeshGenerator::Box({0.94f, 0.09f, 0.06f}, kWood), Place({0, y, z}));
    for (float x : {-0.44f, 0.44f})
        for (float z : {-0.44f, 0.44f}) c.Append(MeshGenerator::Box({0.07f, 0.9f, 0.07f}, kWood), Place({x, 0.45f, z}));
    // At 45 degrees a brace of 1.12 spans about 0.79 both across and up, which keeps it within the
    // 0.9 face.
    c.Append(MeshGenerator::Box({1.12f, 0.08f, 0.04f}, kWood), Place({0, 0.45f, -0.46f}, {0, 0, 45}));
    for (float x : {-0.46f, 0.46f})
        c.Append(MeshGenerator::Box({0.04f, 0.08f, 1.12f}, kWood), Place({x, 0.45f, 0}, {45, 0, 0}));
    c.JitterFaceColors(0.06f, 11);
    return c;
}

Mesh Coin() {
    Mesh c;
    // All three parts share one centre and grow thicker inwards, 0.07, 0.09 and 0.10, so the inner
    // ones stand out on both faces.
    c.Append(MeshGenerator::Cylinder(0.3f, 0.07f, 12, kGold), Place({0, 0.3f, 0}, {90, 0, 0}));
    c.Append(MeshGenerator::Cylinder(0.2f, 0.09f, 8, kPaleGold), Place({0, 0.3f, 0}, {90, 0, 0}));
    c.Append(MeshGenerator::Box({0.06f, 0.2f, 0.1f}, kGold), Place({0, 0.3f, 0}));
    return c;
}

}  // namespace tavrill::PropMeshes
