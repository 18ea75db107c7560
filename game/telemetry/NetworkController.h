#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace tavrill {

// The HTTP client of the in-house analytics service. Init may run more than
// once (the registry and the start-up sequence both call it).
class NetworkController : public Component {
public:
    void Init();
    bool IsInitialised() const { return _initialised; }
    int InitCount() const { return _initCount; }

    using Completion = std::function<void(bool success)>;
    // Registration calls of the in-house service. Until the protocol client
    // exists they answer "not sent" at once, so callers take their failure path.
    void SetNicknameRequest(const std::string& nickname, Completion completion);
    void SetCountryRequest(const std::string& countryCode, Completion completion);

private:
    bool _initialised = false;
    int _initCount = 0;
};

}  // namespace tavrill
