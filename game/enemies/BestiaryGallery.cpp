/*
 * Lays out the enemy templates as a labelled grid of posed figures on shelves. Start gets the list
 * from Cast, which reads the live enemy table or has TheTable build one from the start-up scene's
 * data, and passes each template to Show. Show creates the figure, its plank and its label, and
 * records them as an exhibit. Labels get their screen position later, in LateUpdate, which
 * compares the screen size with the last one used and calls PlaceLabels when they differ.
 */
#include "game/enemies/BestiaryGallery.h"

#include <algorithm>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/DataFile.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/PrefabManager.h"
#include "game/world/PropModel.h"

namespace tavrill {

namespace {

constexpr const char* kStarterScene = "scenes/StarterScene";
const glm::vec2 kLabelSize{250.0f, 44.0f};  // canvas units
const glm::vec4 kShelfColor{0.3f, 0.24f, 0.2f, 1.0f};

// Searches depth first and returns the first entry with this name. The pointer comes in as the
// path of the array and is changed only on success, when it becomes the path of the found entry; a
// failed branch works on its own copy.
const nlohmann::json* FindEntry(const nlohmann::json& entries, const std::string& name, std::string& pointer) {
    if (!entries.is_array()) return nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json& entry = entries[i];
        const std::string here = PointerTo(pointer, i);
        if (entry.value("name", "") == name) {
            pointer = here;
            return &entry;
        }
        if (!entry.is_object() || !entry.contains("children")) continue;
        std::string inner = PointerTo(here, "children");
        if (const nlohmann::json* found = FindEntry(entry["children"], name, inner)) {
            pointer = inner;
            return found;
        }
    }
    return nullptr;
}

// Opened on its own, the gallery builds the enemy table the start-up scene holds.
PrefabManager* TheTable() {
    if (PrefabManager* table = PrefabManager::Instance.Get()) return table;
    std::string failure;
    std::optional<nlohmann::json> scene = ReadDataFile(kStarterScene, failure);
    if (!scene) {
        Log::Error("Bestiary: ", failure);
        return nullptr;
    }
    // This path must name the same array that is searched below, since the found entry's path is
    // built from it.
    std::string pointer = "/objects";
    const nlohmann::json* entry = FindEntry((*scene)["objects"], "PrefabManager", pointer);
    if (!entry) {
        Log::Error("Bestiary: ", DataFileLabel(kStarterScene), " holds no PrefabManager");
        return nullptr;
    }
    TemplateBuilder builder(Resources::Get(), DataFileLabel(kStarterScene));
    GameObject* object = builder.AddRoot(*entry, pointer, nullptr);
    builder.Finish();
    return object ? object->GetComponent<PrefabManager>() : nullptr;
}

}  // namespace

// Empty references are skipped, and a template on two lists appears twice. Without a table the
// cast is empty and the gallery shows nothing.
std::vector<GameObject*> BestiaryGallery::Cast() {
    std::vector<GameObject*> cast;
    const PrefabManager* table = TheTable();
    if (!table) return cast;
    for (const auto* list : {&table->Mobs, &table->BossMobs, &table->GenericMobs})
        for (const ObjectRef<GameObject>& prefab : *list)
            if (GameObject* object = prefab.Get()) cast.push_back(object);
    return cast;
}

void BestiaryGallery::Start() {
    const std::vector<GameObject*> cast = Cast();
    for (std::size_t i = 0; i < cast.size(); ++i) Show(*cast[i], static_cast<int>(i), static_cast<int>(cast.size()));
}

