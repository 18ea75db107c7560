#pragma once
#include "engine/core/Event.h"

namespace tavrill {

// An event held by a character. A cloned character starts with no listeners:
// whoever wants its news subscribes to the clone.
template <class... Args>
class CharacterEvent : public Event<Args...> {
public:
    CharacterEvent() = default;
    CharacterEvent(const CharacterEvent&) : Event<Args...>() {}
    CharacterEvent& operator=(const CharacterEvent&) = delete;
};

}  // namespace tavrill
