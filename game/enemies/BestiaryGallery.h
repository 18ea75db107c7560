#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class GameObject;
class RectTransform;

// The cast at a glance: every enemy template of the enemy table stands idling
// on a shelf, in rows facing the camera, its name under it. Opened by
// `tavrill --scene Bestiary`; the table is the registry's when the game runs,
// else the one the start-up scene holds.
class BestiaryGallery : public Component {
public:
    int Columns = 4;
    glm::vec2 Cell{2.6f, 2.8f};      // metres between neighbours: across, and from one shelf to the next
    float Yaw = 155.0f;              // degrees the kinds are turned from facing away from the camera
    ObjectRef<GameObject> Labels;    // the canvas their names go on
    std::string Pose = "IdleState";  // the animation state every kind that has it plays

    void Start() override;
    void LateUpdate() override;

    // The templates shown, in the order of the table's lists.
    static std::vector<GameObject*> Cast();

private:
    struct Exhibit {
        ObjectRef<GameObject> mob;
        ObjectRef<RectTransform> label;
        glm::vec3 labelAt{0.0f};  // world point the name is pinned under
    };
    void Show(GameObject& prefab, int index, int count);
    void PlaceLabels();

    std::vector<Exhibit> _exhibits;
    glm::ivec2 _labelledFor{0, 0};  // the screen size the names were placed for
};

}  // namespace tavrill