// Row 0 is the top shelf; each row is centred, so a short last row sits in the middle.
void BestiaryGallery::Show(GameObject& prefab, int index, int count) {
    // A column count of zero or less would break the divisions below, so one is the least.
    const int columns = std::max(1, Columns);
    // Rounds up so that a partly filled row counts. Ten templates in 4 columns give 13 / 4 = 3
    // rows, and the last row holds min(4, 10 - 8) = 2.
    const int rows = (count + columns - 1) / columns;
    const int row = index / columns;
    const int inRow = std::min(columns, count - row * columns);
    // Offsets run evenly around zero: the two figures of that last row stand at -0.5 and 0.5
    // cells, or -1.3 and 1.3 with a cell 2.6 wide.
    const float x = (static_cast<float>(index % columns) - 0.5f * static_cast<float>(inRow - 1)) * Cell.x;
    // The rows are centred on this object too: with three rows and a cell height of 2.8 they lie
    // at 2.8, 0 and -2.8.
    const float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * Cell.y;
    const glm::vec3 at = GetTransform().Position() + glm::vec3(x, y, 0.0f);

    GameObject* mob = Instantiate(prefab, at, Math::AngleAxis(Yaw, glm::vec3(0, 1, 0)));
    mob->SetName(prefab.Name());
    // A kinematic body ignores forces, so gravity cannot pull the figure off its shelf.
    if (Rigidbody* body = mob->GetComponent<Rigidbody>()) body->SetKinematic(true);
    if (BaseMobController* kind = mob->GetComponent<BaseMobController>())
        if (Animator* animator = kind->Animator.Get(); animator && animator->HasState(Pose)) animator->Play(Pose);

    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);  // the plank's mesh is built when it wakes, from the values below
    shelf->GetTransform().SetPosition(at + glm::vec3(0.0f, -0.06f, 0.0f));
    PropModel* plank = shelf->AddComponent<PropModel>();
    plank->Size = {Cell.x * 0.92f, 0.12f, 1.2f};
    plank->Color = kShelfColor;
    shelf->SetActive(true);

    // The label point lies one plank thickness (0.12) below the figure's position and half the
    // plank's depth (0.6) along negative z.
    Exhibit exhibit{mob, {}, at + glm::vec3(0.0f, -0.12f, -0.6f)};
    if (GameObject* canvas = Labels.Get()) {
        RectTransform* rect = CreateUiElement(prefab.Name(), &canvas->GetTransform());
        rect->SetSizeDelta(kLabelSize);
        // With the pivot at the top centre, the text hangs below its point instead of covering the
        // shelf.
        rect->SetPivot({0.5f, 1.0f});
        Text* text = rect->GetGameObject()->AddComponent<Text>();
        text->SetContent(prefab.Name());
        text->SetFont(FontStyle::Bold);
        text->SetFontSize(30.0f);
        text->SetColor({1, 1, 1, 1});
        text->SetOutlineColor({0, 0, 0, 0.9f});
        text->SetOutlineWidth(2.0f);
        exhibit.label = rect;
    }
    _exhibits.push_back(exhibit);
}

void BestiaryGallery::LateUpdate() {
    const Screen& screen = Screen::Current();
    const glm::ivec2 size{screen.RenderWidth, screen.RenderHeight};
    // The stored size starts at zero, so the first frame with a real screen size places the
    // labels.
    if (size == _labelledFor) return;
    _labelledFor = size;
    PlaceLabels();
}

// The camera does not move: the names are placed again only when the screen changes size.
void BestiaryGallery::PlaceLabels() {
    const Camera* camera = Camera::Main();
    if (!camera || _labelledFor.x <= 0 || _labelledFor.y <= 0) return;
    for (Exhibit& exhibit : _exhibits) {
        RectTransform* label = exhibit.label.Get();
        if (!label) continue;
        // On a 1920 by 1080 screen, a point at (480, 270) becomes the anchor (0.25, 0.75).
        const glm::vec3 screen = camera->WorldToScreenPoint(exhibit.labelAt);
        // Screen points count from the top, anchors from the bottom.
        const glm::vec2 anchor{screen.x / static_cast<float>(_labelledFor.x),
                               1.0f - screen.y / static_cast<float>(_labelledFor.y)};
        // Equal minimum and maximum anchors pin the label to one point, so it keeps its own size
        // instead of stretching with the canvas.
        label->SetAnchors(anchor, anchor);
        label->SetAnchoredPosition({0.0f, 0.0f});
    }
}

}  // namespace tavrill
