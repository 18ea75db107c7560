/*
 * Connects the interface to input and to the screen for as long as the object lives. Pointer
 * actions go from Input through a router to UiEventSystem, and a render system passes UiSystem the
 * screen size and the main camera's view.
 */
#include "app/InterfaceWiring.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"

namespace tavrill {

InterfaceWiring::InterfaceWiring(Engine& engine) : _engine(engine) {
    Input::Current().SetPointerRouter([](const PointerAction& action) {
        UiEventSystem& ui = UiEventSystem::Current();
        const int id = static_cast<int>(action.pointerId);
        switch (action.type) {
            case PointerAction::Type::Down:
                // Only a press passes on the interface's answer; moves and releases are delivered
                // but return false.
                return ui.PointerDown(id, action.position);
            case PointerAction::Type::Move:
                ui.PointerMove(id, action.position);
                break;
            case PointerAction::Type::Up:
                ui.PointerUp(id, action.position);
                break;
        }
        return false;
    });
    // Ordered ahead of UiSystem's own rendering, so the interface is drawn with this frame's size
    // and camera.
    _system = engine.AddSystem(
        Stage::Render, [this] { SyncScreen(); }, UiSystem::kRenderOrder - 10);
}

InterfaceWiring::~InterfaceWiring() {
    _engine.RemoveSystem(_system);
    // Input is reached through its current instance, so the router is withdrawn only while an
    // engine is current.
    if (Engine::HasCurrent()) Input::Current().SetPointerRouter(nullptr);
}

void InterfaceWiring::SyncScreen() {
    const Screen& screen = Screen::Current();
    UiSystem& ui = UiSystem::Current();
    ui.SetScreenSize({static_cast<float>(screen.Width), static_cast<float>(screen.Height)});
    // Without a main camera only the screen size is updated and SetCamera is not called.
    if (Camera* camera = Camera::Main()) {
        UiCamera view;
        view.viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        const glm::ivec2 frame = Renderer::Current().FrameSize();
        view.viewport = {static_cast<float>(frame.x), static_cast<float>(frame.y)};
        ui.SetCamera(view);
    }
}

}  // namespace tavrill
