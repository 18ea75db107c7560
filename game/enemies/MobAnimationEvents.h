#pragma once
#include <initializer_list>
#include <string_view>

namespace tavrill {

// A state that acts on named events of its kind's clips says which, so the
// clip tables can be checked against the code that answers them.
class MobAnimationEvents {
public:
    virtual ~MobAnimationEvents() = default;
    virtual bool HandlesAnimationEvent(std::string_view name) const = 0;

protected:
    // True when `name` is one of `names`; absent (null) names match nothing.
    static bool IsOneOf(std::string_view name, std::initializer_list<const char*> names) {
        for (const char* known : names)
            if (known && name == known) return true;
        return false;
    }
};

}  // namespace tavrill
