#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace tavrill {

// Opens the pause, settings and rate-us popups one at a time. The pages
// themselves come with the popups layer; until then a request is logged and
// its completion runs at once, so nothing waits on a page that never opens.
class PopupController : public Component {
public:
    void ShowPausePopup(std::function<void()> onClosed = {});
    void ShowPlayerSkillLevelPopup(std::function<void()> onClosed = {});
    int RequestCount() const { return _requests; }

private:
    int _requests = 0;
};

}  // namespace tavrill
