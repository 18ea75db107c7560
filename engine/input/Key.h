#pragma once
#include <string_view>

namespace tavrill {

// Keys by their place on the keyboard (W is where W is on a US layout, so
// WASD walks on any layout).
// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Up, Down, Left, Right,
    Space, Escape, Enter, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Shift, Control, Alt,
    Count
};
// clang-format on

// "W", "7", "Up", "Space", "Escape", "Enter", "F5", "Shift"... (any case;
// "Esc", "Return" and "Ctrl" too). An unknown name logs a line and gives Key::None.
[[nodiscard]] Key KeyFromName(std::string_view name);
// The canonical name, as KeyFromName reads it ("" for None).
std::string_view KeyName(Key key);

}  // namespace tavrill
