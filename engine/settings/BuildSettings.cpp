/*
 * Collects pointers to the secrets that are set; they point into the settings object itself, so
 * they must not outlive it.
 */
#include "engine/settings/BuildSettings.h"

namespace tavrill {

std::vector<const Secret*> BuildSettings::Secrets() const {
    std::vector<const Secret*> all{&digestPrefix,     &digestSalt, &legacyPassPhrase, &legacySalt,  &signingPrefix,
                                   &analyticsBaseUrl, &adSdkKey,   &adUnitId,         &socialAppId, &storeUrl};
    std::erase_if(all, [](const Secret* s) { return !s->IsSet(); });
    return all;
}

}  // namespace tavrill
