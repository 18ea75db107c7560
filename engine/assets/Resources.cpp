/*
 * Builds templates and scenes from JSON files with a TemplateBuilder. LoadTemplate returns a
 * cached root or reads the file, builds it under an inactive holder and stores root and ids in
 * _templates; Instantiate copies that root. Failures are kept in the same entries, so a bad file
 * is not read or logged again until Unload drops its entry. Scenes are built directly and not
 * cached.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/DataFile.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace tavrill {

Resources::Resources() = default;
Resources::~Resources() = default;

Resources& Resources::Get() { return Engine::Current().Service<Resources>(); }

Transform& Resources::Holder() {
    if (!_holder) {
        GameObject* holder = GameObject::Create("Templates");
        // Switched off before anything is built under it, so templates are inactive in the
        // hierarchy whatever their own active flag says.
        holder->SetActive(false);
        DontDestroyOnLoad(holder);
        _holder.Reset(holder);
    }
    return _holder->GetTransform();
}

const Resources::Template* Resources::LoadTemplate(const std::string& path, std::string& failure) {
    if (auto it = _templates.find(path); it != _templates.end()) {
        if (it->second.root) return &it->second;
        // An entry with neither root nor failure falls through, for example one still being built,
        // which the _loading test below catches.
        if (!it->second.failure.empty()) {
            failure = it->second.failure;
            return nullptr;
        }
    }
    if (_loading.contains(path)) {
        failure = DataFileLabel(path) + " includes itself";
        return nullptr;
    }
    Template& entry = _templates[path];
    entry = Template{};
    auto json = ReadDataFile(path, failure);
    if (!json) {
        entry.failure = failure;
        return nullptr;
    }
    // Marked while the builder runs: if A includes B and B includes A, the second request for A
    // finds it here and fails instead of recursing without end.
    _loading.insert(path);
    TemplateBuilder builder(*this, DataFileLabel(path));
    GameObject* root = builder.AddRoot(*json, "", &Holder());
    builder.Finish();
    _loading.erase(path);
    Template& built = _templates[path];  // the map may have grown while nested templates loaded
    if (!root) {
        built.failure = DataFileLabel(path) + ": the root object is broken";
        built.failureLogged = true;
        failure = built.failure;
        return nullptr;
    }
    built.root.Reset(root);
    built.ids = builder.Ids();
    return &built;
}

GameObject* Resources::Load(const std::string& path) {
    std::string failure;
    const Template* t = LoadTemplate(path, failure);
    // The order matters: FirstReportOf marks the entry as reported, so it may be asked only after
    // a failure.
    if (!t && FirstReportOf(path)) Log::Warning(failure);
    return t ? t->root.Get() : nullptr;
}

bool Resources::FirstReportOf(const std::string& path) {
    Template& entry = _templates[path];
    if (entry.failureLogged) return false;
    entry.failureLogged = true;
    return true;
}

GameObject* Resources::Load(const std::string& path, std::string& failure) {
    const Template* t = LoadTemplate(path, failure);
    return t ? t->root.Get() : nullptr;
}

void Resources::Unload(const std::string& path) {
    auto it = _templates.find(path);
    if (it == _templates.end()) return;
    if (GameObject* root = it->second.root.Get()) Destroy(root);
    // Drops a remembered failure too, so the next Load reads the file again.
    _templates.erase(it);
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    GameObject* t = Load(path);
    return t ? tavrill::Instantiate(*t, parent) : nullptr;
}

bool Resources::BuildScene(const std::string& name) {
    const std::string path = "scenes/" + name;
    std::string failure;
    auto json = ReadDataFile(path, failure);
    if (!json) {
        // ReadDataFile fails alike for a missing and a broken file, so this tells them apart. A
        // broken one returns true after asking to quit, which keeps the scene loader from also
        // reporting it as not found.
        if (!HasSceneFile(name)) return false;
        Log::Error(failure, "; the scene cannot open");
        Engine::Current().RequestQuit(1);
        return true;
    }
    TemplateBuilder builder(*this, DataFileLabel(path));
    if (auto objects = json->find("objects"); json->is_object() && objects != json->end()) {
        if (!objects->is_array())
            ReportDataError(DataFileLabel(path), "/objects", "expected a list of objects");
        else
            for (std::size_t i = 0; i < objects->size(); ++i)
                (void)builder.AddRoot((*objects)[i], PointerTo("/objects", i), nullptr);
    } else {
        (void)builder.AddRoot(*json, "", nullptr);
    }
    builder.Finish();
    return true;
}

bool Resources::HasSceneFile(const std::string& name) {
    std::error_code ec;
    // With the error code, a file system error gives false instead of an exception.
    return std::filesystem::exists(AssetsFolder() / DataFileLabel("scenes/" + name), ec);
}

void Resources::InstallSceneLoader() {
    SceneManager::SetSceneLoader([](const std::string& name, Scene&) {
        if (Resources::Get().BuildScene(name)) return true;
        // The game asked for a scene its data does not have: it cannot go on.
        Log::Error(DataFileLabel("scenes/" + name), ": file not found in ", AssetsFolder().string(),
                   "; the scene cannot open");
        Engine::Current().RequestQuit(1);
        return true;
    });
}

}  // namespace tavrill
