#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace tavrill {

class GameObject;

// A loaded scene: the root objects built for it. The persistent scene holds
// the objects kept by DontDestroyOnLoad.
class Scene {
public:
    Scene(std::string name, int handle);
    ~Scene();
    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    std::vector<GameObject*> RootObjects() const;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLifecycle;
    friend void DontDestroyOnLoad(GameObject* object);
    std::string _name;
    int _handle;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

// Loads scenes by name, replacing the active one. A scene is built either by a
// builder registered under its name or by the loader installed for data files.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Returns false when it knows no scene of that name.
    using Loader = std::function<bool(const std::string& name, Scene& scene)>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);  // a builder, not a data file, makes it
    static void SetSceneLoader(Loader loader);
    // Inside a frame the load happens at the end of that frame; outside, at once.
    static void LoadScene(const std::string& name);
    static Scene* GetActiveScene();
    static Event<Scene*, Scene*>& ActiveSceneChanged();  // (previous, next); previous may be null
};

}  // namespace tavrill
