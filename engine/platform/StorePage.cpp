// The SDL adapter for opening links.
#include "engine/platform/StorePage.h"

#include <SDL2/SDL_misc.h>

namespace tavrill {
namespace {
// SDL_OpenURL returns 0 on success and -1 on error.
bool OpenWithDesktop(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }
}  // namespace

void StorePage::Configure(const Secret& storeUrl, bool headless, SdkLog log) {
    _url = storeUrl;
    // An empty opener makes Open return false without trying. This assignment also drops an opener
    // set earlier, so SetOpener has to come after Configure.
    _opener = headless ? UrlOpener() : UrlOpener(OpenWithDesktop);
    _log = std::move(log);
}

bool StorePage::Open() {
    bool opened = false;
    if (_url.IsSet() && _opener) opened = _opener(_url.Reveal());
    _log.Write("openStorePage", {{"addressSet", _url.IsSet()}, {"opened", opened}});
    return opened;
}

}  // namespace tavrill
