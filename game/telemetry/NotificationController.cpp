/*
 * Schedules the reminders from a fixed table and asks the player for notification permission. The
 * two paths are independent: gaining focus does not look at the permission, whose answer is only
 * logged.
 */
#include "game/telemetry/NotificationController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalNotifications.h"

namespace tavrill {
namespace {

LocalNotifications& Kit() { return Engine::Current().Service<LocalNotifications>(); }

struct Reminder {
    const char* identifier;
    // Counted from the moment of scheduling: 86400 is one day, 604800 is 7 × 86400 and 2592000 is
    // 30 × 86400.
    double delaySeconds;
};
constexpr Reminder kReminders[] = {
    {"Day1NotificationId", 86400.0}, {"Day7NotificationId", 604800.0}, {"Day30NotificationId", 2592000.0}};

}  // namespace

void NotificationController::RegisterNotification() {
    // One request per component instance, whatever the answer was.
    if (_isPermissionRequested) return;
    _isPermissionRequested = true;
    Kit().RequestPermission(kPermissionOptions, [](NotificationPermission status) {
        Log::Info("Notification access status: ", status == NotificationPermission::Granted ? "Granted" : "Denied");
    });
}

void NotificationController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    LocalNotifications& kit = Kit();
    // Cancelling comes first so that only delays counted from this focus remain.
    kit.CancelAll();
    for (const Reminder& reminder : kReminders)
        kit.Schedule({reminder.identifier, kTitle, kBody, kSound, reminder.delaySeconds, 0.0});
}

}  // namespace tavrill
