#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/SdkLog.h"
#include "engine/settings/Secret.h"

namespace tavrill {

// Opens the game's app-store page. With a window it goes through the desktop's
// URL handler; headless it is only logged. The address itself is never logged.
class StorePage : public EngineService {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    void Configure(const Secret& storeUrl, bool headless, SdkLog log);
    // Replaces how the link is opened (tests observe it this way).
    void SetOpener(UrlOpener opener) { _opener = std::move(opener); }

    // False when no address is set or the desktop could not open it.
    bool Open();

private:
    Secret _url;
    UrlOpener _opener;
    SdkLog _log;
};

}  // namespace tavrill
