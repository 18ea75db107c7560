#pragma once
#include "engine/core/Engine.h"

namespace tavrill {

// Connects input and the interface for a running game: presses, drags and
// releases reach the interface first (a press on a button is not also a
// joystick drag), and before every frame's interface pass the interface
// learns the screen size and the camera the scene is drawn with.
class InterfaceWiring {
public:
    explicit InterfaceWiring(Engine& engine);
    ~InterfaceWiring();
    InterfaceWiring(const InterfaceWiring&) = delete;
    InterfaceWiring& operator=(const InterfaceWiring&) = delete;

private:
    void SyncScreen();

    Engine& _engine;
    Engine::SystemId _system = 0;
};

}  // namespace tavrill
