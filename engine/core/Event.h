#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavrill {

// Owned connection to an event: destroying (or resetting) it unsubscribes, so a
// component that keeps its Subscription can never be called after it dies.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::move(other._unsubscribe)) {
        other._unsubscribe = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::move(other._unsubscribe);
            other._unsubscribe = nullptr;
        }
        return *this;
    }
    // A copy is not connected: a copied (cloned) component subscribes again in its own Awake.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription& other) {
        if (this != &other) Reset();
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (_unsubscribe) {
            auto unsubscribe = std::move(_unsubscribe);
            _unsubscribe = nullptr;
            unsubscribe();
        }
    }
    bool IsConnected() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

// Held by an engine while it shuts down: no event is raised then, so no
// handler hears of a partner that is already going.
class EventSilence {
public:
    EventSilence() { ++Depth(); }
    ~EventSilence() { --Depth(); }
    EventSilence(const EventSilence&) = delete;
    EventSilence& operator=(const EventSilence&) = delete;
    static bool Active() { return Depth() > 0; }

private:
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
};

// Synchronous multicast event. Handlers run in subscription order. A handler
// added during a raise is not called by that raise; one removed during a raise
// is not called after its removal. Nothing is raised while an engine shuts down.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++_state->nextId;
        _state->handlers.push_back({id, std::move(handler)});
        std::weak_ptr<State> weak = _state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    void Raise(Args... args) {
        if (EventSilence::Active()) return;
        auto state = _state;  // keeps the handler list alive if the event dies in a handler
        ++state->raising;
        const std::size_t count = state->handlers.size();
        for (std::size_t i = 0; i < count && i < state->handlers.size(); ++i) {
            auto& entry = state->handlers[i];
            if (entry.handler) {
                auto handler = entry.handler;  // a handler may unsubscribe itself
                handler(args...);
            }
        }
        if (--state->raising == 0) state->Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (auto& e : _state->handlers) n += e.handler ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& e : _state->handlers) e.handler = nullptr;
        if (_state->raising == 0) _state->Compact();
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct State {
        std::vector<Entry> handlers;
        std::uint64_t nextId = 0;
        int raising = 0;
        void Remove(std::uint64_t id) {
            for (auto& e : handlers)
                if (e.id == id) e.handler = nullptr;
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(handlers, [](const Entry& e) { return !e.handler; });
        }
    };
    std::shared_ptr<State> _state;
};

}  // namespace tavrill
