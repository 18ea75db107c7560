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
// or malformed file gives null and one log line, however often it is asked for
// (by its first user: the controller state that names a broken clip).
class AnimLibrary : public EngineService {
public:
    static AnimLibrary& Get();  // the current engine's

    std::shared_ptr<const AnimClip> Clip(const std::string& path);
    std::shared_ptr<const AnimatorController> Controller(const std::string& path);

private:
    struct ClipEntry {
        std::shared_ptr<const AnimClip> clip;
        std::string failure;  // why it is null
        bool reported = false;
    };
    ClipEntry& LoadClip(const std::string& path);
    std::shared_ptr<AnimatorController> ReadController(const std::string& path);
    void ReadLayer(AnimatorController& controller, const nlohmann::json& layer, const std::string& file,
                   const std::string& pointer);

    std::unordered_map<std::string, ClipEntry> _clips;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
};

}  // namespace tavrill
