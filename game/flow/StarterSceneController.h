#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// The start-up sequence of "StarterScene": brings the services up, then opens
// the play scene through a black fade.
class StarterSceneController : public Component {
public:
    void Start() override;
};

}  // namespace tavrill
