#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/IconAtlas.h"

namespace tavrill {

class Button;
class ChestController;
class GameObject;
class Image;
class PopupController;
class RectTransform;
class Text;
class UserController;

// What the star chest and the level chest share: a button that opens a full
// chest, a bar and a count towards it.
class ChestProgressUI : public Component {
public:
    static constexpr float kFillWidth = 222.0f;
    static constexpr float kFillHeight = 36.6f;

    ObjectRef<GameObject> FillBarParent;
    ObjectRef<RectTransform> FillBar;
    ObjectRef<Text> CountText;
    ObjectRef<Text> OpenText;
    ObjectRef<Image> BackgroundImage;
    UiIcon BackgroundFilledSprite = UiIcon::Panel;
    UiIcon BackgroundNotFilledSprite = UiIcon::Panel;
    glm::vec4 FilledColor{1.0f, 0.8f, 0.25f, 1.0f};
    glm::vec4 NotFilledColor{0.2f, 0.25f, 0.4f, 1.0f};

protected:
    void CacheControllers();
    // Draws the chest full or filling; `fill` is 0..1 of the bar.
    void Draw(Button* button, bool full, float fill, const std::string& count);
    // Opens a full chest: its gold goes to the purse and the chest starts again.
    void OpenChest();

    ObjectRef<tavrill::ChestController> _chestController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::PopupController> _popupController;
    std::vector<Subscription> _subscriptions;
};

// Stars towards a chest of 1000.
class StarChestUI : public ChestProgressUI {
public:
    static constexpr int kChestSize = 1000;
    static inline int CollectedStar = 0;  // stars to animate in; 0: none
    static inline int StarBefore = 0;     // the star count before them

    ObjectRef<Button> StarChestButton;
    ObjectRef<class CollectStarUI> CollectStarUI;

    void Awake() override;
    void Start() override;
    void UpdateUI(int stars);
    void StarChestButtonClicked();
};

// Levels towards the next multiple of five.
class LevelChestUI : public ChestProgressUI {
public:
    static constexpr int kChestSize = 5;

    ObjectRef<Button> LevelChestButton;

    void Awake() override;
    void Start() override;
    void UpdateUI();
    void LevelChestButtonClicked();
};

}  // namespace tavrill
