/*
 * Drives an arbitrary block of bytes through the animation loader and the Animator, looking for
 * crashes rather than wrong results: values are discarded and the entry point returns 0 whether or
 * not a controller came out. The bytes go to one fixed path, which is then read first as a clip
 * and then as a controller. A clip that does not load is skipped, while a missing controller ends
 * the run before a frame is played. The engine has to exist before the model is created and its
 * frames are run.
 */
#include "tests/engine/anim/fuzz/AnimationFileFuzz.h"

#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/FuzzDataFolder.h"

namespace tavrill::test {
namespace {

constexpr const char* kPath = "animations/FuzzAnimation";
constexpr double kFrame = 0.1;

void EvaluateChannels(const AnimClip& clip) {
    // The sample times take in a negative time, zero, points between and a later one, so lookups
    // before the first key and between keys are both tried.
    for (const AnimChannel& channel : clip.Channels)
        for (float t : {-1.0f, 0.0f, 0.37f, 1.0f, 2.5f}) (void)channel.Evaluate(t);
}

}  // namespace

int FuzzAnimationFile(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs once per process, however many inputs the fuzzer sends through
    // this function.
    static const bool registered = [] {
        (void)FuzzDataFolder::Get();
        RegisterAnimComponents();
        return true;
    }();
    (void)registered;
    FuzzDataFolder::Get().Write(kPath, data, size);
    Engine engine;
    if (auto clip = AnimLibrary::Get().Clip(kPath)) EvaluateChannels(*clip);

    GameObject* model = GameObject::Create("Model");
    Animator* animator = model->AddComponent<Animator>();
    animator->Controller = kPath;
    const AnimatorController* controller = animator->GetController();
    if (!controller) return 0;
    // Every event the clips name switches state, so handlers that play from an event are covered too.
    int switches = 0;
    std::vector<Subscription> handlers;
    // A set, so a function named by several events gets one handler and an event does not switch
    // state several times over.
    std::set<std::string> functions;
    for (const AnimatorController::Layer& layer : controller->Layers())
        for (const AnimatorController::State& state : layer.States)
            if (state.Clip)
                for (const AnimEvent& event : state.Clip->Events) functions.insert(event.Function);
    for (const std::string& function : functions)
        handlers.push_back(animator->On(function, [&](const AnimEvent& event) {
            const auto& states = controller->Layers()[static_cast<std::size_t>(event.Layer)].States;
            // The count is shared by the handlers and stops the switching after 16 plays. It has
            // already gone up when the index is taken, so with three states the picks run 1, 2, 0,
            // 1.
            if (switches++ < 16)
                animator->Play(states[static_cast<std::size_t>(switches) % states.size()].Name, event.Layer);
        }));
    engine.RunFrame(kFrame);
    for (std::size_t layer = 0; layer < controller->Layers().size(); ++layer) {
        for (const AnimatorController::State& state : controller->Layers()[layer].States) {
            if (state.Clip) EvaluateChannels(*state.Clip);
            animator->Play(state.Name, static_cast<int>(layer), 0.5f);
            engine.RunFrame(kFrame);
            (void)animator->GetCurrentState(static_cast<int>(layer));
            (void)animator->GetChannel("bowDraw");
        }
    }
    return 0;
}

}  // namespace tavrill::test

#ifdef TAVRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzAnimationFile(data, size);
}
#endif
