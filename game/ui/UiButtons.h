#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"

namespace tavrill {

// Subscribes a page's handler to one of its buttons; the page keeps the subscription.
inline void OnClick(std::vector<Subscription>& subscriptions, const ObjectRef<Button>& button,
                    std::function<void()> handler) {
    if (Button* b = button.Get()) subscriptions.push_back(b->OnClick.Subscribe(std::move(handler)));
}

}  // namespace tavrill
