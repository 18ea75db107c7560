#include "game/telemetry/NetworkController.h"

namespace tavrill {

void NetworkController::Init() {
    ++_initCount;
    _initialised = true;
}

void NetworkController::SetNicknameRequest(const std::string&, Completion completion) {
    if (completion) completion(false);
}

void NetworkController::SetCountryRequest(const std::string&, Completion completion) {
    if (completion) completion(false);
}

}  // namespace tavrill
