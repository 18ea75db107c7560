/*
 * Sets up the request time-outs and the stored device segment, and derives the A/B group from that
 * segment. Init has to run before EnterAvailableAbTests: until then the segment is 0 and there is
 * no user controller to receive the group.
 */
#include "game/flow/ConfigController.h"

#include "engine/core/Log.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/Util.h"
#include "game/progress/Prefs.h"
#include "game/progress/UserController.h"

namespace tavrill {

void ConfigController::SetDefaultValues() {
    Timeout = 5;
    ConnectionTimeout = 10;
}

void ConfigController::Init() {
    SetDefaultValues();
    PrefsStore& prefs = Prefs();
    if (prefs.HasKey(kSegmentKey)) {
        DeviceUniqueSegment = static_cast<int>(prefs.GetInt(kSegmentKey));
    } else {
        // The first run takes the clock as its segment and stores it, so later runs read the same
        // number and stay in the same group.
        DeviceUniqueSegment = Util::GetNowMilliseconds();
        prefs.SetInt(kSegmentKey, DeviceUniqueSegment);
    }
    Log::Info("DeviceUniqueSegment: ", DeviceUniqueSegment);
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _userController = registry->UserController;
        _quenloAnalyticsController = registry->QuenloAnalyticsController;
    }
}

int ConfigController::AbGroupOf(int segment) {
    // Segment 10 leaves 4 and gets group 1; segment 8 leaves 2 and gets group 0.
    int remainder = segment % 6;
    return remainder >= 3 ? 1 : 0;
}

void ConfigController::EnterAvailableAbTests() {
    Log::Info("EnterAvailableAbTests");
    int group = AbGroupOf(DeviceUniqueSegment);
    if (_userController) _userController->SetAbGroup(group);
    Log::Info("AB STATUS: ", group);
}

}  // namespace tavrill
