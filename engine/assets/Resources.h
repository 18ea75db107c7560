#pragma once
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

// Templates (prefabs) and scenes built from the JSON files of the assets folder.
//
// A file is one object entry (a scene file may instead hold {"objects": [...]}):
//   {
//     "name": "Archer", "id": "hero", "active": true, "tag": "Player", "layer": 8,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": 1.5,
//     "sphere": {"radius": 20, "lat": 10, "lon": 45, "height": 0, "yaw": 30, "centre": [0, 0, 0]},
//     "components": [{"type": "Rigidbody", "id": "body", "enabled": true, "mass": 2}],
//     "children": [{...}, {"prefab": "prefabs/Tree", "name": "Oak", "overrides": {...}}]
//   }
// "rotation" is Euler degrees; "sphere" replaces position and rotation with a
// spot on a planet, standing upright (see SpherePlacement). Component entries
// hold the component's registered fields next to "type".
//
// References, within one file:  "@hero" is the object (or component) with
// id "hero"; "@hero/Rigidbody" is hero's Rigidbody. Ids belong to their file:
// every instance of a template refers to its own objects. "prefab:prefabs/Arrow"
// is the root of another template (inactive; Instantiate copies it).
//
// {"prefab": path} places an instance of another template. Its entry may set
// name, id, active, transform, add components and children, and "overrides":
// {"Tree": {"wood": 5}, "@trunk/Collider": {"radius": 2}} sets fields of the
// instance root's component of a type, or of a component the template names
// by its own ids. Override values that are references resolve in the outer file.
//
// Bad data is logged in one line naming the file and the JSON pointer
// ("prefabs/Tree.json: /components/1/speed: expected a number"); the field
// keeps its default, a broken object or component is left out, and loading goes on.
class Resources : public EngineService {
public:
    Resources();
    ~Resources() override;

    // The current engine's.
    static Resources& Get();

    // The template at a path ("prefabs/Tree"), built on first use and cached:
    // an inactive hierarchy under the DontDestroyOnLoad scene that gets no
    // updates. Null when the file is missing or malformed, logged once however
    // often it is asked for.
    [[nodiscard]] GameObject* Load(const std::string& path);
    // The same without the log line: null with the reason (naming the file) in `failure`.
    [[nodiscard]] GameObject* Load(const std::string& path, std::string& failure);
    // Forgets a template; it is destroyed at the end of the frame.
    void Unload(const std::string& path);
    // A copy of the template in the active scene (or under parent); null when it cannot load.
    GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

    // Builds assets/scenes/<name>.json into the active scene. False when there
    // is no such file. A file that cannot be read is an error that ends the run
    // (status 1): the game cannot play in a scene that is not there.
    [[nodiscard]] bool BuildScene(const std::string& name);
    static bool HasSceneFile(const std::string& name);
    // Makes SceneManager::LoadScene build scenes from their files; a scene with
    // no file is an error that ends the run (status 1).
    static void InstallSceneLoader();

private:
    friend class TemplateBuilder;
    struct Template {
        ObjectRef<GameObject> root;
        std::unordered_map<std::string, Object*> ids;  // the template's own ids
        std::string failure;                           // why it did not load
        bool failureLogged = false;                    // reported once; later users stay quiet
    };
    // Null with `failure` set when the template cannot load; nothing is logged.
    const Template* LoadTemplate(const std::string& path, std::string& failure);
    // True the first time a template that failed is about to be reported.
    bool FirstReportOf(const std::string& path);
    Transform& Holder();

    std::unordered_map<std::string, Template> _templates;
    std::set<std::string> _loading;  // guards against a template that includes itself
    ObjectRef<GameObject> _holder;
};

}  // namespace tavrill
