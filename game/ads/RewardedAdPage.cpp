/*
 * Keeps the ad page in step with the SDK: its Displayed event opens the page and starts the
 * countdown, its Hidden event closes it. The close button only asks the SDK to close the ad. The
 * countdown is purely visual and grants nothing.
 */
#include "game/ads/RewardedAdPage.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/RewardedAds.h"
#include "engine/settings/SettingsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tavrill {
namespace {
RewardedAds& Sdk() { return Engine::Current().Service<RewardedAds>(); }
}  // namespace

void RewardedAdPage::Awake() {
    Hide();
    RewardedAds& sdk = Sdk();
    _subscriptions.push_back(sdk.Displayed.Subscribe([this] { Show(); }));
    _subscriptions.push_back(sdk.Hidden.Subscribe([this] { Hide(); }));
    if (CloseButton) _subscriptions.push_back(CloseButton->OnClick.Subscribe([] { Sdk().Close(); }));
}

void RewardedAdPage::OnDestroy() { _subscriptions.clear(); }

void RewardedAdPage::Show() {
    _rewardAt = Engine::Current().Now() + SettingsService::Current().Build.ads.showDuration;
    if (Page) Page->SetActive(true);
    // Fills in the text at once, so the page doesn't open with the previous ad's countdown.
    Update();
}

void RewardedAdPage::Hide() {
    if (Page) Page->SetActive(false);
}

void RewardedAdPage::Update() {
    if (!Page || !Page->ActiveSelf() || !CountdownText) return;
    // Rounds up, so 4.2 seconds left reads as 5 and 0 appears only when the time is up; the clamp
    // keeps it from going negative afterwards.
    const int left = static_cast<int>(std::ceil(std::max(0.0, _rewardAt - Engine::Current().Now())));
    CountdownText->SetContent("Reward in " + std::to_string(left) + " s");
}

}  // namespace tavrill
