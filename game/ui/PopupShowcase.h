#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace tavrill {

// The "Popups" testbed scene: the game starts as usual and, once the planet
// plays, one page or popup opens over it with sample content, for people,
// tests and screenshots.
class PopupShowcase : public Component {
public:
    static const std::vector<std::string>& Names();
    static bool IsKnown(const std::string& name);
    static std::string NameList();  // "PowerUp, Win, ..."
    // Registers the scene; `popup` is the page it opens.
    static void RegisterScene(const std::string& popup);

    std::string Popup;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnPlaying();
    void Open();
    Routine OpenSoon();
    std::vector<Subscription> _subscriptions;
    bool _opened = false;
};

}  // namespace tavrill
