/*
 * Loads clips and controllers from data files and keeps them by path for later calls. Controller
 * goes through ReadController, which builds the layers one at a time with ReadLayer; a state that
 * names a clip file gets it from LoadClip, the same cache that Clip uses. Failed loads are cached
 * as well, so a bad path is not read again. LoadClip only records why a clip failed, and whichever
 * caller meets the failure first logs it and sets the entry's reported flag.
 */
#include "engine/anim/AnimLibrary.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/DataFile.h"
#include "engine/core/Log.h"

namespace tavrill {

using nlohmann::json;

namespace {

// A missing key gives the fallback silently; a value of the wrong type is reported first. The
// pointer is that of the enclosing object, not of the key.
std::string TextOr(const json& object, const char* key, std::string fallback, const std::string& file,
                   const std::string& pointer) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    ReportDataError(file, PointerTo(pointer, key), "expected text");
    return fallback;
}

}  // namespace

AnimLibrary& AnimLibrary::Get() { return Engine::Current().Service<AnimLibrary>(); }

std::shared_ptr<const AnimClip> AnimLibrary::Clip(const std::string& path) {
    ClipEntry& entry = LoadClip(path);
    // The exchange sets the flag as it tests it, so a second request for the same path returns
    // null without another line.
    if (!entry.clip && !std::exchange(entry.reported, true)) Log::Warning(entry.failure);
    return entry.clip;
}

// The returned reference stays good while more clips are loaded, since an unordered_map does not
// move its elements when it grows. Callers write the reported flag through it.
AnimLibrary::ClipEntry& AnimLibrary::LoadClip(const std::string& path) {
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    ClipEntry entry;
    if (auto data = ReadDataFile(path, entry.failure)) {
        auto clip = std::make_shared<AnimClip>(ReadAnimClip(*data, DataFileLabel(path), ""));
        clip->Name = path;
        entry.clip = std::move(clip);
    }
    return _clips[path] = std::move(entry);
}

std::shared_ptr<const AnimatorController> AnimLibrary::Controller(const std::string& path) {
    if (auto it = _controllers.find(path); it != _controllers.end()) return it->second;
    auto controller = ReadController(path);
    // A null result is stored too, which keeps a missing file to one read and one warning.
    _controllers[path] = controller;
    return controller;
}

std::shared_ptr<AnimatorController> AnimLibrary::ReadController(const std::string& path) {
    std::string failure;
    auto data = ReadDataFile(path, failure);
    if (!data) {
        Log::Warning(failure);
        return nullptr;
    }
    const std::string file = DataFileLabel(path);
    auto controller = std::make_shared<AnimatorController>();
    // Data that is not an object yields end() and so takes the same error path as a missing
    // "layers". The caller then gets a controller without layers, not null.
    auto layers = data->is_object() ? data->find("layers") : data->end();
    if (layers == data->end() || !layers->is_array()) {
        ReportDataError(file, "/layers", "expected a list of layers");
        return controller;
    }
    for (std::size_t i = 0; i < layers->size(); ++i)
        ReadLayer(*controller, (*layers)[i], file, PointerTo("/layers", i));
    return controller;
}

void AnimLibrary::ReadLayer(AnimatorController& controller, const json& layer, const std::string& file,
                            const std::string& pointer) {
    if (!layer.is_object()) {
        ReportDataError(file, pointer, "expected a layer object");
        return;
    }
    const std::string name = TextOr(layer, "name", "Layer" + std::to_string(controller.Layers().size()), file, pointer);
    float weight = 1.0f;
    if (auto w = layer.find("weight"); w != layer.end()) {
        if (w->is_number())
            weight = w->get<float>();
        else
            ReportDataError(file, PointerTo(pointer, "weight"), "expected a number");
    }
    // The layer has to exist before its states, because AddState below takes its index. That index
    // can differ from the position in the JSON list, as a malformed layer is skipped without being
    // added.
    const int index = controller.AddLayer(name, weight, TextOr(layer, "default", {}, file, pointer));
    auto states = layer.find("states");
    if (states == layer.end() || !states->is_object()) {
        ReportDataError(file, PointerTo(pointer, "states"), "expected {\"StateName\": {\"clip\": ...}}");
        return;
    }
    for (auto it = states->begin(); it != states->end(); ++it) {
        const std::string at = PointerTo(PointerTo(pointer, "states"), it.key());
        const json& state = *it;
        auto clipEntry = state.is_object() ? state.find("clip") : state.end();
        std::shared_ptr<const AnimClip> clip;
        if (clipEntry != state.end() && clipEntry->is_string()) {
            ClipEntry& entry = LoadClip(clipEntry->get<std::string>());
            clip = entry.clip;
            // The message points at the first state that uses the broken clip. Later states with
            // the same path are left out without a message.
            if (!clip && !std::exchange(entry.reported, true))
                ReportDataError(file, PointerTo(at, "clip"), "cannot load clip: " + entry.failure);
        } else if (clipEntry != state.end() && clipEntry->is_object()) {
            // An inline clip belongs to this state alone: it does not enter the path cache, and it
            // takes the state's name.
            auto inlineClip = std::make_shared<AnimClip>(ReadAnimClip(*clipEntry, file, PointerTo(at, "clip")));
            inlineClip->Name = it.key();
            clip = inlineClip;
        } else {
            ReportDataError(file, at, "expected {\"clip\": \"path\" or {clip}}");
        }
        // A non-null clip also means that state is an object, which the lookups below rely on.
        if (!clip) continue;
        float speed = 1.0f;
        if (auto s = state.find("speed"); s != state.end()) {
            if (s->is_number())
                speed = s->get<float>();
            else
                ReportDataError(file, PointerTo(at, "speed"), "expected a number");
        }
        std::string next;
        if (auto n = state.find("next"); n != state.end()) {
            if (n->is_string())
                next = n->get<std::string>();
            else
                ReportDataError(file, PointerTo(at, "next"), "expected a state name");
        }
        controller.AddState(index, it.key(), clip, speed, std::move(next));
    }
    // Checked only once the states are in, so a default state that was dropped for its bad clip is
    // reported here too.
    if (const auto& l = controller.Layers()[index]; !l.DefaultState.empty() && !l.FindState(l.DefaultState))
        ReportDataError(file, PointerTo(pointer, "default"), "no state named '" + l.DefaultState + "'");
}

}  // namespace tavrill
