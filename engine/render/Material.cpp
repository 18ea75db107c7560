/*
 * Gives each material its own id from a shared atomic counter starting at 1; a copy takes over all
 * settings of its source but not the id.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace tavrill {
namespace {
std::uint32_t NextMaterialId() {
    static std::atomic<std::uint32_t> next{1};
    return next++;
}
}  // namespace

Material::Material(const glm::vec4& color, bool unlit) : _color(color), _unlit(unlit), _id(NextMaterialId()) {}
Material::Material(const Material& other)
    : _color(other._color),
      _unlit(other._unlit),
      _forceTransparent(other._forceTransparent),
      _motion(other._motion),
      _shine(other._shine),
      _id(NextMaterialId()) {}

}  // namespace tavrill
