#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class MeshRenderer;

// A marker for where something is placed; its mesh only shows while a level is authored.
class SpawnPosition : public Component {
public:
    ObjectRef<MeshRenderer> Renderer;  // the marker's own renderer when unset

    void Awake() override;
};

}  // namespace tavrill
