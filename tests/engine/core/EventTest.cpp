/*
 * Pins down what an event promises when its list of handlers changes: order of calls, removal and
 * addition in the middle of a raise, and handles that die before or after the event. A handler
 * stays connected only as long as its Subscription lives.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"

using namespace tavrill;

TEST(EventTest, HandlersRunInSubscriptionOrder) {
    Event<int> ev;
    std::vector<int> order;
    // The handle must be kept, or the handler is gone before Raise. The pushed number holds both
    // argument and handler: 3 gives 31 and 32.
    auto a = ev.Subscribe([&](int v) { order.push_back(v * 10 + 1); });
    auto b = ev.Subscribe([&](int v) { order.push_back(v * 10 + 2); });
    ev.Raise(3);
    EXPECT_EQ(order, (std::vector<int>{31, 32}));
}

TEST(EventTest, UnsubscribingDuringRaise) {
    Event<> ev;
    std::vector<int> order;
    Subscription first, second, third;
    first = ev.Subscribe([&] {
        order.push_back(1);
        second.Reset();  // removed before its turn: not called
    });
    second = ev.Subscribe([&] { order.push_back(2); });
    third = ev.Subscribe([&] {
        order.push_back(3);
        third.Reset();  // removes itself while running
    });
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1}));
}

TEST(EventTest, SubscribingDuringRaiseWaitsForTheNextRaise) {
    Event<> ev;
    int late = 0;
    std::vector<Subscription> subs;
    subs.push_back(ev.Subscribe([&] { subs.push_back(ev.Subscribe([&] { ++late; })); }));
    ev.Raise();
    EXPECT_EQ(late, 0);
    ev.Raise();
    // The second raise adds another handler, which has to wait in turn, so the count is 1 and not
    // 2.
    EXPECT_EQ(late, 1);
}

TEST(EventTest, SubscriptionOutlivingEventIsHarmless) {
    Subscription sub;
    {
        Event<> ev;
        sub = ev.Subscribe([] {});
    }
    sub.Reset();
    EXPECT_FALSE(sub.IsConnected());
}

TEST(EventTest, DestroyedSubscriptionIsNotCalled) {
    Event<> ev;
    int calls = 0;
    {
        auto sub = ev.Subscribe([&] { ++calls; });
    }
    ev.Raise();
    EXPECT_EQ(calls, 0);
}
