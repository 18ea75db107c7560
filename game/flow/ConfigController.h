#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class UserController;
class QuenloAnalyticsController;

// The configuration version, the network time-outs, the device's segment and
// the A/B group.
class ConfigController : public Component {
public:
    static constexpr int VERSION = 12;
    static constexpr const char* kSegmentKey = "deviceUniqueSegment";

    int Timeout = 5;             // seconds, total time of an analytics request
    int ConnectionTimeout = 10;  // seconds, connect time of an analytics request
    int DeviceUniqueSegment = 0;

    void Init();
    void EnterAvailableAbTests();
    void SetDefaultValues();
    // Group 1 for segments whose remainder by 6 is 3, 4 or 5.
    static int AbGroupOf(int segment);

private:
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::QuenloAnalyticsController> _quenloAnalyticsController;
};

}  // namespace tavrill
