#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"

namespace tavrill {

// Clips and controllers read from the assets folder ("animations/archer/Run"
// is assets/animations/archer/Run.json), each read once per engine. A missing
// or malformed file is logged once and gives null.
class AnimLibrary : public EngineService {
public:
    static AnimLibrary& Get();  // the current engine's

    std::shared_ptr<const AnimClip> Clip(const std::string& path);
    std::shared_ptr<const AnimatorController> Controller(const std::string& path);

private:
    std::shared_ptr<AnimatorController> ReadController(const std::string& path);
    void ReadLayer(AnimatorController& controller, const nlohmann::json& layer, const std::string& file,
                   const std::string& pointer);

    std::unordered_map<std::string, std::shared_ptr<const AnimClip>> _clips;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
};

}  // namespace tavrill
