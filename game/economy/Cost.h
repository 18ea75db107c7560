#pragma once

namespace tavrill {

// A price in the game's currencies (unlock events, buildings), and the hero's
// stock when it is compared with one. Amounts are whole units.
struct Cost {
    int Gold = 0;
    int Stone = 0;
    int Wood = 0;
    int Key = 0;

    bool operator==(const Cost&) const = default;
};

}  // namespace tavrill
