#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// Local re-engagement notifications: every return to the foreground
// reschedules the one-, seven- and thirty-day reminders from that moment.
class NotificationController : public Component {
public:
    static constexpr const char* kTitle = "Tavrill";
    static constexpr const char* kBody = "👑 Let's conquer new planets! 👑";
    static constexpr const char* kSound = "notification.wav";
    static constexpr unsigned kPermissionOptions = 7;  // badge, sound and alert

    void RegisterNotification();
    void OnApplicationFocus(bool hasFocus) override;
    bool IsPermissionRequested() const { return _isPermissionRequested; }

private:
    bool _isPermissionRequested = false;
};

}  // namespace tavrill
