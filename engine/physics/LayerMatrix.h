/*
 * Keeps one 32-bit mask per layer, in which bit b of _masks[a] says whether a and b collide;
 * SetIgnore writes both directions, so Collide answers the same for either order.
 */
#pragma once
#include <cassert>
#include <cstdint>

namespace tavrill {

// Which of the 32 layers collide with which. Symmetric; everything collides
// until told otherwise.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    bool Collide(int a, int b) const { return (_masks[a] >> b) & 1u; }
    std::uint32_t Mask(int layer) const { return _masks[layer]; }
    void SetIgnore(int a, int b, bool ignore) {
        assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && "IgnoreLayerCollision: layers are 0 to 31");
        if (ignore) {
            // Ignoring 2 and 5 clears bit 5 in mask 2 and bit 2 in mask 5. With a equal to b, both
            // lines clear the same bit.
            _masks[a] &= ~(1u << b);
            _masks[b] &= ~(1u << a);
        } else {
            _masks[a] |= 1u << b;
            _masks[b] |= 1u << a;
        }
    }

private:
    std::uint32_t _masks[kLayerCount] = {
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    };
};

}  // namespace tavrill
