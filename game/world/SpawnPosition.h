#pragma once
#include "engine/core/Component.h"

namespace tavrill {

class MeshRenderer;

// A marker for where something is placed; its mesh only shows while a level is authored.
class SpawnPosition : public Component {
public:
    MeshRenderer* Renderer = nullptr;  // the marker's own renderer when unset

    void Awake() override;
};

}  // namespace tavrill
